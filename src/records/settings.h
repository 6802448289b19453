// The player's preferences as plain values, and how they are read from and written to the settings file.
#pragma once

#include "records/colortext.h"

#include <QString>
#include <array>
#include <optional>

class IniFile;

// The lobby installer's download until the settings name another. The project has no download site
// yet, so this reserved address fails cleanly (and never runs a stranger's file) until one is set.
inline constexpr char DefaultLobbyInstaller[] = "https://lobby.quob11.example/lobby/Quob11LobbySetup.exe";

// Defaults are the window's designed values, which a save before any load writes.
struct Settings {
    int textSize = 8;
    int top = 3, left = 3, width = 654, height = 526;
    quint32 textColour = colortext::Teal;
    quint32 actionColour = colortext::Black;
    std::array<QString, 10> phrases; // empty: the button keeps its phrase
    bool mondle = false;
    bool playSounds = true;
    int turnSound = 2; // 0 Classic, 1 New, 2 Dice
    bool throwStraight = false;
    bool endTurnAlert = true;
    bool sixDice = false;
    int botSpeed = 750; // milliseconds: 500, 750 or 1000
    bool changesAcknowledged = false;
    // The last game the player hosted or joined through the menu; empty: none yet. The window's
    // own saves leave empty ones alone, so only the host and join dialogs change them.
    QString lastName;
    QString lastHost;
    // Spoken game events; none: the player never chose, so they follow a running screen reader.
    std::optional<bool> speakEvents;
    bool strongComputer = false; // the hosted server's computer player: classic or strong
    // Read only: set by hand or by an installer, never written by the program.
    QString lobbyInstaller = QString::fromLatin1(DefaultLobbyInstaller); // the lobby's setup download
    QString lobbyProgram; // the installed lobby program; empty: where the platform keeps it

    bool operator==(const Settings &) const = default;
};

inline constexpr char SettingsFile[] = "quoblobby.ini";
inline constexpr char SettingsSection[] = "Vindle";

// Every key with its default and reading rule; a missing file gives the defaults, except that the
// action colour then follows the text colour.
Settings readSettings(const IniFile &file);

// Writes every key except the phrases, over the file as it is on disk now (so phrases written
// meanwhile through another IniFile stay), and saves. Empty on success, otherwise
// "Unable to write to " and the file's full path.
QString writeSettings(IniFile &file, const Settings &settings);

// The name and (when not empty) the host address of a game started through the menu, whether or
// not the rest of the settings were ever loaded; same rules as writeSettings.
QString writeLastGame(IniFile &file, const QString &name, const QString &host);

// The ten phrase keys; same rules as writeSettings.
QString writePhrases(IniFile &file, const std::array<QString, 10> &phrases);

// Where the settings and tally files live: the program's directory when a file can be created
// there and it is not an installed copy's bin folder, otherwise the user's application data
// directory (created if needed).
QString recordsDirectory(const QString &programDir);
