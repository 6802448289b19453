// The game's sound effects: which sound each game event asks for, and playing it without blocking.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QSoundEffect;

class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    // The Turn Sounds choice; the numbers are those the settings file stores. Any number other than
    // Classic and New counts as Dice.
    enum TurnSound { Classic = 0, New = 1, Dice = 2 };

    // Receives the lower-case name of every sound that is to play. The default sink plays it.
    using Sink = std::function<void(const QString &name)>;

    explicit SoundPlayer(QObject *parent = nullptr);

    // An empty sink restores the default.
    void setSink(Sink sink) { this->sink = std::move(sink); }

    bool playSounds() const { return soundsOn; }
    void setPlaySounds(bool on) { soundsOn = on; }
    int turnSounds() const { return turnSound; }
    void setTurnSounds(int choice) { turnSound = choice; }

    // Starts the named sound (name matched without regard to case) unless sounds are off. A new
    // sound cuts off the one still playing. A missing sound or audio device is not reported.
    void playsounds(const QString &name);

    // Game events, each playing the sound it asks for. Score texts are the board's score labels.

    // "CMD_rolldice": another player throws; the own throw already sounded at the click.
    void diceRolled(int seat, int ownSeat);
    // The own player's throw was sent.
    void ownThrowSent();
    // Every "CMD_nextplayer", before the own turn's sound: the last round has begun once seat 1
    // has passed 9999.
    void turnChanged(const QString &seat1Score);
    // The own turn begins; scores of seats 1 onward (only seats 1 to 4 are looked at).
    void ownTurnBegan(const QStringList &scores);
    // "CMD_dice": a die arrived; flag 1 means it was selected and goes to the side column.
    void diePlaced(int selectionFlag);
    // The own player took a selected die back.
    void ownDieTakenBack();
    // "CMD_hisscore": a seat banked or lost its turn.
    void turnResult(int seat, int ownSeat, int turnPoints);
    // "CMD_pondle".
    void pondled(int seat, int ownSeat);
    // A player took a seat or a watcher arrived (seat above 6).
    void playerArrived(int seat, int ownSeat);
    // "CMD_fwinner": an instant win by a throw of all faces alike, whoever threw it.
    void vindleWon();
    // "CMD_winner": decided by name, as the board shows it.
    void winnerAnnounced(const QString &winnerName, const QString &ownName);
    // "CMD_teamwinner".
    void teamWon();

private:
    void playEffect(const QString &name);

    Sink sink;
    bool soundsOn = true;
    int turnSound = Dice;
    QHash<QString, QSoundEffect *> effects;
    QPointer<QSoundEffect> current;
};
