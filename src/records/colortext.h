// Colour numbers (blue * 65536 + green * 256 + red) and their text form, as chat messages and the
// settings file carry them: a colour name such as "clTeal", "$" with eight hex digits, or decimal.
#pragma once

#include <QString>
#include <optional>

namespace colortext
{

// Colour numbers the window prints its own lines in.
inline constexpr quint32 Black = 0x000000;
inline constexpr quint32 Red = 0x0000FF;
inline constexpr quint32 Navy = 0x800000;
inline constexpr quint32 Teal = 0x808000;
inline constexpr quint32 Gray = 0x808080;
inline constexpr quint32 Silver = 0xC0C0C0;
inline constexpr quint32 Blue = 0xFF0000;
inline constexpr quint32 White = 0xFFFFFF;
inline constexpr quint32 Orange = 0x0080FF;
inline constexpr quint32 Watcher = 0x78989C;

// Interface colours: numbers that name a system colour rather than a mix.
inline constexpr quint32 InterfaceBase = 0x80000000;
inline constexpr quint32 InterfaceLast = 0x80000018;

// The name of the table whose value equals `colour`, otherwise "$" and eight upper-case hex digits.
QString toText(quint32 colour);

// A name (any case), "$" followed by hex digits, or a decimal number; nothing when unreadable.
std::optional<quint32> fromText(const QString &text);

} // namespace colortext
