// Speech: the order of speaking and the speech service behind it.
#include "client/speech.h"

#include <QTimer>
#include <algorithm>

#ifdef VINDLE_HAVE_SPEECH
#include <QTextToSpeech>
#endif

// Where the line goes depends on its kind. Chat joins the back. A reading answer goes to the
// front. A throw first drops every throw still waiting, then, like an event, goes before the first
// waiting chat. For example, with [Event E1, Chat C1] waiting, pushing Event E2 gives [E1, E2,
// C1].
bool SpeechQueue::push(const QString &text, Kind kind)
{
    const auto isChat = [](const Line &l) { return l.kind == Kind::Chat; };
    const auto isThrow = [](const Line &l) { return l.kind == Kind::Throw; };
    bool cut = false;
    switch (kind) {
    case Kind::Chat:
        lines.push_back({text, kind});
        break;
    case Kind::Reading:
        lines.push_front({text, kind});
        // A reading answer stops only a chat or reading line being spoken; a game event or throw
        // in progress is let finish.
        cut = speaking && (isChat(*speaking) || speaking->kind == Kind::Reading);
        break;
    case Kind::Throw:
        std::erase_if(lines, isThrow);
        // Only a throw being spoken is cut by a new throw; a waiting one was already removed
        // above.
        cut = speaking && isThrow(*speaking);
        [[fallthrough]];
    case Kind::Event:
        // After the game lines already waiting, ahead of the chat.
        lines.insert(std::find_if(lines.begin(), lines.end(), isChat), {text, kind});
        break;
    }
    // Clearing the spoken line makes busy() false, so the caller can start the new front line at
    // once.
    if (cut) speaking.reset();
    return cut;
}

std::optional<SpeechQueue::Line> SpeechQueue::next()
{
    if (lines.empty()) return std::nullopt;
    // The returned line is also kept as the one being spoken until finished() or clear().
    speaking = lines.front();
    lines.pop_front();
    return speaking;
}

void SpeechQueue::clear()
{
    lines.clear();
    speaking.reset();
}

// ---- Speech ---------------------------------------------------------------------------------

namespace
{

// The same engine name is used both for the availability check and for creating the engine, so the
// two cannot disagree.
const char SpeechEngine[] = "speechd";

} // namespace

Speech::Speech(std::function<void(const QString &)> sink, QObject *parent) : QObject(parent), sink(std::move(sink))
{
    // With a sink no engine is made and `reason` stays empty, so speech counts as available.
    if (this->sink) return;
#ifdef VINDLE_HAVE_SPEECH
    if (!QTextToSpeech::availableEngines().contains(QLatin1String(SpeechEngine))) {
        reason = QStringLiteral("Speech needs Qt's speech-dispatcher plugin (qt6-speech-speechd-plugin), which is "
                                "not installed.");
        return;
    }
    // Whether the speech service answers is found out once the window is up, off its start-up path,
    // so that the menu item can say so before it is chosen.
    QMetaObject::invokeMethod(this, [this] { startEngine(); }, Qt::QueuedConnection);
#else
    reason = QStringLiteral("This copy of Vindle was built without speech.");
#endif
}

Speech::~Speech() = default;

bool Speech::setEnabled(bool enable)
{
    if (!enable) {
        on = false;
        queue.clear();
#ifdef VINDLE_HAVE_SPEECH
        if (engine) engine->stop();
#endif
        return true;
    }
    // Switching on fails when a reason is already recorded or the engine cannot be made.
    if (!available() || !startEngine()) return false;
    on = true;
    return true;
}

bool Speech::startEngine()
{
    if (sink) return true;
#ifdef VINDLE_HAVE_SPEECH
    // A second call reuses the engine; after fail() has set a reason, available() turns this into
    // false.
    if (engine) return available();
    engine = new QTextToSpeech(QLatin1String(SpeechEngine), this);
    if (engine->state() == QTextToSpeech::Error) {
        fail(QStringLiteral("The speech service could not be reached: ") + engine->errorString());
        return false;
    }
    connect(engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Error) {
            // Both this and the check above go through fail(), which clears the queue, records the
            // reason and switches speech off.
            fail(QStringLiteral("The speech service stopped working: ") + engine->errorString());
        } else if (state == QTextToSpeech::Ready && queue.busy()) {
            // A return to Ready while a line is marked as spoken means that line ended, so the
            // next one waiting starts.
            queue.finished();
            speakNext();
        }
    });
    return true;
#else
    return false;
#endif
}

void Speech::fail(const QString &why)
{
    reason = why;
    // The old state goes out with the signal so the window can tell a loss during use from a loss
    // while off.
    const bool wasOn = on;
    on = false;
    queue.clear();
    emit becameUnavailable(why, wasOn);
}

void Speech::say(const QString &text, Announcer::Kind kind)
{
    if (!on || text.isEmpty()) return;
    if (sink) {
        sink(text);
        return;
    }
    // When the push cuts the current line, the engine is stopped and, the queue no longer being
    // busy, the new front line starts right away.
    const bool cut = queue.push(text, kind);
#ifdef VINDLE_HAVE_SPEECH
    if (cut && engine) engine->stop();
#endif
    // While a line is still being spoken the new one waits; the state handler or the guard timer
    // starts it.
    if (!queue.busy()) speakNext();
}

void Speech::speakNext()
{
#ifdef VINDLE_HAVE_SPEECH
    const auto line = queue.next();
    if (!line || !engine) return;
    engine->say(line->text);
    // A service that never reports the end would silence everything after: go on regardless.
    const quint64 serial = ++linesSpoken;
    // The wait is 150 ms per character but at least 8 s: 40 characters give 8000 ms, 100 give
    // 15000 ms.
    const int guardMs = std::max(8000, int(line->text.size()) * 150);
    QTimer::singleShot(guardMs, this, [this, serial] {
        // The serial shows whether a later line has started since; only the timer of the line
        // still current moves the queue on.
        if (serial == linesSpoken && queue.busy()) {
            queue.finished();
            speakNext();
        }
    });
#endif
}
