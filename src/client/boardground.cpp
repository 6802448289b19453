// Board ground painting. The picture is decoded at the first paint rather than at creation, so
// that the window appears without waiting for the image decoder.
#include "client/boardground.h"

#include "client/assets.h"

#include <QPainter>
#include <QVBoxLayout>

namespace
{
const QColor Teal(0, 128, 128);
}

BoardGround::BoardGround(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardGround::paintEvent(QPaintEvent *)
{
    if (!feltLoaded) {
        feltLoaded = true;
        initAssets();
        // The felt is drawn for the board's 646 x 478 design size at a higher density.
        if (felt.load(QStringLiteral(":/pictures/board.jpg"))) felt.setDevicePixelRatio(felt.width() / 646.0);
    }
    QPainter painter(this);
    if (felt.isNull()) {
        painter.fillRect(rect(), Teal);
        return;
    }
    // At the design scale, centred; enlarged only when the window is larger than the picture.
    const QSize logical = (QSizeF(felt.size()) / felt.devicePixelRatio()).toSize();
    const QSize scaled = logical.expandedTo(logical.scaled(size(), Qt::KeepAspectRatioByExpanding));
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, felt);
}

BoardGround *feltWindowGround(QWidget *window, const QString &extraStyle)
{
    auto *ground = new BoardGround(window);
    ground->setStyleSheet(
        QStringLiteral("QLabel { color: #f4fbf9; font-weight: bold; }"
                       "QLabel#hint { font-weight: normal; }"
                       "QLineEdit { background: #fbf8f0; color: #10292a; border: 1px solid #0b3536;"
                       "  border-radius: 3px; padding: 2px 4px; }"
                       "QLineEdit:focus { border: 2px solid #ffc85a; }") +
        extraStyle);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ground);
    return ground;
}
