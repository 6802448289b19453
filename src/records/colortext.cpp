// Colour names, their numbers and the text form of a colour.
#include "records/colortext.h"

#include <array>
#include <cstdint>

namespace colortext
{

namespace
{

// Each name maps to one colour number. toText and fromText both scan the table in order.
struct Entry {
    const char *name;
    quint32 value;
};

// Sixteen ordinary colours, the 25 interface colours and clNone. Order matters for toText only
// where two names share a value, which none do.
constexpr std::array<Entry, 42> Names = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clScrollBar", 0x80000000},
    {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},
    {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
    {"clNone", 0x1FFFFFFF},
}};

std::optional<quint32> parseHex(QStringView digits)
{
    // At most eight digits, so value * 16 can never overflow 32 bits. A lone "$" gives an empty
    // view and fails here.
    if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
    quint32 value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int nibble;
        if (u >= '0' && u <= '9')
            nibble = u - '0';
        else if (u >= 'a' && u <= 'f')
            nibble = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            nibble = u - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + quint32(nibble);
    }
    return value;
}

// Signed 32-bit decimal; the colour is its bit pattern.
std::optional<quint32> parseDecimal(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        i = 1;
    }
    // Ten digits at most keeps value within qint64. The range check below then rejects anything
    // above INT32_MAX, such as 9999999999.
    if (i >= text.size() || text.size() - i > 10) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    // For example, "-1" becomes 0xFFFFFFFF, which toText writes back as "$FFFFFFFF".
    return quint32(qint32(value));
}

} // namespace

QString toText(quint32 colour)
{
    for (const Entry &e : Names) {
        if (e.value == colour) return QString::fromLatin1(e.name);
    }
    // For example, 0x78989C is not in the table and gives "$0078989C", padded to eight digits and
    // upper-cased.
    return QStringLiteral("$%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<quint32> fromText(const QString &text)
{
    for (const Entry &e : Names) {
        // Names are tried first and ignore case, so "CLTEAL" gives 0x808000. Only then is the text
        // read as hex after "$" or as decimal.
        if (text.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) return e.value;
    }
    if (text.startsWith(u'$')) return parseHex(QStringView(text).mid(1));
    return parseDecimal(text);
}

} // namespace colortext
