// The screens between the levels of a game. Owns the per-level results of the episode being
// played.
#pragma once

#include <cstdint>

// One finished level of the episode being played; saved games keep all eight.
struct levelresult {
    int32_t killratio;      // %
    int32_t secretratio;    // %
    int32_t treasureratio;  // %
    int32_t time;           // seconds
};
inline constexpr int LEVELRESULTS = 8;
extern levelresult levelresults[LEVELRESULTS];
