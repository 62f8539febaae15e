// The high-score table: its record, the seven entries best first, and the table a new player
// starts with. The configuration file stores the table; the score screens read and extend it.
#pragma once

#include <cstdint>

inline constexpr int32_t MAXSCORES = 7;
inline constexpr int32_t MAXSCORENAME = 58;  // including the terminator
// Bytes of one record where it is stored: name, score int32, level uint16, episode uint16.
inline constexpr int32_t SCORERECSIZE = MAXSCORENAME + 4 + 2 + 2;

struct scorerec {
    char scorename[MAXSCORENAME];
    int32_t scorevalue;
    uint16_t scorelevel;    // level reached, 1-based
    uint16_t scoreepisode;  // 0-based
};

extern scorerec scoretable[MAXSCORES];
extern const scorerec defaultscores[MAXSCORES];
