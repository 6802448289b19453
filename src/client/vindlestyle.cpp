// Widget style. Every menu bar asks for its overflow arrow when it is made; the base style reads
// that picture through the image plugins, which costs a noticeable part of the program's start.
#include "client/vindlestyle.h"

#include <QPainter>
#include <QPainterPath>

namespace
{

QIcon overflowArrow()
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, size / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal s = size;
        for (qreal x : {0.3 * s, 0.55 * s}) {
            QPainterPath chevron;
            chevron.moveTo(x, 0.3 * s);
            chevron.lineTo(x + 0.2 * s, 0.5 * s);
            chevron.lineTo(x, 0.7 * s);
            p.drawPath(chevron);
        }
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

QIcon VindleStyle::standardIcon(StandardPixmap pixmap, const QStyleOption *option,
                                const QWidget *widget) const
{
    if (pixmap == SP_ToolBarHorizontalExtensionButton) return overflowArrow();
    return QProxyStyle::standardIcon(pixmap, option, widget);
}
