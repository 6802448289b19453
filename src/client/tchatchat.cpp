// Player window chat: printing lines, sending chat and actions, phrase buttons, colours, text
// size, scrolling and links.
#include "client/boardmodel.h"
#include "client/chatinput.h"
#include "client/chatview.h"
#include "client/colortext.h"
#include "client/gamekeys.h"
#include "client/gamelink.h"
#include "client/tchat.h"

#include <QAction>
#include <QColorDialog>
#include <QDesktopServices>
#include <QPushButton>

// Prints one line in the chat view; the colour arrives packed in a quint32 and colortext::toQColor
// turns it into the QColor the view draws with.
void Tchat::addlinetochat(const QString &text, quint32 colour)
{
    mainchat->addLine(text, colortext::toQColor(colour));
}

void Tchat::sendit()
{
    // With no connection nothing is sent and the typed line stays in the box, because the clear at
    // the end is never reached.
    if (!board.connected()) return;
    const QString text = mychat->text();
    if (!text.isEmpty()) {
        // Plain text goes out as chat in the text colour. A line starting with "/me" goes out as
        // an action in the action colour, with its first four characters cut off. Any line
        // starting with "/" is cleared from the box whether or not it was sent.
        if (!text.startsWith(u'/'))
            link.sendChat(board.ownSeat(), text, textColor);
        else if (text.startsWith(QLatin1String("/me")))
            link.sendAction(board.ownSeat(), text.mid(4), actionColor); // "/me waves" is the action "waves"
        // Any other slash command is not for the server.
    }
    mychat->clear();
}

void Tchat::b_phrase1Click(int button)
{
    // b_phrase is indexed directly by the button number 1 to 10, so slot 0 is not used here; other
    // numbers are ignored.
    if (button < 1 || button > 10) return;
    const QString phrase = b_phrase[button]->toolTip();
    // A phrase always goes out as an action in the action colour. For example, "/me cheers" is
    // sent as "cheers", and "Nice Try!" is sent as "says: Nice Try!".
    const QString action =
        phrase.startsWith(QLatin1String("/me")) ? phrase.mid(4) : QStringLiteral("says: ") + phrase;
    link.sendPhrase(board.ownSeat(), action, actionColor);
}

void Tchat::setPhrase(int n, const QString &phrase)
{
    // The tooltip is where the phrase is kept; phrases() and the saved settings read it back from
    // there.
    b_phrase[n]->setToolTip(phrase);
    // An empty phrase still gives the button a name for screen readers, such as "Phrase 3"; the
    // description names the button's key.
    b_phrase[n]->setAccessibleName(phrase.isEmpty() ? QStringLiteral("Phrase %1").arg(n) : phrase);
    b_phrase[n]->setAccessibleDescription(gamekeys::phraseKey(n).toString(QKeySequence::NativeText));
}

QStringList Tchat::phrases() const
{
    // Reads the ten phrases in button order, so button 1's phrase is at index 0.
    QStringList list;
    for (int n = 1; n <= 10; ++n)
        list.append(b_phrase[n]->toolTip());
    return list;
}

void Tchat::PhraseList1Click()
{
    emit phraseWindowRequested(phrases());
}

void Tchat::QuickInstructions1Click()
{
    for (const char *line : {
             "[Click on Scoring dice to keep them.]",
             "[Rolling the dice will roll all the dice you haven't kept.]",
             "[You can continue to roll as long as long as you roll scoring dice.]",
             "[Press END TURN to end your turn and keep all points gathered this turn.]",
             "[If you do not roll any scoring die your turn is over and you lose all points that turn.]",
         })
        addlinetochat(QLatin1String(line), colortext::Blue);
    // The keyboard's moves, until the help window has a page for them.
    for (const QString &line : gamekeys::helpLines())
        addlinetochat(line, colortext::Blue);
}

static std::optional<QColor> pickColour(const ClientOptions &options, QWidget *parent, const QColor &initial)
{
    // A chooser set in the options takes the place of the Qt dialog.
    if (options.chooseColour) return options.chooseColour(parent, initial);
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // A cancelled QColorDialog returns an invalid colour; it becomes nullopt, so callers keep the
    // old colour.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

void Tchat::setTextColour(quint32 colour)
{
    // This is the colour later chat lines are sent with; the typed text in the chat line is shown
    // in it too.
    textColor = colour;
    QPalette p = mychat->palette();
    p.setColor(QPalette::Text, colortext::toQColor(textColor));
    mychat->setPalette(p);
}

void Tchat::TextColor1Click()
{
    // Only a colour that was actually chosen is stored and saved; cancelling changes nothing.
    if (const auto chosen = pickColour(options, this, colortext::toQColor(textColor))) {
        setTextColour(colortext::fromQColor(*chosen));
        emit settingsChanged();
    }
}

void Tchat::ActionColor1Click()
{
    if (const auto chosen = pickColour(options, this, colortext::toQColor(actionColor)))
        setActionColour(colortext::fromQColor(*chosen));
    // Saved even when the dialog was cancelled: the settings file then gets the colour unchanged.
    emit settingsChanged();
}

void Tchat::setTextSize(int points)
{
    QFont f = mainchat->font();
    f.setPointSize(points);
    mainchat->setFont(f);
    // The menu item checked is the one whose object name is "N" followed by the size; for 8 points
    // that is "N8". With a size that has no item, the checks stay as they were. Null entries are
    // skipped.
    for (QAction *a : textSizeItems) {
        if (a && a->objectName() == QStringLiteral("N%1").arg(points)) a->setChecked(true);
    }
}

void Tchat::setScrollChatOff(bool on)
{
    // Two menu actions show the same choice, so both are set together with the view's own setting.
    ScrollOff1->setChecked(on);
    ScrollChatOff1->setChecked(on);
    mainchat->setScrollOff(on);
}

void Tchat::openLink(const links::Link &link)
{
    // Local files and old remote-login protocols are shown as links but never started.
    if (!links::mayOpen(link)) return;
    const QUrl url = links::urlOf(link);
    // A URL opener set in the options takes the place of the desktop's handler.
    if (options.openUrl)
        options.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}
