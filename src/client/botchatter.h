// The computer player's remarks in a game between one person and the computer.
#pragma once

#include <QString>
#include <array>
#include <optional>

class RandomSource;

namespace botchatter
{

// The name seat 2 shows while the computer plays it, and an empty seat's caption.
inline constexpr char BotName[] = "Vave";
inline constexpr char EmptySeat[] = "<Waiting>";
// The colour of the remark lines: pure blue.
inline constexpr quint32 RemarkColour = 0xFF0000;

// `names` are the captions of seats 1 to 6. The computer speaks only when seat 2 shows the bot
// and seats 3 to 6 are empty; then one draw of 25 values picks a remark, 0 meaning silence.
// Returns the whole chat line ("Vave the bot says: ..."), or nothing. Draws only when it may speak.
std::optional<QString> remark(const std::array<QString, 6> &names, RandomSource &random);

} // namespace botchatter
