// The player window's ground: the felt picture of the board, or plain teal without it.
#pragma once

#include <QPixmap>
#include <QWidget>

class BoardGround : public QWidget
{
    Q_OBJECT
public:
    explicit BoardGround(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap felt;
    bool feltLoaded = false;
};
