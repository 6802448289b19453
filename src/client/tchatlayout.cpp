// Player window layout: the board at its design size on a teal ground, the chat at the bottom right;
// and showing the board model in those widgets.
#include "client/announcer.h"
#include "client/boardart.h"
#include "client/boardground.h"
#include "client/chatinput.h"
#include "client/chatview.h"
#include "client/colortext.h"
#include "client/dicepainter.h"
#include "client/tchat.h"
#include "client/boardmodel.h"

#include <QFrame>
#include <QMenu>
#include <QLabel>
#include <QPushButton>

namespace
{

// The board's design size in pixels. Every widget below sits at fixed coordinates inside it.
constexpr QSize BoardSize(642, 474);
// Each status line is 232 pixels wide. status0 starts at x 172 and status1 at x 406, so a left
// line widened to the full row of 466 reaches x 638, across the right line's place.
constexpr int StatusLineWidth = 232;
constexpr int StatusRowWidth = 466;
// Felt is the dice table's ground; PanelFace is the pale face of the side panels and the notice.
const QColor Felt(18, 92, 60);
const QColor PanelFace(226, 236, 230);

// Sets the object name and hands back the same widget, so a widget can be made and named in one
// expression. setTextSize and the banner's style sheet look widgets up by these names.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    // The caption is set before the name and geometry are applied.
    auto *l = named(new QLabel(caption, parent), name);
    l->setGeometry(geometry);
    return l;
}

QFrame *panel(QWidget *parent, const QString &name, const QRect &geometry, const QColor &face)
{
    auto *f = named(new QFrame(parent), name);
    f->setGeometry(geometry);
    // A sunken, one-pixel panel filled with the given face. Auto-fill is what makes the Window
    // colour get painted.
    f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f->setLineWidth(1);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, face);
    f->setPalette(p);
    f->setAutoFillBackground(true);
    return f;
}

void setForeground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    // The palette is only touched when the colour differs, so showBoard's repeated calls cause no
    // repaint when nothing changed.
    if (p.color(QPalette::WindowText) == c) return;
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void setText(QLabel *label, const QString &text)
{
    // Same guard for text: an unchanged text is not set again.
    if (label->text() != text) label->setText(text);
}

// A status line: a text longer than the line ends in "…" on screen, and is read whole from the
// label's name and tooltip (the reading keys' answers can be long).
void setStatusText(QLabel *label, const QString &text, int width)
{
    // The label is resized first because showBoard switches status0 between the full-row width and
    // the half-row width.
    if (label->width() != width) label->resize(width, label->height());
    // Two pixels are kept spare, so the text is elided to width minus 2.
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, width - 2);
    setText(label, shown);
    // When the text fits, the accessible name and tooltip are cleared, and readers fall back to
    // the shown text. Only a cut text is stored whole.
    const QString whole = shown == text ? QString() : text;
    if (label->accessibleName() != whole) label->setAccessibleName(whole);
    if (label->toolTip() != whole) label->setToolTip(whole);
}

QFont boardFont(int pixels, bool bold = false)
{
    QFont f;
    // Sizes are in pixels, matching the board's pixel coordinates.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The static scoring summary for one dice count. Fixed places rather than a layout, so that
// showing the window measures no text.
QFrame *scoringPanel(QWidget *parent, const QString &name, const QRect &geometry, const QStringList &lines)
{
    QFrame *f = panel(parent, name, geometry, PanelFace);
    // The first line becomes the bold, centred heading, so the list must not be empty. The
    // remaining lines, joined with line breaks, become the wrapped body below it.
    auto *heading = new QLabel(lines.first(), f);
    heading->setGeometry(4, 3, geometry.width() - 8, 16);
    heading->setFont(boardFont(12, true));
    heading->setAlignment(Qt::AlignHCenter);
    auto *body = new QLabel(QStringList(lines.mid(1)).join(u'\n'), f);
    // The body starts 20 pixels down, under the 16-pixel heading, and keeps a few pixels of margin
    // on each side.
    body->setGeometry(6, 20, geometry.width() - 10, geometry.height() - 22);
    body->setFont(boardFont(11));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return f;
}

} // namespace

void Tchat::buildBoard()
{
    auto *ground = named(new BoardGround(this), QStringLiteral("ground"));
    // The ground fills the window and the board sits on it, 2 pixels in from the top left.
    setCentralWidget(ground);

    panel_board1 = named(new QWidget(ground), QStringLiteral("panel_board1"));
    panel_board1->setGeometry(QRect(QPoint(2, 2), BoardSize));
    // The window never gets smaller than the board and a small margin.
    ground->setMinimumSize(BoardSize + QSize(4, 4));
    QWidget *b = panel_board1;
    b->setFont(boardFont(12));

    // Left column: Mondle points, start button, the seats, the scoring summary.
    label_mondle = label(b, QStringLiteral("label_mondle"), QString(), QRect(6, 2, 158, 16));
    label_mondle->setFont(boardFont(12, true));
    // White text stands out on the teal ground.
    setForeground(label_mondle, Qt::white);
    // The "&" underlines the key, Alt+S (see buildKeys).
    button_start = named(new QPushButton(QStringLiteral("&Start Game"), b), QStringLiteral("button_start"));
    button_start->setGeometry(6, 20, 156, 26);
    button_start->setFont(boardFont(12, true));
    // The start button is hidden until showBoard finds board.startButtonShown() true.
    button_start->hide();
    connect(button_start, &QPushButton::clicked, this, &Tchat::FlatButton1Click);

    panel_scores = panel(b, QStringLiteral("panel_scores"), QRect(4, 50, 162, 176), PanelFace);
    for (int seat = 1; seat <= 6; ++seat) {
        // Seat rows are 22 pixels apart: seat 1 is at y 8 and seat 6 is at y 118. The arrays are
        // indexed by seat number, so slot 0 is not used.
        const int top = 8 + 22 * (seat - 1);
        image_eyes[seat] = label(panel_scores, QStringLiteral("image_eyes%1").arg(seat), QString(),
                                 QRect(16, top + 2, 16, 16));
        image_eyes[seat]->setPixmap(boardart::watcherEyes(16));
        image_eyes[seat]->hide();
        label_playername[seat] = label(panel_scores, QStringLiteral("label_playername%1").arg(seat),
                                       QString(), QRect(34, top, 82, 20));
        label_playername[seat]->setFont(boardFont(12, true));
        // The seat number is stored on the name label as a property.
        label_playername[seat]->setProperty("seat", seat);
        image_eyes[seat]->setAccessibleName(QStringLiteral("Seat %1 watches").arg(seat));
        label_score[seat] = label(panel_scores, QStringLiteral("label_score%1").arg(seat),
                                  QStringLiteral("0"), QRect(116, top, 40, 20));
        label_score[seat]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label_score[seat]->setFont(boardFont(12, true));
    }
    // The marker starts on seat 1's row; showBoard moves it down to the name label of the seat
    // whose turn it is.
    image_turn = label(panel_scores, QStringLiteral("image_turn"), QString(), QRect(3, 8, 12, 20));
    image_turn->setPixmap(boardart::turnMarker(12, 20));
    image_turn->setAccessibleName(QStringLiteral("Turn marker"));
    // The throws line at y 148 is under the sixth seat row, which ends at y 138.
    label_throws = label(panel_scores, QStringLiteral("label_throws"), QStringLiteral("Throws:"),
                         QRect(8, 148, 146, 20));

    // panel_5 and panel_6 occupy the same rectangle; showBoard shows exactly one of them, chosen
    // by board.sixDice().
    panel_5 = scoringPanel(b, QStringLiteral("panel_5"), QRect(4, 232, 162, 156),
                           {QStringLiteral("Scoring 5 Dice"), QStringLiteral("1s are worth 100"),
                            QStringLiteral("5s are worth 50"),
                            QStringLiteral("3 of a kinds are worth 100 times the face value"),
                            QStringLiteral("4 of a kinds are worth 200 times the face value"),
                            QStringLiteral("Straights are worth 1500"), QStringLiteral("5 of a kind wins!"),
                            QStringLiteral("See rules for exceptions")});
    panel_6 = scoringPanel(
        b, QStringLiteral("panel_6"), QRect(4, 232, 162, 156),
        {QStringLiteral("Scoring 6 Dice"), QStringLiteral("1s are worth 100"),
         QStringLiteral("5s are worth 50"), QStringLiteral("3, 4 or 5 of a kinds are worth points"),
         QStringLiteral("3 Pairs are worth 750"), QStringLiteral("Straights are worth 1500"),
         QStringLiteral("6 of a kind is worth the win!"), QStringLiteral("See rules for exceptions")});
    // At start-up the five-dice summary is the one showing.
    panel_6->hide();

    label_stats = label(b, QStringLiteral("label_stats"), QString(), QRect(6, 392, 158, 40));
    label_stats->setWordWrap(true);
    label_stats->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_stats->setFont(boardFont(11, true));
    // The stats label has room for about two wrapped lines in its 40 pixels.
    setForeground(label_stats, Qt::white);
    QLabel *title = label(b, QStringLiteral("label_title"), QStringLiteral("Vindle"), QRect(6, 434, 158, 36));
    title->setFont(boardFont(30, true));
    title->setAlignment(Qt::AlignCenter);
    setForeground(title, QColor(190, 230, 225));

    // Right column: the dice table, its buttons and banner, the status lines.
    panel_dicepanel =
        panel(b, QStringLiteral("panel_dicepanel"), QRect(QPoint(170, 4), BoardModel::TableSize), Felt);
    auto *sideColumn = named(new QFrame(panel_dicepanel), QStringLiteral("image_sideborder"));
    sideColumn->setGeometry(37, 1, 2, 197);
    sideColumn->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    // The pictures are drawn for the screen's pixel ratio. Slot 0 is what every die shows before
    // the model sets a face; QList::value gives a null pixmap for any face the list lacks.
    const QList<QPixmap> pictures = DicePainter::dicePictures(devicePixelRatio());
    for (int face = 0; face <= 6; ++face)
        imagelist_dice[face] = pictures.value(face);
    for (int n = 1; n <= 6; ++n) {
        // The dice start stacked 32 pixels apart in the side column at BoardModel::SideColumnLeft;
        // showBoard later moves each one to its place in the model.
        dice[n] = label(panel_dicepanel, QStringLiteral("dice%1").arg(n), QString(),
                        QRect(BoardModel::SideColumnLeft, 32 * (n - 1), 32, 32));
        dice[n]->setPixmap(imagelist_dice[0]);
        dice[n]->setAccessibleDescription(QStringLiteral("Alt+%1 keeps it or puts it back").arg(n));
        dice[n]->setCursor(Qt::PointingHandCursor);
    }

    light_turn = label(b, QStringLiteral("light_turn"), QString(), QRect(174, 211, 20, 20));
    light_turn->setPixmap(boardart::turnLight(20));
    // The light is shown only while board.turnLightShown() is true.
    light_turn->setAccessibleName(QStringLiteral("Your turn"));
    button_throwdice =
        named(new QPushButton(QStringLiteral("&Throw Dice"), b), QStringLiteral("button_throwdice"));
    button_throwdice->setGeometry(200, 208, 100, 26);
    button_throwdice->hide();
    button_endturn = named(new QPushButton(QStringLiteral("&End Turn"), b), QStringLiteral("button_endturn"));
    button_endturn->setGeometry(306, 208, 100, 26);
    button_endturn->hide();
    // Both buttons use the bold board font; they start hidden like the start button.
    for (QPushButton *button : {button_throwdice, button_endturn})
        button->setFont(boardFont(12, true));

    // The banner shows only between games, when the buttons are hidden, so it takes their row.
    panel_winner = named(new QFrame(b), QStringLiteral("panel_winner"));
    // The banner covers x 172 to 638 at y 206, which takes in the buttons' row at y 208.
    panel_winner->setGeometry(172, 206, 466, 30);
    panel_winner->setStyleSheet(
        QStringLiteral("QFrame#panel_winner { background: rgba(0, 24, 24, 150);"
                       " border: 1px solid rgba(192, 192, 192, 150); border-radius: 6px; }"));
    // The banner's text is drawn twice, one pixel apart, in teal and silver.
    label_winner1 = label(panel_winner, QStringLiteral("label_winner1"), QString(), QRect(1, 1, 466, 30));
    // label_winner2 is made after label_winner1, so it is drawn above it. The silver text sits one
    // pixel up and left of the teal copy, which shows as an edge.
    label_winner2 = label(panel_winner, QStringLiteral("label_winner2"), QString(), QRect(0, 0, 466, 30));
    for (QLabel *l : {label_winner1, label_winner2}) {
        l->setFont(boardFont(18, true));
        l->setAlignment(Qt::AlignCenter);
    }
    setForeground(label_winner1, colortext::toQColor(colortext::Teal));
    setForeground(label_winner2, colortext::toQColor(colortext::Silver));
    panel_winner->hide();

    status0 =
        label(b, QStringLiteral("status0"), QStringLiteral("Welcome To Vindle"), QRect(172, 238, StatusLineWidth, 17));
    status1 =
        label(b, QStringLiteral("status1"), QStringLiteral("Enjoy the Game!"), QRect(406, 238, StatusLineWidth, 17));
    // The right status line is right-aligned so that it ends at the board's right edge.
    status1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *l : {status0, status1}) {
        l->setFont(boardFont(12, true));
        setForeground(l, Qt::white);
    }

    // The scoring-changes notice lies over the dice table until the player has seen it.
    panel_changes = panel(b, QStringLiteral("panel_changes"), QRect(210, 40, 392, 120), PanelFace);
    auto *notice = new QLabel(QStringLiteral("Please take note of some scoring changes to the 6 dice version of the "
                                             "game. Four of a kind and five of a kind are now scoring options. Four "
                                             "of a kind will be scored BEFORE 3 pairs."),
                              panel_changes);
    notice->setGeometry(10, 8, 372, 70);
    notice->setWordWrap(true);
    notice->setFont(boardFont(12, true));
    auto *ok = named(new QPushButton(QStringLiteral("OK"), panel_changes), QStringLiteral("button_changes"));
    ok->setGeometry(156, 84, 80, 26);
    // The OK button hides the notice and saves the settings, which records that the notice was
    // seen.
    connect(ok, &QPushButton::clicked, this, &Tchat::button_changesClick);
    panel_changes->hide();

    buildChat(b);
}

void Tchat::buildChat(QWidget *parent)
{
    // Ten small phrase buttons in a column; the phrase itself is the button's tooltip.
    const QStringList phrases = {QStringLiteral("Way To Go!"),
                                 QStringLiteral("Good One!"),
                                 QStringLiteral("Nice Try!"),
                                 QStringLiteral("Excellent!"),
                                 QStringLiteral("Brilliant!"),
                                 QStringLiteral("Wow, WTG!"),
                                 QStringLiteral("Thanks!"),
                                 QStringLiteral("Way To Go Teamie!"),
                                 QStringLiteral("Good Game Everyone!"),
                                 QStringLiteral("See ya!")};
    for (int n = 1; n <= 10; ++n) {
        auto *button =
            named(new QPushButton(QString::number(n % 10), parent), QStringLiteral("b_phrase%1").arg(n));
        // Rows are 21 pixels apart from y 258, so button 10 spans y 447 to 467, beside the chat
        // view and line.
        button->setGeometry(170, 258 + 21 * (n - 1), 26, 20);
        // Reached with Tab after the chat line; a click leaves the focus in the chat line.
        button->setFocusPolicy(Qt::TabFocus);
        button->setFont(boardFont(11, true));
        // Each lambda captures its own n, so every button sends its own phrase number.
        connect(button, &QPushButton::clicked, this, [this, n] { b_phrase1Click(n); });
        b_phrase[n] = button;
        // setPhrase reads b_phrase[n], so the button must be stored before it is called.
        setPhrase(n, phrases[n - 1]);
    }

    mainchat = named(new ChatView(parent), QStringLiteral("mainchat"));
    mainchat->setGeometry(200, 258, 439, 189);
    mychat = named(new ChatInput(parent), QStringLiteral("mychat"));
    mychat->setGeometry(200, 450, 439, 22);
    mainchat->setAccessibleName(QStringLiteral("Chat"));
    mychat->setAccessibleName(QStringLiteral("Chat message"));
    // Tab goes from the chat line to button 1 and then down through button 10.
    QWidget::setTabOrder(mychat, b_phrase[1]);
    for (int n = 1; n < 10; ++n)
        QWidget::setTabOrder(b_phrase[n], b_phrase[n + 1]);
    // Lines come in every colour a player may choose, black included: a white page reads best.
    for (QWidget *w : {static_cast<QWidget *>(mainchat), static_cast<QWidget *>(mychat)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, colortext::toQColor(textColor));
        w->setPalette(p);
    }
    // Text starts at 8 points; applySettings later sets the saved size.
    setTextSize(8);
    // Sending is triggered by the chat line's own signal.
    connect(mychat, &ChatInput::sendRequested, this, &Tchat::sendit);
    // Every clicked link goes through openLink, which decides whether it may be opened.
    connect(mainchat, &ChatView::linkClicked, this, &Tchat::openLink);
}

// Brings every widget in step with the board model.
void Tchat::showBoard()
{
    for (int seat = 1; seat <= 6; ++seat) {
        // The name, score and colour are set for every seat on each call; the guarded setters keep
        // unchanged values from repainting.
        const BoardModel::Seat &s = board.seat(seat);
        setText(label_playername[seat], s.name);
        const QString accessible = QStringLiteral("Seat %1: %2").arg(seat).arg(s.name);
        if (label_playername[seat]->accessibleName() != accessible)
            label_playername[seat]->setAccessibleName(accessible);
        setText(label_score[seat], s.score);
        const QString scoreName = Announcer::scoreName(seat, s);
        if (label_score[seat]->accessibleName() != scoreName) label_score[seat]->setAccessibleName(scoreName);
        // Orange marks a member of the orange team; everyone else is shown in black.
        const quint32 colour = s.orangeTeam ? colortext::Orange : colortext::Black;
        setForeground(label_playername[seat], colortext::toQColor(colour));
        setForeground(label_score[seat], colortext::toQColor(colour));
        image_eyes[seat]->setVisible(s.watching);
    }
    // The marker moves only vertically, to the y of the marker seat's name label. markerSeat()
    // must lie in 1 to 6 because it indexes label_playername.
    image_turn->move(image_turn->x(), label_playername[board.markerSeat()]->y());
    const QString turnName = QStringLiteral("Turn: Seat %1, %2").arg(board.markerSeat()).arg(board.seatName(board.markerSeat()));
    if (image_turn->accessibleName() != turnName) image_turn->setAccessibleName(turnName);
    for (int n = 1; n <= 6; ++n) {
        const BoardModel::Die &d = board.die(n);
        // A face outside 0 to 6 shows picture 0. The cacheKey comparison skips setting a pixmap
        // that is already showing.
        const QPixmap &picture = imagelist_dice[d.face >= 0 && d.face <= 6 ? d.face : 0];
        if (dice[n]->pixmap().cacheKey() != picture.cacheKey()) dice[n]->setPixmap(picture);
        dice[n]->move(d.place);
        dice[n]->setVisible(d.shown);
        // The die's accessible name is refreshed after its face and visibility are set.
        nameDie(n);
    }
    setText(label_throws, board.throwsText());
    // The left line takes the whole row while the right one is empty.
    setStatusText(status0, board.status0(), board.status1().isEmpty() ? StatusRowWidth : StatusLineWidth);
    setStatusText(status1, board.status1(), StatusLineWidth);
    setText(label_stats, board.stats());
    setText(label_mondle, board.mondleText());
    setText(label_winner1, board.bannerText());
    // Both banner labels get the same text so that the two copies stay aligned.
    setText(label_winner2, board.bannerText());
    panel_winner->setVisible(board.bannerShown());
    // Exactly one scoring summary is visible at any time.
    panel_6->setVisible(board.sixDice());
    panel_5->setVisible(!board.sixDice());
    button_throwdice->setVisible(board.throwButtonShown());
    button_endturn->setVisible(board.endButtonShown());
    light_turn->setVisible(board.turnLightShown());
    button_start->setVisible(board.startButtonShown());
    StartGame1->setEnabled(board.startMenuEnabled());
    // The computer menu is available only to the host.
    computerMenu->setEnabled(board.isHost());
    JustWatch1->setChecked(board.ownWatching());
}
