// Placeholder levels: one closed room per map with the player in its middle and, except on the boss
// level, an elevator switch in the east wall reached from the floor tile west of it.
#include "fg_content.h"

#include <cstdio>

void FG_PlaceholderLevels(const FgSet &set, std::vector<FgLevel> &levels)
{
    levels.assign((size_t)set.episodes * 10, FgLevel{});
    for (size_t i = 0; i < levels.size(); i++) {
        FgLevel &level = levels[i];
        char name[20];
        snprintf(name, sizeof name, "Episode %d Level %d", (int)(i / 10 + 1), (int)(i % 10 + 1));
        level.name = name;
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64; x++) {
                const bool border = x == 0 || y == 0 || x == 63 || y == 63;
                level.planes[0][y * 64 + x] = border ? 1 : 108;
                level.planes[1][y * 64 + x] = 0;
            }
        }
        if (i % 10 != 8)
            level.planes[0][32 * 64 + 63] = 21;
        level.planes[1][32 * 64 + 32] = 19;
    }
}
