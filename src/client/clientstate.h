// The player window's client state: who and where this player is, and what it may do now.
#pragma once

#include <QString>
#include <array>

struct ClientState {
    QString ownName;        // first command-line parameter, or "You" in a solo game
    QString hostAddress;    // second parameter, or "127.0.0.1" in a solo game
    int ownSeat = 0;        // given by the server's login request; 7 and above watch
    bool connected = false; // from the login request until the own seat is reported gone
    bool isHost = false;    // this copy runs the game server
    int currentSeat = 0;
    bool mayAct = false;    // the own player may select dice, throw or end the turn now
    bool phraseGate = true; // a phrase button may be used
    int gateTicks = 0;      // queue-timer ticks counted while the phrase gate is closed
    // Shown in empty seats 3 to 6 of a team game.
    std::array<QString, 4> botNames{QStringLiteral("Klick"), QStringLiteral("Kling"), QStringLiteral("Klog"),
                                    QStringLiteral("Krazy")};
    int defaultWidth = 654;
    int defaultHeight = 526;
};
