// On-screen colours for colour numbers; the numbers and their text form live in the core library.
#pragma once

#include "records/colortext.h"

#include <QColor>

namespace colortext
{

// The colour a number stands for on screen. Interface colours follow the application palette.
QColor toQColor(quint32 colour);

// The colour number of an on-screen colour (alpha dropped).
quint32 fromQColor(const QColor &colour);

} // namespace colortext
