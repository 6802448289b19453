// The lobby download window, offered at a solo start: play solo, open the installed lobby
// program, or download its installer and run it.
#pragma once

#include "windows/askbox.h"

#include <QDialog>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class QLabel;
class QNetworkAccessManager;
class QPushButton;
class QSaveFile;

namespace lobby
{
// The configured path, or when it is empty where the lobby program is installed: the Windows
// installer's folder there, elsewhere a "quob11-lobby" on the PATH (empty when there is none).
QString programPath(const QString &configured);
} // namespace lobby

class Tdownload : public QDialog
{
    Q_OBJECT

public:
    // Starts a program detached; false when it could not be started.
    using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;

    struct Config {
        QUrl installer;            // its last path segment names the saved file
        QString lobbyProgram;      // full path; empty: no lobby program known
        QString directory;         // where the installer is saved
        Starter start;             // empty: QProcess::startDetached
        MessageBoxHook messageBox; // empty: a real box
    };

    // Download state, as the window keeps it.
    enum State { Idle = 0, Started = 1, Aborted = 2 };

    explicit Tdownload(Config config, QWidget *parent = nullptr);
    ~Tdownload() override;

    State state() const { return downloadState; }
    bool downloading() const { return reply != nullptr; }

    // Shows the window in the middle of the screen.
    void showCentred();

public slots:
    void getbuttonClick();   // "Download And Install The Quob11 Lobby Now"
    void abortbuttonClick(); // "Stop Download"
    void playSoloClick();
    void playWithOthersClick();

signals:
    // The program should close, as its "Exit" menu item does: the installer or the lobby runs now.
    void exitRequested();
    // The two status lines after every change.
    void statusChanged(const QString &info, const QString &info3);
    // A download ended, whatever the outcome (tests wait for it).
    void downloadFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void headerReceived();
    void bodyReceived(QNetworkReply *from);
    void replyFinished();
    void finishDownload(const QString &failure);
    bool startProgram(const QString &program, const QStringList &arguments);
    void messageBox(const QString &text);
    void setStatus(QLabel *label, const QString &text);

    Config cfg;
    State downloadState = Idle;
    std::unique_ptr<QNetworkAccessManager> network;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QSaveFile> file;
    qint64 received = 0;
    bool bodyStarted = false;
    bool stopped = false; // "Stop Download" ended this transfer

    QLabel *infolabel;
    QLabel *infolabel2; // the installer's file name, never shown
    QLabel *infolabel3;
    QPushButton *getbutton;
    QPushButton *abortbutton;
};
