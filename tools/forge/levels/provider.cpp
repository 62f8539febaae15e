// The levels' provider for the data-set builder.
#include "levels/provider.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

// Compiles the level sources into one flat list in slot order, going on past a bad source so that
// one run gathers the problems of all of them; the error text doubles as the failure flag, and any
// text in it empties the list.
bool LV_LoadLevels(const std::string &dir, int episodes, std::vector<FgLevel> &levels, std::string *error,
                   const LvCheckRoutine &check)
{
    levels.assign(size_t(episodes) * LV_PER_EPISODE, FgLevel{});
    error->clear();
    std::error_code failed;
    if (!std::filesystem::is_directory(dir, failed)) {
        levels.clear();
        *error = "can't open the level directory " + dir;
        return false;
    }
    for (int e = 1; e <= episodes; e++)
        for (int n = 1; n <= LV_PER_EPISODE; n++) {
            LvLevel lv;
            std::string problem;
            if (!LV_LoadLevel(dir, e, n, &lv, &problem, check)) {
                *error += (error->empty() ? "" : "\n") + problem;
                continue;
            }
            // Episodes and levels count from 1, slots from 0: with 10 levels an episode, episode 2
            // level 3 lands in slot 12.
            FgLevel &out = levels[size_t(e - 1) * LV_PER_EPISODE + size_t(n - 1)];
            out.name = lv.name;
            memcpy(out.planes, lv.plane, sizeof out.planes);
        }
    if (error->empty())
        return true;
    // Failed sources leave blank slots behind, so the whole list goes.
    levels.clear();
    return false;
}

void LV_ProvideLevels(const FgSet &set, std::vector<FgLevel> &levels)
{
    std::string error;
    if (!LV_LoadLevels(LV_SourceDir(), set.episodes, levels, &error))
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
}
