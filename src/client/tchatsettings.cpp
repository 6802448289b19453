// Player window preferences: reading and writing the settings file, the scoring-changes notice,
// and keeping the window's place on closing.
#include "client/boardmodel.h"
#include "client/chatview.h"
#include "client/tchat.h"
#include "records/inifile.h"
#include "records/settings.h"
#include "windows/gamestart.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QScreen>

QString Tchat::recordsDir() const
{
    // Found once: finding it tries a file in the program's folder.
    if (recordsFolder.isEmpty() && !options.programDir.isEmpty())
        recordsFolder = recordsDirectory(options.programDir);
    return recordsFolder;
}

QString Tchat::settingsPath() const
{
    const QString dir = recordsDir();
    // An empty path means there is no settings file; the readers and writers below then do
    // nothing.
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QLatin1String(SettingsFile));
}

void Tchat::writeToSettingsFile(const std::function<QString(IniFile &)> &write)
{
    const QString path = settingsPath();
    if (path.isEmpty()) return;
    IniFile file(path);
    // The callback does the writing and returns an error text; a non-empty text is shown as a
    // critical message.
    const QString error = write(file);
    if (!error.isEmpty()) messageBox(QMessageBox::Critical, error);
}

void Tchat::loadinifile()
{
    const QString path = settingsPath();
    if (path.isEmpty()) return;
    // With no settings file the built-in values stay in place.
    applySettings(readSettings(IniFile(path)));
}

void Tchat::saveinifile()
{
    writeSettingsFile(frameGeometry());
}

void Tchat::writeSettingsFile(const QRect &place)
{
    // remembered stays null until applySettings or keepPlaceOnClosing sets it, so a window that
    // never read its settings writes none.
    if (remembered.isNull()) return;
    writeToSettingsFile([&](IniFile &file) { return writeSettings(file, currentSettings(place)); });
}

Settings Tchat::currentSettings(const QRect &frame) const
{
    Settings s;
    // The size is read from the chat view, which setTextSize keeps in step with the checked menu
    // item.
    s.textSize = mainchat->font().pointSize();
    s.top = frame.top();
    s.left = frame.left();
    s.width = frame.width();
    s.height = frame.height();
    s.textColour = textColor;
    s.actionColour = actionColor;
    for (int n = 1; n <= 10; ++n)
        s.phrases[n - 1] = b_phrase[n]->toolTip();
    // Without the game start form, the Mondle and six-dice fields keep the defaults of Settings.
    if (gamestartform) {
        // A box state of 1 means ticked.
        s.mondle = gamestartform->boxState(QStringLiteral("image_mondle")) == 1;
        s.sixDice = gamestartform->boxState(QStringLiteral("image_6")) == 1;
    }
    s.playSounds = Playsounds1->isChecked();
    s.turnSound = board.turnSounds();
    s.throwStraight = throwStraight->isChecked();
    s.endTurnAlert = EndTurnAlert1->isChecked();
    s.botSpeed = botSpeed();
    s.strongComputer = StrongComputer1->isChecked();
    // The choice is written only when the player made one. Otherwise it stays unset, and the next
    // start follows the screen reader again.
    if (speakChosen) s.speakEvents = SpeakEvents1->isChecked();
    s.changesAcknowledged = true; // saving records that the notice was seen
    return s;
}

void Tchat::applySettings(const Settings &s)
{
    setTextSize(s.textSize);
    // The loaded place is kept, so that keepPlaceOnClosing can tell whether the window has moved.
    remembered = QRect(s.left, s.top, s.width, s.height);
    setWindowFrame(s.left, s.top, s.width, s.height);
    setTextColour(s.textColour);
    setActionColour(s.actionColour);
    for (int n = 1; n <= 10; ++n)
        if (!s.phrases[n - 1].isEmpty()) setPhrase(n, s.phrases[n - 1]);
    if (gamestartform) {
        gamestartform->changebox(QStringLiteral("image_mondle"), s.mondle ? 1 : 0);
        gamestartform->changebox(QStringLiteral("image_6"), s.sixDice ? 1 : 0);
        // The five-dice box is always set opposite to the six-dice box.
        gamestartform->changebox(QStringLiteral("image_5"), s.sixDice ? 0 : 1);
    }
    setPlaySounds(s.playSounds);
    setTurnSounds(s.turnSound);
    throwStraight->setChecked(s.throwStraight);
    EndTurnAlert1->setChecked(s.endTurnAlert);
    setBotSpeed(s.botSpeed);
    (s.strongComputer ? StrongComputer1 : ClassicComputer1)->setChecked(true);
    // Unless the player chose, speech follows a screen reader.
    speakChosen = s.speakEvents.has_value();
    setSpeakEvents(s.speakEvents.value_or(QAccessible::isActive()));
    // The notice only ever appears here; its own button hides it.
    if (!s.changesAcknowledged) panel_changes->show();
}

void Tchat::button_changesClick()
{
    panel_changes->hide();
    // The save stores changesAcknowledged as true, so the notice does not come back. No save
    // happens while remembered is null.
    saveinifile();
}

void Tchat::keepPlaceOnClosing()
{
    QRect frame = frameGeometry();
    // A place that is unchanged, or a window that never read its settings, writes nothing.
    if (remembered.isNull() || frame == remembered) return;
    // A window larger than the work area comes back a little smaller, once per closing.
    if (const QScreen *s = screen()) {
        const QRect work = s->availableGeometry();
        // For example, a frame 1300 pixels wide on a work area 1280 pixels wide is saved as 1285
        // pixels wide.
        if (frame.width() > work.width()) frame.setWidth(frame.width() - 15);
        if (frame.height() > work.height()) frame.setHeight(frame.height() - 15);
    }
    remembered = frame;
    writeSettingsFile(frame);
}
