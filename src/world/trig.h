// Trigonometry shared by the simulation, the view and positional sound: angles in whole degrees
// and in tenths, the sine and tangent tables in 16.16, and the rounding 16.16 product. Owns the
// tables; BuildTrigTables fills them once at start-up.
#pragma once

#include <cstdint>

constexpr int32_t ANGLES = 360;        // whole degrees to a turn
constexpr int32_t FINEANGLES = 3600;   // tenths of a degree to a turn
constexpr int32_t TILEGLOBAL = 0x10000;

// sintab by degree 0..449; costab[a] is sintab[a + 90].
extern int32_t sintab[450];
extern int32_t *const costab;
// tantab by fine angle 0..899 (a quarter turn).
extern int32_t tantab[900];

// The rounding 16.16 product.
inline int32_t FixMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) * b + 0x8000) >> 16);
}

void BuildTrigTables();
