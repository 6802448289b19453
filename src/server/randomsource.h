// The process's one random generator: a 32-bit linear congruential generator whose draw takes
// the upper half of a 64-bit product. The server's dice and the window's dice positions share it.
#pragma once

#include <cstdint>

class RandomSource
{
public:
    explicit RandomSource(uint32_t seed = 0) : state(seed) {}
    virtual ~RandomSource() = default;

    // Seed from the UTC time of day: milliseconds since midnight.
    static uint32_t timeOfDaySeed();

    // A number from 0 to n - 1. Virtual so tests can script the dice.
    virtual uint32_t draw(uint32_t n)
    {
        state = state * 134775813u + 1u;
        return uint32_t((uint64_t(n) * uint64_t(state)) >> 32);
    }

    uint32_t state;
};
