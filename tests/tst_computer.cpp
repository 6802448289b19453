// The computer player's decision: which dice it selects, in which order, and whether it throws
// again or ends the turn.
#include "server/computer.h"

#include <QTest>

class TestComputer : public QObject
{
    Q_OBJECT

private slots:
    // Each row lists dice and turn points; decision checks the dice the computer picks and whether
    // it throws again.
    void decision_data();
    void decision();
};

// Faces and states as digit strings, die 1 first (five digits: a five-dice game); selections as
// the die numbers in call order.
void TestComputer::decision_data()
{
    // Faces and states are one digit per die; selections is the expected order of picks.
    QTest::addColumn<QByteArray>("faces");
    QTest::addColumn<QByteArray>("states");
    QTest::addColumn<int>("turnPoints");
    QTest::addColumn<QByteArray>("selections");
    QTest::addColumn<bool>("throwAgain");

    // Six dice.
    QTest::newRow("6: straight") << QByteArray("615243") << QByteArray("000000") << 0 << QByteArray("123456")
                                 << true;
    QTest::newRow("6: five 2s and a 5")
        << QByteArray("222225") << QByteArray("000000") << 0 << QByteArray("123456") << true;
    // A 3 among five 2s does not score, so only dice 1 to 5 are picked and the turn ends.
    QTest::newRow("6: five 2s and a 3")
        << QByteArray("222223") << QByteArray("000000") << 0 << QByteArray("12345") << false;
    QTest::newRow("6: four 1s, two 5s")
        << QByteArray("111155") << QByteArray("000000") << 0 << QByteArray("123456") << true;
    QTest::newRow("6: four 3s end at once")
        << QByteArray("333326") << QByteArray("000000") << 0 << QByteArray("1234") << false;
    // State 2 marks a die already set aside; die 1 is left alone and the other five are picked.
    QTest::newRow("6: four keeps a set-aside 1")
        << QByteArray("144445") << QByteArray("200000") << 900 << QByteArray("123456") << true;
    QTest::newRow("6: two triples") << QByteArray("222444") << QByteArray("000000") << 0
                                    << QByteArray("123456") << true;
    QTest::newRow("6: three 1s, three 5s")
        << QByteArray("111555") << QByteArray("000000") << 0 << QByteArray("123456") << true;
    QTest::newRow("6: triple, then 1s and 5s")
        << QByteArray("522214") << QByteArray("000000") << 0 << QByteArray("23415") << false;
    // Die 1 starts in state 1 and is not picked again; only the three 3s are.
    QTest::newRow("6: takeover keeps selected die")
        << QByteArray("133326") << QByteArray("100000") << 0 << QByteArray("234") << true;
    QTest::newRow("6: three pairs") << QByteArray("223344") << QByteArray("000000") << 0
                                    << QByteArray("123456") << true;
    QTest::newRow("6: 1 and 5, four free")
        << QByteArray("523441") << QByteArray("000000") << 0 << QByteArray("61") << true;
    // The same dice give a different choice at 600 and 601 turn points: throw again at 600, end
    // the turn at 601.
    QTest::newRow("6: three free, T=600")
        << QByteArray("115234") << QByteArray("220000") << 600 << QByteArray("3") << true;
    QTest::newRow("6: three free, T=601")
        << QByteArray("115234") << QByteArray("220000") << 601 << QByteArray("3") << false;
    // With nothing that scores, nothing is picked and the turn ends.
    QTest::newRow("6: no pattern") << QByteArray("234663") << QByteArray("000000") << 0 << QByteArray()
                                   << false;

    // Five dice.
    QTest::newRow("5: straight 2-6") << QByteArray("65432") << QByteArray("00000") << 0 << QByteArray("12345")
                                     << true;
    QTest::newRow("5: four 3s and a 1")
        << QByteArray("33331") << QByteArray("00000") << 0 << QByteArray("12345") << true;
    // As with six dice, only the turn points differ between this row and the next, and the choice
    // flips.
    QTest::newRow("5: five 4s, T=400")
        << QByteArray("44444") << QByteArray("00000") << 400 << QByteArray("123") << true;
    QTest::newRow("5: five 4s, T=450")
        << QByteArray("44444") << QByteArray("00000") << 450 << QByteArray("123") << false;
    QTest::newRow("5: one die left free")
        << QByteArray("44153") << QByteArray("22000") << 0 << QByteArray("34") << false;
    QTest::newRow("5: no pattern") << QByteArray("22346") << QByteArray("00000") << 0 << QByteArray()
                                   << false;
}

// Builds a DiceTable from the row, asks cplay for a move, and turns its picks back into digits to
// compare.
void TestComputer::decision()
{
    QFETCH(QByteArray, faces);
    QFETCH(QByteArray, states);
    QFETCH(int, turnPoints);
    QFETCH(QByteArray, selections);
    QFETCH(bool, throwAgain);

    DiceTable dice;
    // Slot 6 starts with face 0 and set aside, so a five-dice row leaves it out; a six-dice row
    // overwrites it in the loop.
    dice[6] = {0, SetAside};
    for (int k = 1; k <= faces.size(); ++k)
        dice[k] = {faces[k - 1] - '0', states[k - 1] - '0'};

    // The number of dice in play is the number of digits in the row.
    const ComputerMove move = cplay(faces.size(), dice, turnPoints);
    QByteArray called;
    for (int die : move.selections)
        called += char('0' + die);
    QCOMPARE(called, selections);
    QCOMPARE(move.action, throwAgain ? ComputerMove::ThrowAgain : ComputerMove::EndTurn);
}

QTEST_GUILESS_MAIN(TestComputer)
#include "tst_computer.moc"
