// Vector drawings of the dice faces and of the start window's check boxes.
#include "client/dicepainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>

namespace DicePainter
{

namespace
{

// Pip centres on a 3 x 3 grid (column, row), as printed on real dice.
QList<QPoint> pipCells(int face)
{
    // Faces outside 1 to 6, face 0 among them, give an empty list, so paintDie draws a blank die
    // for them.
    switch (face) {
    case 1:
        return {{1, 1}};
    case 2:
        return {{0, 0}, {2, 2}};
    case 3:
        return {{0, 0}, {1, 1}, {2, 2}};
    case 4:
        return {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    case 5:
        return {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}};
    case 6:
        return {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}};
    default:
        return {};
    }
}

// Allocates the pixmap in device pixels but paints in logical ones. For example, 32 x 32 at ratio
// 2 gives a 64 x 64 pixmap that the painter addresses as 32 x 32. The transparent fill lets the
// background show past rounded corners.
QPixmap render(QSizeF logical, qreal dpr, const std::function<void(QPainter &, const QRectF &)> &paint)
{
    QPixmap pixmap((logical * dpr).toSize());
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(QPointF(0, 0), logical));
    return pixmap;
}

} // namespace

void paintDie(QPainter &painter, const QRectF &rect, int face)
{
    // The design is a 32-unit square, centred in a rect that is not square. For example, a 40 x 32
    // rect gives u = 1 and a body at x = 4.5 that is 30 units wide.
    const qreal side = qMin(rect.width(), rect.height());
    const qreal u = side / 32.0; // one pixel of the design size
    const QRectF body(rect.x() + (rect.width() - side) / 2 + 0.5 * u,
                      rect.y() + (rect.height() - side) / 2 + 0.5 * u, 30 * u, 30 * u);
    const qreal radius = 6 * u;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Soft shadow to the lower right, as if lit from the top left of the board.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    // The shadow is offset more downward than rightward, toward the lower right.
    painter.drawRoundedRect(body.translated(0.8 * u, 1.2 * u), radius, radius);

    QLinearGradient ivory(body.topLeft(), body.bottomRight());
    ivory.setColorAt(0, QColor(0xff, 0xff, 0xfb));
    ivory.setColorAt(1, QColor(0xe6, 0xdf, 0xcd));
    painter.setBrush(ivory);
    // The outline stays at least one device-independent pixel wide, so it does not vanish on small
    // dice.
    painter.setPen(QPen(QColor(0x4f, 0x4a, 0x3f), qMax(1.0, u)));
    painter.drawRoundedRect(body, radius, radius);

    // A faint inner rim catches the light along the top and left edges.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 0.8 * u));
    // The rim sits 1.3 units inside the body, and its radius shrinks by one unit to follow the
    // outer corner.
    painter.drawRoundedRect(body.adjusted(1.3 * u, 1.3 * u, -1.3 * u, -1.3 * u), radius - u, radius - u);

    const bool ace = face == 1;
    // The single pip is larger and red: 4.2 units of radius against 3 units for the others on a
    // 30-unit body.
    const qreal pipRadius = body.width() * (ace ? 0.14 : 0.1);
    const QColor light = ace ? QColor(0xd8, 0x3a, 0x3a) : QColor(0x45, 0x55, 0x57);
    const QColor dark = ace ? QColor(0x8e, 0x14, 0x1b) : QColor(0x0d, 0x16, 0x17);
    painter.setPen(Qt::NoPen);
    for (const QPoint cell : pipCells(face)) {
        // Columns and rows 0, 1, 2 fall at a quarter, a half and three quarters of the body. Cell
        // (2, 0) on a 30-unit body is 22.5 across and 7.5 down.
        const QPointF centre(body.left() + body.width() * (0.25 + 0.25 * cell.x()),
                             body.top() + body.height() * (0.25 + 0.25 * cell.y()));
        // Pips are hollows: darkest at the lower right, where the light does not reach.
        QRadialGradient hollow(centre, pipRadius, centre - QPointF(pipRadius, pipRadius) * 0.35);
        hollow.setColorAt(0, light);
        hollow.setColorAt(1, dark);
        painter.setBrush(hollow);
        painter.drawEllipse(centre, pipRadius, pipRadius);
    }
    // Restoring undoes the pen, brush and hint changes, so callers can paint into a shared
    // painter.
    painter.restore();
}

QPixmap diePixmap(int face, int size, qreal devicePixelRatio)
{
    return render(QSizeF(size, size), devicePixelRatio,
                  [face](QPainter &p, const QRectF &r) { paintDie(p, r, face); });
}

QIcon dieIcon(int face, int size)
{
    QIcon icon;
    // Both renderings go into one icon, which picks the one matching the screen.
    icon.addPixmap(diePixmap(face, size, 1.0));
    icon.addPixmap(diePixmap(face, size, 2.0));
    return icon;
}

QList<QPixmap> dicePictures(qreal devicePixelRatio, int size)
{
    QList<QPixmap> pictures;
    // Faces 0 to 6 give seven pictures, so a picture's index equals its face.
    for (int face = 0; face <= 6; ++face)
        pictures.append(diePixmap(face, size, devicePixelRatio));
    return pictures;
}

void paintCheckBox(QPainter &painter, const QRectF &rect, bool ticked)
{
    // Sizes scale with the rect's height. At height 22, u is 1 and the 16-unit box spans y 4 to
    // 20.
    const qreal u = rect.height() / 22.0;
    const QRectF box(rect.x() + 3 * u, rect.center().y() - 7 * u, 16 * u, 16 * u);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawRoundedRect(box.translated(0.7 * u, u), 3 * u, 3 * u);

    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(0xd9, 0xd3, 0xc3)); // the top lies in the frame's shade
    fill.setColorAt(0.35, QColor(0xfb, 0xf8, 0xf0));
    fill.setColorAt(1, QColor(0xff, 0xff, 0xff));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(0x10, 0x35, 0x36), 1.4 * u));
    painter.drawRoundedRect(box, 3 * u, 3 * u);

    if (ticked) {
        QPainterPath tick;
        tick.moveTo(box.left() + 3.2 * u, box.top() + 8.2 * u);
        tick.lineTo(box.left() + 7.0 * u, box.top() + 12.6 * u);
        // The tick's end point lies 3.5 units right of the box and 1.2 units above it.
        tick.lineTo(box.left() + 19.5 * u, box.top() - 1.2 * u);
        // A light halo keeps the part beyond the box visible on a dark background.
        painter.setBrush(Qt::NoBrush);
        // The halo is drawn first and is wider, 5.2 against 2.8 units. It leaves a 1.2-unit light
        // edge on each side of the green stroke.
        painter.setPen(QPen(QColor(0xfb, 0xf8, 0xf0), 5.2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
        painter.setPen(QPen(QColor(0x17, 0x7a, 0x3c), 2.8 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
    }
    painter.restore();
}

QPixmap checkBoxPixmap(bool ticked, QSize size, qreal devicePixelRatio)
{
    return render(QSizeF(size), devicePixelRatio,
                  [ticked](QPainter &p, const QRectF &r) { paintCheckBox(p, r, ticked); });
}

} // namespace DicePainter
