// Helpers the sound, digitized-sound and song generators share: the generators' own random
// source and OPL frequency arithmetic.
//
// Every generator seeds its own FG_Random from the number of the thing it makes, so each effect,
// sample and song comes out the same bytes on every run and does not depend on the order in which
// the data-set builder asks for them.
#pragma once

#include <cmath>
#include <cstdint>

// xorshift32: small, fast and the same everywhere.
struct FG_Random {
    uint32_t state;
    explicit FG_Random(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) { if (!state) state = 1; }
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // 0 … n − 1
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // −1 … 1
    double Signed() { return (Next() >> 8) * (2.0 / 16777216.0) - 1.0; }
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
};

// The chip's sample rate (clock / 72): an F-number f in block b sounds at f × 2^b × this / 2^20 Hz
// for an operator multiple of 1.
constexpr double FG_OPL_RATE = 3579545.0 / 72.0;

inline double FG_OplHertzPerStep(int block) { return std::ldexp(FG_OPL_RATE, block - 20); }

inline double FG_MidiHertz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Block and 10-bit F-number for a pitch: the lowest block whose F-number still fits, so the
// F-number keeps the most precision.
struct FG_OplPitch {
    int block;
    int fnum;
};

inline FG_OplPitch FG_PitchFor(double hz)
{
    for (int block = 0; block < 8; block++) {
        long f = std::lround(hz / FG_OplHertzPerStep(block));
        if (f <= 1023)
            return {block, f < 1 ? 1 : static_cast<int>(f)};
    }
    return {7, 1023};
}
