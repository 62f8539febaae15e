// Benchmarks on the forged full data set: the program started on its first level, headless and
// under virtual time. The data set is found beside the benchmark's own build folder, so that a
// benchmark runs from any working directory.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "frame/headless.h"
#include "frame/options.h"
#include "game/level_setup.h"
#include "platform/clock.h"
#include "world/gamerec.h"

// The folder of a forged data set, found from the benchmark program's own path.
inline std::string ForgedSetDir(const char *set = "bk6")
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        abort();
    exe[n] = 0;
    std::string dir(exe);
    return dir.substr(0, dir.rfind('/')) + "/../data/" + set;
}

inline void StartFirstLevel(uint32_t width, uint32_t height)
{
    const std::string dir = ForgedSetDir();
    PF_UseVirtualTime(1000);
    if (chdir(dir.c_str()) != 0)
        abort();
    StartupHeadless(width, height, 8);
    StartNewGame(DIFF_NORMAL, 0);
    newGameStarted = false;
    SetupLevel();
}
