// Pictures of the board drawn with QPainter, so they stay sharp and need no files.
#include "client/boardart.h"

#include "client/dicepainter.h"

#include <QPainter>
#include <QPainterPath>

namespace boardart
{

QPixmap turnMarker(int width, int height)
{
    QPixmap pm(width, height);
    // QPixmap starts with undefined contents, so it is cleared to transparent first; everything
    // outside the drawn shape stays see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // A triangle pointing right, with its tip at the middle of the right edge, inset one pixel so
    // the one-pixel outline is not clipped.
    arrow.moveTo(1, 2);
    arrow.lineTo(width - 1, height / 2.0);
    arrow.lineTo(1, height - 2);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(90, 40, 0), 1));
    p.setBrush(QColor(255, 200, 0));
    p.drawPath(arrow);
    return pm;
}

QPixmap watcherEyes(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Two eyes side by side, one pixel apart. For size 20, each eye is 9 wide and 12 high, 4 from
    // the top, at x 0.5 and 10.5.
    const qreal w = size / 2.0 - 1;
    const qreal h = size * 0.6;
    const qreal top = (size - h) / 2;
    for (int i = 0; i < 2; ++i) {
        const QRectF eye(0.5 + i * (w + 1), top, w, h);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(eye);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        // The pupil is centred across the eye, sits slightly below its middle, and is 2/5 of its
        // size.
        p.drawEllipse(QRectF(eye.center().x() - w / 5, eye.center().y() - h / 8, w / 2.5, h / 2.5));
    }
    return pm;
}

QPixmap turnLight(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient is centred up and left of the disc's centre, which gives the light a highlight
    // there.
    QRadialGradient g(size * 0.35, size * 0.35, size * 0.6);
    g.setColorAt(0, QColor(200, 255, 200));
    g.setColorAt(0.5, QColor(0, 230, 0));
    g.setColorAt(1, QColor(0, 110, 0));
    p.setBrush(g);
    p.setPen(QPen(QColor(0, 60, 0), 1));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    return pm;
}

QIcon programIcon()
{
    return DicePainter::dieIcon(5, 48);
}

} // namespace boardart
