// What the player window takes from its surroundings: the command line, the ports, the program
// directory and the dialogs. Tests replace each so that they touch no real port, file or screen.
#pragma once

#include "net/protocol.h"
#include "windows/askbox.h"

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

struct ClientOptions {
    // The command-line parameters, without the program name.
    QStringList arguments;
    quint16 gamePort = proto::GamePort;
    // Address a hosting copy listens on; empty means every address (players join over the network).
    QString listenAddress;
    quint16 lobbyPort = proto::LobbyPort;
    // Where the settings and tally files live: the executable's directory.
    QString programDir;
    // Where the "program is running" marker is kept; empty keeps none.
    QString runtimeDir;

    // Each hook, when empty, shows the real dialog or opens the real link.
    MessageBoxHook messageBox;
    std::function<std::optional<QColor>(QWidget *parent, const QColor &initial)> chooseColour;
    std::function<void(const QUrl &url)> openUrl;
    // Receives the name of each sound instead of the speakers.
    std::function<void(const QString &name)> soundSink;
    // Receives each spoken sentence instead of the speech service; speech counts as available.
    std::function<void(const QString &text)> speechSink;
    // Starts the program anew with these command-line parameters (the host and join dialogs);
    // false when it could not be started. Empty: this executable, detached.
    std::function<bool(const QStringList &arguments)> restart;
    // Gives up the one-copy-per-user guard just before the new copy starts, so it is not refused.
    std::function<void()> releaseGuard;
};
