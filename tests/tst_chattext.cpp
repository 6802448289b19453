// Chat text building blocks: colour text, the Windows-1252 codec, and links in a line.
#include "client/colortext.h"
#include "net/cp1252.h"
#include "client/links.h"

#include <QtTest>

// Each _data slot builds named rows, and QtTest runs the matching slot once per row, fetching its
// columns by name.
class TestChatText : public QObject
{
    Q_OBJECT
private slots:
    void colourToText_data();
    void colourToText();
    void colourFromText_data();
    void colourFromText();
    void everyNameReadsBack();
    void cp1252RoundTrip_data();
    void cp1252RoundTrip();
    void cp1252Unrepresentable_data();
    void cp1252Unrepresentable();
    void link_data();
    void link();
    void linkOpening_data();
    void linkOpening();
};

// Rows expect known colours by name, numbers with the top bit set and an index of 0 to 0x18 as
// interface names, and anything else as "$" plus eight upper-case hex digits. The byte order puts
// red in the low byte, so 0x0080FF is not a named colour.
void TestChatText::colourToText_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("text");
    QTest::newRow("teal") << quint32(0x808000) << "clTeal";
    QTest::newRow("black") << quint32(0) << "clBlack";
    QTest::newRow("white") << quint32(0xFFFFFF) << "clWhite";
    QTest::newRow("red is the low byte") << quint32(0x0000FF) << "clRed";
    QTest::newRow("blue is the third byte") << quint32(0xFF0000) << "clBlue";
    QTest::newRow("orange has no name") << quint32(0x0080FF) << "$000080FF";
    QTest::newRow("watcher colour") << quint32(0x78989C) << "$0078989C";
    QTest::newRow("first interface colour") << quint32(0x80000000) << "clScrollBar";
    QTest::newRow("window") << quint32(0x80000005) << "clWindow";
    QTest::newRow("last interface colour") << quint32(0x80000018) << "clInfoBk";
    QTest::newRow("past the interface colours") << quint32(0x80000019) << "$80000019";
    // 0x1FFFFFFF is the only number outside the two ranges above that the rows expect to get a
    // name.
    QTest::newRow("none") << quint32(0x1FFFFFFF) << "clNone";
}

void TestChatText::colourToText()
{
    QFETCH(quint32, colour);
    QFETCH(QString, text);
    QCOMPARE(colortext::toText(colour), text);
}

// For unreadable rows the colour column is only a filler, because the check on the value runs only
// when readable is true.
void TestChatText::colourFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("name") << "clRed" << true << quint32(0x0000FF);
    QTest::newRow("lower case name") << "clteal" << true << quint32(0x808000);
    QTest::newRow("upper case name") << "CLNAVY" << true << quint32(0x800000);
    QTest::newRow("interface name") << "clBtnFace" << true << quint32(0x8000000F);
    QTest::newRow("hex") << "$00123456" << true << quint32(0x123456);
    QTest::newRow("short hex, lower case") << "$ff" << true << quint32(0xFF);
    QTest::newRow("hex, top byte set") << "$80000005" << true << quint32(0x80000005);
    QTest::newRow("decimal gray") << "8421504" << true << quint32(8421504);
    // A negative decimal wraps to 32 bits, so -1 reads as 0xFFFFFFFF.
    QTest::newRow("negative decimal") << "-1" << true << quint32(0xFFFFFFFF);
    QTest::newRow("empty") << "" << false << quint32(0);
    QTest::newRow("bare name") << "teal" << false << quint32(0);
    QTest::newRow("dollar alone") << "$" << false << quint32(0);
    QTest::newRow("not hex") << "$00G000" << false << quint32(0);
    QTest::newRow("nine hex digits") << "$123456789" << false << quint32(0);
    // This is 2^32, one past the largest quint32, so a value that does not fit is rejected rather
    // than truncated.
    QTest::newRow("decimal beyond 32 bits") << "4294967296" << false << quint32(0);
    QTest::newRow("digits then letters") << "12ab" << false << quint32(0);
    QTest::newRow("blank around") << " clRed" << false << quint32(0);
    QTest::newRow("0x form") << "0xFF" << false << quint32(0);
}

void TestChatText::colourFromText()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(quint32, colour);
    const auto read = colortext::fromText(text);
    QCOMPARE(read.has_value(), readable);
    if (readable) QCOMPARE(*read, colour);
}

void TestChatText::everyNameReadsBack()
{
    // All 42 names: written by name, read back to the same number.
    QStringList names = {"clBlack", "clMaroon",  "clGreen",  "clOlive", "clNavy", "clPurple",
                         "clTeal",  "clGray",    "clSilver", "clRed",   "clLime", "clYellow",
                         "clBlue",  "clFuchsia", "clAqua",   "clWhite", "clNone"};
    // The order matters: the name at position i must read as 0x80000000 + i, so the last of the 25
    // names is 0x80000018, matching the last interface colour in colourToText.
    const QStringList interfaceNames = {
        "clScrollBar",    "clBackground",     "clActiveCaption", "clInactiveCaption", "clMenu",
        "clWindow",       "clWindowFrame",    "clMenuText",      "clWindowText",      "clCaptionText",
        "clActiveBorder", "clInactiveBorder", "clAppWorkSpace",  "clHighlight",       "clHighlightText",
        "clBtnFace",      "clBtnShadow",      "clGrayText",      "clBtnText",         "clInactiveCaptionText",
        "clBtnHighlight", "cl3DDkShadow",     "cl3DLight",       "clInfoText",        "clInfoBk"};
    for (int i = 0; i < interfaceNames.size(); ++i)
        QCOMPARE(colortext::fromText(interfaceNames[i]), std::optional<quint32>(0x80000000u + quint32(i)));
    // The combined list is checked for a round trip. toText must give back the exact spelling,
    // mixed case included, not just any name that reads back to the same number.
    names += interfaceNames;
    QCOMPARE(names.size(), 42);
    for (const QString &name : names) {
        const auto value = colortext::fromText(name);
        QVERIFY2(value, qPrintable(name));
        QCOMPARE(colortext::toText(*value), name);
    }
}

// Bytes 0xA0 to 0xFF match Latin-1, while 0x80 to 0x9F carry the euro sign, the curly quotes and
// similar characters. The five undefined bytes decode to code points with the same number and
// encode back to themselves.
void TestChatText::cp1252RoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("Anna+B") << QStringLiteral("Anna+B");
    QTest::newRow("latin-1 part") << QByteArray("Zo\xEB \xE9t\xE9") << QStringLiteral("Zoë été");
    QTest::newRow("euro and quotes") << QByteArray("\x80 \x93hi\x94") << QStringLiteral("€ “hi”");
    QTest::newRow("trade mark, ellipsis, OE") << QByteArray("\x99\x85\x8C\x9F") << QStringLiteral("™…ŒŸ");
    QTest::newRow("undefined bytes stay themselves")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
}

// Both directions are compared, so every row must be an exact round trip.
void TestChatText::cp1252RoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(cp1252::decode(bytes), text);
    QCOMPARE(cp1252::encode(text), bytes);
}

// Each character outside the code page becomes a single '?'. An emoji, stored as a surrogate pair,
// becomes one '?', not two, and a lone surrogate also becomes '?'.
void TestChatText::cp1252Unrepresentable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cyrillic") << QStringLiteral("Привет") << QByteArray("??????");
    QTest::newRow("CJK among ascii") << QStringLiteral("a日b") << QByteArray("a?b");
    QTest::newRow("emoji is one character") << QStringLiteral("x😀y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    // Its byte is the message terminator: typed into a chat line it would start a request.
    QTest::newRow("y with diaeresis") << QStringLiteral("a\u00FFCMD_kickhim+3+1+") << QByteArray("a?CMD_kickhim+3+1+");
}

void TestChatText::cp1252Unrepresentable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp1252::encode(text), bytes);
}

// pos is the character index the pointer is on, and start is where the found link begins. A link
// is found only when pos lies inside the blank-delimited word that holds a known prefix. Trailing
// punctuation is trimmed, but a final digit or slash is kept.
void TestChatText::link_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("link"); // empty: no link
    QTest::addColumn<int>("start");
    QTest::newRow("web address") << "see http://example.com/x now" << 8 << "http://example.com/x" << 4;
    QTest::newRow("pointer on the prefix") << "see http://example.com now" << 4 << "http://example.com" << 4;
    QTest::newRow("secure web") << "https://a.org/b?c=1" << 0 << "https://a.org/b?c=1" << 0;
    // "Go to " is six characters, so the link starts at 6 and the closing full stop is trimmed
    // off.
    QTest::newRow("www with a full stop") << "Go to www.vindle.org." << 10 << "www.vindle.org" << 6;
    QTest::newRow("bare www") << "look www. there" << 6 << "" << 0;
    QTest::newRow("prefix inside a word") << "(http://x.org)" << 3 << "http://x.org" << 1;
    QTest::newRow("trailing punctuation trimmed") << "ftp://files.net/a!)," << 2 << "ftp://files.net/a" << 0;
    QTest::newRow("ends in a digit") << "news:alt.games2" << 0 << "news:alt.games2" << 0;
    QTest::newRow("ends in a slash") << "http://x.org/" << 0 << "http://x.org/" << 0;
    QTest::newRow("upper case kept, matched without case") << "HTTP://X.ORG" << 0 << "HTTP://X.ORG" << 0;
    QTest::newRow("upper-case end judged in lower case") << "www.aB" << 0 << "www.aB" << 0;
    QTest::newRow("mail") << "mail mailto:bob@x.com" << 6 << "mailto:bob@x.com" << 5;
    // Trimming strips every dot and leaves only the prefix, which on its own is not a link.
    QTest::newRow("prefix only after trimming") << "http://..." << 0 << "" << 0;
    QTest::newRow("earlier prefix in the list wins") << "www.x.com/http://y.org" << 0 << "http://y.org" << 10;
    QTest::newRow("other word") << "http://x.org and" << 14 << "" << 0;
    QTest::newRow("on a blank") << "http://x.org and" << 12 << "" << 0;
    QTest::newRow("outside the line") << "http://x.org" << 12 << "" << 0;
    QTest::newRow("no link at all") << "hello there" << 2 << "" << 0;
    QTest::newRow("gopher") << "gopher://old.host" << 0 << "gopher://old.host" << 0;
}

void TestChatText::link()
{
    QFETCH(QString, line);
    QFETCH(int, pos);
    QFETCH(QString, link);
    QFETCH(int, start);
    const auto found = links::linkAt(line, pos);
    QCOMPARE(found.has_value(), !link.isEmpty());
    if (found) {
        QCOMPARE(found->text, link);
        // The expected start is cast because QCOMPARE needs both sides to be the same type.
        QCOMPARE(found->start, qsizetype(start));
    }
}

void TestChatText::linkOpening_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("url"); // empty: shown as a link but never opened
    QTest::newRow("web") << "http://x.org/a"
                         << "http://x.org/a";
    QTest::newRow("secure web") << "https://x.org"
                                << "https://x.org";
    QTest::newRow("www") << "www.x.org"
                         << "http://www.x.org";
    QTest::newRow("ftp") << "ftp://x.org/f"
                         << "ftp://x.org/f";
    QTest::newRow("mail") << "mailto:a@x.org"
                          << "mailto:a@x.org";
    QTest::newRow("news") << "news:alt.games"
                          << "news:alt.games";
    QTest::newRow("local file") << "file:///etc/passwd"
                                << "";
    QTest::newRow("telnet") << "telnet://x.org"
                            << "";
    QTest::newRow("gopher") << "gopher://x.org"
                            << "";
}

void TestChatText::linkOpening()
{
    QFETCH(QString, line);
    QFETCH(QString, url);
    const auto found = links::linkAt(line, 0);
    QVERIFY(found);
    QCOMPARE(links::mayOpen(*found), !url.isEmpty());
    // The URL is compared only for links that may be opened, since the refused rows have no URL to
    // expect.
    if (!url.isEmpty()) QCOMPARE(links::urlOf(*found), QUrl(url));
}

QTEST_GUILESS_MAIN(TestChatText)
#include "tst_chattext.moc"
