// The game-start options window: target score, five or six dice, Mondle and team games.
#include "windows/gamestart.h"

#include "client/assets.h"
#include "client/dicepainter.h"
#include "windows/boximage.h"
#include "windows/placement.h"
#include "windows/updown.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The range and step handed to UpDown1 in the constructor. The score runs from 5000 to 20000,
// moves by 1000 per arrow press, and starts at 10000.
constexpr int lowestTarget = 5000;
constexpr int highestTarget = 20000;
constexpr int targetStep = 1000;
constexpr int defaultTarget = 10000;

// Two dice side by side, the start button's picture.
QIcon startPicture()
{
    // Each device pixel ratio (1 and 2) gets its own pixmap in the icon, so the picture stays
    // sharp on high-density screens. Each pixmap is 42 by 20 logical pixels: two 20-pixel dice
    // with a 2-pixel gap (20 + 2 + 20).
    QIcon icon;
    for (qreal dpr : {1.0, 2.0}) {
        QPixmap pixmap(QSize(42, 20) * dpr);
        pixmap.setDevicePixelRatio(dpr);
        // A new QPixmap's contents are undefined, so it is cleared to transparent before the dice
        // are drawn on it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        DicePainter::paintDie(painter, QRectF(0, 0, 20, 20), 5);
        DicePainter::paintDie(painter, QRectF(22, 0, 20, 20), 6);
        // Painting is ended before the pixmap is added to the icon, so the icon gets the finished
        // picture.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// Builds the window as a tool window that stays on top. The score field and its arrows are made in
// the initializer list because the layout and the event filter below use them.
Tgamestartform::Tgamestartform(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      playtoscore(new QLineEdit(this)), UpDown1(new UpDown(this))
{
    setObjectName(QStringLiteral("gamestartform"));
    initAssets();
    // The felt is drawn for the board's 646 x 478 design size at a higher density.
    if (background.load(QStringLiteral(":/pictures/board.jpg")))
        background.setDevicePixelRatio(background.width() / 646.0);
    setWindowTitle(QStringLiteral("Vindle - Start Game"));
    setAccessibleName(windowTitle());
    // The style sheet picks widgets by object name, so the names "optionsPanel" and "playtoscore"
    // set below must match these selectors.
    setStyleSheet(QStringLiteral(
        "QLabel { color: #f4fbf9; font-weight: bold; }"
        "QFrame#optionsPanel { background: rgba(0, 20, 20, 70); border: 1px solid rgba(255, 255, 255, 45);"
        "  border-radius: 8px; }"
        "QLineEdit#playtoscore { background: #fbf8f0; color: #10292a; font-weight: bold;"
        "  border: 1px solid #0b3536; border-radius: 3px; padding: 1px 4px; }"
        "QLineEdit#playtoscore:focus { border: 2px solid #ffc85a; }"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("optionsPanel"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setVerticalSpacing(8);

    // The score is changed only by the arrows (or the arrow keys), so it is always a valid target.
    playtoscore->setObjectName(QStringLiteral("playtoscore"));
    // Because the field is read-only, typing cannot put an invalid number in it; eventFilter turns
    // the arrow, plus, minus and page keys into steps.
    playtoscore->setReadOnly(true);
    playtoscore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The width fits six digits plus 16 pixels for padding and border. The widest target, 20000,
    // has only five digits.
    playtoscore->setFixedWidth(playtoscore->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    playtoscore->setAccessibleName(QStringLiteral("Play To Score"));
    playtoscore->setAccessibleDescription(QStringLiteral("Up and down arrow keys change it by 1000"));
    // Key presses on the field reach eventFilter first.
    playtoscore->installEventFilter(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setAccessibleName(QStringLiteral("Play To Score arrows"));
    UpDown1->upButton()->setAccessibleName(QStringLiteral("Raise the score"));
    UpDown1->downButton()->setAccessibleName(QStringLiteral("Lower the score"));
    // The range and increment are set before the position, so the starting 10000 is placed inside
    // a range that is already set.
    UpDown1->setRange(lowestTarget, highestTarget);
    UpDown1->setIncrement(targetStep);
    UpDown1->setPosition(defaultTarget);
    // The arrows take the field's height so the two line up in the score row.
    UpDown1->setFixedHeight(playtoscore->sizeHint().height());
    // The positionChanged connection is made only after setPosition, so the starting value has to
    // be written into the field here once.
    playtoscore->setText(QString::number(UpDown1->position()));
    connect(UpDown1, &UpDown::positionChanged, this,
            [this](int position) { playtoscore->setText(QString::number(position)); });

    auto *scoreLabel = new QLabel(QStringLiteral("Play To Score"), panel);
    scoreLabel->setBuddy(playtoscore);
    auto *scoreRow = new QHBoxLayout;
    scoreRow->setSpacing(1);
    scoreRow->addWidget(playtoscore);
    scoreRow->addWidget(UpDown1);
    scoreRow->addStretch();
    grid->addWidget(scoreLabel, 0, 0);
    grid->addLayout(scoreRow, 0, 1);

    // Each choice is a box picture plus a caption label whose buddy is that box. The captions list
    // is how choiceRow and eventFilter find a box's caption later.
    image_5 = addChoice(QStringLiteral("image_5"), QStringLiteral("5 Dice Game"));
    image_6 = addChoice(QStringLiteral("image_6"), QStringLiteral("6 Dice Game"));
    image_mondle = addChoice(QStringLiteral("image_mondle"), QStringLiteral("Mondle Game"));
    image_team = addChoice(QStringLiteral("image_team"), QStringLiteral("Team Game"));
    // Five dice and Mondle go in row 1, six dice and team in row 2.
    grid->addLayout(choiceRow(image_5), 1, 0);
    grid->addLayout(choiceRow(image_mondle), 1, 1);
    grid->addLayout(choiceRow(image_6), 2, 0);
    grid->addLayout(choiceRow(image_team), 2, 1);
    grid->setHorizontalSpacing(18);
    // Five dice is ticked at start. The settings file can later change any box through changebox.
    changebox(QStringLiteral("image_5"), 1);

    // The 5 and 6 boxes act as a radio pair, while Mondle and team each toggle on their own.
    connect(image_5, &BoxImage::clicked, this, &Tgamestartform::image_5Click);
    connect(image_6, &BoxImage::clicked, this, &Tgamestartform::image_6Click);
    // The lambdas tell the shared slot which box was clicked.
    connect(image_mondle, &BoxImage::clicked, this, [this] { image_mondleClick(image_mondle); });
    connect(image_team, &BoxImage::clicked, this, [this] { image_mondleClick(image_team); });

    button_start = new QPushButton(startPicture(), QStringLiteral("Start Game"), this);
    button_start->setObjectName(QStringLiteral("button_start"));
    button_start->setIconSize(QSize(42, 20));
    button_start->setAccessibleName(QStringLiteral("Start Game"));
    // As the dialog's default button, it is pressed by the Enter key.
    button_start->setDefault(true);
    button_start->setMinimumHeight(34);
    connect(button_start, &QPushButton::clicked, this, &Tgamestartform::button_startClick);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addWidget(panel);
    layout->addWidget(button_start, 0, Qt::AlignHCenter);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(playtoscore, image_5);
    setTabOrder(image_5, image_6);
    setTabOrder(image_6, image_mondle);
    setTabOrder(image_mondle, image_team);
    setTabOrder(image_team, button_start);
}

BoxImage *Tgamestartform::addChoice(const QString &name, const QString &caption)
{
    auto *image = new BoxImage(this);
    image->setObjectName(name);
    image->setAccessibleName(caption);
    auto *label = new QLabel(caption, this);
    label->setBuddy(image);
    label->setCursor(Qt::PointingHandCursor);
    // Clicking the caption counts as clicking its box, as with an ordinary check box.
    label->installEventFilter(this);
    captions.append(label);
    return image;
}

// Searches the captions for the one whose buddy is this box. addChoice makes exactly one caption
// per box, so each row holds one box and one caption.
QHBoxLayout *Tgamestartform::choiceRow(BoxImage *image)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(image);
    for (QLabel *caption : std::as_const(captions)) {
        if (caption->buddy() == image) row->addWidget(caption);
    }
    row->addStretch();
    return row;
}

// Returns null for an unknown name. changebox then does nothing, and boxState returns -1.
BoxImage *Tgamestartform::box(const QString &name) const
{
    for (BoxImage *image : {image_5, image_6, image_mondle, image_team}) {
        if (image->objectName() == name) return image;
    }
    return nullptr;
}

void Tgamestartform::changebox(const QString &name, int state)
{
    if (BoxImage *image = box(name)) image->setTag(state);
}

int Tgamestartform::boxState(const QString &name) const
{
    const BoxImage *image = box(name);
    return image ? image->tag() : -1;
}

// Only a tag of exactly 1 counts as ticked. Any other tag, including an odd value restored through
// changebox, gives "n". The same rule holds for the other box fields.
QByteArray Tgamestartform::mondleField() const
{
    return image_mondle->tag() == 1 ? "z" : "n";
}

QByteArray Tgamestartform::teamField() const
{
    return image_team->tag() == 1 ? "t" : "f";
}

QByteArray Tgamestartform::targetField() const
{
    // The text is only ever set from UpDown1's position, so it is digits only, for example
    // "10000".
    return playtoscore->text().toLatin1();
}

QByteArray Tgamestartform::diceField() const
{
    // Only image_5's tag is read. If image_5 is unticked, the game is six dice, whatever image_6
    // shows.
    return image_5->tag() == 1 ? "5" : "6";
}

// Clicking the box that is already ticked leaves it ticked, so one of the pair stays chosen.
void Tgamestartform::image_5Click()
{
    changebox(QStringLiteral("image_5"), 1);
    changebox(QStringLiteral("image_6"), 0);
}

void Tgamestartform::image_6Click()
{
    changebox(QStringLiteral("image_5"), 0);
    changebox(QStringLiteral("image_6"), 1);
}

// A tag of 1 becomes 0, and any other tag becomes 1.
void Tgamestartform::image_mondleClick(BoxImage *clicked)
{
    changebox(clicked->objectName(), clicked->tag() == 1 ? 0 : 1);
}

void Tgamestartform::button_startClick()
{
    // The fields are read at the moment of the click. The window stays alive after hide, so the
    // same choices are there for the next game.
    emit startRequested(mondleField(), teamField(), targetField(), diceField());
    hide();
}

void Tgamestartform::showCentredOn(QWidget *window)
{
    placement::showCentredOn(this, window);
    // The score field gets focus so the arrow keys work as soon as the window appears.
    playtoscore->setFocus();
}

void Tgamestartform::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // If board.jpg did not load, a plain felt colour fills the window instead.
    if (background.isNull()) {
        painter.fillRect(rect(), QColor(0x1d, 0x72, 0x70));
        return;
    }
    // The board's felt at the board's scale, cut to the window (and enlarged only if it is larger).
    const QSize logical = (QSizeF(background.size()) / background.devicePixelRatio()).toSize();
    // The picture is scaled to cover the window, but it is never made smaller than its logical
    // size. In a 400 by 300 window the cover size is about 405 by 300, which expandedTo raises
    // back to 646 by 478. In a 700 by 478 window it becomes about 700 by 518.
    const QSize scaled = logical.expandedTo(logical.scaled(size(), Qt::KeepAspectRatioByExpanding));
    // The picture is centred, and a negative offset crops it evenly on both sides. For example, a
    // 646-wide picture in a 400-wide window starts at x = -123.
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, background);
}

bool Tgamestartform::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == playtoscore && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Plus:
            UpDown1->stepUp();
            // Returning true consumes the key, so the line edit never sees it.
            return true;
        case Qt::Key_Down:
        case Qt::Key_Minus:
            UpDown1->stepDown();
            return true;
        case Qt::Key_PageUp:
            // Page Up and Page Down jump straight to 20000 and 5000.
            UpDown1->setPosition(UpDown1->maximum());
            return true;
        case Qt::Key_PageDown:
            UpDown1->setPosition(UpDown1->minimum());
            return true;
        default:
            break;
        }
    }
    // Releasing the mouse on a caption clicks its box. The cast holds because addChoice gives
    // every caption a BoxImage buddy.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QLabel *caption : std::as_const(captions)) {
            if (watched == caption && caption->buddy()) {
                static_cast<BoxImage *>(caption->buddy())->click();
                return true;
            }
        }
    }
    // All other events go to QDialog's usual handling.
    return QDialog::eventFilter(watched, event);
}
