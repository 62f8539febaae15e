// The timedemo: plays the built-in demos of a data set headless under virtual time as fast as the
// machine allows and prints, per demo, its frames, the wall-clock time they took, the frame rate
// and a digest of the simulation's state at its end (equal digests mean the demo replayed the
// same play).
//
//   brakmoor-timedemo DATADIR [--demo N] [--res W H]
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/bk_main.h"
#include "game/bk_game.h"
#include "game/bk_loop.h"
#include "game/bk_play.h"
#include "platform/pf_clock.h"

static int Usage(const char *problem)
{
    if (problem)
        fprintf(stderr, "brakmoor-timedemo: %s\n", problem);
    fprintf(stderr, "usage: brakmoor-timedemo DATADIR [--demo N] [--res W H]\n");
    return 1;
}

static bool ReadNumber(const char *text, long low, long high, long *value)
{
    char *end = nullptr;
    *value = std::strtol(text, &end, 10);
    return end != text && !*end && *value >= low && *value <= high;
}

int main(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return Usage(nullptr);
    long demo = -1, width = 320, height = 200;
    for (int i = 2; i < argc; i++) {
        if (!std::strcmp(argv[i], "--demo") && i + 1 < argc) {
            if (!ReadNumber(argv[++i], 0, 3, &demo))
                return Usage("--demo takes 0, 1, 2 or 3");
        } else if (!std::strcmp(argv[i], "--res") && i + 2 < argc) {
            if (!ReadNumber(argv[i + 1], 320, MAX_SCREEN_SIZE, &width) ||
                !ReadNumber(argv[i + 2], 200, MAX_SCREEN_SIZE, &height) || width % 320 || height % 200)
                return Usage("--res takes a width that is a multiple of 320 and a height that is a multiple of 200");
            i += 2;
        } else {
            return Usage((std::string("unknown argument ") + argv[i]).c_str());
        }
    }
    if (chdir(argv[1]) != 0)
        return Usage((std::string("cannot enter ") + argv[1]).c_str());

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    runFullScreen = false;
    skipIntro = true;
    screenWidth = static_cast<uint32_t>(width);
    screenHeight = static_cast<uint32_t>(height);
    screenDepth = 8;
    PF_UseVirtualTime(0);
    DetectDataSet();
    StartupSystem();

    for (int n = demo < 0 ? 0 : static_cast<int>(demo); n <= (demo < 0 ? 3 : demo); n++) {
        const auto start = std::chrono::steady_clock::now();
        PlayDemoGame(n);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Every pass of a demo is four tics.
        const int32_t levelTics = gamerec.levelTics;
        const int32_t frames = levelTics / 4;
        printf("demo %d: %d frames, %.3f s, %.1f fps, digest %016" PRIx64 "\n", n, frames, seconds,
               seconds > 0 ? frames / seconds : 0.0, GameStateDigest());
        fflush(stdout);
    }
    ExitProgram(nullptr);
}
