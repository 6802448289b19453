// Player window board handlers: seats, game start, turns, dice, scores and the end of a game,
// each showing what the server reported.
#include "client/colortext.h"
#include "client/cp1252.h"
#include "client/sounds.h"
#include "client/tchat.h"
#include "server/randomsource.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace
{

// The text an empty seat shows; a seat whose label and reset name both read this holds nobody.
const QString Waiting = QStringLiteral("<Waiting>");
// Seat 2's computer player, used when that seat is empty at a start or left.
const QString BotSeat2 = QStringLiteral("Vave");

bool isPlayingSeat(int seat)
{
    // Seats above 6 are handled as spies in playerInfo; 0 and below are no seat at all.
    return seat >= 1 && seat <= 6;
}

// Reads a seat number from the front of the data; nothing when it is not a number.
std::optional<int> cutSeat(QByteArray &data)
{
    // Cuts the first field off `data`, so afterwards `data` holds only what followed the seat.
    return wire::toInt(wire::cutField(data));
}

void setLabelColour(QLabel *label, quint32 colour)
{
    QPalette p = label->palette();
    // The colour number is converted through colortext and set as the label's text colour in its
    // palette.
    p.setColor(QPalette::WindowText, colortext::toQColor(colour));
    label->setPalette(p);
}

} // namespace

QString Tchat::seatName(int seat) const
{
    // Any seat outside 1 to 6 gives an empty name, so a spy's number never indexes the label
    // arrays.
    return isPlayingSeat(seat) ? label_playername[seat]->text() : QString();
}

void Tchat::setSeatName(int seat, const QString &name)
{
    // No range check here: callers pass seats 1 to 6 only.
    label_playername[seat]->setText(name);
    // For example seat 2 showing Vave reads "Seat 2: Vave" to a screen reader.
    label_playername[seat]->setAccessibleName(QStringLiteral("Seat %1: %2").arg(seat).arg(name));
}

void Tchat::clearBoard()
{
    // Scores go back to "0" and both status lines are cleared; names and dice are left as they
    // are.
    for (int seat = 1; seat <= 6; ++seat)
        label_score[seat]->setText(QStringLiteral("0"));
    status0->clear();
    status1->clear();
}

void Tchat::playerInfo(const QByteArray &message)
{
    QByteArray data = message;
    const auto seat = cutSeat(data);
    // A missing or non-numeric seat, or one of 0 and below, drops the message.
    if (!seat || *seat < 1) return;
    const QString name = cp1252::decode(data);
    if (*seat > 6) {
        // The entry's text, such as "7: name", must match what playerLeft builds, since it removes
        // spies by exact text.
        spies.append(QString::number(*seat) + QStringLiteral(": ") + name);
        emit spyListChanged();
        if (*seat == client.ownSeat) {
            addlinetochat(QStringLiteral("You are spying."), colortext::Gray);
        } else {
            sounds->playerArrived(*seat, client.ownSeat);
            addlinetochat(name + QStringLiteral(" is spying."), colortext::Gray);
        }
        return;
    }
    setSeatName(*seat, name);
    if (*seat == client.ownSeat) {
        addlinetochat(QStringLiteral("You are Connected."), colortext::Gray);
        addlinetochat(QStringLiteral("Press Control-i for Quick Instructions."), colortext::Gray);
        // The settings are loaded only when this player's own playing seat is named, never for a
        // spy seat.
        emit loadSettingsRequested();
        emit currentGameChanged();
    } else {
        addlinetochat(name + QStringLiteral(" has Connected."), colortext::Gray);
        sounds->playerArrived(*seat, client.ownSeat);
    }
}

void Tchat::playerLeft(const QByteArray &message)
{
    QByteArray data = message;
    // The seat's text is kept as well as its number, for the comparison with "2" below.
    const QByteArray seatText = wire::cutField(data);
    const auto seat = wire::toInt(seatText);
    if (!seat) return;
    const QString name = cp1252::decode(data);
    // The own seat leaving means this client is no longer connected; the window closes, yet the
    // lines below still update that seat.
    if (*seat == client.ownSeat) {
        client.connected = false;
        closeWindow();
    }
    if (isPlayingSeat(*seat)) {
        QLabel *label = label_playername[*seat];
        // An empty seat left by nobody, with label and reset name both "<Waiting>", prints no
        // line.
        if (!(label->text() == Waiting && resetName[*seat] == Waiting))
            addlinetochat(label->text() + QStringLiteral(" disconnected."), colortext::Gray);
        // Seat 2 falls back to the computer player.
        setSeatName(*seat, seatText == "2" ? BotSeat2 : resetName[*seat]);
        image_eyes[*seat]->hide();
    }
    emit currentGameChanged();
    const QString entry = QString::number(*seat) + QStringLiteral(": ") + name;
    // Matches the exact seat and decoded name text; a playing seat finds no entry and prints
    // nothing more.
    if (spies.removeOne(entry)) {
        addlinetochat(name + QStringLiteral(" has left."), colortext::Navy);
        emit spyListChanged();
    }
}

void Tchat::gameStarted(const QByteArray &message)
{
    QByteArray data = message;
    // The fields come in order: starter, game kind, team flag, target, dice count.
    const QString starter = cp1252::decode(wire::cutField(data));
    const QByteArray kind = wire::cutField(data);
    const QByteArray team = wire::cutField(data);
    const QString target = cp1252::decode(wire::cutField(data));
    const QByteArray diceCount = wire::cutField(data);

    label_mondle->clear();
    turnCounter = 0;
    label_throws->setText(QStringLiteral("Throws: 0"));
    panel_winner->hide();
    button_start->hide();
    // A new game unchecks Just Watch for this player.
    JustWatch1->setChecked(false);
    clearBoard();

    if (starter != client.ownName)
        addlinetochat(starter + QStringLiteral(" has started a game."), colortext::Gray);
    else
        addlinetochat(QStringLiteral("You have started a game."), colortext::Gray);
    // An empty seat 2 gets the bot before applyTeams fills seats 3 to 6.
    if (label_playername[2]->text() == Waiting) {
        setSeatName(2, BotSeat2);
        addlinetochat(QStringLiteral("Vave is a bot, he says \"Hello and Good Luck!\""), colortext::Gray);
    }
    // All names and scores turn black first; applyTeams then repaints the even seats orange in a
    // team game.
    for (int seat = 1; seat <= 6; ++seat) {
        setLabelColour(label_playername[seat], colortext::Black);
        setLabelColour(label_score[seat], colortext::Black);
        image_eyes[seat]->hide();
    }

    QString description = showDiceCount(diceCount);
    // Only kind "z" reads MONDLE; any other kind, empty too, reads VINDLE.
    description += kind == "z" ? QStringLiteral(" MONDLE") : QStringLiteral(" VINDLE");
    applyTeams(team == "t");
    if (team == "t") description += QStringLiteral(" TEAM GAME");
    // For example six dice, kind "z", team "t" and target 10000 give "6 Dice MONDLE TEAM GAME Play
    // to 10000 game."
    description += QStringLiteral(" Play to ") + target + QStringLiteral(" game.");
    addlinetochat(description, colortext::Gray);
    label_stats->setText(description);
}

// Shows the dice and the scoring panel of the game's dice count; gives the description's start.
QString Tchat::showDiceCount(const QByteArray &diceCount)
{
    // Only exactly "6" shows die 6 and panel_6; any other count, empty too, means five dice and
    // panel_5.
    dice[6]->setVisible(diceCount == "6");
    panel_6->setVisible(diceCount == "6");
    panel_5->setVisible(diceCount != "6");
    return diceCount == "6" ? QStringLiteral("6 Dice") : QStringLiteral("5 Dice");
}

// A team game puts the bots in the empty seats 3 to 6 and colours the orange team; otherwise
// seats 3 to 6 return to "<Waiting>" when their players leave.
void Tchat::applyTeams(bool team)
{
    // Seat 2's reset name is never touched here, in either branch.
    if (!team) {
        for (int seat = 3; seat <= 6; ++seat)
            resetName[seat] = Waiting;
        return;
    }
    for (int seat = 3; seat <= 6; ++seat) {
        if (label_playername[seat]->text() == Waiting) {
            // botNames index 0 to 3 belongs to seats 3 to 6; only seats still waiting get a bot,
            // so people keep their seats.
            setSeatName(seat, client.botNames[seat - 3]);
            resetName[seat] = client.botNames[seat - 3];
        }
    }
    for (int seat = 1; seat <= 6; ++seat) {
        // Even seats 2, 4 and 6 are the orange team, odd seats stay black.
        const quint32 colour = seat % 2 == 0 ? colortext::Orange : colortext::Black;
        setLabelColour(label_playername[seat], colour);
        setLabelColour(label_score[seat], colour);
    }
}

// Describes a running game to a newcomer: gameStarted's fields less the starter, plus the throws
// so far, with the words in mixed case.
void Tchat::gameDescription(const QByteArray &message)
{
    QByteArray data = message;
    const QByteArray kind = wire::cutField(data);
    const QByteArray team = wire::cutField(data);
    const QString target = cp1252::decode(wire::cutField(data));
    const QByteArray diceCount = wire::cutField(data);
    const auto turns = wire::toInt(wire::cutField(data));
    // Without a valid throw count nothing of the description is shown.
    if (!turns) return;
    turnCounter = *turns;
    // A game is running: a seat-1 newcomer gets the start button only when it ends.
    button_start->hide();

    QString description = showDiceCount(diceCount);
    description += kind == "z" ? QStringLiteral(" Mondle") : QStringLiteral(" Vindle");
    applyTeams(team == "t");
    if (team == "t") description += QStringLiteral(" Team");
    label_stats->setText(description + QStringLiteral(" Play to ") + target + QStringLiteral(" Game."));
    label_throws->setText(QStringLiteral("Throws: ") + QString::number(turnCounter));
}

void Tchat::nextTurn(const QByteArray &data)
{
    const auto seat = wire::toInt(data);
    if (!seat) return;
    // The turn sound gets seat 1's score text, read before the new seat is stored.
    sounds->turnChanged(label_score[1]->text());
    client.currentSeat = *seat;
    if (*seat == client.ownSeat) {
        // Only this player's own turns add to the Throws count.
        ++turnCounter;
        label_throws->setText(QStringLiteral("Throws: ") + QString::number(turnCounter));
    }
    // Whose turn it is is decided by name, as the server's seats are named.
    const QString name = seatName(*seat);
    // A seat whose label shows ownName counts as this player's turn whatever its number, while the
    // throw count above goes by seat number.
    if (name != client.ownName) {
        status0->setText(name + QStringLiteral("'s turn."));
        client.mayAct = false;
        // No button of the own move shows during another player's turn, not even a throw button
        // left over from a turn the clock took away.
        button_endturn->hide();
        button_throwdice->hide();
        light_turn->hide();
    } else {
        client.mayAct = true;
        status0->setText(QStringLiteral("Your Turn."));
        button_endturn->show();
        QStringList scores;
        for (int s = 1; s <= 6; ++s)
            scores.append(label_score[s]->text());
        sounds->ownTurnBegan(scores);
        light_turn->show();
    }
    // The turn marker keeps its x and takes the y of the seat's name label; a seat outside 1 to 6
    // leaves it where it was.
    if (isPlayingSeat(*seat)) image_turn->move(image_turn->x(), label_playername[*seat]->y());
}

void Tchat::diePlaced(const QByteArray &message)
{
    QByteArray data = message;
    const auto n = wire::toInt(wire::cutField(data));
    const auto face = wire::toInt(wire::cutField(data));
    const auto flag = wire::toInt(data);
    // The fields are die number, face (0 blank, 1 to 6 pips) and flag; a missing or non-numeric
    // field, or a die or face out of range, drops the message, while flag 0 is valid.
    if (!n || !face || !flag || *n < 1 || *n > 6 || *face < 0 || *face > 6) return;
    QLabel *die = dice[*n];
    die->setPixmap(imagelist_dice[*face]);
    diceFace[*n] = *face;
    if (*flag == 1) {
        // Selected: into the side column.
        die->move(3, 32 * (*n - 1));
        // Only the selected branch plays a sound; it leaves diceTag and diceMark as they were.
        sounds->diePlaced(*flag);
    } else {
        int left;
        int top;
        if (throwStraight->isChecked()) {
            // Straight throws share y 112; for example die 2 with a draw of 1 lands at 2 × 49 + 87
            // = 185, redrawn while it equals the die's current x so a rethrown die visibly moves.
            top = 112;
            do {
                left = *n * (48 + int(random.draw(4))) + 87;
            } while (left == die->x());
        } else {
            // Scattered throws start from column n + 2 in eighths of the panel width, less 64 plus
            // a small draw; for example a 480-wide panel puts die 1 near 60 × 3 − 64 = 116.
            const int column = *n + 2;
            left = int(random.draw(10)) + (panel_dicepanel->width() / 8) * column - 64;
            // Even dice start from row 3 and odd ones from row 1, in sixths of the height, so
            // neighbouring dice alternate up and down.
            const int row = *n % 2 == 0 ? 3 + int(random.draw(2)) : 1 + int(random.draw(3));
            top = int(random.draw(8)) + (panel_dicepanel->height() / 6) * row - 32;
        }
        die->move(left, top);
        die->show();
        diceTag[*n] = *flag;
        // Only a thrown die stores its flag and the mark "o"; dieSetAside marks "c" instead.
        diceMark[*n] = QStringLiteral("o");
    }
    updateDieDescription(*n);
    // A die arriving during the own turn lets the player act again.
    if (client.currentSeat == client.ownSeat) client.mayAct = true;
}

void Tchat::dieSetAside(const QByteArray &message)
{
    QByteArray data = message;
    const auto n = wire::toInt(wire::cutField(data));
    const auto face = wire::toInt(data);
    // The same checks as diePlaced, for two fields.
    if (!n || !face || *n < 1 || *n > 6 || *face < 0 || *face > 6) return;
    dice[*n]->setPixmap(imagelist_dice[*face]);
    diceFace[*n] = *face;
    // The same side-column spot diePlaced gives a selected die.
    dice[*n]->move(3, 32 * (*n - 1));
    diceMark[*n] = QStringLiteral("c");
    updateDieDescription(*n);
}

void Tchat::runningTurnScore(const QByteArray &message)
{
    QByteArray data = message;
    const auto seat = cutSeat(data);
    if (!seat) return;
    const QString points = cp1252::decode(data);
    if (*seat == client.ownSeat)
        status0->setText(QStringLiteral("Your Current Score: ") + points);
    else
        status0->setText(seatName(*seat) + QStringLiteral("'s Current Score: ") + points);
}

void Tchat::turnResult(const QByteArray &message)
{
    QByteArray data = message;
    const auto seat = cutSeat(data);
    const QString total = cp1252::decode(wire::cutField(data));
    const auto points = wire::toInt(data);
    // Both seat and points must parse; the total is shown as the text received.
    if (!seat || !points) return;
    // A spy's seat updates no score label but still gets the status line, with an empty name.
    if (isPlayingSeat(*seat)) label_score[*seat]->setText(total);
    status0->clear();
    status1->setText(seatName(*seat) + QStringLiteral(" Scored: ") + QString::number(*points));
    sounds->turnResult(*seat, client.ownSeat, *points);
}

void Tchat::pondled(const QByteArray &data)
{
    const auto seat = wire::toInt(data);
    if (!seat) return;
    if (*seat == client.ownSeat) {
        status0->clear();
        status1->setText(QStringLiteral("You PONDLED!"));
        sounds->pondled(*seat, client.ownSeat);
        // Only this player's own pondle adds 4 to the tally; others' are just shown.
        emit tallyAddToMine(4);
    } else {
        status1->setText(seatName(*seat) + QStringLiteral(" PONDLED"));
    }
}

void Tchat::watcherChange(const QByteArray &message)
{
    QByteArray data = message;
    const auto seat = cutSeat(data);
    if (!seat || !isPlayingSeat(*seat)) return;
    // A seat showing its reset name holds the computer or nobody: no line for it.
    const QString name = seatName(*seat);
    // Any name other than the seat's reset name counts as a person; a bot placed by applyTeams,
    // say, gets no chat line.
    const bool person = name != resetName[*seat];
    // The rest "1" means watching; anything else, empty too, means playing again.
    if (data == "1") {
        if (*seat == client.ownSeat) JustWatch1->setChecked(true);
        if (person) addlinetochat(name + QStringLiteral(" is just watching"), colortext::Watcher);
        image_eyes[*seat]->show();
    } else {
        if (*seat == client.ownSeat) JustWatch1->setChecked(false);
        if (person) addlinetochat(name + QStringLiteral(" now playing again"), colortext::Watcher);
        image_eyes[*seat]->hide();
    }
}

void Tchat::loadScores(const QByteArray &message)
{
    QByteArray data = message;
    for (int seat = 1; seat <= 6; ++seat) {
        // The last score may stand without a "+" after it.
        const qsizetype plus = data.indexOf('+');
        // For example "120+0+45" fills seats 1 to 3 and stops, leaving 4 to 6 unchanged; a seventh
        // field is never read.
        const QByteArray field = plus < 0 ? data : data.left(plus);
        label_score[seat]->setText(cp1252::decode(field));
        if (plus < 0) break;
        data.remove(0, plus + 1);
    }
}

void Tchat::teamScores(const QByteArray &message)
{
    QByteArray data = message;
    const QString score = cp1252::decode(wire::cutField(data));
    // One score goes to three seats, a team's members; a missing seat ends the loop early and a
    // seat outside 1 to 6 is skipped.
    for (int i = 0; i < 3; ++i) {
        const auto seat = cutSeat(data);
        if (!seat) return;
        if (isPlayingSeat(*seat)) label_score[*seat]->setText(score);
    }
}

// The score card's row of a decided game: every seat's name and score, and the winner.
void Tchat::recordOnScoreCard(const QString &winner)
{
    QStringList names, scores;
    // Names and scores are read back from the labels, so this must run before anything clears
    // them.
    for (int seat = 1; seat <= 6; ++seat) {
        names.append(label_playername[seat]->text());
        scores.append(label_score[seat]->text());
    }
    emit scoreCardRow(names, scores, winner);
}

void Tchat::gameEnded()
{
    // Seat 5, not 0: in a game with a fifth seat, that seat counts as moving until the next turn.
    client.currentSeat = 5;
    button_throwdice->hide();
    button_endturn->hide();
    // Nobody's turn any more; the light would otherwise stay lit for whoever moved last.
    light_turn->hide();
}

void Tchat::showBanner(const QString &text)
{
    label_winner1->setText(text);
    label_winner2->setText(text);
    panel_winner->show();
    // Only the host gets the start button back, for the next game.
    if (hostControls()) {
        label_mondle->clear();
        button_start->show();
    }
}

void Tchat::winner(const QByteArray &data)
{
    const auto seat = wire::toInt(data);
    if (!seat) return;
    gameEnded();
    const QString name = seatName(*seat);
    recordOnScoreCard(name);
    sounds->winnerAnnounced(name, client.ownName);
    if (name != client.ownName) {
        const QString text = name + QStringLiteral(" has Won the Game!");
        status0->setText(text);
        // A spy records no one else's win in the tally; the own win goes as "addtomine" instead.
        if (client.ownSeat <= 6) emit tallyGame(name);
        showBanner(text);
    } else {
        status0->setText(QStringLiteral("Congratulations! You Won!"));
        emit tallyGame(QStringLiteral("addtomine"));
        showBanner(QStringLiteral("You are the Winner!! Way to Go!"));
    }
}

void Tchat::vindleWin(const QByteArray &data)
{
    const auto seat = wire::toInt(data);
    if (!seat) return;
    gameEnded();
    sounds->vindleWon();
    const QString name = seatName(*seat);
    recordOnScoreCard(name);
    if (*seat == client.ownSeat) {
        status0->setText(QStringLiteral("You Have Won!"));
        status1->setText(QStringLiteral("YOU VINDLED!"));
        emit tallyGame(QStringLiteral("addtomine"));
        // A vindle adds 3 to the own tally on top of the won game.
        emit tallyAddToMine(3);
        showBanner(QStringLiteral("You Vindled!!!"));
    } else {
        status0->setText(name + QStringLiteral(" Has Won!"));
        status1->setText(name + QStringLiteral(" VINDLED!"));
        if (client.ownSeat <= 6) emit tallyGame(name);
        showBanner(name + QStringLiteral(" Vindled!"));
    }
}

void Tchat::teamWinner(const QByteArray &data)
{
    // The team's name arrives as text, not a seat, and no score-card row or tally is recorded.
    gameEnded();
    const QString text = cp1252::decode(data) + QStringLiteral(" has Won the Game!");
    status0->setText(text);
    sounds->teamWon();
    showBanner(text);
}
