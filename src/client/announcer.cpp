// The board's events as sentences for the ear: short, the own moves with die numbers (the keys
// Alt+1 to Alt+6 need them), the other seats' moves with faces only.
#include "client/announcer.h"

#include "client/botchatter.h"

#include <QStringList>

// Turns the board's signals into short sentences for a listener, each tagged with a Kind. The
// constructor routes BoardModel::happened into onEvent and chat lines straight into speak. onEvent
// picks a wording per event, using own(seat) to choose between the player's own phrasing, which
// names die numbers, and other seats' phrasing, which names faces only. speak drops empty text,
// logs the rest and emits spoken. turnText, diceReport and scoresReport build summaries from the
// board's current state when asked.
Q_LOGGING_CATEGORY(lcSpeech, "vindle.speech", QtWarningMsg)

Announcer::Announcer(const BoardModel &board, QObject *parent) : QObject(parent), board(board)
{
    connect(&board, &BoardModel::happened, this, &Announcer::onEvent);
    // The game's own notices (a seat joined, a game started, time up) are game events.
    connect(&board, &BoardModel::chatLine, this, [this](const QString &text, quint32, bool fromPlayer) {
        // Player chat is tagged Chat and the game's own notices Event, so a listener can treat the
        // two differently.
        speak(text, fromPlayer ? Kind::Chat : Kind::Event);
    });
}

QString Announcer::faceWord(int face)
{
    static const char *const words[] = {"blank", "one", "two", "three", "four", "five", "six"};
    // Any face outside 1 to 6 reads index 0, so faceWord(9) or faceWord(-1) gives "blank" instead
    // of reading past the array.
    return QLatin1String(words[face >= 1 && face <= 6 ? face : 0]);
}

QString Announcer::dieName(int n, const BoardModel::Die &die)
{
    const QString head = QStringLiteral("Die %1: ").arg(n);
    // The face is checked before the mark, so an unthrown die reads as "blank" even if it is
    // marked "c".
    if (die.face < 1 || die.face > 6) return head + faceWord(0);
    if (die.mark == QLatin1String("c")) return head + QStringLiteral("set aside");
    return head + faceWord(die.face) + (die.kept() ? QStringLiteral(", kept") : QStringLiteral(", on the table"));
}

QString Announcer::scoreName(int seat, const BoardModel::Seat &s)
{
    if (s.name == QLatin1String(botchatter::EmptySeat)) return QStringLiteral("Seat %1: empty").arg(seat);
    return QStringLiteral("Seat %1, %2: %3 points").arg(seat).arg(s.name, s.score);
}

QString Announcer::nameOf(int seat) const
{
    const QString name = board.seatName(seat);
    // Falls back to "Seat N" when the board has no name for that seat.
    return name.isEmpty() ? QStringLiteral("Seat %1").arg(seat) : name;
}

QString Announcer::throwText(bool numbered) const
{
    QStringList faces;
    for (int n = 1; n <= board.diceCount(); ++n) {
        const BoardModel::Die &d = board.die(n);
        // Skips set-aside dice and dice without a face, but keeps kept dice. For example, die 2
        // showing 5 reads "die 2 five" when numbered and "five" otherwise.
        if (d.mark == QLatin1String("c") || d.face < 1) continue;
        faces.append(numbered ? QStringLiteral("die %1 %2").arg(n).arg(faceWord(d.face)) : faceWord(d.face));
    }
    return faces.join(QStringLiteral(", "));
}

QString Announcer::turnText() const
{
    // A shown banner wins over the seat check, so after a game ends this reports the result, not
    // whose turn it is.
    if (board.bannerShown()) return QStringLiteral("Game over: ") + board.bannerText();
    const int seat = board.currentSeat();
    if (seat < 1 || seat > 6) return QStringLiteral("No game is under way.");
    return own(seat) ? QStringLiteral("Your turn.") : nameOf(seat) + QStringLiteral("'s turn.");
}

QString Announcer::diceReport() const
{
    QStringList table, kept, aside;
    for (int n = 1; n <= board.diceCount(); ++n) {
        const BoardModel::Die &d = board.die(n);
        if (d.face < 1 || d.face > 6) continue;
        const QString numbered = QStringLiteral("die %1 %2").arg(n).arg(faceWord(d.face));
        if (d.mark == QLatin1String("c"))
            aside.append(faceWord(d.face));
        else if (d.kept())
            kept.append(numbered);
        else
            table.append(numbered);
    }
    // Only dice with faces 1 to 6 reach the three lists, so a board with no thrown dice gives this
    // sentence.
    if (table.isEmpty() && kept.isEmpty() && aside.isEmpty()) return QStringLiteral("No dice yet.");
    QStringList parts;
    const auto add = [&parts](const char *title, const QStringList &list) {
        // Empty groups add nothing. A table holding dice 1 and 3 gives "On the table: die 1 five,
        // die 3 two."
        if (!list.isEmpty()) parts.append(QLatin1String(title) + list.join(QStringLiteral(", ")) + u'.');
    };
    add("On the table: ", table);
    add("Kept: ", kept);
    add("Set aside: ", aside);
    return parts.join(u' ');
}

QString Announcer::scoresReport() const
{
    QStringList parts;
    for (int seat = 1; seat <= 6; ++seat) {
        const BoardModel::Seat &s = board.seat(seat);
        // Empty seats are left out, and the turn sentence always comes last.
        if (s.name == QLatin1String(botchatter::EmptySeat)) continue;
        parts.append(QStringLiteral("Seat %1, %2: %3.").arg(seat).arg(s.name, s.score));
    }
    parts.append(turnText());
    return parts.join(u' ');
}

void Announcer::speak(const QString &text, Kind kind)
{
    if (text.isEmpty()) return;
    // Logged at info level, which the category's default threshold of warning hides unless it is
    // enabled.
    qCInfo(lcSpeech).noquote() << text;
    emit spoken(text, kind);
}

void Announcer::onEvent(BoardModel::Event event, int seat, int value)
{
    using E = BoardModel::Event;
    const QString name = nameOf(seat);
    switch (event) {
    case E::TurnStarted:
        if (own(seat))
            speak(QStringLiteral("Your turn: ") + throwText(true) + u'.', Kind::Throw);
        else
            speak(name + QStringLiteral("'s turn: ") + throwText(false) + u'.', Kind::Throw);
        break;
    case E::Threw:
        if (own(seat))
            speak(QStringLiteral("You threw: %1. %2 so far.").arg(throwText(true)).arg(value), Kind::Throw);
        else
            speak(QStringLiteral("%1 threw: %2.").arg(name, throwText(false)), Kind::Throw);
        break;
    case E::DieKept:
        if (own(seat))
            speak(QStringLiteral("Kept die %1, %2.").arg(value).arg(faceWord(board.die(value).face)), Kind::Event);
        else
            speak(QStringLiteral("%1 keeps a %2.").arg(name, faceWord(board.die(value).face)), Kind::Event);
        break;
    case E::DiePutBack:
        if (own(seat))
            speak(QStringLiteral("Put back die %1.").arg(value), Kind::Event);
        else
            speak(QStringLiteral("%1 puts back a %2.").arg(name, faceWord(board.die(value).face)), Kind::Event);
        break;
    case E::TurnScored: {
        const QString total = board.seat(seat).score;
        // A positive value is the banked amount. Zero means the turn was lost. The total is the
        // seat's score text read after scoring.
        if (value > 0 && own(seat))
            speak(QStringLiteral("You banked %1. Your total is %2.").arg(value).arg(total), Kind::Event);
        else if (value > 0)
            speak(QStringLiteral("%1 banked %2, total %3.").arg(name).arg(value).arg(total), Kind::Event);
        else if (own(seat))
            speak(QStringLiteral("You scored 0. No scoring dice, turn lost."), Kind::Event);
        else
            speak(QStringLiteral("%1 scored 0, turn lost.").arg(name), Kind::Event);
        break;
    }
    case E::Pondled:
        speak(own(seat) ? QStringLiteral("You pondled: no points this turn.") : name + QStringLiteral(" pondled."),
              Kind::Event);
        break;
    case E::FirstScoreRefused:
        speak(own(seat) ? QStringLiteral("Not banked. First score must be 350 or more.")
                        : name + QStringLiteral(" did not bank: first score must be 350 or more."),
              Kind::Event);
        break;
    case E::Won:
        speak(own(seat) ? QStringLiteral("You won the game!") : name + QStringLiteral(" won the game."), Kind::Event);
        break;
    case E::Vindled:
        speak(own(seat) ? QStringLiteral("You Vindled! You won the game!")
                        : name + QStringLiteral(" Vindled and won the game."),
              Kind::Event);
        break;
    case E::TeamWon:
        // A team win has no per-seat wording, so the banner text is spoken as it is.
        speak(board.bannerText(), Kind::Event);
        break;
    }
}
