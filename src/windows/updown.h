// A pair of up and down arrows that step a bounded number, for a read-only edit beside it.
#pragma once

#include <QWidget>

class QToolButton;

class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget *parent = nullptr);

    // Positions outside the range are clamped; steps stop at the ends (no wrap).
    void setRange(int minimum, int maximum);
    void setIncrement(int increment) { step = increment; }
    int position() const { return pos; }
    void setPosition(int position);
    int minimum() const { return min; }
    int maximum() const { return max; }

    QToolButton *upButton() const { return up; }
    QToolButton *downButton() const { return down; }

public slots:
    void stepUp() { setPosition(pos + step); }
    void stepDown() { setPosition(pos - step); }

signals:
    void positionChanged(int position);

private:
    QToolButton *up;
    QToolButton *down;
    int min = 0;
    int max = 100;
    int step = 1;
    int pos = 0;
};
