// The tally: recording games, the text form, the compressed file and its damage handling, and the
// tally window's lists, questions and labels.
#include "records/lzrw1.h"
#include "records/tally.h"
#include "windows/tallylist.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Builds a table from rows written "name c1 c2 ... c8" (row 0 first, its name "0").
TallyTable tableOf(const QStringList &rows)
{
    // The text form starts with the column count 9 and the row count, then lists the cells column
    // by column: every row's name first, then every row's first count, and so on. For rows {"0 7
    // …", "Ann 5 …"} it begins 9, 2, 0, Ann, 7, 5. A row with too few words yields empty lines
    // through value(c).
    QByteArray text = "9\r\n" + QByteArray::number(rows.size()) + "\r\n";
    QList<QStringList> cells;
    for (const QString &row : rows)
        cells << row.split(' ');
    for (int c = 0; c < 9; ++c)
        for (const QStringList &row : cells)
            text += row.value(c).toLatin1() + "\r\n";
    TallyTable table;
    QString error;
    // A fixture that fails to parse only warns, so the test goes on with whatever table fromText
    // left behind.
    if (!table.fromText(text, &error)) qWarning("fixture: %s", qPrintable(error));
    return table;
}

// Cells 1 to 8 (1 to 4 for row 0) of a row, space-separated.
QString countsOf(const TallyTable &table, int row)
{
    QStringList counts;
    // Row 0 holds the player's own counts and only its cells 1 to 4 are compared; opponent rows
    // have eight counts.
    for (int c = 1; c <= (row == 0 ? 4 : 8); ++c)
        counts << table.cell(c, row);
    return counts.join(' ');
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The file is closed when it goes out of scope, which flushes the write before the caller
    // reads or loads it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so comparisons against expected content
    // fail rather than throw.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Boxes the window asked for, answered with `answer` when they offer Yes.
struct Boxes {
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    QMessageBox::StandardButton answer = QMessageBox::Yes;

    // Each box is logged with its text and icon. Only a box offering Yes gets the scripted answer;
    // any other box, such as a plain warning, is answered Ok.
    Ttallylist::MessageBoxHook hook()
    {
        return [this](QWidget *, QMessageBox::Icon icon, const QString &text,
                      QMessageBox::StandardButtons buttons) {
            texts << text;
            icons << icon;
            return buttons.testFlag(QMessageBox::Yes) ? answer : QMessageBox::Ok;
        };
    }
};

// A tally directory holding Ann and Bob with some counts.
void writeTwoOpponents(const QString &dir)
{
    QString error;
    // Row 0 gets the own counts 7 3 1 2. Ann and Bob each get eight counts, and the windows tests
    // below expect these numbers.
    QVERIFY2(tableOf({"0 7 3 1 2 0 0 0 0", "Ann 5 2 2 1 1 0 1 0", "Bob 4 1 1 2 0 0 0 0"})
                 .save(QDir(dir).filePath(TallyTable::fileName), &error),
             qPrintable(error));
}

} // namespace

// Covers the tally table on its own first: games, text parsing and file handling. It then drives
// the Ttallylist window through its child widgets, with every message box answered by a Boxes
// hook.
class TestTally : public QObject
{
    Q_OBJECT

private slots:
    void addgame_data();
    void addgame();
    void unreadableCountIsZero();
    void textLayout();
    void textCountsLines();
    void badText_data();
    void badText();
    void saveAndReload();
    void damagedFile_data();
    void damagedFile();
    void windowStopTallying_data();
    void windowStopTallying();
    void windowStartTallying();
    void windowReset();
    void windowLabels();
    void windowReportsDamageAndSaveFailureOnce();
};

void TestTally::addgame_data()
{
    // In the expected rows, an opponent's cells 1 to 4 read as games, that opponent's wins, own
    // wins and a third player's wins, and cells 5 to 8 repeat them. Own cells 3 and 4 move only
    // through addtomine.
    QTest::addColumn<QStringList>("calls"); // "game:<winner>" or "mine:<column>"
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("ann");
    QTest::addColumn<QString>("bob");

    // Ann and Bob are tallied and seated with Dan (not tallied); Cid is tallied but not seated.
    QTest::newRow("own win") << QStringList{"game:addtomine"} << "1 1 0 0"
                             << "1 0 1 0 1 0 1 0"
                             << "1 0 1 0 1 0 1 0";
    QTest::newRow("Ann wins, Bob present") << QStringList{"game:Ann"} << "1 0 0 0"
                                           << "1 1 0 0 1 1 0 0"
                                           << "1 0 0 1 1 0 0 1";
    QTest::newRow("a third player wins") << QStringList{"game:Dan"} << "1 0 0 0"
                                         << "1 0 0 1 1 0 0 1"
                                         << "1 0 0 1 1 0 0 1";
    QTest::newRow("own Vindle") << QStringList{"game:addtomine", "mine:3"} << "1 1 1 0"
                                << "1 0 1 0 1 0 1 0"
                                << "1 0 1 0 1 0 1 0";
    QTest::newRow("own Pondle") << QStringList{"mine:4"} << "0 0 0 1"
                                << "0 0 0 0 0 0 0 0"
                                << "0 0 0 0 0 0 0 0";
    QTest::newRow("two games") << QStringList{"game:Bob", "game:addtomine"} << "2 1 0 0"
                               << "2 0 1 1 2 0 1 1"
                               << "2 1 1 0 2 1 1 0";
}

// Each call is split at its colon, so "game:Ann" passes "Ann" to addgame and "mine:3" passes 3 to
// addtomine. Cid is tallied but not seated, so his row must stay all zero. Dan is seated but never
// gets a row, and names() keeps the order in which tallying started.
void TestTally::addgame()
{
    QFETCH(QStringList, calls);
    QFETCH(QString, own);
    QFETCH(QString, ann);
    QFETCH(QString, bob);
    TallyTable table;
    for (const char *name : {"Ann", "Cid", "Bob"})
        table.startTallying(QString::fromLatin1(name));
    table.setCurrentGame({"Ann", "Dan", "Bob"});
    for (const QString &call : calls) {
        const QString arg = call.section(':', 1);
        if (call.startsWith("game:"))
            table.addgame(arg);
        else
            table.addtomine(arg.toInt());
    }
    QCOMPARE(countsOf(table, 0), own);
    QCOMPARE(countsOf(table, table.rowOf("Ann")), ann);
    QCOMPARE(countsOf(table, table.rowOf("Bob")), bob);
    QCOMPARE(countsOf(table, table.rowOf("Cid")), QString("0 0 0 0 0 0 0 0"));
    QCOMPARE(table.names(), QStringList({"Ann", "Cid", "Bob"}));
}

// Cells that are not numbers count as 0 when a game adds to them. So own "x" becomes 1, Ann's 41
// becomes 42, and her "junk" wins become 1.
void TestTally::unreadableCountIsZero()
{
    TallyTable table = tableOf({"0 x 0 0 0 0 0 0 0", "Ann 41 junk 0 0 0 0 0 0"});
    table.setCurrentGame({"Ann"});
    table.addgame("Ann");
    QCOMPARE(countsOf(table, 0), QString("1 0 0 0"));
    QCOMPARE(countsOf(table, 1), QString("42 1 0 0 1 1 0 0"));
}

void TestTally::textLayout()
{
    // Names are Windows-1252 in the file, as on the wire.
    const QByteArray text = "9\r\n2\r\n"
                            "0\r\nZo\xEB\x80\r\n"
                            "7\r\n5\r\n3\r\n2\r\n1\r\n2\r\n2\r\n1\r\n"
                            "0\r\n1\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n";
    // In Windows-1252 the bytes 0xEB and 0x80 are ë and €, and toText must write them back byte
    // for byte.
    TallyTable table;
    QVERIFY(table.fromText(text, nullptr));
    QCOMPARE(table.names(), QStringList{QString::fromUtf8("Zo\u00EB\u20AC")});
    QCOMPARE(countsOf(table, 0), QString("7 3 1 2"));
    QCOMPARE(countsOf(table, 1), QString("5 2 2 1 1 0 1 0"));
    QCOMPARE(table.toText(), text);
    // Two header lines plus nine columns times two rows give 20 lines.
    QCOMPARE(table.toText().count("\r\n"), 20);
}

void TestTally::textCountsLines()
{
    // Three names plus row 0 make four rows, so the text has 2 + 9 × 4 = 38 lines. Equal counts of
    // "\n" and "\r\n" show that no line break from a name survives as a bare or extra line.
    TallyTable table;
    // A line break in a name would shift every later cell.
    for (const char *name : {"Ann", "Bob\r\nCid", "Dan\n"})
        table.startTallying(QString::fromLatin1(name));
    const QByteArray text = table.toText();
    QCOMPARE(text.count('\n'), 38);
    QCOMPARE(text.count("\r\n"), 38);
    QVERIFY(text.endsWith("\r\n"));
    TallyTable back;
    QVERIFY(back.fromText(text, nullptr));
    QCOMPARE(back.rowCount(), 4);
}

void TestTally::badText_data()
{
    // Row 0 is required, so a row count of 0 is rejected.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("column count not a number")
        << QByteArray("nine\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    QTest::newRow("other column count") << QByteArray("8\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    QTest::newRow("row count not a number")
        << QByteArray("9\r\n1x\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    QTest::newRow("no rows") << QByteArray("9\r\n0\r\n");
    QTest::newRow("no row count") << QByteArray("9\r\n");
    // Two rows need 18 cells, and this text has 17.
    QTest::newRow("one cell short") << QByteArray(
        "9\r\n2\r\n0\r\nAnn\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0"
        "\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    // The row count is far beyond the single cell that follows, and must be rejected from the
    // short data.
    QTest::newRow("huge row count") << QByteArray("9\r\n2147483647\r\n0\r\n");
}

// A failed parse must leave the earlier contents untouched, byte for byte, and its error must
// carry the common prefix.
void TestTally::badText()
{
    QFETCH(QByteArray, text);
    TallyTable table = tableOf({"0 7 3 1 2 0 0 0 0", "Ann 5 2 2 1 1 0 1 0"});
    const QByteArray before = table.toText();
    QString error;
    QVERIFY(!table.fromText(text, &error));
    QVERIFY(error.startsWith("The tally file could not be read: "));
    QCOMPARE(table.toText(), before);
}

void TestTally::saveAndReload()
{
    // An empty temporary directory becomes the current directory, so a scratch file written there
    // would show up below.
    QTemporaryDir dir, cwd;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    const QString path = dir.filePath(TallyTable::fileName);

    TallyTable table = tableOf({"0 7 3 1 2 0 0 0 0", "Ann 5 2 2 1 1 0 1 0", "Bob 4 1 1 2 0 0 0 0"});
    table.setCurrentGame({"Ann"});
    // With Ann seated, an own win takes row 0 from 7 3 1 2 to 8 4 1 2 and Ann's counts from 5 2 2
    // 1 to 6 2 3 1.
    table.addgame("addtomine");
    QString error;
    QVERIFY2(table.save(path, &error), qPrintable(error));
    // The file is the lzrw1-compressed text form, with nothing added around it.
    QCOMPARE(lzrw1::decompress(readFile(path), path), table.toText());

    TallyTable loaded;
    QVERIFY2(loaded.load(path, &error), qPrintable(error));
    QCOMPARE(loaded.names(), QStringList({"Ann", "Bob"}));
    QCOMPARE(countsOf(loaded, 0), QString("8 4 1 2"));
    // Unlike fromText, load reports cells 5 to 8 as 0, although the saved text held Ann's nonzero
    // session counts.
    QCOMPARE(countsOf(loaded, 1), QString("6 2 3 1 0 0 0 0"));
    QCOMPARE(countsOf(loaded, 2), QString("4 1 1 2 0 0 0 0"));

    // Everything happens in memory: no scratch file beside the tally or in the current directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{TallyTable::fileName});
    QCOMPARE(QDir(cwd.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Restores the directory before the temporary directories are removed at scope exit.
    QDir::setCurrent(previous);

    // A missing file is an empty tally, not an error.
    QVERIFY(loaded.load(dir.filePath("none.tld"), &error));
    // The single row left is row 0.
    QCOMPARE(loaded.rowCount(), 1);
}

void TestTally::damagedFile_data()
{
    // An empty errorStart means the expected message is whatever the decompressor throws for that
    // content.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("errorStart");
    QTest::newRow("not compressed") << QByteArray("9\r\n1\r\n0\r\n") << QString();
    // Dropping the last three bytes of a valid stream makes decompression fail.
    QTest::newRow("cut short") << lzrw1::compress(QByteArray(300, 'x')).chopped(3) << QString();
    // This content decompresses, so the failure comes from parsing and carries the tally's own
    // prefix.
    QTest::newRow("bad count") << lzrw1::compress("9\r\nlots\r\n") << "The tally file could not be read";
    QTest::newRow("too few cells") << lzrw1::compress("9\r\n2\r\n0\r\nAnn\r\n")
                                   << "The tally file could not be read";
}

void TestTally::damagedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, errorStart);
    QTemporaryDir dir;
    const QString path = dir.filePath(TallyTable::fileName);
    writeFile(path, content);
    // A stale .bad file must be replaced by the newly damaged content.
    writeFile(path + ".bad", "an older damaged file");

    TallyTable table = tableOf({"0 7 3 1 2 0 0 0 0", "Ann 5 2 2 1 1 0 1 0"});
    QString error;
    QVERIFY(!table.load(path, &error));
    if (errorStart.isEmpty()) {
        // The compressor's own text comes first.
        try {
            // The native path is passed because the decompressor's message embeds it, and the load
            // error must start with the same text.
            lzrw1::decompress(content, QDir::toNativeSeparators(path));
            QFAIL("the content decompresses");
        } catch (const lzrw1::Error &e) {
            errorStart = e.text;
        }
    }
    QVERIFY2(error.startsWith(errorStart), qPrintable(error));
    // The error must name where the damaged bytes were moved.
    QVERIFY2(error.contains(QDir::toNativeSeparators(path + ".bad")), qPrintable(error));
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(countsOf(table, 0), QString("0 0 0 0"));
    // After a failed load the table holds only a zeroed row 0, and the damaged file is no longer
    // at the tally path.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(readFile(path + ".bad"), content);

    table.startTallying("Ann");
    QVERIFY2(table.save(path, &error), qPrintable(error));
    TallyTable again;
    QVERIFY2(again.load(path, &error), qPrintable(error));
    QCOMPARE(again.names(), QStringList{"Ann"});
    // Saving a fresh tally over the cleared path leaves the .bad copy untouched.
    QCOMPARE(readFile(path + ".bad"), content);
}

void TestTally::windowStopTallying_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("No keeps Ann") << int(QMessageBox::No) << QStringList{"Ann", "Bob"};
    QTest::newRow("Yes deletes Ann") << int(QMessageBox::Yes) << QStringList{"Bob"};
}

void TestTally::windowStopTallying()
{
    // The answer is stored as an int in the data table and cast back to a button here.
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    QTemporaryDir dir;
    writeTwoOpponents(dir.path());
    Boxes boxes;
    boxes.answer = QMessageBox::StandardButton(answer);
    Ttallylist window(dir.path(), boxes.hook());
    // Ann is tallied and seated, so her check mark in the seat list starts checked; Dan is seated
    // but not tallied.
    window.loadchecklist({"Ann", "Dan"});
    auto *list = window.findChild<QListWidget *>("listbox_tally");
    auto *checklist = window.findChild<QListWidget *>("checklist");
    QVERIFY(list && checklist);
    QCOMPARE(checklist->item(0)->checkState(), Qt::Checked);

    list->item(0)->setCheckState(Qt::Unchecked);
    // QTRY_COMPARE waits because the question may be asked later from the event loop rather than
    // inside setCheckState.
    QTRY_COMPARE(boxes.texts, QStringList{"This will delete Ann's Tally, Are you want to delete it?"});
    QCOMPARE(window.table().names(), left);
    QCOMPARE(list->count(), left.size());
    for (int i = 0; i < list->count(); ++i) {
        // Either way the list is rebuilt from the table, list row i showing table row i + 1 and
        // every item checked.
        QCOMPARE(list->item(i)->text(), window.table().cell(0, i + 1));
        QCOMPARE(list->item(i)->checkState(), Qt::Checked);
    }
    // The seat list's mark follows the outcome: it is cleared only when Ann's tally was deleted.
    QCOMPARE(checklist->item(0)->checkState(), left.contains("Ann") ? Qt::Checked : Qt::Unchecked);

    // Saved at once: a crash now loses nothing.
    TallyTable onDisk;
    QVERIFY(onDisk.load(window.filePath(), nullptr));
    QCOMPARE(onDisk.names(), left);
    QCOMPARE(countsOf(onDisk, onDisk.rowOf("Bob")), QString("4 1 1 2 0 0 0 0"));
}

void TestTally::windowStartTallying()
{
    QTemporaryDir dir;
    writeTwoOpponents(dir.path());
    Boxes boxes;
    Ttallylist window(dir.path(), boxes.hook());
    window.loadchecklist({"Dan", "Bob"});
    auto *list = window.findChild<QListWidget *>("listbox_tally");
    auto *checklist = window.findChild<QListWidget *>("checklist");
    // Dan is not tallied and Bob is, so the seat list starts with Dan unchecked and Bob checked.
    QCOMPARE(checklist->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(checklist->item(1)->checkState(), Qt::Checked);

    checklist->item(0)->setCheckState(Qt::Checked);
    // Checking a seat starts tallying at once, appending Dan as row 3 with all counts zero and no
    // question asked.
    QCOMPARE(window.table().names(), QStringList({"Ann", "Bob", "Dan"}));
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(2)->text(), QString("Dan"));
    QCOMPARE(list->item(2)->checkState(), Qt::Checked);
    QCOMPARE(countsOf(window.table(), 3), QString("0 0 0 0 0 0 0 0"));

    // Unchecking a tallied seat does not stop its tally; the mark stays true to the tallied list.
    checklist->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(checklist->item(1)->checkState(), Qt::Checked);
    QCOMPARE(window.table().names(), QStringList({"Ann", "Bob", "Dan"}));
    QVERIFY(boxes.texts.isEmpty());

    TallyTable onDisk;
    QVERIFY(onDisk.load(window.filePath(), nullptr));
    QCOMPARE(onDisk.names(), QStringList({"Ann", "Bob", "Dan"}));
}

void TestTally::windowReset()
{
    QTemporaryDir dir;
    writeTwoOpponents(dir.path());
    Boxes boxes;
    // The first click answers No, which must leave all three rows and the own label at 7.
    boxes.answer = QMessageBox::No;
    Ttallylist window(dir.path(), boxes.hook());
    window.loadchecklist({"Ann"});
    auto *list = window.findChild<QListWidget *>("listbox_tally");
    auto *button = window.findChild<QPushButton *>("button_reset");
    list->setCurrentRow(0);

    button->click();
    QCOMPARE(boxes.texts, QStringList{"Are you sure you want to reset the Tally?"});
    QCOMPARE(window.table().rowCount(), 3);
    QCOMPARE(window.findChild<QLabel *>("mylabel_1")->text(), QString("7"));

    boxes.answer = QMessageBox::Yes;
    button->click();
    // After Yes only row 0 is left, the opponent list is empty, and Ann's seat mark is cleared.
    QCOMPARE(window.table().rowCount(), 1);
    QCOMPARE(list->count(), 0);
    QCOMPARE(window.findChild<QListWidget *>("checklist")->item(0)->checkState(), Qt::Unchecked);
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(window.findChild<QLabel *>(QString("mylabel_%1").arg(i))->text(), QString("0"));
    for (int i = 1; i <= 8; ++i)
        QCOMPARE(window.findChild<QLabel *>(QString("label_%1").arg(i))->text(), QString("0"));
    // With no opponent selected, the name label shows the "XX" placeholder.
    QCOMPARE(window.findChild<QLabel *>("label_hisname")->text(), QString("XX Wins:"));

    TallyTable onDisk;
    QVERIFY(onDisk.load(window.filePath(), nullptr));
    QCOMPARE(onDisk.rowCount(), 1);
    QCOMPARE(countsOf(onDisk, 0), QString("0 0 0 0"));
}

void TestTally::windowLabels()
{
    QTemporaryDir dir;
    writeTwoOpponents(dir.path());
    Boxes boxes;
    Ttallylist window(dir.path(), boxes.hook());
    QCOMPARE(window.windowTitle(), QString("Vindle - Tally List"));
    const auto text = [&window](const QString &name) { return window.findChild<QLabel *>(name)->text(); };
    const auto labels = [&](const QString &prefix, int count) {
        QStringList shown;
        for (int i = 1; i <= count; ++i)
            shown << text(prefix + QString::number(i));
        return shown.join(' ');
    };
    // The mylabel_ labels show row 0, the own counts.
    QCOMPARE(labels("mylabel_", 4), QString("7 3 1 2"));
    QCOMPARE(text("label_hisname"), QString("XX Wins:"));

    // List row 1 is table row 2, which is Bob.
    window.findChild<QListWidget *>("listbox_tally")->setCurrentRow(1);
    QCOMPARE(labels("label_", 8), QString("4 1 1 2 0 0 0 0")); // the session starts at 0
    QCOMPARE(text("label_hisname"), QString("Bob Wins:"));
    QCOMPARE(text("label_hisnametop"), QString("Bob's Tally"));

    window.loadchecklist({"Bob"});
    // Bob is seated, so an own win adds a game and an own win to his row. Row 0 goes from 7 3 1 2
    // to 8 4 1 2, and addtomine(3) raises its third cell to 2.
    window.addgame("addtomine");
    window.addtomine(3);
    QCOMPARE(labels("mylabel_", 4), QString("8 4 2 2"));
    QCOMPARE(labels("label_", 8), QString("5 1 2 2 1 0 1 0"));
    QVERIFY(boxes.texts.isEmpty());

    TallyTable onDisk;
    QVERIFY(onDisk.load(window.filePath(), nullptr));
    QCOMPARE(countsOf(onDisk, 0), QString("8 4 2 2"));
    // On disk Bob's cells 5 to 8 read 0 although the labels show 1 0 1 0.
    QCOMPARE(countsOf(onDisk, 2), QString("5 1 2 2 0 0 0 0"));
}

void TestTally::windowReportsDamageAndSaveFailureOnce()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(TallyTable::fileName), "not a tally");
    Boxes boxes;
    {
        // The damaged file brings exactly one warning, naming the .bad copy, and the window opens
        // with an empty list.
        Ttallylist window(dir.path(), boxes.hook());
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.icons.value(0), QMessageBox::Warning);
        QVERIFY(boxes.texts[0].contains(TallyTable::fileName + ".bad"));
        QCOMPARE(window.findChild<QListWidget *>("listbox_tally")->count(), 0);
    }
    // Destroying the window must not raise another box.
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(QFile::exists(dir.filePath(TallyTable::fileName + ".bad")));
    // Afterwards the tally path loads without error.
    QVERIFY(TallyTable().load(dir.filePath(TallyTable::fileName), nullptr));

    // A directory that cannot hold the file: the player hears of it once, not after every game.
    boxes.texts.clear();
    // A directory that does not exist is treated as a missing file, so opening it is silent.
    Ttallylist window(dir.filePath("gone"), boxes.hook());
    QVERIFY(boxes.texts.isEmpty());
    window.addgame("addtomine");
    window.addgame("addtomine");
    // Two failed saves bring one box only.
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].startsWith("Your tally could not be saved to "), qPrintable(boxes.texts[0]));
    // The failed saves do not undo the counts in memory: own games stand at 2.
    QCOMPARE(window.table().cell(1, 0), QString("2"));
}

QTEST_MAIN(TestTally)
#include "tst_tally.moc"
