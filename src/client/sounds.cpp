// The game's sound effects: asynchronous playback of the compiled-in recordings.
#include "client/sounds.h"

#include "client/assets.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

SoundPlayer::SoundPlayer(QObject *parent) : QObject(parent)
{
    initAssets();
}

bool SoundPlayer::playsounds(const QString &name)
{
    if (!soundsOn) return false;
    const QString lower = name.toLower();
    if (!sink) return playEffect(lower);
    sink(lower);
    return true;
}

bool SoundPlayer::playEffect(const QString &name)
{
    const QString file = QStringLiteral(":/sounds/%1.wav").arg(name);
    if (!QFile::exists(file)) return false;
    // Without an output the effect could only fail noisily; the game goes on silent.
    if (QMediaDevices::audioOutputs().isEmpty()) return false;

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
    return true;
}
