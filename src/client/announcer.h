// What a player who follows the game by ear is told: the board's events as short sentences, the
// chat, and the answers of the reading keys. No speech here; the sentences go out through `spoken`.
#pragma once

#include "client/boardmodel.h"

#include <QLoggingCategory>
#include <QObject>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcSpeech)

class Announcer : public QObject
{
    Q_OBJECT
public:
    // How a sentence may be queued behind or cut into others (see SpeechQueue).
    enum class Kind { Chat, Event, Throw, Reading };

    explicit Announcer(const BoardModel &board, QObject *parent = nullptr);

    // The reading keys: the dice and which are kept; every seat's score and whose turn it is.
    QString diceReport() const;
    QString scoresReport() const;
    // A line the player asked for (a reading key, a key's reason): said first.
    void tell(const QString &text) { speak(text, Kind::Reading); }
    // A die's face as a word: "one" to "six", "blank" for none.
    static QString faceWord(int face);
    // What a screen reader calls a die and a score label.
    static QString dieName(int n, const BoardModel::Die &die);
    static QString scoreName(int seat, const BoardModel::Seat &seat_);

signals:
    void spoken(const QString &text, Announcer::Kind kind);

private:
    void onEvent(BoardModel::Event event, int seat, int value);
    void speak(const QString &text, Kind kind);
    bool own(int seat) const { return seat == board.ownSeat(); }
    QString nameOf(int seat) const;
    // The faces of the dice not set aside: numbered ("die 1 two, die 3 five") for the own throw.
    QString throwText(bool numbered) const;
    QString turnText() const;

    const BoardModel &board;
};
