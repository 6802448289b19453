// The computer player's remarks: when it speaks, and what a given draw says.
#include "client/botchatter.h"
#include "server/randomsource.h"

#include <QtTest>

using Names = std::array<QString, 6>;
Q_DECLARE_METATYPE(Names)

namespace
{
// Placeholder for an unoccupied seat. Seats are compared to it exactly, so an empty string counts
// as an occupant: the "blank seat" row expects silence.
const QString W = QStringLiteral("<Waiting>");
}

class TestBotChatter : public QObject
{
    Q_OBJECT
private slots:
    void speaksOnlyAlone_data();
    void speaksOnlyAlone();
    void remarkOfDraw_data();
    void remarkOfDraw();
};

// Rows expect speech only when seat 2 holds the bot's name in exactly this case and seats 3 to 6
// all read W. Seat 1 may hold anyone or be waiting. A person who shares the bot's name still
// counts as the bot.
void TestBotChatter::speaksOnlyAlone_data()
{
    QTest::addColumn<Names>("names");
    QTest::addColumn<bool>("speaks");
    QTest::newRow("one person and the bot") << Names{"You", "Vave", W, W, W, W} << true;
    QTest::newRow("seat 1 empty too") << Names{W, "Vave", W, W, W, W} << true;
    QTest::newRow("a person called Vave in seat 2") << Names{"Anna", "Vave", W, W, W, W} << true;
    QTest::newRow("seat 2 is a person") << Names{"You", "Bob", W, W, W, W} << false;
    QTest::newRow("seat 2 waiting") << Names{"You", W, W, W, W, W} << false;
    QTest::newRow("bot name in other case") << Names{"You", "vave", W, W, W, W} << false;
    QTest::newRow("third player in seat 3") << Names{"You", "Vave", "Cleo", W, W, W} << false;
    QTest::newRow("third player in seat 6") << Names{"You", "Vave", W, W, W, "Dan"} << false;
    QTest::newRow("team game bots") << Names{"You", "Vave", "Klick", "Kling", "Klog", "Krazy"} << false;
    QTest::newRow("blank seat") << Names{"You", "Vave", W, "", W, W} << false;
}

void TestBotChatter::speaksOnlyAlone()
{
    QFETCH(Names, names);
    QFETCH(bool, speaks);
    // Seed 2 draws 1, a remark, so silence here can only come from the seats.
    RandomSource random(2);
    // The same source is passed to every call, so whether remark() draws from it can be read off
    // its state afterwards.
    const auto line = botchatter::remark(names, random);
    QCOMPARE(line.has_value(), speaks);
    // The shared source is drawn from only when the bot may speak.
    QCOMPARE(random.state == 2u, !speaks);
}

// Each seed is picked so that its first draw is the value named in the row. The first, a middle
// and the last remark are pinned to exact text, so reordering the remark list changes these rows.
void TestBotChatter::remarkOfDraw_data()
{
    QTest::addColumn<uint>("seed");
    QTest::addColumn<QString>("line"); // empty: silence
    QTest::newRow("draw 0 is silence") << 1u << "";
    QTest::newRow("draw 1") << 2u << "Vave the bot says: I need a Pepsi";
    QTest::newRow("draw 12") << 16u << "Vave the bot says: Have you seen Quen today?";
    QTest::newRow("draw 24, the last") << 31u << "Vave the bot says: Hey, I found a penny!";
}

void TestBotChatter::remarkOfDraw()
{
    QFETCH(uint, seed);
    QFETCH(QString, line);
    RandomSource random(seed);
    // This is the first speaking seating from speaksOnlyAlone, so the seats never cause silence
    // here and only the draw decides.
    const auto said = botchatter::remark(Names{"You", "Vave", W, W, W, W}, random);
    QCOMPARE(said.value_or(QString()), line);
    QVERIFY(random.state != seed); // one draw, spoken or not
}

QTEST_GUILESS_MAIN(TestBotChatter)
#include "tst_botchatter.moc"
