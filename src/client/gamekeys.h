// The keyboard's game moves: the keys themselves and the lines that tell the player about them.
#pragma once

#include <QKeySequence>
#include <QStringList>

namespace gamekeys
{

// Die n (1 to 6) is clicked with Alt+n; Alt+T, Alt+E and Alt+S are the throw, end-turn and start
// buttons, whose captions underline the letter.
QKeySequence dieKey(int n);

// Phrase n (1 to 10) is sent with Ctrl+1 to Ctrl+9 and Ctrl+0.
QKeySequence phraseKey(int n);

// The keys as the help lists them, one line each.
QStringList helpLines();

} // namespace gamekeys
