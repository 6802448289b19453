// Connections between the program's pieces.
#include "client/wiring.h"

#include "client/boardmodel.h"
#include "client/tchat.h"
#include "windows/about.h"
#include "windows/download.h"
#include "windows/help.h"
#include "windows/phrases.h"
#include "windows/placement.h"
#include "windows/scorecard.h"
#include "windows/spylist.h"
#include "windows/tallylist.h"

void connectTally(BoardModel &board, Tchat &chat, Ttallylist &tally)
{
    // The tally list is reloaded with the names of the other seated players whenever the current
    // game changes.
    const auto refresh = [&board, &tally] { tally.loadchecklist(board.otherSeatedNames()); };
    // Every connection here has the tally window as its context, so it is dropped when that window
    // is destroyed.
    QObject::connect(&board, &BoardModel::currentGameChanged, &tally, refresh);
    QObject::connect(&board, &BoardModel::tallyGame, &tally, [refresh, &tally](const QString &winner) {
        refresh(); // the game is recorded against the players seated at its end
        tally.addgame(winner);
    });
    // Games added to the player's own record go straight to the tally.
    QObject::connect(&board, &BoardModel::tallyAddToMine, &tally, &Ttallylist::addtomine);
    QObject::connect(&chat, &Tchat::tallyWindowRequested, &tally, [refresh, &tally] {
        // The list is refreshed before the window is shown. The window is then raised and
        // activated, so one that is already open comes to the front.
        refresh();
        tally.show();
        tally.raise();
        tally.activateWindow();
    });
}

void connectSpyList(BoardModel &board, Tchat &chat, Tspylist &spylist)
{
    // The list is filled once now and again on every change.
    spylist.setEntries(board.spyEntries());
    QObject::connect(&board, &BoardModel::spyListChanged, &spylist,
                     [&board, &spylist] { spylist.setEntries(board.spyEntries()); });
    // Kicking is checked against board.hostControls() each time it is asked, not fixed at wiring
    // time.
    spylist.setMayKick([&board] { return board.hostControls(); });
    QObject::connect(&spylist, &Tspylist::kickRequested, &board, &BoardModel::kicking);
    // The spy list opens centred over the player window.
    QObject::connect(&chat, &Tchat::spyListWindowRequested, &spylist,
                     [&chat, &spylist] { placement::showCentredOn(&spylist, &chat); });
}

void connectPhrases(Tchat &chat, Tphrases &phrases)
{
    QObject::connect(&chat, &Tchat::phraseWindowRequested, &phrases,
                     [&chat, &phrases](const QStringList &texts) {
                         // The window is given the current phrases to edit before it is shown; the
                         // chosen phrases come back through setPhrases.
                         phrases.edit(texts);
                         placement::showCentredOn(&phrases, &chat);
                     });
    QObject::connect(&phrases, &Tphrases::phrasesChosen, &chat, &Tchat::setPhrases);
}

void connectScoreCard(BoardModel &board, Tchat &chat, Tscorecard &scorecard)
{
    // Each finished game's row is added to the score card.
    QObject::connect(&board, &BoardModel::scoreCardRow, &scorecard, &Tscorecard::addGame);
    QObject::connect(&chat, &Tchat::scoreCardWindowRequested, &scorecard,
                     [&chat, &scorecard] { placement::showCentredOn(&scorecard, &chat); });
}

void connectHelp(Tchat &chat, Thelp &help, Tabout &about)
{
    QObject::connect(&chat, &Tchat::helpWindowRequested, &help,
                     [&chat, &help] { placement::showCentredOn(&help, &chat); });
    QObject::connect(&chat, &Tchat::aboutWindowRequested, &about,
                     [&chat, &about] { placement::showCentredOn(&about, &chat); });
    // Over the help window, which is where the click came from.
    QObject::connect(&help, &Thelp::aboutRequested, &about,
                     [&help, &about] { placement::showCentredOn(&about, &help); });
}

void connectDownload(Tchat &chat, Tdownload &download)
{
    // The download window shows itself centred when the player window asks for it, which
    // processparams does for a solo game.
    QObject::connect(&chat, &Tchat::downloadWindowRequested, &download, &Tdownload::showCentred);
    // Choosing exit in the download window closes the player window.
    QObject::connect(&download, &Tdownload::exitRequested, &chat, &Tchat::close);
}
