// The game's sound effects: event rules and asynchronous playback of the compiled-in recordings.
#include "client/sounds.h"

#include "client/assets.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace
{

// A score label read as a number; anything unreadable counts as no score.
int scoreOf(const QString &label)
{
    bool ok = false;
    const int score = label.trimmed().toInt(&ok);
    return ok ? score : 0;
}

} // namespace

SoundPlayer::SoundPlayer(QObject *parent) : QObject(parent)
{
    initAssets();
}

void SoundPlayer::playsounds(const QString &name)
{
    if (!soundsOn) return;
    const QString lower = name.toLower();
    if (sink)
        sink(lower);
    else
        playEffect(lower);
}

void SoundPlayer::playEffect(const QString &name)
{
    const QString file = QStringLiteral(":/sounds/%1.wav").arg(name);
    if (!QFile::exists(file)) return;
    // Without an output the effect could only fail noisily; the game goes on silent.
    if (QMediaDevices::audioOutputs().isEmpty()) return;

    QSoundEffect *&effect = effects[name];
    if (!effect) {
        // Loaded on first use; playing while it still loads starts it once loaded.
        effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc") + file));
    }
    if (current && current != effect) current->stop();
    effect->stop(); // the same sound again restarts it
    effect->play();
    current = effect;
}

void SoundPlayer::diceRolled(int seat, int ownSeat)
{
    if (seat != ownSeat) playsounds(QStringLiteral("dice"));
}

void SoundPlayer::ownThrowSent()
{
    playsounds(QStringLiteral("dice2"));
}

void SoundPlayer::turnChanged(const QString &seat1Score)
{
    if (scoreOf(seat1Score) > 9999) playsounds(QStringLiteral("lastturn"));
}

void SoundPlayer::ownTurnBegan(const QStringList &scores)
{
    if (turnSound == New) {
        playsounds(QStringLiteral("turnnew"));
        return;
    }
    if (turnSound == Classic) {
        playsounds(QStringLiteral("turn"));
        return;
    }
    // Seats 5 and 6 are not looked at: the warning only covers the first four seats.
    for (int i = 0; i < 4 && i < scores.size(); ++i) {
        if (scoreOf(scores[i]) >= 10000) {
            playsounds(QStringLiteral("lastturn"));
            return;
        }
    }
    playsounds(QStringLiteral("dice2"));
}

void SoundPlayer::diePlaced(int selectionFlag)
{
    if (selectionFlag == 1) playsounds(QStringLiteral("placedice"));
}

void SoundPlayer::ownDieTakenBack()
{
    playsounds(QStringLiteral("unset"));
}

void SoundPlayer::turnResult(int seat, int ownSeat, int turnPoints)
{
    if (seat != ownSeat) return;
    if (turnPoints == 0)
        playsounds(QStringLiteral("turnoverbad"));
    else if (turnPoints > 0)
        playsounds(QStringLiteral("turnovergood"));
}

void SoundPlayer::pondled(int seat, int ownSeat)
{
    if (seat == ownSeat) playsounds(QStringLiteral("pondle"));
}

void SoundPlayer::playerArrived(int seat, int ownSeat)
{
    if (seat != ownSeat) playsounds(QStringLiteral("entered"));
}

void SoundPlayer::vindleWon()
{
    playsounds(QStringLiteral("vindle"));
}

void SoundPlayer::winnerAnnounced(const QString &winnerName, const QString &ownName)
{
    playsounds(winnerName == ownName ? QStringLiteral("winner") : QStringLiteral("gameover"));
}

void SoundPlayer::teamWon()
{
    playsounds(QStringLiteral("gameover"));
}
