// A pair of up and down arrows that step a bounded number.
#include "windows/updown.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QWidget *parent) : QWidget(parent), up(new QToolButton(this)), down(new QToolButton(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *button : {up, down}) {
        button->setArrowType(button == up ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        // The edit beside the arrows takes the keys; the arrows are for the mouse.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFixedWidth(18);
        layout->addWidget(button);
    }
    connect(up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setRange(int minimum, int maximum)
{
    min = minimum;
    max = qMax(minimum, maximum);
    setPosition(pos);
}

void UpDown::setPosition(int position)
{
    position = qBound(min, position, max);
    up->setEnabled(position < max);
    down->setEnabled(position > min);
    if (position == pos) return;
    pos = position;
    emit positionChanged(pos);
}
