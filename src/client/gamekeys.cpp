// The keyboard's game moves and their help lines.
#include "client/gamekeys.h"

namespace gamekeys
{

QKeySequence dieKey(int n)
{
    // Digit key codes are consecutive, so n from 1 to 6 gives Key_1 to Key_6.
    return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n));
}

QKeySequence phraseKey(int n)
{
    // n % 10 turns phrase 10 into Key_0, while 1 to 9 keep their digit.
    return QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n % 10));
}

QStringList helpLines()
{
    // These lines are fixed texts, each in brackets. They are kept by hand in step with dieKey,
    // phraseKey and the other shortcuts.
    return {
        QStringLiteral("[Keys, also while typing a chat line: Alt+1 to Alt+6 click die 1 to 6 (keep it, or "
                       "put a kept die back).]"),
        QStringLiteral("[Alt+T throws the dice, Alt+E ends your turn, Alt+S opens Start Game.]"),
        QStringLiteral("[Ctrl+1 to Ctrl+9 and Ctrl+0 send phrases 1 to 10.]"),
        QStringLiteral("[Alt+D tells the dice and which are kept, Alt+R every seat's score and whose turn "
                       "it is.]"),
        QStringLiteral("[Options, Speak Game Events speaks the game as it goes.]"),
        QStringLiteral("[Start Game: Up and Down change the score, Tab and Space choose, Enter starts, Esc "
                       "closes.]"),
        QStringLiteral("[Questions: Enter or Y answers Yes, Esc or N answers No.]"),
    };
}

} // namespace gamekeys
