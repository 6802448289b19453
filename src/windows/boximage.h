// A small clickable picture of an empty or ticked box whose tag (0 or 1) holds a choice.
#pragma once

#include <QAbstractButton>

class BoxImage : public QAbstractButton
{
    Q_OBJECT

public:
    explicit BoxImage(QWidget *parent = nullptr);

    int tag() const { return state; }
    // Redraws the box as empty (0) or ticked (1).
    void setTag(int state);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // A click reports itself only; its owner decides what the box shows next.
    void nextCheckState() override {}

private:
    int state = 0;
};
