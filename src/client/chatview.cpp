// Chat display: appending lines, link hovering and clicking, plain-text copy.
#include "client/chatview.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <cmath>

ChatView::ChatView(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
}

namespace
{

double luminance(const QColor &c)
{
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

// A line coloured like the page (white, which unreadable colours fall back to, among them) would
// vanish: draw it darker, or lighter on a dark page, so that no message is lost to the eye.
QColor readableOn(const QColor &colour, const QColor &page)
{
    if (std::abs(luminance(colour) - luminance(page)) >= 0.2) return colour;
    return luminance(page) > 0.5 ? colour.darker(300) : colour.lighter(300);
}

} // namespace

void ChatView::addLine(const QString &text, const QColor &wanted)
{
    const QColor colour = readableOn(wanted, viewport()->palette().color(QPalette::Base));
    setUpdatesEnabled(false);
    QScrollBar *bar = verticalScrollBar();
    const int keptScroll = bar->value();
    const QTextCursor keptCaret = textCursor();

    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(colour);
    QTextCharFormat regular;
    regular.setFontWeight(QFont::Normal);
    regular.setForeground(colour);
    // Each line is a block; the break goes before a line so that no empty line trails.
    if (!document()->isEmpty()) end.insertBlock(QTextBlockFormat(), regular);
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0) end.insertText(text.left(colon + 1), bold);
    end.insertText(text.mid(colon + 1), regular);

    if (keepView) {
        setTextCursor(keptCaret);
        bar->setValue(keptScroll);
    } else {
        setTextCursor(end);
        bar->setValue(bar->maximum());
    }
    setUpdatesEnabled(true);
}

std::optional<links::Link> ChatView::linkAt(const QPoint &viewportPos, int *blockPosition) const
{
    const QPointF docPos(viewportPos.x() + horizontalScrollBar()->value(),
                         viewportPos.y() + verticalScrollBar()->value());
    const int pos = document()->documentLayout()->hitTest(docPos, Qt::ExactHit);
    if (pos < 0) return std::nullopt;
    const QTextBlock block = document()->findBlock(pos);
    if (!block.isValid()) return std::nullopt;
    // An exact hit reports the character boundary nearest the pointer; take the character it is on.
    QTextCursor c(block);
    c.setPosition(pos);
    const QRect before = cursorRect(c);
    int index = pos - block.position();
    if (viewportPos.x() < before.x() && index > 0) --index;
    if (blockPosition) *blockPosition = block.position();
    return links::linkAt(block.text(), index);
}

void ChatView::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    viewport()->setCursor(linkAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ChatView::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    int blockPosition = 0;
    const auto link = linkAt(event->position().toPoint(), &blockPosition);
    if (!link) return;
    QTextCursor select(document());
    select.setPosition(blockPosition + int(link->start));
    select.setPosition(blockPosition + int(link->start + link->text.size()), QTextCursor::KeepAnchor);
    setTextCursor(select);
    emit linkClicked(*link);
}

QMimeData *ChatView::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}
