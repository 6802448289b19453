// A small clickable picture of an empty or ticked box.
#include "windows/boximage.h"

#include "client/dicepainter.h"

#include <QPainter>

BoxImage::BoxImage(QWidget *parent) : QAbstractButton(parent)
{
    // Checkable so that assistive tools report it as a check box with its state.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(DicePainter::boxSize);
}

void BoxImage::setTag(int newState)
{
    state = newState;
    setChecked(state == 1);
    update();
}

QSize BoxImage::sizeHint() const
{
    return DicePainter::boxSize;
}

void BoxImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DicePainter::paintCheckBox(painter, QRectF(QPointF(0, 0), QSizeF(DicePainter::boxSize)), state == 1);
    if (hasFocus()) {
        // An amber ring, since the style's dotted focus frame vanishes on the dark felt.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xff, 0xc8, 0x5a), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(0.75, 1.75, 20.5, 19.5), 4, 4);
    }
}
