// Windows-1252 text codec: Latin-1 plus the printable characters placed in 0x80-0x9F.
#include "net/cp1252.h"

namespace cp1252
{

namespace
{

// Characters of the bytes 0x80 to 0x9F; the undefined ones keep their own number.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeChar(char16_t c)
{
    // The byte 0xFF ends a message on the wire, so "ÿ" could smuggle a request of its own into a
    // chat line or a name: it goes out as "?" like any other character that cannot travel.
    if (c < 0x80 || (c >= 0xA0 && c < 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i) {
        if (High[i] == c) return char(0x80 + i);
    }
    return '?';
}

} // namespace

QString decode(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(High[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray encode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the basic plane is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        bytes.append(encodeChar(c.unicode()));
    }
    return bytes;
}

} // namespace cp1252
