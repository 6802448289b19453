// The program's message boxes: one hook type that tests answer boxes through, and the real box.
#pragma once

#include <QMessageBox>
#include <functional>

// Answers a box instead of showing it (tests); empty shows the real box.
using MessageBoxHook = std::function<QMessageBox::StandardButton(QWidget *parent, QMessageBox::Icon icon,
                                                                 const QString &text,
                                                                 QMessageBox::StandardButtons buttons)>;

// Asks through `hook` when it is set, otherwise with a real modal box titled "Vindle" over `parent`.
QMessageBox::StandardButton askBox(const MessageBoxHook &hook, QWidget *parent, QMessageBox::Icon icon,
                                   const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok);
