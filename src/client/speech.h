// Speaking the announcer's sentences through the system's speech service (speech-dispatcher, the
// one screen readers use, so the player's voice and rate apply).
#pragma once

#include "client/announcer.h"

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

class QTextToSpeech;

// The order of speaking, kept apart from the engine so that it can be checked without one. Game
// events go ahead of waiting chat and chat never cuts one off; a new throw replaces a throw not yet
// spoken and cuts off one being spoken; a reading key's answer goes first and cuts off only chat.
class SpeechQueue
{
public:
    using Kind = Announcer::Kind;
    struct Line {
        QString text;
        Kind kind;
    };

    // Queues a line; true when the line being spoken must be stopped for it.
    bool push(const QString &text, Kind kind);
    // The next line to speak, which becomes the one being spoken; nothing when none waits.
    std::optional<Line> next();
    // The line being spoken has ended.
    void finished() { speaking.reset(); }
    bool busy() const { return speaking.has_value(); }
    void clear();

private:
    std::deque<Line> lines;
    std::optional<Line> speaking;
};

class Speech : public QObject
{
    Q_OBJECT
public:
    // With a sink, every line goes to it at once instead of to a speech service (tests).
    explicit Speech(std::function<void(const QString &)> sink = {}, QObject *parent = nullptr);
    ~Speech() override;

    // Whether speech can be switched on; when not, `unavailableReason` says why.
    bool available() const { return reason.isEmpty(); }
    QString unavailableReason() const { return reason; }
    bool enabled() const { return on; }
    // Switching on reaches the speech service; false (and unavailable) when it cannot be reached.
    bool setEnabled(bool enable);
    void say(const QString &text, Announcer::Kind kind);

signals:
    // The speech service cannot be used; `wasOn` when speech had been switched on.
    void becameUnavailable(const QString &reason, bool wasOn);

private:
    bool startEngine();
    void speakNext();
    void fail(const QString &why);

    std::function<void(const QString &)> sink;
    QTextToSpeech *engine = nullptr;
    SpeechQueue queue;
    QString reason;
    bool on = false;
    quint64 linesSpoken = 0;
};
