// Link detection in chat lines: prefixes tried in a fixed order, then trimmed from the right.
#include "client/links.h"

#include <array>

namespace links
{

namespace
{

// Tried in this order; the first one that occurs anywhere in the word wins.
constexpr std::array<const char *, 9> Prefixes = {
    "http://", "https://", "ftp://", "file://", "gopher://", "telnet://", "news:", "mailto:", "www.",
};

bool isWordBreak(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

// A link ends in "/", a digit or a lower-case letter (judged on the lower-case copy).
bool mayEndLink(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '/' && u <= '9') || (u >= 'a' && u <= 'z');
}

QString lowerSameLength(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        c = c.toLower();
    return out;
}

} // namespace

std::optional<Link> linkAt(const QString &line, qsizetype pos)
{
    if (pos < 0 || pos >= line.size() || isWordBreak(line[pos])) return std::nullopt;
    qsizetype begin = pos;
    while (begin > 0 && !isWordBreak(line[begin - 1]))
        --begin;
    qsizetype end = pos + 1;
    while (end < line.size() && !isWordBreak(line[end]))
        ++end;
    const QString word = line.mid(begin, end - begin);
    const QString lower = lowerSameLength(word);

    for (const char *prefix : Prefixes) {
        const QLatin1String p(prefix);
        const qsizetype at = lower.indexOf(p);
        if (at < 0) continue;
        qsizetype length = lower.size() - at;
        while (length > 0 && !mayEndLink(lower[at + length - 1]))
            --length;
        if (length <= p.size()) return std::nullopt;
        return Link{begin + at, word.mid(at, length), QString(p)};
    }
    return std::nullopt;
}

bool mayOpen(const Link &link)
{
    return link.prefix == u"http://" || link.prefix == u"https://" || link.prefix == u"ftp://" ||
           link.prefix == u"news:" || link.prefix == u"mailto:" || link.prefix == u"www.";
}

QUrl urlOf(const Link &link)
{
    // A "www." link may sit inside a word ("see:www.x.org"); the text from the prefix on is used.
    if (link.prefix == u"www.") return QUrl(QStringLiteral("http://") + link.text, QUrl::TolerantMode);
    return QUrl(link.text, QUrl::TolerantMode);
}

} // namespace links
