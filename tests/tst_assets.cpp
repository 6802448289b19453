// The compiled-in sounds and pictures, playing them, the dice and box pictures, and the
// game-start window.
#include "client/assets.h"
#include "client/dicepainter.h"
#include "client/sounds.h"
#include "windows/boximage.h"
#include "windows/gamestart.h"
#include "windows/updown.h"

#include <QAudioDevice>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtEndian>
#include <QtTest>

namespace
{

struct WaveFormat {
    int formatTag = 0, channels = 0, rate = 0, bits = 0;
    double seconds = 0;
};

// Walks the RIFF chunks rather than assuming a 44-byte header, as a player would.
std::optional<WaveFormat> readWave(const QByteArray &file)
{
    // Rejects anything shorter than the 12-byte RIFF header or without the RIFF and WAVE markers;
    // the size check comes first, so mid(8, 4) always has four bytes to read.
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") return std::nullopt;
    // The RIFF size field counts every byte after the first eight, so a 1000-byte file must
    // declare 992; a truncated file or one with trailing bytes fails here.
    if (qFromLittleEndian<quint32>(file.constData() + 4) != quint32(file.size() - 8)) return std::nullopt;
    WaveFormat wave;
    qsizetype at = 12;
    bool haveData = false;
    // Each chunk is a 4-byte id and a 32-bit little-endian body size, then the body; the loop ends
    // quietly once fewer than 8 bytes remain.
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const char *body = file.constData() + at + 8;
        // A chunk whose declared body runs past the end of the file rejects the whole file instead
        // of reading beyond it.
        if (at + 8 + qsizetype(size) > file.size()) return std::nullopt;
        // A fmt chunk shorter than 16 bytes is skipped like an unknown chunk; rate then stays 0,
        // no data chunk is counted and the result is nullopt.
        if (id == "fmt " && size >= 16) {
            wave.formatTag = qFromLittleEndian<quint16>(body);
            wave.channels = qFromLittleEndian<quint16>(body + 2);
            wave.rate = int(qFromLittleEndian<quint32>(body + 4));
            const quint32 byteRate = qFromLittleEndian<quint32>(body + 8);
            const quint16 blockAlign = qFromLittleEndian<quint16>(body + 12);
            wave.bits = qFromLittleEndian<quint16>(body + 14);
            // The header must agree with itself: 16-bit mono at 22050 Hz needs blockAlign 2 and
            // byteRate 44100, and any other pair rejects the file.
            if (blockAlign != wave.channels * wave.bits / 8 || byteRate != quint32(wave.rate) * blockAlign)
                return std::nullopt;
        } else if (id == "data" && wave.rate > 0) {
            // Only a data chunk that follows a usable fmt chunk counts. Duration is bytes over
            // bytes per second: at 11025 Hz, stereo, 16-bit that is 44100 per second, so 25137
            // bytes last 0.57 s.
            wave.seconds = double(size) / (wave.rate * wave.channels * wave.bits / 8);
            haveData = true;
        }
        // Chunk bodies are padded to an even length, so a 9-byte body moves the cursor 8 + 9 + 1 =
        // 18 bytes.
        at += 8 + size + (size & 1);
    }
    // A file that has a fmt chunk but no data chunk after it still yields nullopt.
    return haveData ? std::optional(wave) : std::nullopt;
}

// Something drawn on the ivory die or box (a pip, a tick): well darker than the ivory.
bool markedAt(const QImage &image, QPointF logical)
{
    // Test coordinates are logical, so they are scaled by the image's pixel ratio: (16, 3) at
    // ratio 2 reads pixel (32, 6).
    const QPoint pixel = (logical * image.devicePixelRatio()).toPoint();
    // Lightness runs from 0 to 255; anything under 170 counts as a mark on the ivory.
    return image.pixelColor(pixel).lightness() < 170;
}

} // namespace

// QTest runs these slots in declaration order, and each _data slot supplies the rows for the test
// of the same name without the suffix.
class TstAssets : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so every test below runs after initAssets.
    void initTestCase() { initAssets(); }

    void soundRecordings_data();
    void soundRecordings();
    void resourcesAreExactlyTheListedOnes();
    void pictures_data();
    void pictures();

    void playingWithoutSinkNeverFails();

    void dieFaces_data();
    void dieFaces();
    void checkBoxPictures();

    void startWindowWidgets();
    void startFields_data();
    void startFields();
    void choicesSurviveHidingAndCanBeRestored();
    void centredOnPlayerWindow();
};

// Row names double as file names: soundRecordings opens ":/sounds/<row name>.wav", so a new
// recording needs a row whose name matches its file.
void TstAssets::soundRecordings_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<double>("seconds");
    QTest::newRow("pondle") << 8000 << 1 << 8 << 0.25;
    QTest::newRow("dice") << 22050 << 1 << 8 << 0.76;
    QTest::newRow("dice2") << 22050 << 1 << 16 << 1.25;
    QTest::newRow("entered") << 11025 << 1 << 8 << 0.22;
    QTest::newRow("vindle") << 22050 << 1 << 8 << 1.00;
    QTest::newRow("gameover") << 11025 << 1 << 8 << 0.28;
    QTest::newRow("lastturn") << 22050 << 1 << 16 << 0.72;
    QTest::newRow("placedice") << 22050 << 1 << 8 << 0.11;
    QTest::newRow("turn") << 11025 << 2 << 16 << 0.57;
    QTest::newRow("turnnew") << 44100 << 1 << 8 << 0.43;
    QTest::newRow("turnoverbad") << 11025 << 1 << 8 << 0.25;
    QTest::newRow("turnovergood") << 22050 << 1 << 16 << 2.79;
    QTest::newRow("unset") << 44100 << 1 << 16 << 0.22;
    QTest::newRow("winner") << 22050 << 1 << 8 << 1.06;
}

void TstAssets::soundRecordings()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(double, seconds);
    // The current row's tag picks the file, so the "dice2" row opens :/sounds/dice2.wav.
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(QTest::currentDataTag())));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const std::optional<WaveFormat> wave = readWave(file.readAll());
    QVERIFY2(wave, "not a well-formed RIFF/WAVE file");
    QCOMPARE(wave->formatTag, 1); // plain PCM
    QCOMPARE(wave->rate, rate);
    QCOMPARE(wave->channels, channels);
    QCOMPARE(wave->bits, bits);
    // The 0.02 s tolerance is 441 samples at 22050 Hz, which absorbs durations rounded to two
    // decimals in the table.
    QVERIFY2(qAbs(wave->seconds - seconds) < 0.02, qPrintable(QString::number(wave->seconds)));
}

void TstAssets::resourcesAreExactlyTheListedOnes()
{
    const QStringList expected = {"dice.wav",     "dice2.wav",       "entered.wav",      "gameover.wav",
                                  "lastturn.wav", "placedice.wav",   "pondle.wav",       "turn.wav",
                                  "turnnew.wav",  "turnoverbad.wav", "turnovergood.wav", "unset.wav",
                                  "vindle.wav",   "winner.wav"};
    // QDir::Name sorts the entries, so the expected list must stay in alphabetical order; adding
    // or removing any resource fails until the list is updated.
    QCOMPARE(QDir(QStringLiteral(":/sounds")).entryList(QDir::Files, QDir::Name), expected);
    QCOMPARE(QDir(QStringLiteral(":/pictures")).entryList(QDir::Files, QDir::Name),
             QStringList({"board.jpg", "download.jpg"}));
}

void TstAssets::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("minimumSize");
    // The board's felt must cover the board's design size without being enlarged.
    QTest::newRow("board") << ":/pictures/board.jpg" << QSize(646, 478);
    // Drawn at twice its 240 x 180 shown size.
    QTest::newRow("download") << ":/pictures/download.jpg" << QSize(480, 360);
}

void TstAssets::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, minimumSize);
    // Checked first so a missing JPEG plugin gives a clear message instead of a null image further
    // down.
    QVERIFY2(QImageReader::supportedImageFormats().contains("jpeg"), "Qt's JPEG image plugin is missing");
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    // Only lower bounds are checked, so a larger picture also passes.
    QVERIFY(image.width() >= minimumSize.width() && image.height() >= minimumSize.height());
}

void TstAssets::playingWithoutSinkNeverFails()
{
    // Real playback: a missing recording never plays, nothing plays with sounds off, and a known
    // recording plays exactly when the machine has an audio output. Nothing fails either way.
    const bool haveOutput = !QMediaDevices::audioOutputs().isEmpty();
    SoundPlayer player;
    QVERIFY(!player.playsounds(QStringLiteral("nosuchsound")));
    // Each expectation follows haveOutput, so the test passes both on machines with an audio
    // output and on machines without one.
    QCOMPARE(player.playsounds(QStringLiteral("placedice")), haveOutput);
    // Cuts off the one still playing; the name is matched without regard to case.
    QCOMPARE(player.playsounds(QStringLiteral("Dice")), haveOutput);
    player.setPlaySounds(false);
    // With sounds off, playsounds reports false even for a known recording.
    QVERIFY(!player.playsounds(QStringLiteral("dice")));
    // Lets pending events run while the player still exists.
    QCoreApplication::processEvents();
}

void TstAssets::dieFaces_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("pips"); // the 3 x 3 grid row by row, x for a pip
    QTest::newRow("blank") << 0 << "... ... ...";
    QTest::newRow("1") << 1 << "... .x. ...";
    QTest::newRow("2") << 2 << "x.. ... ..x";
    QTest::newRow("3") << 3 << "x.. .x. ..x";
    QTest::newRow("4") << 4 << "x.x ... x.x";
    QTest::newRow("5") << 5 << "x.x .x. x.x";
    QTest::newRow("6") << 6 << "x.x x.x x.x";
}

void TstAssets::dieFaces()
{
    QFETCH(int, face);
    QFETCH(QString, pips);
    // Each face is drawn at ratio 1 and at ratio 2; the pixel size doubles from 32 to 64 while the
    // logical coordinates below stay the same.
    for (qreal dpr : {1.0, 2.0}) {
        const QPixmap pixmap = DicePainter::diePixmap(face, DicePainter::dieSize, dpr);
        QCOMPARE(pixmap.size(), QSize(32, 32) * dpr);
        QCOMPARE(pixmap.devicePixelRatio(), dpr);
        const QImage image = pixmap.toImage();
        const QString grid = QString(pips).remove(' ');
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // The die's body spans 30 of its 32 pixels; pips sit at quarters of it.
                const QPointF centre(0.5 + 30 * (0.25 + 0.25 * column), 0.5 + 30 * (0.25 + 0.25 * row));
                QVERIFY2(markedAt(image, centre) == (grid[row * 3 + column] == 'x'),
                         qPrintable(QStringLiteral("cell %1,%2 at ratio %3").arg(column).arg(row).arg(dpr)));
            }
        }
        // (16, 3) lies near the top edge, midway between pip positions, so it must show the body's
        // colour.
        QVERIFY2(!markedAt(image, QPointF(16, 3)), "the die's body is light");
    }
    // Seven pictures, one for each row of the face table.
    QCOMPARE(DicePainter::dicePictures(1.0).size(), 7);
}

void TstAssets::checkBoxPictures()
{
    const QImage empty = DicePainter::checkBoxPixmap(false, DicePainter::boxSize, 2.0).toImage();
    const QImage ticked = DicePainter::checkBoxPixmap(true, DicePainter::boxSize, 2.0).toImage();
    // At ratio 2 the box is 56 x 44 pixels, which is 28 x 22 logical pixels.
    QCOMPARE(empty.size(), QSize(56, 44));
    // The tick's lowest corner lies inside the box.
    QVERIFY(!markedAt(empty, QPointF(10, 16)));
    // The logical point (10, 16) reads pixel (20, 32) at this ratio; it must be light when empty
    // and dark when ticked.
    QVERIFY(markedAt(ticked, QPointF(10, 16)));
}

void TstAssets::startWindowWidgets()
{
    Tgamestartform form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Vindle - Start Game"));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Masking with WindowType_Mask isolates the window type from hint flags such as the
    // stay-on-top hint checked above.
    QCOMPARE(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!form.isVisible());

    auto *score = form.findChild<QLineEdit *>("playtoscore");
    QVERIFY(score);
    QVERIFY(score->isReadOnly());
    QCOMPARE(score->text(), QStringLiteral("10000"));
    QVERIFY(form.findChild<UpDown *>("UpDown1"));
    const QStringList boxes = {"image_5", "image_6", "image_mondle", "image_team"};
    // Tags in the order of boxes: only image_5 starts at 1, so five dice is the default dice
    // count.
    const QList<int> initial = {1, 0, 0, 0};
    for (int i = 0; i < boxes.size(); ++i) {
        auto *box = form.findChild<BoxImage *>(boxes[i]);
        QVERIFY2(box, qPrintable(boxes[i]));
        QCOMPARE(box->tag(), initial[i]);
        QCOMPARE(box->isChecked(), initial[i] == 1); // what assistive tools report
        QVERIFY(!box->accessibleName().isEmpty());
        QVERIFY(box->focusPolicy() & Qt::TabFocus);
    }
    auto *start = form.findChild<QPushButton *>("button_start");
    QVERIFY(start);
    QVERIFY(start->isDefault());
    QVERIFY(!score->accessibleName().isEmpty() && !start->accessibleName().isEmpty());
    // A name that matches no box gives -1 rather than a state.
    QCOMPARE(form.boxState("image_nothing"), -1);
}

void TstAssets::startFields_data()
{
    // Actions: click:NAME (mouse on a widget), caption:TEXT (mouse on a caption), key:NAME:KEY,
    // up / down (the arrows), box:NAME=STATE (as the settings file restores it).
    QTest::addColumn<QStringList>("actions");
    // The expected fields are compared in the order of the startRequested arguments.
    QTest::addColumn<QByteArrayList>("fields"); // mondle, team, target, dice

    QTest::newRow("defaults") << QStringList{} << QByteArrayList{"n", "f", "10000", "5"};
    QTest::newRow("six dice") << QStringList{"click:image_6"} << QByteArrayList{"n", "f", "10000", "6"};
    // Clicking the dice count that is already chosen keeps it chosen; the two dice boxes act as a
    // radio pair.
    QTest::newRow("five while five") << QStringList{"click:image_5"}
                                     << QByteArrayList{"n", "f", "10000", "5"};
    QTest::newRow("six then five") << QStringList{"click:image_6", "click:image_5"}
                                   << QByteArrayList{"n", "f", "10000", "5"};
    QTest::newRow("six twice") << QStringList{"click:image_6", "click:image_6"}
                               << QByteArrayList{"n", "f", "10000", "6"};
    QTest::newRow("mondle") << QStringList{"click:image_mondle"} << QByteArrayList{"z", "f", "10000", "5"};
    // The team box toggles, so a second click turns it off again.
    QTest::newRow("team twice") << QStringList{"click:image_team", "click:image_team"}
                                << QByteArrayList{"n", "f", "10000", "5"};
    QTest::newRow("team, mondle, six")
        << QStringList{"click:image_team", "click:image_mondle", "click:image_6"}
        << QByteArrayList{"z", "t", "10000", "6"};
    // One step moves the target by 1000, from 10000 to 11000.
    QTest::newRow("up") << QStringList{"up"} << QByteArrayList{"n", "f", "11000", "5"};
    // Five steps down reach the 5000 floor; the sixth is clamped by the arrows' range.
    QTest::newRow("down to the floor") << QStringList(6, "down") << QByteArrayList{"n", "f", "5000", "5"};
    // Ten steps up reach 20000; the eleventh is clamped at the ceiling.
    QTest::newRow("up to the ceiling") << QStringList(11, "up") << QByteArrayList{"n", "f", "20000", "5"};
    QTest::newRow("caption clicks") << QStringList{"caption:6 Dice Game", "caption:Team Game"}
                                    << QByteArrayList{"n", "t", "10000", "6"};
    // Two Up keys in the score edit give 12000, and Space toggles a focused box the way a click
    // does.
    QTest::newRow("keyboard") << QStringList{"key:playtoscore:up", "key:playtoscore:up", "key:image_6:space",
                                             "key:image_mondle:space"}
                              << QByteArrayList{"z", "f", "12000", "6"};
    // After PageUp the target already sits at the 20000 ceiling, so the following Up changes
    // nothing.
    QTest::newRow("keyboard to the ends") << QStringList{"key:playtoscore:pgup", "key:playtoscore:up"}
                                          << QByteArrayList{"n", "f", "20000", "5"};
    // States set through changebox, as the settings file sets them, must produce the same fields
    // as mouse clicks.
    QTest::newRow("restored six dice and mondle")
        << QStringList{"box:image_5=0", "box:image_6=1", "box:image_mondle=1"}
        << QByteArrayList{"z", "f", "10000", "6"};
}

void TstAssets::startFields()
{
    QFETCH(QStringList, actions);
    QFETCH(QByteArrayList, fields);

    Tgamestartform form;
    // Shown first, so the final check can see that starting hides the form.
    form.showCentredOn(nullptr);
    const QHash<QString, int> keys = {{"up", Qt::Key_Up}, {"pgup", Qt::Key_PageUp}, {"space", Qt::Key_Space}};
    for (const QString &action : actions) {
        const QStringList part = action.split(':');
        if (part[0] == "click") {
            QTest::mouseClick(form.findChild<QWidget *>(part[1]), Qt::LeftButton);
        } else if (part[0] == "caption") {
            QLabel *caption = nullptr;
            for (QLabel *label : form.findChildren<QLabel *>())
                if (label->text() == part[1]) caption = label;
            QVERIFY2(caption, qPrintable(part[1]));
            QTest::mouseClick(caption, Qt::LeftButton);
        } else if (part[0] == "key") {
            QTest::keyClick(form.findChild<QWidget *>(part[1]), Qt::Key(keys.value(part[2])));
        } else if (part[0] == "up" || part[0] == "down") {
            auto *arrows = form.findChild<UpDown *>("UpDown1");
            QTest::mouseClick(part[0] == "up" ? arrows->upButton() : arrows->downButton(), Qt::LeftButton);
        } else if (part[0] == "box") {
            const QStringList nameState = part[1].split('=');
            form.changebox(nameState[0], nameState[1].toInt());
        }
    }
    // Whatever the sequence of actions, exactly one of the two dice boxes ends up set.
    QCOMPARE(form.boxState("image_5") + form.boxState("image_6"), 1); // exactly one dice count

    // The spy is attached just before the start click, so only that click's emission is counted.
    QSignalSpy started(&form, &Tgamestartform::startRequested);
    QTest::mouseClick(form.findChild<QPushButton *>("button_start"), Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    const QList<QVariant> sent = started.takeFirst();
    QByteArrayList got;
    for (const QVariant &field : sent)
        got.append(field.toByteArray());
    QCOMPARE(got, fields);
    QVERIFY(!form.isVisible());
}

void TstAssets::choicesSurviveHidingAndCanBeRestored()
{
    Tgamestartform form;
    form.showCentredOn(nullptr);
    // These slots are called directly instead of through mouse clicks.
    form.image_6Click();
    // The handler is handed the team box, and the team field below reads "t".
    form.image_mondleClick(form.findChild<BoxImage *>("image_team"));
    // One step down from the default 10000 gives the expected 9000.
    form.findChild<UpDown *>("UpDown1")->stepDown();
    // Starting hides the form; showing it again must keep every choice made before.
    form.button_startClick();
    form.showCentredOn(nullptr);
    QCOMPARE(form.teamField(), QByteArray("t"));
    QCOMPARE(form.diceField(), QByteArray("6"));
    QCOMPARE(form.targetField(), QByteArray("9000"));
    QVERIFY(form.isVisible());
    // Enter starts, as the default button.
    QSignalSpy started(&form, &Tgamestartform::startRequested);
    // Return goes to the form itself, and the default start button acts on it.
    QTest::keyClick(&form, Qt::Key_Return);
    QCOMPARE(started.count(), 1);
}

void TstAssets::centredOnPlayerWindow()
{
    QWidget player;
    player.setGeometry(120, 90, 646, 478);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    Tgamestartform form;
    form.showCentredOn(&player);
    QVERIFY(form.isVisible());
    // Frame centres are compared with a 2-pixel tolerance, which absorbs rounding when an odd size
    // is centred.
    const QPoint offset = form.frameGeometry().center() - player.frameGeometry().center();
    QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

// Creates the application object and runs every TstAssets test; the moc include is needed because
// a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstAssets)
#include "tst_assets.moc"
