// The chat display: read-only coloured lines with a bold lead, links under the pointer, and an
// option that keeps the view still while lines arrive.
#pragma once

#include "client/links.h"

#include <QTextEdit>

class ChatView : public QTextEdit
{
    Q_OBJECT
public:
    explicit ChatView(QWidget *parent = nullptr);

    // Appends a line: the text up to and including its first ":" bold, the rest regular. A colour
    // too close to the page's is drawn darker so the line stays readable.
    void addLine(const QString &text, const QColor &wanted);

    // With scrolling off, a reader who scrolled back stays where they are while lines arrive.
    void setScrollOff(bool on) { keepView = on; }

    // The link under a point of the viewport, if the point lies on a character.
    std::optional<links::Link> linkAt(const QPoint &viewportPos, int *blockPosition = nullptr) const;

signals:
    void linkClicked(const links::Link &link);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    bool keepView = false;
};
