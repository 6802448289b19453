// The board model: the dispatch table, the handlers of the server's messages and the sounds and
// chat lines they cause.
#include "client/boardmodel.h"

#include "client/colortext.h"
#include "net/cp1252.h"
#include "client/gamelink.h"
#include "net/protocol.h"
#include "server/randomsource.h"

namespace
{

const QString Waiting = QLatin1String(botchatter::EmptySeat);
const QString BotSeat2 = QLatin1String(botchatter::BotName);

bool isPlayingSeat(int seat)
{
    return seat >= 1 && seat <= 6;
}

// Reads a seat number from the front of the data; nothing when it is not a number.
std::optional<int> cutSeat(QByteArray &data)
{
    return wire::toInt(wire::cutField(data));
}

// A score as the board shows it, read as a number; anything unreadable counts as no score.
int scoreOf(const QString &score)
{
    bool ok = false;
    const int value = score.trimmed().toInt(&ok);
    return ok ? value : 0;
}

struct DispatchRow {
    const char *name;
    void (BoardModel::*handler)(const QByteArray &data);
};

} // namespace

BoardModel::BoardModel(RandomSource &random, GameLink &link, QObject *parent)
    : QObject(parent), random(random), link(link)
{
    // Seat 2 falls back to the computer player. The others fall back to an empty seat; left empty
    // until the first game, a seat whose player left before it would show no caption at all.
    seats[2].resetName = BotSeat2;
    for (int n = 1; n <= 6; ++n)
        dice[n].place = QPoint(SideColumnLeft, 32 * (n - 1));
    connect(&link, &GameLink::messageArrived, this, &BoardModel::dispatch);
}

QString BoardModel::seatName(int seat) const
{
    return isPlayingSeat(seat) ? seats[seat].name : QString();
}

QStringList BoardModel::otherSeatedNames() const
{
    QStringList names;
    for (int seat = 1; seat <= 6; ++seat)
        if (seat != ownSeatNumber && seats[seat].name != Waiting) names.append(seats[seat].name);
    return names;
}

void BoardModel::setIdentity(const QString &name, const QString &hostAddress)
{
    own = name;
    host = hostAddress;
}

void BoardModel::setHosting()
{
    hosting = true;
}

void BoardModel::startingUp()
{
    mondle.clear();
    startButton = false;
    startMenu = false;
    emit changed();
}

void BoardModel::connectionLost()
{
    isConnected = false;
    canAct = false;
    throwButton = false;
    endButton = false;
    turnLight = false;
    startButton = false;
    startMenu = false;
    emit changed();
}

void BoardModel::showHostControls()
{
    startButton = true;
    startMenu = true;
    emit changed();
}

void BoardModel::dispatch(const QByteArray &message)
{
    // Tried in this order; the first equal name runs.
    static const DispatchRow rows[] = {
        {proto::SendLoginInfo, &BoardModel::sendloginfo},
        {proto::Chat, &BoardModel::chatMessage},
        {proto::Me, &BoardModel::chatrecieved},
        {proto::NewPlayerInfo, &BoardModel::playerInfo},
        {proto::ExistingPlayers, &BoardModel::playerInfo},
        {proto::PlayerDisconnected, &BoardModel::playerLeft},
        {proto::StartGame, &BoardModel::gameStarted},
        {proto::NextPlayer, &BoardModel::nextTurn},
        {proto::EndTurn, nullptr},
        {proto::Winner, &BoardModel::winner},
        {proto::Dice, &BoardModel::diePlaced},
        {proto::TurnScore, &BoardModel::runningTurnScore},
        {proto::UDice, &BoardModel::dieSetAside},
        {proto::HisScore, &BoardModel::turnResult},
        {proto::Pondle, &BoardModel::pondled},
        {proto::FWinner, &BoardModel::vindleWin},
        {proto::NotEnough, &BoardModel::notEnough},
        {proto::RollDice, &BoardModel::rollDice},
        {proto::TimeUp, &BoardModel::timeUp},
        {proto::HaveWrongVersion, &BoardModel::haveWrongVersion},
        {proto::WrongVersion, &BoardModel::wrongVersion},
        {proto::Full, &BoardModel::gameFull},
        {proto::MondlePoints, &BoardModel::mondlePoints},
        {proto::JustWatching, &BoardModel::watcherChange},
        {proto::LoadScores, &BoardModel::loadScores},
        {proto::TeammateScore, &BoardModel::teamScores},
        {proto::TeamWinner, &BoardModel::teamWinner},
        {proto::LoadStats, &BoardModel::gameDescription},
    };

    const wire::Command command = wire::splitCommand(message);
    if (command.name.isEmpty()) return;
    for (const DispatchRow &row : rows) {
        if (command.name == row.name) {
            if (row.handler) { // the end-of-turn notice needs nothing
                (this->*row.handler)(command.args);
                emit changed();
            }
            return;
        }
    }
}

// ---- Connection, chat and notices -----------------------------------------------------------

void BoardModel::sendloginfo(const QByteArray &data)
{
    const auto seat = wire::toInt(data);
    if (!seat) return;
    ownSeatNumber = *seat;
    isConnected = true;
    // Seat 1 steers the game, also on a server that no player hosts.
    if (ownSeatNumber == 1) showHostControls();
    link.sendLogin(ownSeatNumber, own);
}

void BoardModel::chatMessage(const QByteArray &data)
{
    chatrecieved(data);
    if (seats[2].name == BotSeat2) klottalk();
}

void BoardModel::chatrecieved(const QByteArray &data)
{
    quint32 colour = colortext::White;
    QByteArray text = data;
    const qsizetype bar = data.indexOf('|');
    if (bar >= 0) {
        // The sender's colour follows the last bar, so a bar the player typed stays in the text.
        const qsizetype last = data.lastIndexOf('|');
        if (const auto tail = colortext::fromText(QString::fromLatin1(data.mid(last + 1)))) {
            text = data.left(last);
            colour = *tail;
        } else {
            text = data.left(bar);
        }
    }
    say(cp1252::decode(text), colour, true);
}

void BoardModel::klottalk()
{
    std::array<QString, 6> names;
    for (int seat = 1; seat <= 6; ++seat)
        names[seat - 1] = seats[seat].name;
    if (const auto line = botchatter::remark(names, random)) say(*line, botchatter::RemarkColour, true);
}

void BoardModel::notEnough(const QByteArray &data)
{
    statusRight = QStringLiteral("First score must be 350 or more.");
    turnOver();
    if (const auto seat = wire::toInt(data)) emit happened(Event::FirstScoreRefused, *seat, 0);
}

void BoardModel::rollDice(const QByteArray &data)
{
    // The own throw already sounded at the click.
    const auto seat = wire::toInt(data);
    if (seat && *seat != ownSeatNumber) cue(QStringLiteral("dice"));
}

void BoardModel::timeUp(const QByteArray &)
{
    turnOver();
    say(QStringLiteral("Time is up!"), colortext::Gray);
}

void BoardModel::haveWrongVersion(const QByteArray &data)
{
    say(cp1252::decode(data) + QStringLiteral(" has a different version of the game then you."),
        colortext::Silver);
}

void BoardModel::wrongVersion(const QByteArray &)
{
    say(QStringLiteral("You have a different version then the host."), colortext::Silver);
}

void BoardModel::gameFull(const QByteArray &)
{
    emit gameIsFull();
}

void BoardModel::mondlePoints(const QByteArray &data)
{
    mondle = QStringLiteral("Mondle Points: ") + cp1252::decode(data);
}

// ---- Seats ----------------------------------------------------------------------------------

void BoardModel::clearBoard()
{
    for (int seat = 1; seat <= 6; ++seat)
        seats[seat].score = QStringLiteral("0");
    statusLeft.clear();
    statusRight.clear();
}

void BoardModel::playerInfo(const QByteArray &message)
{
    QByteArray data = message;
    const auto seat = cutSeat(data);
    if (!seat || *seat < 1) return;
    const QString name = cp1252::decode(data);
    if (*seat > 6) {
        spies.append(QString::number(*seat) + QStringLiteral(": ") + name);
        emit spyListChanged();
        if (*seat == ownSeatNumber) {
            say(QStringLiteral("You are spying."), colortext::Gray);
        } else {
            cue(QStringLiteral("entered"));
            say(name + QStringLiteral(" is spying."), colortext::Gray);
        }
        return;
    }
    setSeatName(*seat, name);
    if (*seat == ownSeatNumber) {
        say(QStringLiteral("You are Connected."), colortext::Gray);
        say(QStringLiteral("Press Control-i for Quick Instructions."), colortext::Gray);
        emit loadSettingsRequested();
        emit currentGameChanged();
    } else {
        say(name + QStringLiteral(" has Connected."), colortext::Gray);
        cue(QStringLiteral("entered"));
    }
}

void BoardModel::playerLeft(const QByteArray &message)
{
    QByteArray data = message;
    const QByteArray seatText = wire::cutField(data);
    const auto seat = wire::toInt(seatText);
    if (!seat) return;
    const QString name = cp1252::decode(data);
    if (*seat == ownSeatNumber) {
        isConnected = false;
        emit closeRequested();
    }
    if (isPlayingSeat(*seat)) {
        Seat &s = seats[*seat];
        if (!(s.name == Waiting && s.resetName == Waiting))
            say(s.name + QStringLiteral(" disconnected."), colortext::Gray);
        // Seat 2 falls back to the computer player.
        setSeatName(*seat, seatText == "2" ? BotSeat2 : s.resetName);
        s.watching = false;
    }
    emit currentGameChanged();
    const QString entry = QString::number(*seat) + QStringLiteral(": ") + name;
    if (spies.removeOne(entry)) {
        say(name + QStringLiteral(" has left."), colortext::Navy);
        emit spyListChanged();
    }
}

void BoardModel::watcherChange(const QByteArray &message)
{
    QByteArray data = message;
    const auto seat = cutSeat(data);
    if (!seat || !isPlayingSeat(*seat)) return;
    // A seat showing its reset name holds the computer or nobody: no line for it.
    const QString name = seatName(*seat);
    const bool person = name != seats[*seat].resetName;
    const bool watching = data == "1";
    if (*seat == ownSeatNumber) watchingMark = watching;
    if (person)
        say(name + (watching ? QStringLiteral(" is just watching") : QStringLiteral(" now playing again")),
            colortext::Watcher);
    seats[*seat].watching = watching;
}

// ---- Game start -----------------------------------------------------------------------------

void BoardModel::gameStarted(const QByteArray &message)
{
    QByteArray data = message;
    const QString starter = cp1252::decode(wire::cutField(data));
    const QByteArray kind = wire::cutField(data);
    const QByteArray team = wire::cutField(data);
    const QString target = cp1252::decode(wire::cutField(data));
    const QByteArray diceCount = wire::cutField(data);

    mondle.clear();
    turnCounter = 0;
    throwsCounted = true;
    turnOver();
    showBanner = false;
    startButton = false;
    watchingMark = false;
    clearBoard();

    if (starter != own)
        say(starter + QStringLiteral(" has started a game."), colortext::Gray);
    else
        say(QStringLiteral("You have started a game."), colortext::Gray);
    if (seats[2].name == Waiting) {
        setSeatName(2, BotSeat2);
        say(QStringLiteral("Vave is a bot, he says \"Hello and Good Luck!\""), colortext::Gray);
    }
    for (int seat = 1; seat <= 6; ++seat) {
        seats[seat].orangeTeam = false;
        seats[seat].watching = false;
    }

    QString text = showDiceCount(diceCount);
    text += kind == "z" ? QStringLiteral(" MONDLE") : QStringLiteral(" VINDLE");
    applyTeams(team == "t");
    if (team == "t") text += QStringLiteral(" TEAM GAME");
    text += QStringLiteral(" Play to ") + target + QStringLiteral(" game.");
    say(text, colortext::Gray);
    description = text;
}

// Shows the dice and the scoring summary of the game's dice count; gives the description's start.
QString BoardModel::showDiceCount(const QByteArray &diceCount)
{
    six = diceCount == "6";
    dice[6].shown = six;
    return six ? QStringLiteral("6 Dice") : QStringLiteral("5 Dice");
}

// A team game puts the bots in the empty seats 3 to 6 and colours the second team; otherwise
// seats 3 to 6 return to an empty seat when their players leave.
void BoardModel::applyTeams(bool team)
{
    if (!team) {
        for (int seat = 3; seat <= 6; ++seat)
            seats[seat].resetName = Waiting;
        return;
    }
    for (int seat = 3; seat <= 6; ++seat) {
        if (seats[seat].name == Waiting) {
            setSeatName(seat, botNames[seat - 3]);
            seats[seat].resetName = botNames[seat - 3];
        }
    }
    for (int seat = 1; seat <= 6; ++seat)
        seats[seat].orangeTeam = seat % 2 == 0;
}

void BoardModel::gameDescription(const QByteArray &message)
{
    QByteArray data = message;
    const QByteArray kind = wire::cutField(data);
    const QByteArray team = wire::cutField(data);
    const QString target = cp1252::decode(wire::cutField(data));
    const QByteArray diceCount = wire::cutField(data);
    const auto turns = wire::toInt(wire::cutField(data));
    if (!turns) return;
    turnCounter = *turns;
    // A game is running: a seat-1 newcomer gets the start button only when it ends.
    startButton = false;

    QString text = showDiceCount(diceCount);
    text += kind == "z" ? QStringLiteral(" Mondle") : QStringLiteral(" Vindle");
    applyTeams(team == "t");
    if (team == "t") text += QStringLiteral(" Team");
    description = text + QStringLiteral(" Play to ") + target + QStringLiteral(" Game.");
    throwsCounted = true;
}

// ---- Turns and dice -------------------------------------------------------------------------

void BoardModel::nextTurn(const QByteArray &data)
{
    const auto seat = wire::toInt(data);
    if (!seat) return;
    // The last round has begun once seat 1 has passed 9999.
    if (scoreOf(seats[1].score) > 9999) cue(QStringLiteral("lastturn"));
    current = *seat;
    dealing = false;
    throwDiceLeft = 0;
    if (*seat == ownSeatNumber) {
        ++turnCounter;
        throwsCounted = true;
    }
    // Whose turn it is is decided by name, as the server's seats are named.
    const QString name = seatName(*seat);
    if (name != own) {
        statusLeft = name + QStringLiteral("'s turn.");
        canAct = false;
        // No button of the own move shows during another player's turn, not even a throw button
        // left over from a turn the clock took away.
        endButton = false;
        throwButton = false;
        turnLight = false;
    } else {
        canAct = true;
        statusLeft = QStringLiteral("Your Turn.");
        endButton = true;
        ownTurnSound();
        turnLight = true;
    }
    if (isPlayingSeat(*seat)) marker = *seat;
    emit happened(Event::TurnStarted, *seat, 0);
}

void BoardModel::turnOver()
{
    dealing = true;
    throwDiceLeft = 0;
}

// One die of a scoring throw; the throw is complete with the last.
void BoardModel::dieArrived()
{
    if (throwDiceLeft <= 0) return;
    if (--throwDiceLeft == 0) emit happened(Event::Threw, current, throwPoints);
}

void BoardModel::ownTurnSound()
{
    if (turnSound == New) {
        cue(QStringLiteral("turnnew"));
        return;
    }
    if (turnSound == Classic) {
        cue(QStringLiteral("turn"));
        return;
    }
    // Seats 5 and 6 are not looked at: the warning only covers the first four seats.
    for (int seat = 1; seat <= 4; ++seat) {
        if (scoreOf(seats[seat].score) >= 10000) {
            cue(QStringLiteral("lastturn"));
            return;
        }
    }
    cue(QStringLiteral("dice2"));
}

void BoardModel::diePlaced(const QByteArray &message)
{
    QByteArray data = message;
    const auto n = wire::toInt(wire::cutField(data));
    const auto face = wire::toInt(wire::cutField(data));
    const auto flag = wire::toInt(data);
    if (!n || !face || !flag || *n < 1 || *n > 6 || *face < 0 || *face > 6) return;
    Die &die = dice[*n];
    die.face = *face;
    // A die of this throw in the side column; dice set aside earlier sit there too.
    const bool wasKept = die.kept() && die.mark == QLatin1String("o");
    const bool partOfThrow = throwDiceLeft > 0;
    if (*flag == 1) {
        // Selected: into the side column.
        die.place = QPoint(SideColumnLeft, 32 * (*n - 1));
        cue(QStringLiteral("placedice"));
        if (!dealing && !wasKept) emit happened(Event::DieKept, current, *n);
    } else {
        int left;
        int top;
        if (straight) {
            top = 112;
            do {
                left = *n * (48 + int(random.draw(4))) + 87;
            } while (left == die.place.x());
        } else {
            const int column = *n + 2;
            left = int(random.draw(10)) + (TableSize.width() / 8) * column - 64;
            const int row = *n % 2 == 0 ? 3 + int(random.draw(2)) : 1 + int(random.draw(3));
            top = int(random.draw(8)) + (TableSize.height() / 6) * row - 32;
        }
        die.place = QPoint(left, top);
        die.shown = true;
        die.tag = *flag;
        die.mark = QStringLiteral("o");
        if (partOfThrow)
            dieArrived();
        else if (!dealing && wasKept)
            emit happened(Event::DiePutBack, current, *n);
    }
    if (current == ownSeatNumber) canAct = true;
}

void BoardModel::dieSetAside(const QByteArray &message)
{
    QByteArray data = message;
    const auto n = wire::toInt(wire::cutField(data));
    const auto face = wire::toInt(data);
    if (!n || !face || *n < 1 || *n > 6 || *face < 0 || *face > 6) return;
    Die &die = dice[*n];
    die.face = *face;
    die.place = QPoint(SideColumnLeft, 32 * (*n - 1));
    die.mark = QStringLiteral("c");
    dieArrived();
}

// ---- Scores ---------------------------------------------------------------------------------

void BoardModel::runningTurnScore(const QByteArray &message)
{
    QByteArray data = message;
    const auto seat = cutSeat(data);
    if (!seat) return;
    const QString points = cp1252::decode(data);
    // The dice of the throw follow, one message each.
    throwDiceLeft = diceCount();
    throwPoints = points.toInt();
    if (*seat == ownSeatNumber)
        statusLeft = QStringLiteral("Your Current Score: ") + points;
    else
        statusLeft = seatName(*seat) + QStringLiteral("'s Current Score: ") + points;
}

void BoardModel::turnResult(const QByteArray &message)
{
    QByteArray data = message;
    const auto seat = cutSeat(data);
    const QString total = cp1252::decode(wire::cutField(data));
    const auto points = wire::toInt(data);
    if (!seat || !points) return;
    if (isPlayingSeat(*seat)) seats[*seat].score = total;
    statusLeft.clear();
    // "You Scored: 0" alone leaves the player guessing why.
    if (*seat == ownSeatNumber && *points == 0) statusLeft = QStringLiteral("No scoring dice, turn lost.");
    statusRight = seatName(*seat) + QStringLiteral(" Scored: ") + QString::number(*points);
    if (*seat == ownSeatNumber && *points >= 0)
        cue(*points == 0 ? QStringLiteral("turnoverbad") : QStringLiteral("turnovergood"));
    turnOver();
    emit happened(Event::TurnScored, *seat, *points);
}

void BoardModel::pondled(const QByteArray &data)
{
    const auto seat = wire::toInt(data);
    if (!seat) return;
    if (*seat == ownSeatNumber) {
        statusLeft.clear();
        statusRight = QStringLiteral("You PONDLED!");
        cue(QStringLiteral("pondle"));
        emit tallyAddToMine(4);
    } else {
        statusRight = seatName(*seat) + QStringLiteral(" PONDLED");
    }
    turnOver();
    emit happened(Event::Pondled, *seat, 0);
}

void BoardModel::loadScores(const QByteArray &message)
{
    QByteArray data = message;
    for (int seat = 1; seat <= 6; ++seat) {
        // The last score may stand without a "+" after it.
        const qsizetype plus = data.indexOf('+');
        const QByteArray field = plus < 0 ? data : data.left(plus);
        seats[seat].score = cp1252::decode(field);
        if (plus < 0) break;
        data.remove(0, plus + 1);
    }
}

void BoardModel::teamScores(const QByteArray &message)
{
    QByteArray data = message;
    const QString score = cp1252::decode(wire::cutField(data));
    for (int i = 0; i < 3; ++i) {
        const auto seat = cutSeat(data);
        if (!seat) return;
        if (isPlayingSeat(*seat)) seats[*seat].score = score;
    }
}

// ---- The end of a game ----------------------------------------------------------------------

// The score card's row of a decided game: every seat's name and score, and the winner.
void BoardModel::recordOnScoreCard(const QString &winner)
{
    QStringList names, scores;
    for (int seat = 1; seat <= 6; ++seat) {
        names.append(seats[seat].name);
        scores.append(seats[seat].score);
    }
    emit scoreCardRow(names, scores, winner);
}

void BoardModel::gameEnded()
{
    // Seat 5, not 0: in a game with a fifth seat, that seat counts as moving until the next turn.
    current = 5;
    turnOver();
    throwButton = false;
    endButton = false;
    // Nobody's turn any more; the light would otherwise stay lit for whoever moved last.
    turnLight = false;
}

void BoardModel::showWinner(const QString &text)
{
    banner = text;
    showBanner = true;
    if (hostControls()) {
        mondle.clear();
        startButton = true;
    }
}

void BoardModel::winner(const QByteArray &data)
{
    const auto seat = wire::toInt(data);
    if (!seat) return;
    gameEnded();
    const QString name = seatName(*seat);
    recordOnScoreCard(name);
    cue(name == own ? QStringLiteral("winner") : QStringLiteral("gameover"));
    if (name != own) {
        const QString text = name + QStringLiteral(" has Won the Game!");
        statusLeft = text;
        if (ownSeatNumber <= 6) emit tallyGame(name);
        showWinner(text);
    } else {
        statusLeft = QStringLiteral("Congratulations! You Won!");
        emit tallyGame(QStringLiteral("addtomine"));
        showWinner(QStringLiteral("You are the Winner!! Way to Go!"));
    }
    emit happened(Event::Won, *seat, 0);
}

void BoardModel::vindleWin(const QByteArray &data)
{
    const auto seat = wire::toInt(data);
    if (!seat) return;
    gameEnded();
    cue(QStringLiteral("vindle"));
    const QString name = seatName(*seat);
    recordOnScoreCard(name);
    if (*seat == ownSeatNumber) {
        statusLeft = QStringLiteral("You Have Won!");
        statusRight = QStringLiteral("YOU VINDLED!");
        emit tallyGame(QStringLiteral("addtomine"));
        emit tallyAddToMine(3);
        showWinner(QStringLiteral("You Vindled!!!"));
    } else {
        statusLeft = name + QStringLiteral(" Has Won!");
        statusRight = name + QStringLiteral(" VINDLED!");
        if (ownSeatNumber <= 6) emit tallyGame(name);
        showWinner(name + QStringLiteral(" Vindled!"));
    }
    emit happened(Event::Vindled, *seat, 0);
}

void BoardModel::teamWinner(const QByteArray &data)
{
    gameEnded();
    const QString text = cp1252::decode(data) + QStringLiteral(" has Won the Game!");
    statusLeft = text;
    cue(QStringLiteral("gameover"));
    showWinner(text);
    emit happened(Event::TeamWon, 0, 0);
}
