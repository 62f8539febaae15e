// Path search over a level's compiled planes: where the player can get to from the start.
//
// The player walks tile to tile (north, east, south, west), through doors along their passage
// only, through a locked door only with its key, never through walls or blocking statics. Keys
// are the key items and, for key 1, a twin-gun boss that can be reached (it drops the key when
// killed). A pushwall is pushed from a reached floor tile beside it, away from that tile, when the
// tile beyond is free; it then moves two tiles, or one when the second is not free, and the
// search goes on in the changed level. Every order of pushes that changes the level differently
// is tried, up to LV_REACH_MAX_WORLDS different levels.
#pragma once

#include <cstdint>

#include "levels/level_source.h"

inline constexpr int LV_REACH_MAX_WORLDS = 512;

struct LvReach {
    bool reached[LV_TILES];    // tiles the player stands on in at least one of the levels tried
    bool pushed[LV_TILES];     // pushwall tiles that were pushed at least once
    uint8_t keys;              // key bits obtainable (bit 0 key 1, bit 1 key 2)
    int worlds;                // pushwall arrangements searched
    bool gaveUp;               // more arrangements than LV_REACH_MAX_WORLDS
    int trapPushwall;          // a pushwall whose push can cut the player off from every goal, or -1
};

// Searches the level from its start. `goal` (LV_TILES non-zero marks, or nullptr) names the tiles that end
// the level; when one can be reached at the start, every push is checked for leaving the player
// a way to one of them.
void LV_Explore(const LvLevel &level, const uint8_t *goal, LvReach *out);

// Whether a moving pushwall may enter tile (x, y): open floor with no blocking static and no
// actor. Doors count as not free.
bool LV_PushTargetFree(const LvLevel &level, int x, int y);

// The tile steps of directions 0 east, 1 north, 2 west, 3 south.
inline constexpr int LV_DX[4] = {1, 0, -1, 0};
inline constexpr int LV_DY[4] = {0, -1, 0, 1};
