// Message splitting, field cutting and number conversion.
#include "net/wire.h"

#include <QTest>

class TestWire : public QObject
{
    Q_OBJECT
private slots:
    void splitting_data()
    {
        QTest::addColumn<QByteArrayList>("reads");
        QTest::addColumn<QByteArrayList>("messages");
        QTest::addColumn<int>("left");
        // The terminator is this single 0xFF byte, and "left" counts the bytes still buffered
        // after the last read.
        const QByteArray T(1, char(0xFF));
        QTest::newRow("two in one read")
            << QByteArrayList{"CMD_a+1" + T + "CMD_b+2" + T} << QByteArrayList{"CMD_a+1", "CMD_b+2"} << 0;
        QTest::newRow("split across reads")
            << QByteArrayList{"CMD_di", "ce+3+5", "+0" + T + "CMD"} << QByteArrayList{"CMD_dice+3+5+0"} << 3;
        // Two terminators in a row yield two empty messages rather than being skipped.
        QTest::newRow("empty message kept") << QByteArrayList{T + T} << QByteArrayList{"", ""} << 0;
        // With no terminator, all 13 bytes stay pending and nothing is emitted.
        QTest::newRow("nothing complete") << QByteArrayList{"CMD_chat+1+hi"} << QByteArrayList{} << 13;
        // A zero byte inside a message is ordinary data, not a separator.
        QTest::newRow("zero bytes pass")
            << QByteArrayList{QByteArray("a\0b", 3) + T} << QByteArrayList{QByteArray("a\0b", 3)} << 0;
    }
    void splitting()
    {
        QFETCH(QByteArrayList, reads);
        QFETCH(QByteArrayList, messages);
        QFETCH(int, left);
        wire::Splitter s;
        QByteArrayList out;
        // All reads go to one splitter and append to one list, so the check covers state carried
        // between feed calls.
        for (const QByteArray &r : reads)
            s.feed(r, out);
        QCOMPARE(out, messages);
        QCOMPARE(int(s.pendingSize()), left);
    }

    void commandAndFields_data()
    {
        QTest::addColumn<QByteArray>("msg");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArrayList>("fields"); // cut one by one; last entry is the rest
        // With no '+', both the name and the args come back empty.
        QTest::newRow("no plus") << QByteArray("CMD_throwdice3") << QByteArray() << QByteArrayList{""};
        QTest::newRow("rest keeps plus")
            << QByteArray("CMD_logininfo+3+3.0.7+A+B") << QByteArray("CMD_logininfo")
            << QByteArrayList{"3", "3.0.7", "A+B"};
        QTest::newRow("trailing plus")
            << QByteArray("CMD_kickhim+1+4+") << QByteArray("CMD_kickhim") << QByteArrayList{"1", "4", ""};
        // cutField on args with no '+' returns an empty field and leaves "3" in place as the rest.
        QTest::newRow("missing field")
            << QByteArray("CMD_chat+3") << QByteArray("CMD_chat") << QByteArrayList{"", "3"};
        QTest::newRow("empty args") << QByteArray("CMD_full+") << QByteArray("CMD_full")
                                    << QByteArrayList{""};
    }
    void commandAndFields()
    {
        QFETCH(QByteArray, msg);
        QFETCH(QByteArray, name);
        QFETCH(QByteArrayList, fields);
        wire::Command c = wire::splitCommand(msg);
        QCOMPARE(c.name, name);
        // Every entry but the last is cut off in turn; for example, "1+4+" gives "1", then "4",
        // leaving "".
        for (qsizetype i = 0; i + 1 < fields.size(); ++i)
            QCOMPARE(wire::cutField(c.args), fields[i]);
        QCOMPARE(c.args, fields.last());
    }

    void numbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << QByteArray("0") << true << 0;
        QTest::newRow("plain") << QByteArray("10000") << true << 10000;
        QTest::newRow("negative") << QByteArray("-350") << true << -350;
        // Accepted text is exactly a signed decimal within 32-bit int range; leading zeros pass,
        // but spaces and trailing characters fail.
        QTest::newRow("max") << QByteArray("2147483647") << true << 2147483647;
        QTest::newRow("overflow") << QByteArray("2147483648") << false << 0;
        QTest::newRow("empty") << QByteArray("") << false << 0;
        QTest::newRow("letters") << QByteArray("abc") << false << 0;
        QTest::newRow("trailing") << QByteArray("12x") << false << 0;
        QTest::newRow("space") << QByteArray(" 12") << false << 0;
        QTest::newRow("sign only") << QByteArray("-") << false << 0;
        QTest::newRow("leading zeros") << QByteArray("000000000001") << true << 1;
        // The literal is written as long long and then narrowed, because 2147483648 does not fit
        // in int before it is negated.
        QTest::newRow("min") << QByteArray("-2147483648") << true << int(-2147483648LL);
    }
    void numbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto v = wire::toInt(text);
        QCOMPARE(v.has_value(), ok);
        if (ok) QCOMPARE(*v, value);
    }

    void building()
    {
        // Fields are joined with '+' after the name and the 0xFF terminator is appended, so an
        // empty last field still leaves a trailing '+', the inverse of the "trailing plus" case.
        QCOMPARE(wire::message("CMD_kickhim", {"1", "4", ""}), QByteArray("CMD_kickhim+1+4+\xFF"));
        QCOMPARE(wire::message("CMD_full", {""}), QByteArray("CMD_full+\xFF"));
    }
};

// Runs the test slots without creating an application object.
QTEST_APPLESS_MAIN(TestWire)
#include "tst_wire.moc"
