// The game's sound effects: playing the compiled-in recordings by name without blocking.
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
    // Receives the lower-case name of every sound that is to play. The default sink plays it.
    using Sink = std::function<void(const QString &name)>;

    explicit SoundPlayer(QObject *parent = nullptr);

    // An empty sink restores the default.
    void setSink(Sink sink) { this->sink = std::move(sink); }

    bool playSounds() const { return soundsOn; }
    void setPlaySounds(bool on) { soundsOn = on; }

    // Starts the named sound (name matched without regard to case) unless sounds are off. A new
    // sound cuts off the one still playing. A missing sound or audio device is not reported; the
    // answer says whether the sound went to the sink or started playing.
    bool playsounds(const QString &name);

private:
    bool playEffect(const QString &name);

    Sink sink;
    bool soundsOn = true;
    QHash<QString, QSoundEffect *> effects;
    QPointer<QSoundEffect> current;
};
