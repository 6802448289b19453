// The one-line chat input: shows a prompt until the first key, sends on Enter, and pastes by
// replacing its whole text.
#pragma once

#include <QLineEdit>

class ChatInput : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr char Prompt[] = "<Enter Chat Here>";

    explicit ChatInput(QWidget *parent = nullptr);

    // The clipboard's text, if it holds any, becomes the whole input.
    void pasteReplacing();

signals:
    void sendRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
