// Chat input line behaviour.
#include "client/chatinput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

ChatInput::ChatInput(QWidget *parent) : QLineEdit(parent)
{
    setText(QLatin1String(Prompt));
}

void ChatInput::pasteReplacing()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // A clipboard without text leaves the input unchanged.
    if (data && data->hasText()) setText(data->text());
}

void ChatInput::keyPressEvent(QKeyEvent *event)
{
    // Any first key, Enter included, wipes the prompt before it is handled, so Enter on the
    // untouched prompt requests a send with the input empty.
    if (text() == QLatin1String(Prompt)) clear();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit sendRequested();
        event->accept();
        return;
    }
    // Paste is caught here so the clipboard text replaces the whole line instead of going in at
    // the caret.
    if (event->matches(QKeySequence::Paste)) {
        pasteReplacing();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
