// Placing the small windows: centred over the player window (or the screen), kept on the screen.
#pragma once

class QWidget;

namespace placement
{

// Moves `window` over the middle of `over` (of the screen when null or hidden) and shows it in front.
void showCentredOn(QWidget *window, QWidget *over);

} // namespace placement
