// Placing the small windows over the player window.
#include "windows/placement.h"

#include <QScreen>
#include <QWidget>

void placement::showCentredOn(QWidget *window, QWidget *over)
{
    // A window given a size of its own keeps it; the others fit their contents.
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    QScreen *screen = over ? over->screen() : window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect target = over && over->isVisible() ? over->frameGeometry() : area;
    QRect frame(QPoint(0, 0), window->frameGeometry().size());
    frame.moveCenter(target.center());
    if (area.isValid()) {
        frame.moveLeft(qBound(area.left(), frame.left(), qMax(area.left(), area.right() - frame.width())));
        frame.moveTop(qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() - frame.height())));
    }
    window->move(frame.topLeft());
    window->show();
    window->raise();
    window->activateWindow();
}
