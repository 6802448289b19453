// Vector drawings of the dice faces and of the start window's check boxes, so both stay sharp at
// any size and screen density.
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QSize>

class QPainter;

namespace DicePainter
{

// A die on the board is 32 x 32; a check box picture 28 x 22 (logical pixels).
constexpr int dieSize = 32;
constexpr QSize boxSize{28, 22};

// Face 0 is a blank die, 1 to 6 show that many pips; anything else draws a blank die.
void paintDie(QPainter &painter, const QRectF &rect, int face);
QPixmap diePixmap(int face, int size = dieSize, qreal devicePixelRatio = 1.0);
// Carries 1x and 2x renderings, so icons stay sharp when moved between screens.
QIcon dieIcon(int face, int size = dieSize);
// The seven board pictures, blank first.
QList<QPixmap> dicePictures(qreal devicePixelRatio, int size = dieSize);

// An empty or ticked box, drawn at the left of rect and centred vertically; the tick reaches a
// little past the box's top right corner.
void paintCheckBox(QPainter &painter, const QRectF &rect, bool ticked);
QPixmap checkBoxPixmap(bool ticked, QSize size = boxSize, qreal devicePixelRatio = 1.0);

} // namespace DicePainter
