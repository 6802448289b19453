// Small pictures of the board drawn in code: the turn marker, the watcher's eyes, the turn light,
// the dice and the program icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace boardart
{

QPixmap turnMarker(int width, int height);
QPixmap watcherEyes(int size);
QPixmap turnLight(int size);
// Face 0 is a blank die, 1 to 6 show that many pips.
QPixmap die(int face, int size = 32);
QIcon programIcon();

} // namespace boardart
