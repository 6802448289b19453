// The computer player's remark table and the rule for when it speaks.
#include "client/botchatter.h"

#include "server/randomsource.h"

namespace botchatter
{

namespace
{

// Numbered 1 to 24, as the draw of 25 values picks them; a draw of 0 stays silent.
constexpr std::array<const char *, 24> Remarks = {
    "I need a Pepsi",
    "I'm a bit confused",
    "Oh it's getting late!",
    "Do you think that is wise?",
    "You are too kind",
    "I don't think that is a good idea",
    "That is very wise of you",
    "I have played this game alot",
    "Stop yelling at me.",
    "Where ya going with that suitcase?",
    "Careful you don't sit on that.",
    "Have you seen Quen today?",
    "Is it lunch time yet?",
    "Who is winning?",
    "You're doing great!",
    "Did you see that?",
    "Why did you do that?",
    "Who knows..",
    "Want to play cards?",
    "I'm feeling lucky tonight.",
    "Will you come and play again sometime?",
    "I'm so happy you are here!",
    "What is in your lunchbox today?",
    "Hey, I found a penny!",
};

} // namespace

std::optional<QString> remark(const std::array<QString, 6> &names, RandomSource &random)
{
    if (names[1] != QLatin1String(BotName)) return std::nullopt;
    for (int seat = 3; seat <= 6; ++seat) {
        if (names[seat - 1] != QLatin1String(EmptySeat)) return std::nullopt;
    }
    const uint32_t n = random.draw(25);
    if (n == 0) return std::nullopt;
    return QStringLiteral("Vave the bot says: ") + QLatin1String(Remarks[n - 1]);
}

} // namespace botchatter
