// Scoring of a selection for five and six dice (points and the dice set aside), the failure rule
// of the three-of-a-kind check, and the Vindle test.
#include "server/scoring.h"

#include <QTest>

namespace
{

// Faces and states as digit strings, die 1 first; five digits make a five-dice table, whose
// die 6 is face 0 and set aside.
DiceTable makeTable(const QByteArray &faces, const QByteArray &states)
{
    DiceTable dice;
    // The loop below turns each digit into a number by subtracting '0', so "15343" gives faces 1,
    // 5, 3, 4, 3; in the state strings 0 is free, 1 selected and 2 set aside, as the rows below
    // use them.
    dice[6] = {0, SetAside};
    // Die 6 is set aside with face 0 before the loop, so a five-digit table leaves it out of play;
    // a six-digit string overwrites it when k reaches 6.
    for (int k = 1; k <= faces.size(); ++k)
        dice[k] = {faces[k - 1] - '0', states[k - 1] - '0'};
    return dice;
}

QByteArray statesOf(const DiceTable &dice, int n)
{
    // Reads back only the states of dice 1 to n, so a five-dice table is compared without the die
    // 6 that makeTable set aside.
    QByteArray states;
    for (int k = 1; k <= n; ++k)
        states += char('0' + dice[k].state);
    return states;
}

} // namespace

class TestScoring : public QObject
{
    Q_OBJECT

private slots:
    void score_data();
    void score();
    void threesFailure_data();
    void threesFailure();
    void vindle_data();
    void vindle();
};

void TestScoring::score_data()
{
    // Each row gives the dice, the points scoreSelection must return, the states it must leave
    // behind and whether it must report a failure.
    QTest::addColumn<QByteArray>("faces");
    QTest::addColumn<QByteArray>("states");
    QTest::addColumn<int>("points");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("failure");

    // Five dice.
    QTest::newRow("5: single 1") << QByteArray("12346") << QByteArray("11111") << 100 << QByteArray("21111")
                                 << false;
    QTest::newRow("5: single 5") << QByteArray("52366") << QByteArray("11111") << 50 << QByteArray("21111")
                                 << false;
    // The 1 scores 100 and the 5 scores 50, giving 150; only those two dice become set aside.
    QTest::newRow("5: 1 5 3 4 3") << QByteArray("15343") << QByteArray("11111") << 150 << QByteArray("22111")
                                  << false;
    QTest::newRow("5: three 4s") << QByteArray("44462") << QByteArray("11111") << 400 << QByteArray("22211")
                                 << false;
    // Three 1s make 1000 and the 5 adds 50; the 3 stays selected.
    QTest::newRow("5: three 1s and a 5")
        << QByteArray("11153") << QByteArray("11111") << 1050 << QByteArray("22221") << false;
    // Four 1s are worth 2000, twice the 1000 of three 1s, and the fifth die stays selected.
    QTest::newRow("5: four 1s") << QByteArray("11113") << QByteArray("11111") << 2000 << QByteArray("22221")
                                << false;
    // Four 5s are 1000, twice the 500 of three 5s, and the single 1 adds 100.
    QTest::newRow("5: four 5s and a 1")
        << QByteArray("55551") << QByteArray("11111") << 1100 << QByteArray("22222") << false;
    QTest::newRow("5: straight 2-6") << QByteArray("23456") << QByteArray("11111") << 1500
                                     << QByteArray("22222") << false;
    QTest::newRow("5: straight 1-5") << QByteArray("53142") << QByteArray("11111") << 1500
                                     << QByteArray("22222") << false;
    // With die 1 already set aside only 1, 2, 3, 4 are selected, which is no straight, so only the
    // 1 scores 100.
    QTest::newRow("5: set-aside die breaks straight")
        << QByteArray("51234") << QByteArray("21111") << 100 << QByteArray("22111") << false;
    QTest::newRow("5: nothing scores")
        << QByteArray("23466") << QByteArray("11000") << 0 << QByteArray("11000") << false;
    // The five 3s count once as three 3s, 300, and only the first three are set aside before the
    // failure is reported.
    QTest::newRow("5: five 3s fail") << QByteArray("33333") << QByteArray("11111") << 300
                                     << QByteArray("22211") << true;
    // The triple gives 1000 and the two remaining 1s add 100 each, 1200 in all.
    QTest::newRow("5: five 1s fail, spare 1s single")
        << QByteArray("11111") << QByteArray("11111") << 1200 << QByteArray("22222") << true;

    // Six dice.
    QTest::newRow("6: 1 and 5") << QByteArray("152334") << QByteArray("111111") << 150 << QByteArray("221111")
                                << false;
    QTest::newRow("6: straight") << QByteArray("361524") << QByteArray("111111") << 1500
                                 << QByteArray("222222") << false;
    // With die 6 free the selected 1 to 5 are not taken as a straight: the 1 scores 100 and the 5
    // scores 50, and die 6 stays free.
    QTest::newRow("6: 1-5 with the 6 free")
        << QByteArray("123456") << QByteArray("111110") << 150 << QByteArray("211120") << false;
    // Five 6s score 1800, three times the 600 of three 6s; the 2 stays selected.
    QTest::newRow("6: five 6s") << QByteArray("666662") << QByteArray("111111") << 1800
                                << QByteArray("222221") << false;
    // Five 1s are 3000 and the 5 adds 50.
    QTest::newRow("6: five 1s and a 5")
        << QByteArray("111115") << QByteArray("111111") << 3050 << QByteArray("222222") << false;
    // Four 4s are 800, twice the 400 of three 4s, and the two 1s add 200.
    QTest::newRow("6: four 4s and two 1s")
        << QByteArray("444411") << QByteArray("111111") << 1000 << QByteArray("222222") << false;
    QTest::newRow("6: four 3s and a 5")
        << QByteArray("333352") << QByteArray("111111") << 650 << QByteArray("222221") << false;
    // Only the four selected 3s count, 600, even though the after string shows the free die 5 set
    // aside as well.
    QTest::newRow("6: four 3s, fifth 3 free")
        << QByteArray("333332") << QByteArray("111101") << 600 << QByteArray("222221") << false;
    // Four 2s score 400 and the pair of 3s is left selected, so four of a kind plus a pair is not
    // taken as three pairs.
    QTest::newRow("6: four and a pair is no three pairs")
        << QByteArray("222233") << QByteArray("111111") << 400 << QByteArray("222211") << false;
    QTest::newRow("6: three pairs") << QByteArray("223366") << QByteArray("111111") << 750
                                    << QByteArray("222222") << false;
    // As three pairs these dice score 750, more than the 300 the two 1s and two 5s would make
    // singly.
    QTest::newRow("6: three pairs beat 1s and 5s")
        << QByteArray("115533") << QByteArray("111111") << 750 << QByteArray("222222") << false;
    // Three 1s give 1000 and three 5s give 500.
    QTest::newRow("6: three 1s and three 5s")
        << QByteArray("111555") << QByteArray("111111") << 1500 << QByteArray("222222") << false;
    QTest::newRow("6: two triples") << QByteArray("222444") << QByteArray("111111") << 600
                                    << QByteArray("222222") << false;
    // Three 3s score 300, the 5 adds 50 and the 1 adds 100; the 2 stays selected.
    QTest::newRow("6: three 3s, 5, 1, 2")
        << QByteArray("333512") << QByteArray("111111") << 450 << QByteArray("222221") << false;
    // The set-aside die 1 is not counted, so dice 2 to 4 form three 2s worth 200, and the 3 and 4
    // stay selected.
    QTest::newRow("6: set-aside 2 not in the kind")
        << QByteArray("222234") << QByteArray("211111") << 200 << QByteArray("222211") << false;
    QTest::newRow("6: nothing scores")
        << QByteArray("234466") << QByteArray("110000") << 0 << QByteArray("110000") << false;
    // Six 2s count as two triples of 2s, 200 each, and the failure flag is set.
    QTest::newRow("6: six 2s fail, threes repeat")
        << QByteArray("222222") << QByteArray("111111") << 400 << QByteArray("222222") << true;
}

void TestScoring::score()
{
    QFETCH(QByteArray, faces);
    QFETCH(QByteArray, states);
    QFETCH(int, points);
    QFETCH(QByteArray, after);
    QFETCH(bool, failure);

    // The number of dice, 5 or 6, follows from the length of the face string.
    const int n = faces.size();
    DiceTable dice = makeTable(faces, states);
    // Starting from the opposite of the expected value means the final compare passes only if
    // scoreSelection actually writes the flag.
    bool failed = !failure;
    QCOMPARE(scoreSelection(n, dice, &failed), points);
    QCOMPARE(statesOf(dice, n), after);
    QCOMPARE(failed, failure);
}

// The failure branch called directly, with dice the full order would have scored otherwise.
void TestScoring::threesFailure_data()
{
    QTest::addColumn<QByteArray>("faces");
    QTest::addColumn<QByteArray>("states");
    QTest::addColumn<int>("points");
    QTest::addColumn<QByteArray>("after");

    // Dice 1 to 3 are the first three 2s and go aside whatever their state, scoring 200; the
    // selected dice 4 and 5 and the free die 6 keep their states.
    QTest::newRow("first three of the face go aside, free or not")
        << QByteArray("222223") << QByteArray("011110") << 200 << QByteArray("222110");
    // Three 1s give 1000 and the fourth 1 adds 100; the two 3s stay selected.
    QTest::newRow("1s beyond the triple score singly")
        << QByteArray("111133") << QByteArray("111111") << 1100 << QByteArray("222211");
}

void TestScoring::threesFailure()
{
    QFETCH(QByteArray, faces);
    QFETCH(QByteArray, states);
    QFETCH(int, points);
    QFETCH(QByteArray, after);

    DiceTable dice = makeTable(faces, states);
    // The flag starts false so that the later check shows checkforthrees sets it.
    bool failed = false;
    QCOMPARE(checkforthrees(6, dice, &failed), points);
    QCOMPARE(statesOf(dice, 6), after);
    QVERIFY(failed);
}

void TestScoring::vindle_data()
{
    QTest::addColumn<QByteArray>("faces");
    QTest::addColumn<QByteArray>("states");
    QTest::addColumn<bool>("vindle");

    // All faces equal with nothing set aside counts, whether the dice are free or selected.
    QTest::newRow("six 4s") << QByteArray("444444") << QByteArray("000000") << true;
    QTest::newRow("six 4s, some selected") << QByteArray("444444") << QByteArray("110100") << true;
    QTest::newRow("six 4s, one set aside") << QByteArray("444444") << QByteArray("000002") << false;
    QTest::newRow("one face differs") << QByteArray("444443") << QByteArray("000000") << false;
    // On a five-dice table die 6 is set aside by makeTable yet outside n, so five equal faces
    // still count.
    QTest::newRow("five 3s of five") << QByteArray("33333") << QByteArray("00000") << true;
    QTest::newRow("five 3s, one set aside") << QByteArray("33333") << QByteArray("20000") << false;
    // Face 0 on every die means nothing was thrown, and that does not count even though all faces
    // match.
    QTest::newRow("dice not thrown yet") << QByteArray("000000") << QByteArray("000000") << false;
}

void TestScoring::vindle()
{
    QFETCH(QByteArray, faces);
    QFETCH(QByteArray, states);
    QFETCH(bool, vindle);

    const DiceTable dice = makeTable(faces, states);
    // Passing the face count limits the check to dice 1 to 5 on a five-dice table.
    QCOMPARE(checkforvindle(faces.size(), dice), vindle);
}

QTEST_GUILESS_MAIN(TestScoring)
#include "tst_scoring.moc"
