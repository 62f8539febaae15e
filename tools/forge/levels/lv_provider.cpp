// The levels' provider for the data-set builder.
#include "levels/lv_provider.h"

#include <cstdio>
#include <cstring>

#include "levels/lv_source.h"

void LV_ProvideLevels(const FgSet &set, std::vector<FgLevel> &levels)
{
    levels.assign(size_t(set.episodes) * LV_PER_EPISODE, FgLevel{});
    bool ok = true;
    for (int e = 1; e <= set.episodes; e++)
        for (int n = 1; n <= LV_PER_EPISODE; n++) {
            LvLevel lv;
            std::string error;
            if (!LV_LoadLevel(LV_SourceDir(), e, n, &lv, &error)) {
                // The loop goes on after a failure, so one run reports every bad source.
                fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
                ok = false;
                continue;
            }
            // Episodes and levels count from 1: episode 2, level 3 lands in slot 1 * 10 + 2 = 12.
            FgLevel &out = levels[size_t(e - 1) * LV_PER_EPISODE + size_t(n - 1)];
            out.name = lv.name;
            // A raw byte copy sized by the destination, so both plane arrays must keep the same
            // layout.
            memcpy(out.planes, lv.plane, sizeof out.planes);
        }
    // A failed level leaves its slot blank, so a partial list is dropped whole.
    if (!ok)
        levels.clear();
}
