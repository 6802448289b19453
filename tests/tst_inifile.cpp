// The settings file: INI reading and in-place writing, the settings' reading rules, the written text
// and write failures, and where the records live.
#include "records/inifile.h"
#include "records/settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// Lets QCOMPARE print a Settings value on a mismatch. It shows every compared field on one line,
// with each phrase followed by a '|', so an empty phrase still shows as its own slot.
char *toString(const Settings &s)
{
    QString phrases;
    for (const QString &p : s.phrases)
        phrases += p + u'|';
    return QTest::toString(
        QStringLiteral("size %1 rect %2,%3 %4x%5 colours %6/%7 mondle %8 sounds %9 turn %10 "
                       "throw %11 alert %12 six %13 bot %14 ack %15 phrases %16")
            .arg(s.textSize)
            .arg(s.left)
            .arg(s.top)
            .arg(s.width)
            .arg(s.height)
            .arg(colortext::toText(s.textColour), colortext::toText(s.actionColour))
            .arg(s.mondle)
            .arg(s.playSounds)
            .arg(s.turnSound)
            .arg(s.throwStraight)
            .arg(s.endTurnAlert)
            .arg(s.sixDice)
            .arg(s.botSpeed)
            .arg(s.changesAcknowledged)
            .arg(phrases));
}

namespace
{

using Change = std::function<void(Settings &)>;

// Defaults as read from a file that has no colours: the action colour follows the text colour.
Settings loaded(const Change &change = {})
{
    // The change is applied after the teal action colour is set, so a row can override either
    // colour.
    Settings s;
    s.actionColour = colortext::Teal;
    if (change) change(s);
    return s;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed QVERIFY here returns from this helper only. The calling test goes on and fails at
    // its own later check.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The exact bytes writeSettings produces for default Settings in a new file: CRLF line ends, one
// section, and no Phrase keys. writeFailure also uses it as the content that must survive a failed
// write.
const QByteArray DefaultsText = "[Vindle]\r\nTextsize=8\r\nTop=3\r\nLeft=3\r\nWidth=654\r\nHeight=526\r\n"
                                "Textcolor=clTeal\r\nActioncolor=clBlack\r\nDicecount=1\r\nBotspeed=750\r\n"
                                "Mondle=f\r\nPlaysounds=true\r\nThrow=false\r\nEndturnalert=true\r\n"
                                "Turnsound=2\r\nChanges=1\r\nComputerPlayer=classic\r\nLastname=\r\n"
                                "Lasthost=\r\n";

} // namespace

// Lets Settings be used as a data column in readSettings_data.
Q_DECLARE_METATYPE(Settings)

class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // All test files live in one temporary directory that exists for the whole run. Tests reuse
    // names, so each one removes its file first.
    QString pathOf(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Test mode points QStandardPaths at test-only locations, so recordsDirectory's fallback
        // never touches the user's real data folder.
        QStandardPaths::setTestModeEnabled(true);
    }

    void readValue_data()
    {
        QTest::addColumn<QByteArray>("text"); // null: no file
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // null: missing
        const auto row = [](const char *name, const QByteArray &text, const char *section, const char *key,
                            const QString &expected) {
            QTest::newRow(name) << text << QString::fromLatin1(section) << QString::fromLatin1(key)
                                << expected;
        };

        // One file covering many rules: a comment line, the same key in an earlier section, a
        // section name in odd case, blanks around key and value, quoting, a duplicate key, '='
        // inside a value, an empty value, a commented key, a line with no '=', and a later
        // section.
        const QByteArray file = "; made by hand\r\n[Other]\r\nTextsize=99\r\n\r\n"
                                "[vINDLE]\r\n  textSIZE  =  10  \r\nPhrase1=Wow, WTG!\r\n"
                                "Phrase2=\"  spaced  \"\r\nPhrase3=\"half\r\nPhrase4='single'\r\n"
                                "Top=1\r\nTOP=2\r\nEq=a=b\r\nEmpty=\r\n;Width=7\r\nno equals\r\n"
                                "\r\n[Last]\r\nHeight=5\r\n";
        row("odd case and blanks", file, "Vindle", "TextSize", "10");
        row("commas kept", file, "vindle", "phrase1", "Wow, WTG!");
        row("matching quotes dropped", file, "Vindle", "Phrase2", "  spaced  ");
        row("lone quote kept", file, "Vindle", "Phrase3", "\"half");
        row("single quotes dropped", file, "Vindle", "Phrase4", "single");
        // "Top=1" and "TOP=2" are the same key because case is ignored. The first one read wins.
        row("first duplicate wins", file, "Vindle", "Top", "1");
        // Only the first '=' separates key from value, so "Eq=a=b" gives "a=b".
        row("first = splits", file, "Vindle", "Eq", "a=b");
        row("empty value present", file, "Vindle", "Empty", "");
        row("commented out", file, "Vindle", "Width", QString());
        // Keys belong only to the section above them, so Height in [Last] is not found under
        // Vindle.
        row("only in a later section", file, "Vindle", "Height", QString());
        row("other section", file, "Last", "height", "5");
        row("missing section", file, "Nope", "Top", QString());
        row("LF line ends, no final one", QByteArray("[Vindle]\nTop=4\nLeft=5"), "Vindle", "Left", "5");
        // A key above the first section header belongs to no section.
        row("key before any section", QByteArray("Top=4\n[Vindle]\n"), "Vindle", "Top", QString());
        // Byte 0xE9 is read as Latin-1, one character, not as UTF-8.
        row("8-bit text", QByteArray("[Vindle]\r\nPhrase1=caf\xe9\r\n"), "Vindle", "Phrase1",
            QString::fromLatin1("caf\xe9"));
        row("missing file", QByteArray(), "Vindle", "Top", QString());
    }

    void readValue()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString path = pathOf("read.ini");
        // Removing the file first matters for the "missing file" row, which would otherwise read
        // the previous row's file.
        QFile::remove(path);
        if (!text.isNull()) writeFile(path, text);

        const IniFile ini(path);
        QCOMPARE(ini.contains(section, key), !expected.isNull());
        QCOMPARE(ini.value(section, key, QStringLiteral("<none>")), expected.isNull() ? "<none>" : expected);
    }

    void setValue_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        const auto row = [](const char *name, const QByteArray &before, const char *section, const char *key,
                            const char *value, const QByteArray &after) {
            QTest::newRow(name) << before << QString::fromLatin1(section) << QString::fromLatin1(key)
                                << QString::fromLatin1(value) << after;
        };

        // A file with a comment, the same key in another section, a lower-case section header, a
        // key written with blanks, and blank lines between sections. Writes must keep all of
        // these.
        const QByteArray file = "; keep me\r\n[Other]\r\nTop=9\r\n\r\n[vindle]\r\n  TOP = 1 \r\nZed=z\r\n\r\n"
                                "[Last]\r\nA=1\r\n";
        // "Vindle" finds "[vindle]" and "top" finds "  TOP = 1 ". The line is rewritten in place
        // as "TOP=20", keeping the file's spelling of the key and dropping the blanks.
        row("in place, spelling kept", file, "Vindle", "top", "20",
            QByteArray(file).replace("  TOP = 1 ", "TOP=20"));
        // A new key goes after the section's last key, before the blank line that separates it
        // from [Last].
        row("new key at the end of its section", file, "Vindle", "Left", "3",
            QByteArray(file).replace("Zed=z\r\n", "Zed=z\r\nLeft=3\r\n"));
        row("new key in the last section", file, "last", "B", "2", file + "B=2\r\n");
        // A new section is appended after one blank line, so it stays separated from the one
        // above.
        row("new section at the end", file, "New", "K", "v", file + "\r\n[New]\r\nK=v\r\n");
        row("no file", QByteArray(), "Vindle", "K", "v", QByteArray("[Vindle]\r\nK=v\r\n"));
        // Each CR and each LF becomes one blank: "a\r\nb\nc" becomes "a  b c", with two blanks
        // where the CRLF was.
        row("line breaks become blanks", QByteArray(), "Vindle", "K", "a\r\nb\nc",
            QByteArray("[Vindle]\r\nK=a  b c\r\n"));
        // Outer blanks would be trimmed on reading, so the value is written in double quotes,
        // which reading removes.
        row("outer blanks quoted", QByteArray(), "Vindle", "K", " hi ",
            QByteArray("[Vindle]\r\nK=\" hi \"\r\n"));
        // A value that already starts and ends with quotes gets another pair. Reading removes only
        // the outer pair and gives back 'hi' unchanged.
        row("quoted value quoted again", QByteArray(), "Vindle", "K", "'hi'",
            QByteArray("[Vindle]\r\nK=\"'hi'\"\r\n"));
    }

    void setValue()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        const QString path = pathOf("set.ini");
        QFile::remove(path);
        if (!before.isNull()) writeFile(path, before);

        IniFile ini(path);
        ini.setValue(section, key, value);
        QVERIFY(ini.save());
        QCOMPARE(readAll(path), after);
        // Rereading from a new IniFile gives the value as set, apart from the line breaks turned
        // into blanks.
        QCOMPARE(IniFile(path).value(section, key), QString(value).replace(u'\r', u' ').replace(u'\n', u' '));
    }

    void readSettings_data()
    {
        // The keys are written under an [Other] section holding Textsize=99, so a value taken from
        // the wrong section would show.
        QTest::addColumn<QByteArray>("keys"); // lines of section "Vindle"; null: no file
        QTest::addColumn<Settings>("expected");

        QTest::newRow("fresh") << QByteArray() << loaded();
        QTest::newRow("empty section") << QByteArray("") << loaded();
        // With only Textcolor given, the action colour takes the same value.
        QTest::newRow("action colour follows text colour")
            << QByteArray("Textcolor=clRed")
            << loaded([](Settings &s) { s.textColour = s.actionColour = colortext::Red; });
        // A misspelled colour name and a hex value too long for a colour both leave the teal
        // defaults.
        QTest::newRow("unreadable colours teal")
            << QByteArray("Textcolor=clRedd\nActioncolor=$1234567890") << loaded();
        // Hex "$" colours and colour names in any case are both read. Each colour keeps its own
        // value once both are given.
        QTest::newRow("colours each their own")
            << QByteArray("Textcolor=$00FF0000\nActioncolor=clnavy\n") << loaded([](Settings &s) {
                   s.textColour = colortext::Blue;
                   s.actionColour = colortext::Navy;
               });
        QTest::newRow("all set") << QByteArray("Textsize=12\nTop=-4\nLeft=40\nWidth=800\nHeight=600\n"
                                               "Mondle=t\nPlaysounds=false\nTurnsound=1\nThrow=true\n"
                                               "Endturnalert=false\nDicecount=0\nBotspeed=1000\nChanges=1")
                                 << loaded([](Settings &s) {
                                        s.textSize = 12;
                                        s.top = -4;
                                        s.left = 40;
                                        s.width = 800;
                                        s.height = 600;
                                        s.mondle = true;
                                        s.playSounds = false;
                                        s.turnSound = 1;
                                        s.throwStraight = true;
                                        s.endTurnAlert = false;
                                        // Dicecount=0 is the only value shown here that turns on
                                        // six dice.
                                        s.sixDice = true;
                                        s.botSpeed = 1000;
                                        s.changesAcknowledged = true;
                                    });
        // For the true/false keys, "False", "TRUE" and "no" leave the defaults. "Mondle=F" is not
        // "f", so Mondle comes out on. "Changes=00" is not "0", so it counts as acknowledged.
        QTest::newRow("exact words only")
            << QByteArray("Mondle=F\nPlaysounds=False\nThrow=TRUE\nEndturnalert=no\nChanges=00")
            << loaded([](Settings &s) {
                   s.mondle = true;
                   s.changesAcknowledged = true;
               });
        QTest::newRow("Mondle f") << QByteArray("Mondle=f") << loaded();
        // Dicecount 5 and 1 both leave sixDice at its default, like the missing key.
        QTest::newRow("Dicecount 5") << QByteArray("Dicecount=5") << loaded();
        QTest::newRow("Dicecount 1") << QByteArray("Dicecount=1") << loaded();
        QTest::newRow("Changes 0") << QByteArray("Changes=0") << loaded();
        // "Strong" with a capital is accepted; any other word, such as "hard", leaves the classic
        // player.
        QTest::newRow("ComputerPlayer strong") << QByteArray("ComputerPlayer=Strong") << loaded([](Settings &s) {
            s.strongComputer = true;
        });
        QTest::newRow("ComputerPlayer other") << QByteArray("ComputerPlayer=hard") << loaded();
        // Botspeed 900 and Turnsound 7 are not among the accepted values and fall back to the
        // defaults. 500 and 0 are kept, as the next row shows.
        QTest::newRow("Botspeed 900, Turnsound 7") << QByteArray("Botspeed=900\nTurnsound=7") << loaded();
        QTest::newRow("Botspeed 500, Turnsound 0")
            << QByteArray("Botspeed=500\nTurnsound=0") << loaded([](Settings &s) {
                   s.botSpeed = 500;
                   s.turnSound = 0;
               });
        QTest::newRow("hex integers")
            << QByteArray("Textsize=$20\nTop=0x20\nLeft=0XfF\nWidth=$FFFFFFFF") << loaded([](Settings &s) {
                   s.textSize = 32;
                   s.top = 32;
                   s.left = 255;
                   s.width = -1;
               });
        QTest::newRow("unreadable integers")
            << QByteArray("Textsize=\nTop=abc\nLeft=12px\nWidth=$\nHeight=99999999999") << loaded();
        QTest::newRow("lobby places")
            << QByteArray("Lobbyinstaller=http://127.0.0.1:8080/lobby/setup.sh\nLobbyprogram=/opt/lobby/run")
            << loaded([](Settings &s) {
                   s.lobbyInstaller = QStringLiteral("http://127.0.0.1:8080/lobby/setup.sh");
                   s.lobbyProgram = QStringLiteral("/opt/lobby/run");
               });
        QTest::newRow("last game") << QByteArray("Lastname=Anna|B\nLasthost=game.example.org")
                                   << loaded([](Settings &s) {
                                          s.lastName = QStringLiteral("Anna|B");
                                          s.lastHost = QStringLiteral("game.example.org");
                                      });
        // Phrase keys count from 1, so Phrase3 fills phrases[2] and Phrase10 fills phrases[9]. An
        // empty Phrase1 leaves phrases[0] at its default.
        QTest::newRow("phrases") << QByteArray("Phrase1=\nPhrase3=Wow, WTG!\nPhrase10=last")
                                 << loaded([](Settings &s) {
                                        s.phrases[2] = QStringLiteral("Wow, WTG!");
                                        s.phrases[9] = QStringLiteral("last");
                                    });
    }

    void readSettings()
    {
        QFETCH(QByteArray, keys);
        QFETCH(Settings, expected);
        const QString path = pathOf("load.ini");
        QFile::remove(path);
        if (!keys.isNull()) writeFile(path, "[Other]\nTextsize=99\n[Vindle]\n" + keys + "\n");

        // The "::" is needed because inside this class the bare name would find the readSettings
        // test slot.
        QCOMPARE(::readSettings(IniFile(path)), expected);
    }

    void writeDefaults()
    {
        const QString path = pathOf("defaults.ini");
        IniFile ini(path);
        // writeSettings returns an empty string on success and an error text otherwise.
        QCOMPARE(writeSettings(ini, Settings{}), QString());
        QCOMPARE(readAll(path), DefaultsText);
    }

    void lastGameSurvivesWindowSaves()
    {
        // Written before any other setting; the window's saves, which carry no name, keep it.
        const QString path = pathOf("lastgame.ini");
        QFile::remove(path);
        IniFile dialog(path);
        QCOMPARE(writeLastGame(dialog, "Anna", "10.0.0.5"), QString());
        QCOMPARE(writeLastGame(dialog, "Bob", QString()), QString()); // hosting keeps the address
        IniFile window(path);
        // A separate IniFile opened after the last game was written, as a window's save would be.
        // Writing the settings must not clear Lastname or Lasthost.
        QCOMPARE(writeSettings(window, Settings{}), QString());
        const Settings read = ::readSettings(IniFile(path));
        QCOMPARE(read.lastName, "Bob");
        QCOMPARE(read.lastHost, "10.0.0.5");
    }

    void normalSpeedWrittenBack()
    {
        const QString path = pathOf("speed.ini");
        writeFile(path, "[Vindle]\r\nBotspeed=900\r\n");
        IniFile ini(path);
        QCOMPARE(writeSettings(ini, ::readSettings(ini)), QString());
        // Botspeed 900 is read as the default, and the save writes that default, 750, back over
        // it.
        QCOMPARE(IniFile(path).value("Vindle", "Botspeed"), "750");
    }

    void roundTrip()
    {
        const QString path = pathOf("round.ini");
        const QByteArray others = "[Other]\r\nKey=kept\r\n\r\n[Vindle]\r\nUnknown=kept too\r\n";
        writeFile(path, others);

        Settings s;
        s.textSize = 14;
        s.top = 10;
        s.left = -20;
        s.width = 1000;
        s.height = 700;
        // A raw value that is not one of the named colours, to check that arbitrary colours
        // survive.
        s.textColour = 0x123456;
        s.actionColour = colortext::Red;
        // Phrases chosen to test quoting and splitting: a comma, a leading blank, quotes, a
        // leading '=', and Latin-1 text in slot 3.
        s.phrases = {"Wow, WTG!", " lead", "\"quoted\"", "", "5", "6", "7", "8", "9", "=10"};
        s.phrases[3] = QString::fromLatin1("caf\xe9");
        s.mondle = true;
        s.playSounds = false;
        s.turnSound = 0;
        s.throwStraight = true;
        s.endTurnAlert = false;
        s.sixDice = true;
        s.botSpeed = 500;
        s.changesAcknowledged = true;

        // The window and the phrase editor each hold the file; neither save loses the other's keys.
        IniFile window(path);
        IniFile editor(path);
        QCOMPARE(writePhrases(editor, s.phrases), QString());
        // Both IniFile objects were loaded before either save. The window's later save must merge
        // with the file on disk rather than write back its stale copy without the phrases.
        QCOMPARE(writeSettings(window, s), QString());

        const IniFile back(path);
        QCOMPARE(::readSettings(back), s);
        QCOMPARE(back.value("Other", "Key"), "kept");
        QCOMPARE(back.value("Vindle", "Unknown"), "kept too");
        // New Vindle keys are appended after the existing "Unknown" key. The editor saved first,
        // so its phrases come first.
        QVERIFY(readAll(path).startsWith(others + "Phrase1="));
    }

    void writeFailure_data()
    {
        // Two ways to block the write: a read-only directory holding an existing file, or a path
        // whose parent is a regular file.
        QTest::addColumn<bool>("lockDirectory");
        QTest::newRow("read-only directory") << true;
        QTest::newRow("directory is a file") << false;
    }

    void writeFailure()
    {
        QFETCH(bool, lockDirectory);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path;
        if (lockDirectory) {
            path = dir.filePath(SettingsFile);
            writeFile(path, DefaultsText);
            // The owner keeps read and execute but loses write. The probe shows whether this user
            // can write anyway; if so, permissions are restored and the row is skipped.
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            QFile probe(dir.filePath("probe"));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("permissions do not stop this user from writing");
            }
        } else {
            writeFile(dir.filePath("afile"), DefaultsText);
            path = dir.filePath("afile/" + QString::fromLatin1(SettingsFile));
        }

        IniFile ini(path);
        Settings s;
        s.width = 1;
        // Both writers must report the same message naming the settings path.
        const QString expected = "Unable to write to " + path;
        QCOMPARE(writeSettings(ini, s), expected);
        QCOMPARE(writePhrases(ini, s.phrases), expected);
        // The old content must be untouched, and the directory listing, hidden files included,
        // must show that no partial or temporary file was left behind.
        QCOMPARE(readAll(lockDirectory ? path : dir.filePath("afile")), DefaultsText);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{lockDirectory ? SettingsFile : "afile"});
        // Restores write permission so the temporary directory can delete itself.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void recordsDirectory()
    {
        // A writable directory is used as is, and checking it must leave no ".tmp" file behind.
        QCOMPARE(::recordsDirectory(m_dir.path()), m_dir.path());
        QVERIFY(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp").isEmpty());

        const QString afile = pathOf("afile");
        writeFile(afile, "x");
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(!data.isEmpty());
        // A path that is a regular file falls back to the app data location, which is created if
        // missing.
        QCOMPARE(::recordsDirectory(afile), data);
        QVERIFY(QFileInfo(data).isDir());
        // A writable bin folder is an installed copy's (root's /usr/bin, ~/.local/bin).
        QVERIFY(QDir(m_dir.path()).mkdir("bin"));
        QCOMPARE(::recordsDirectory(pathOf("bin")), data);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
