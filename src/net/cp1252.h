// Windows-1252 text codec: the 8-bit text that names and chat lines carry on the wire.
#pragma once

#include <QByteArray>
#include <QString>

namespace cp1252
{

// Every byte maps to one character; the five bytes that the code page leaves undefined map to
// the control characters of the same number, as Windows does.
QString decode(const QByteArray &bytes);

// A character the code page cannot hold becomes "?", and so does "ÿ", whose byte ends a message.
QByteArray encode(const QString &text);

} // namespace cp1252
