// Connections between the program's pieces.
#include "client/wiring.h"

#include "client/boardmodel.h"
#include "client/tchat.h"
#include "windows/tallylist.h"

void connectTally(BoardModel &board, Tchat &chat, Ttallylist &tally)
{
    const auto refresh = [&board, &tally] { tally.loadchecklist(board.otherSeatedNames()); };
    QObject::connect(&board, &BoardModel::currentGameChanged, &tally, refresh);
    QObject::connect(&board, &BoardModel::tallyGame, &tally, [refresh, &tally](const QString &winner) {
        refresh(); // the game is recorded against the players seated at its end
        tally.addgame(winner);
    });
    QObject::connect(&board, &BoardModel::tallyAddToMine, &tally, &Ttallylist::addtomine);
    QObject::connect(&chat, &Tchat::tallyWindowRequested, &tally, [refresh, &tally] {
        refresh();
        tally.show();
        tally.raise();
        tally.activateWindow();
    });
}
