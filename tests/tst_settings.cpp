// The player window's preferences through the settings file: loading when the own playing seat is
// announced, saving on every change, the scoring-changes notice and the window's place on closing.
#include "records/inifile.h"
#include "records/settings.h"
#include "records/tally.h"
#include "client/wiring.h"
#include "windows/tallylist.h"
#include "server/randomsource.h"
#include "server/tserver.h"
#include "windowfixture.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// A window whose settings live in `dir`, seated in `seat` and told so by the server. `shown`: on
// the screen first, as in the program, where the seat comes after the window is up.
struct SettingsWindow {
    SettingsWindow(RandomSource &random, const QString &dir, int seat = 1, bool shown = false)
        : w(random, options(dir))
    {
        if (shown) w.view.show();
        w.board.setIdentity(QStringLiteral("Anna"), QStringLiteral("127.0.0.1"));
        w.seat(seat);
        w.handle("CMD_newplayerinfo+" + QByteArray::number(seat) + "+Anna");
    }
    ClientOptions options(const QString &dir)
    {
        ClientOptions o = testOptions({QStringLiteral("Anna")}, 1, 1, rec);
        o.programDir = dir;
        return o;
    }
    void trigger(const char *name) { w.action(QLatin1String(name))->trigger(); }
    bool checked(const char *name) const { return w.action(QLatin1String(name))->isChecked(); }
    bool noticeShown() const { return !w.find(QStringLiteral("panel_changes"))->isHidden(); }

    Recorder rec;
    LoopWindow w;
};

QString iniText(const QString &dir)
{
    QFile f(dir + QStringLiteral("/quoblobby.ini"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void freshInstallation();
    void optionsSurviveARestart();
    void nothingWrittenBeforeALoad();
    void closingKeepsThePlace();
    void writeFailureIsShown();
    void gameEndIsTalliedAndSaved();

private:
    RandomSource random{1};
};

void TestSettings::freshInstallation()
{
    QTemporaryDir dir;
    {
        SettingsWindow s(random, dir.path());
        QVERIFY(s.noticeShown());
        QCOMPARE(s.w.view.frameGeometry(), QRect(3, 3, 654, 526));
        QVERIFY(s.checked("N8") && s.checked("Playsounds1") && s.checked("Dice1") && s.checked("Normal1"));
        QVERIFY(!s.checked("throw") && s.checked("EndTurnAlert1"));
        QCOMPARE(s.w.view.textColour(), colortext::Teal);
        QCOMPARE(s.w.view.actionColour(), colortext::Teal); // a missing action colour follows the text's
        QVERIFY(iniText(dir.path()).isEmpty());             // loading alone writes nothing

        QTest::mouseClick(s.w.find<QPushButton>(QStringLiteral("button_changes")), Qt::LeftButton);
        QVERIFY(!s.noticeShown());
        QVERIFY(iniText(dir.path()).contains(QStringLiteral("Changes=1\r\n")));
    }
    SettingsWindow again(random, dir.path());
    QVERIFY(!again.noticeShown());
}

void TestSettings::optionsSurviveARestart()
{
    QTemporaryDir dir;
    {
        SettingsWindow s(random, dir.path());
        s.trigger("Playsounds1");
        s.trigger("New1");
        s.trigger("Slow1");
        s.trigger("throw");
        s.trigger("EndTurnAlert1");
        s.trigger("N12");
        s.trigger("StrongComputer1");
        s.trigger("SpeakEvents1");
        s.rec.colour = QColor(Qt::red);
        s.trigger("TextColor1");
        s.rec.colour = std::nullopt; // a cancelled action colour still saves, unchanged
        s.trigger("ActionColor1");
        QVERIFY(s.rec.boxes.isEmpty());
    }
    SettingsWindow s(random, dir.path());
    QVERIFY(!s.checked("Playsounds1"));
    QVERIFY(s.checked("New1") && s.checked("Slow1") && s.checked("throw") && s.checked("N12"));
    QVERIFY(!s.checked("EndTurnAlert1"));
    QCOMPARE(s.w.view.botSpeed(), 1000);
    QCOMPARE(s.w.view.textColour(), colortext::Red);
    QCOMPARE(s.w.view.actionColour(), colortext::Teal);
    QCOMPARE(s.w.chat()->font().pointSize(), 12);
    // What follows an option follows the restored menu item too.
    QCOMPARE(s.w.board.turnSounds(), int(BoardModel::New));
    QVERIFY(s.w.board.throwStraight());
    QVERIFY(s.checked("StrongComputer1"));
    QVERIFY(s.checked("SpeakEvents1") && s.w.view.speakEvents());
    TServer server(random);
    s.w.view.attachServer(&server);
    QCOMPARE(server.game().computerPlayer(), ComputerPlayer::Strong);
    QCOMPARE(server.botSpeed(), 1000);
    s.trigger("ClassicComputer1");
    QCOMPARE(server.game().computerPlayer(), ComputerPlayer::Classic);
    s.w.handle("CMD_rolldice+2");
    QVERIFY(s.rec.sounds.isEmpty());
}

void TestSettings::nothingWrittenBeforeALoad()
{
    // A watcher never loads the player's settings, so it must not overwrite them either.
    QTemporaryDir dir;
    IniFile file(dir.filePath(QStringLiteral("quoblobby.ini")));
    file.setValue(QStringLiteral("Vindle"), QStringLiteral("Botspeed"), QStringLiteral("500"));
    QVERIFY(file.save());
    const QString before = iniText(dir.path());
    {
        SettingsWindow s(random, dir.path(), 8);
        s.trigger("Slow1");
        s.w.view.move(40, 40);
        s.w.view.close();
    }
    QCOMPARE(iniText(dir.path()), before);
}

void TestSettings::closingKeepsThePlace()
{
    QTemporaryDir dir;
    {
        SettingsWindow s(random, dir.path(), 1, true);
        s.w.view.close(); // unmoved: nothing to write
        QVERIFY(iniText(dir.path()).isEmpty());
    }
    {
        SettingsWindow s(random, dir.path(), 1, true);
        s.w.view.move(20, 30);
        s.w.view.close();
        const Settings read = readSettings(IniFile(dir.filePath(QStringLiteral("quoblobby.ini"))));
        QCOMPARE(QRect(read.left, read.top, read.width, read.height), QRect(20, 30, 654, 526));
    }
    {
        // Wider than the work area: saved 15 pixels narrower, once.
        SettingsWindow s(random, dir.path(), 1, true);
        const int work = s.w.view.screen()->availableGeometry().width();
        s.w.view.resize(work + 100, 526);
        const QRect frame = s.w.view.frameGeometry();
        s.w.view.close();
        const Settings read = readSettings(IniFile(dir.filePath(QStringLiteral("quoblobby.ini"))));
        QCOMPARE(read.width, frame.width() - 15);
        QCOMPARE(read.height, frame.height()); // not taller than the work area: kept
    }
}

void TestSettings::writeFailureIsShown()
{
    QTemporaryDir dir;
    // A folder where the file should be: nothing can replace it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("quoblobby.ini")));
    SettingsWindow s(random, dir.path());
    s.trigger("Slow1");
    QCOMPARE(s.rec.boxes,
             QStringList{QStringLiteral("Unable to write to ") + dir.filePath(QStringLiteral("quoblobby.ini"))});
}

void TestSettings::gameEndIsTalliedAndSaved()
{
    QTemporaryDir dir;
    {
        SettingsWindow s(random, dir.path());
        Ttallylist tally(dir.path(), [](QWidget *, QMessageBox::Icon, const QString &, QMessageBox::StandardButtons) {
            return QMessageBox::Yes;
        });
        connectTally(s.w.board, s.w.view, tally);
        s.w.handle("CMD_newplayerinfo+2+Bob\nCMD_newplayerinfo+3+Cleo");
        s.trigger("TallyList1"); // opening the tally shows who plays now
        QVERIFY(tally.isVisible());
        QCOMPARE(tally.table().currentGame(), (QStringList{"Bob", "Cleo"}));
        tally.checklistClickCheck(0); // Bob is tallied, Cleo is not
        s.w.handle("CMD_pondle+1\nCMD_winner+1");
        // Saved at once, so a crash right now would lose nothing.
        TallyTable saved;
        QString error;
        QVERIFY2(saved.load(tally.filePath(), &error), qPrintable(error));
        QCOMPARE(saved.cell(1, 0), QStringLiteral("1")); // games
        QCOMPARE(saved.cell(2, 0), QStringLiteral("1")); // wins
        QCOMPARE(saved.cell(4, 0), QStringLiteral("1")); // Pondles
        QCOMPARE(saved.names(), QStringList{"Bob"});
        QCOMPARE(saved.cell(3, 1), QStringLiteral("1")); // Bob lost to the player
    }
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("temp.txt"))));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
