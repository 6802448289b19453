// Shared pieces of the player-window tests: options that record dialogs instead of showing them,
// the window with its link and board model wired as the program wires them, and a stand-in game
// server on a loopback port for the tests that go over real sockets.
#pragma once

#include "client/boardmodel.h"
#include "client/chatinput.h"
#include "client/chatview.h"
#include "client/clientoptions.h"
#include "client/gamelink.h"
#include "client/tchat.h"
#include "net/wire.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBlock>
#include <memory>

// What the window asked the person or the desktop for.
struct Recorder {
    QStringList boxes;
    QList<QUrl> opened;
    QStringList sounds;
    QStringList spoken; // with "Speak Game Events" on
    std::optional<QColor> colour; // the colour dialog's answer; none: cancelled
    // The answer to a question (a box with Yes and No); other boxes are answered Ok.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
};

inline ClientOptions testOptions(const QStringList &arguments, quint16 gamePort, quint16 lobbyPort,
                                 Recorder &recorder)
{
    ClientOptions o;
    o.arguments = arguments;
    o.gamePort = gamePort;
    o.listenAddress = QStringLiteral("127.0.0.1");
    o.lobbyPort = lobbyPort;
    o.messageBox = [&recorder](QWidget *, QMessageBox::Icon, const QString &text,
                               QMessageBox::StandardButtons buttons) {
        recorder.boxes << text;
        return buttons.testFlag(QMessageBox::Yes) ? recorder.answer : QMessageBox::Ok;
    };
    o.chooseColour = [&recorder](QWidget *, const QColor &) { return recorder.colour; };
    o.openUrl = [&recorder](const QUrl &url) { recorder.opened << url; };
    o.soundSink = [&recorder](const QString &name) { recorder.sounds << name; };
    o.speechSink = [&recorder](const QString &text) { recorder.spoken << text; };
    return o;
}

// The link, the board model and the window, as main.cpp wires them. Without a transport the link
// talks over a socket.
struct PlayerWindow {
    PlayerWindow(RandomSource &random, ClientOptions options, std::unique_ptr<LinkTransport> transport = {})
        : link(std::move(transport)), board(random, link), view(board, link, std::move(options))
    {
    }
    // A widget of the window by its object name.
    template <typename T = QWidget> T *find(const QString &name) const
    {
        T *w = view.findChild<T *>(name);
        if (!w) qWarning("no widget named %s", qPrintable(name));
        return w;
    }
    QLabel *label(const QString &name) const { return find<QLabel>(name); }
    ChatInput *input() const { return find<ChatInput>(QStringLiteral("mychat")); }
    ChatView *chat() const { return find<ChatView>(QStringLiteral("mainchat")); }
    QAction *action(const QString &name) const { return find<QAction>(name); }

    GameLink link;
    BoardModel board;
    Tchat view;
};

// A window on the in-process transport: the test plays the server.
struct LoopWindow : PlayerWindow {
    LoopWindow(RandomSource &random, ClientOptions options, LoopTransport *loop = new LoopTransport)
        : PlayerWindow(random, std::move(options), std::unique_ptr<LinkTransport>(loop)), loop(loop)
    {
    }
    // Handles server messages at once, one per line, in order.
    void handle(const QByteArray &lines)
    {
        for (const QByteArray &m : lines.split('\n'))
            if (!m.isEmpty()) board.dispatch(m);
    }
    // Gives the window a seat as the server does, and forgets its login reply.
    void seat(int seat)
    {
        handle("CMD_sendlogininfo+" + QByteArray::number(seat));
        loop->takeSent();
    }
    // What the window sent since the last call.
    QByteArrayList sent() { return loop->takeSent(); }

    LoopTransport *loop; // owned by the link
};

inline QString lastChatLine(const PlayerWindow &w)
{
    return w.chat()->document()->lastBlock().text();
}

inline QStringList chatLines(const PlayerWindow &w)
{
    return w.chat()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

// A loopback listener on port 0 that plays the server (or the lobby) for one window.
class FakeGameServer
{
public:
    FakeGameServer() { QVERIFY(listener.listen(QHostAddress::LocalHost, 0)); }
    quint16 port() const { return listener.serverPort(); }

    bool waitForPeer()
    {
        if (!peer) {
            if (!listener.hasPendingConnections() && !listener.waitForNewConnection(10000)) return false;
            peer.reset(listener.nextPendingConnection());
        }
        return peer != nullptr;
    }
    bool hasPeer() { return peer || listener.hasPendingConnections(); }

    void send(const QByteArray &message)
    {
        peer->write(message + wire::Terminator);
        peer->flush();
    }

    // Messages the window sent so far, each without its terminator.
    QByteArrayList received()
    {
        if (peer) splitter.feed(peer->readAll(), messages);
        return messages;
    }
    // Waits until `count` messages have arrived (or a generous limit passes).
    QByteArrayList waitFor(int count)
    {
        for (int i = 0; i < 500 && received().size() < count; ++i) {
            if (peer) peer->waitForReadyRead(20);
            QCoreApplication::processEvents();
        }
        return received();
    }

    QTcpServer listener;
    std::unique_ptr<QTcpSocket> peer;
    wire::Splitter splitter;
    QByteArrayList messages;
};
