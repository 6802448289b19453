// Message framing and field cutting shared by the server and the player window.
#pragma once

#include <QByteArray>
#include <QList>
#include <functional>
#include <optional>

namespace wire
{

inline constexpr char Terminator = char(0xFF);

// Cuts a byte stream into messages at each 0xFF. Bytes after the last 0xFF are kept and joined
// to the next feed, so a message split across reads arrives whole.
class Splitter
{
public:
    // Appends every complete message (without its 0xFF) to `out`; returns how many.
    int feed(const QByteArray &bytes, QList<QByteArray> &out);
    // Bounded form for bytes from a peer: hands each complete message to `take` in order and
    // stops as soon as `take` refuses one or the bytes after the last terminator would pass
    // `maxPending`; answers false then (the rest of the read is not even split).
    bool feed(const QByteArray &bytes, qsizetype maxPending, const std::function<bool(QByteArray &&)> &take);
    qsizetype pendingSize() const { return pending.size(); }

private:
    QByteArray pending;
};

// Command word (text before the first "+") and argument text (after it). A message without
// "+" gives an empty command word, which is dropped by every dispatcher.
struct Command {
    QByteArray name;
    QByteArray args;
};
Command splitCommand(const QByteArray &message);

// Takes the text up to the next "+" from the front of `args` and removes it with that "+".
// With no "+" left the field is empty and `args` stays unchanged.
QByteArray cutField(QByteArray &args);

// Strict decimal conversion: optional "-", then digits only, within 32 bits.
std::optional<qint32> toInt(const QByteArray &field);

// Builds a complete message: name, each field preceded by "+", then the terminator.
QByteArray message(const char *name, std::initializer_list<QByteArray> fields);
inline QByteArray num(qint64 n)
{
    return QByteArray::number(n);
}

} // namespace wire
