// The program's message boxes.
#include "windows/askbox.h"

QMessageBox::StandardButton askBox(const MessageBoxHook &hook, QWidget *parent, QMessageBox::Icon icon,
                                   const QString &text, QMessageBox::StandardButtons buttons)
{
    // With a hook set no window is created; otherwise exec() runs a modal loop and its int result
    // is cast back to a standard button.
    if (hook) return hook(parent, icon, text, buttons);
    QMessageBox box(icon, QStringLiteral("Vindle"), text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}
