// Program entry: one copy per user; the game link, board model, player window and game server,
// wired together; the message loop.
#include "client/boardmodel.h"
#include "client/gamelink.h"
#include "client/singleinstance.h"
#include "client/tchat.h"
#include "client/vindlestyle.h"
#include "client/wiring.h"
#include "records/inifile.h"
#include "records/settings.h"
#include "server/randomsource.h"
#include "server/tserver.h"
#include "windows/about.h"
#include "windows/download.h"
#include "windows/gamestart.h"
#include "windows/help.h"
#include "windows/phrases.h"
#include "windows/scorecard.h"
#include "windows/spylist.h"
#include "windows/tallylist.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vindle"));
    // Lets the desktop match the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vindle.Vindle"));
    QApplication::setStyle(new VindleStyle);

    SingleInstance guard(SingleInstance::defaultName());
    if (!guard.claim()) return 0; // the running copy was asked to come forward

    // One random source for the process: the server's dice and the window's dice positions.
    RandomSource random(RandomSource::timeOfDaySeed());

    ClientOptions options;
    options.arguments = QApplication::arguments().mid(1);
    options.programDir = QApplication::applicationDirPath();
    options.runtimeDir = QFileInfo(SingleInstance::defaultName()).absolutePath();
    // A game hosted or joined from the menu starts a new copy, which must find the guard free.
    options.releaseGuard = [&guard] { guard.release(); };

    // The window first, then the server, which exists in every copy but listens only when hosting.
    GameLink link;
    BoardModel board(random, link);
    Tchat chat(board, link, options);
    TServer server(random);
    chat.attachServer(&server);
    // The other windows are made as the message loop starts, just before the command line is
    // read: the game-start window decodes its picture, which would hold the player window back.
    std::unique_ptr<Tgamestartform> gamestartform;
    std::unique_ptr<Ttallylist> tally;
    std::unique_ptr<Tspylist> spylist;
    std::unique_ptr<Tphrases> phrases;
    std::unique_ptr<Tscorecard> scorecard;
    std::unique_ptr<Thelp> help;
    std::unique_ptr<Tabout> about;
    std::unique_ptr<Tdownload> download;
    QTimer::singleShot(0, &chat, [&] {
        gamestartform = std::make_unique<Tgamestartform>(&chat);
        chat.setGameStartWindow(gamestartform.get());
        // The tally's boxes (a damaged file, a failed save) may open while a game message is
        // handled: they go through the player window's, which holds the game queue meanwhile.
        const auto heldBox = [&chat](QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                     QMessageBox::StandardButtons buttons) {
            return chat.messageBox(icon, text, buttons, parent);
        };
        tally = std::make_unique<Ttallylist>(chat.recordsDir(), heldBox);
        tally->setAttribute(Qt::WA_QuitOnClose, false); // the program ends with the player window
        connectTally(board, chat, *tally);

        spylist = std::make_unique<Tspylist>(&chat);
        connectSpyList(board, chat, *spylist);
        phrases = std::make_unique<Tphrases>(&chat);
        connectPhrases(chat, *phrases);
        scorecard = std::make_unique<Tscorecard>(&chat);
        connectScoreCard(board, chat, *scorecard);
        help = std::make_unique<Thelp>(&chat);
        about = std::make_unique<Tabout>(about::pageUrl(options.programDir), Tabout::Opener{}, &chat);
        connectHelp(chat, *help, *about);

        // The lobby's places are read once; the player window reads the rest when it is seated.
        const QString settingsPath = chat.settingsPath();
        const Settings settings = settingsPath.isEmpty() ? Settings{} : readSettings(IniFile(settingsPath));
        Tdownload::Config config;
        config.installer = QUrl(settings.lobbyInstaller);
        config.lobbyProgram = lobby::programPath(settings.lobbyProgram);
        config.directory = chat.recordsDir();
        download = std::make_unique<Tdownload>(std::move(config));
        download->setAttribute(Qt::WA_QuitOnClose, false);
        connectDownload(chat, *download);
    });

    QObject::connect(&guard, &SingleInstance::activationRequested, &chat, [&chat] {
        chat.setWindowState(chat.windowState() & ~Qt::WindowMinimized);
        chat.show();
        chat.raise();
        chat.activateWindow();
    });

    chat.show();
    app.exec();
    return 0;
}
