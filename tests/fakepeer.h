// In-memory peers for driving TServer and its game without sockets: each records the messages it
// is sent.
#pragma once

#include "net/wire.h"
#include "server/tserver.h"

#include <QByteArrayList>
#include <memory>
#include <vector>

class FakePeer : public ServerConnection
{
public:
    explicit FakePeer(TServer &s) : server(s) {}
    bool send(const QByteArray &bytes) override
    {
        if (failSends) throw std::runtime_error("send failed");
        splitter.feed(bytes, received);
        return true;
    }
    void close() override
    {
        if (closed) return;
        closed = true;
        server.connectionClosed(this);
    }
    // Sends raw bytes to the server as if they arrived on this connection.
    void write(const QByteArray &bytes) { server.connectionData(this, bytes); }
    void request(const QByteArray &text) { write(text + wire::Terminator); }
    QByteArrayList take()
    {
        QByteArrayList out = received;
        received.clear();
        return out;
    }
    QByteArrayList withPrefix(const QByteArray &prefix) const
    {
        QByteArrayList out;
        for (const QByteArray &m : received)
            if (m.startsWith(prefix)) out << m;
        return out;
    }

    TServer &server;
    QByteArrayList received;
    wire::Splitter splitter;
    bool closed = false;
    bool failSends = false;
    int seat = 0;
};

// Draws the values it is given first (a face f is given as f - 1), then the real generator.
class ScriptedRandom : public RandomSource
{
public:
    using RandomSource::RandomSource;
    uint32_t draw(uint32_t n) override
    {
        if (!script.isEmpty()) return script.takeFirst() % n;
        return RandomSource::draw(n);
    }
    // Queues dice faces (1 to 6) for the next throws.
    void faces(std::initializer_list<int> fs)
    {
        for (int f : fs)
            script.append(uint32_t(f - 1));
    }
    QList<uint32_t> script;
};

// A server with seated fake peers; pump() handles every queued request at once.
struct FakeTable {
    ScriptedRandom random{7};
    TServer server{random};
    std::vector<std::unique_ptr<FakePeer>> peers;

    Game &game() { return server.game(); }

    FakePeer &join(const QByteArray &name = {})
    {
        peers.push_back(std::make_unique<FakePeer>(server));
        FakePeer &p = *peers.back();
        p.seat = server.connectionAccepted(&p);
        if (!name.isNull() && p.seat) {
            p.request("CMD_logininfo+" + QByteArray::number(p.seat) + "+3.0.7+" + name);
            pump();
        }
        return p;
    }
    void pump()
    {
        while (server.queuedMessages() > 0)
            server.socktimerTimer();
    }
    void clearAll()
    {
        for (auto &p : peers)
            p->received.clear();
    }
    // Seats `players` players, starts a game with `options` from seat 1 and sets every seat to watch,
    // so the computer plays them all.
    void startComputerOnlyGame(const QByteArray &options, int players)
    {
        for (int i = 1; i <= players; ++i)
            join("P" + QByteArray::number(i));
        peers[0]->request("CMD_startgame+" + options + "+P1");
        pump();
        for (auto &p : peers)
            p->request("CMD_justwatch+" + QByteArray::number(p->seat) + "+1");
        pump();
    }
    // Runs the timer that is due next in a computer-only game; false when none is.
    bool stepComputerGame()
    {
        if (game().computerActive())
            game().computerplayTimer();
        else if (game().pauseActive())
            game().delayTimer();
        else
            return false;
        return true;
    }
};
