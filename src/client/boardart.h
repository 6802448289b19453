// Small pictures of the board drawn in code: the turn marker, the watcher's eyes, the turn light
// and the program icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace boardart
{

QPixmap turnMarker(int width, int height);
QPixmap watcherEyes(int size);
QPixmap turnLight(int size);
QIcon programIcon();

} // namespace boardart
