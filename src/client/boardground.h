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

// Lays the felt under the whole of a small window of edits (the phrase and connection dialogs),
// with light bold captions and framed edits that read on it. `extraStyle` adds rules of its own.
BoardGround *feltWindowGround(QWidget *window, const QString &extraStyle = {});
