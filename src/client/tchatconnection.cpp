// Player window start-up and closing: the command line, hosting and joining, and the ways the
// window closes.
#include "client/boardmodel.h"
#include "client/colortext.h"
#include "client/gamelink.h"
#include "client/tchat.h"
#include "net/sock.h"
#include "server/tserver.h"
#include "windows/connectdialog.h"

#include <QNetworkInterface>

void Tchat::processparams()
{
    if (paramsProcessed) return;
    paramsProcessed = true;

    board.startingUp();

    const QStringList &params = options.arguments;
    if (params.isEmpty()) {
        addlinetochat(QStringLiteral("Loading Solo Game..Please wait."), colortext::Gray);
        emit downloadWindowRequested();
        board.setIdentity(QStringLiteral("You"), QStringLiteral("127.0.0.1"));
        hostpress();
        return;
    }

    addlinetochat(QStringLiteral("Loading Multi-player Game.. Please Wait."), colortext::Gray);
    if (params.size() < 3) return; // a name, or a name and an address: nothing to connect with
    // Parameters after the third are ignored.
    board.setIdentity(params[0], params[1]);
    if (params[2] == QLatin1String("true")) {
        if (!hostpress()) return;
        // Listening everywhere, as a real host does: tell the player what to pass on. A copy told
        // to listen on chosen addresses only was placed there on purpose and knows them.
        if (options.listenAddress.isEmpty())
            addlinetochat(
                connectdialog::joinAtLine(QNetworkInterface::allAddresses(), server->listeningPort()),
                colortext::Gray);
    } else {
        joinpress();
    }
    link.openLobby(options.lobbyPort);
}

bool Tchat::hostpress()
{
    Q_ASSERT(server);
    if (!server) return false;
    try {
        server->setListenAddress(options.listenAddress);
        server->setPortName(QString::number(options.gamePort));
        server->startListening();
    } catch (const ESockException &e) {
        messageBox(QMessageBox::Critical, e.text);
        return false;
    }
    board.setHosting();
    // The host's own window always plays through the loopback address.
    link.openGame(QStringLiteral("127.0.0.1"), server->listeningPort());
    board.showHostControls();
    return true;
}

void Tchat::joinpress()
{
    link.openGame(board.hostAddress(), options.gamePort);
}

void Tchat::closeWindow()
{
    closed = true;
    link.shutDown();
    close();
}
