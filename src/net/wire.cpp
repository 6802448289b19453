// Message framing and field cutting.
#include "net/wire.h"

#include <limits>
#include <utility>

namespace wire
{

int Splitter::feed(const QByteArray &bytes, QList<QByteArray> &out)
{
    int count = 0;
    // With an unlimited bound and a take that always accepts, this overload can never refuse, so
    // every complete message is appended.
    feed(bytes, std::numeric_limits<qsizetype>::max(), [&](QByteArray &&message) {
        out.append(std::move(message));
        ++count;
        return true;
    });
    return count;
}

bool Splitter::feed(const QByteArray &bytes, qsizetype maxPending, const std::function<bool(QByteArray &&)> &take)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf(Terminator, start);
        if (end < 0) break;
        // This counts pending bytes plus the new part. For example, with maxPending 10 and 4 bytes
        // pending, a terminator 7 bytes in gives 7 > 6 and the call refuses; pending keeps its 4
        // bytes.
        if (end - start > maxPending - pending.size()) return false;
        QByteArray message = bytes.mid(start, end - start);
        // std::exchange empties pending, so only the first message of a read gets the earlier
        // bytes joined in front.
        if (!pending.isEmpty()) message = std::exchange(pending, QByteArray()) + message;
        start = end + 1;
        if (!take(std::move(message))) return false;
    }
    if (bytes.size() - start > maxPending - pending.size()) return false;
    pending.append(bytes.constData() + start, bytes.size() - start);
    return true;
}

Command splitCommand(const QByteArray &message)
{
    const qsizetype plus = message.indexOf('+');
    // Without "+", both the name and the args are empty, so "PING" alone yields no command.
    if (plus < 0) return {};
    return {message.left(plus), message.mid(plus + 1)};
}

QByteArray cutField(QByteArray &args)
{
    const qsizetype plus = args.indexOf('+');
    // A last field with no "+" after it stays in args, so the caller takes it from args directly.
    if (plus < 0) return {};
    QByteArray field = args.left(plus);
    args.remove(0, plus + 1);
    return field;
}

std::optional<qint32> toInt(const QByteArray &field)
{
    qsizetype i = 0;
    const bool negative = !field.isEmpty() && field[0] == '-';
    if (negative) i = 1;
    if (i >= field.size()) return std::nullopt;
    qint64 value = 0;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The bound is INT32_MAX + 1 so that "-2147483648" can pass, and it stops long digit runs
        // from overflowing qint64. "2147483648" passes this check but fails the range check below.
        if (value > qint64(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return qint32(value);
}

QByteArray message(const char *name, std::initializer_list<QByteArray> fields)
{
    // For example, "X" with the fields {"a", "b"} gives "X+a+b" followed by 0xFF.
    QByteArray m(name);
    for (const QByteArray &f : fields) {
        m.append('+');
        m.append(f);
    }
    m.append(Terminator);
    return m;
}

} // namespace wire
