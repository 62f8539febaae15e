// The timedemo: plays the built-in demos of a data set headless under virtual time as fast as the
// machine allows and prints, per demo, its frames, the wall-clock time they took, the median and
// 99th-percentile time from one shown frame to the next, the frame rate and a digest of the
// simulation's state at its end (equal digests mean the demo replayed the same play). With
// --frame-digest it also hashes every shown frame as it reached the screen (the screen surface's
// pixels, and the palette on an 8-bit screen), so that two renderers can be proved to show the
// same pictures; the hashing then counts in the frame times.
//
//   brakmoor-timedemo DATADIR [--demo N] [--res W H] [--bits 8|16|24|32] [--frame-digest]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/bk_main.h"
#include "game/bk_game.h"
#include "game/bk_loop.h"
#include "game/bk_play.h"
#include "platform/pf_clock.h"
#include "render/bk_frame.h"
#include "video/ox_vl.h"

namespace {

using clocktype = std::chrono::steady_clock;

std::vector<clocktype::time_point> shownAt;
bool digestFrames;
uint64_t frameDigest;

// FNV-1a over 64-bit words, then over the bytes left at the end of the row.
void Hash(const uint8_t *p, size_t size)
{
    constexpr uint64_t PRIME = 1099511628211ull;
    uint64_t h = frameDigest;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * PRIME;
    }
    for (; i < size; i++)
        h = (h ^ p[i]) * PRIME;
    frameDigest = h;
}

void DigestScreen()
{
    SDL_Surface *s = videoSurface;
    if (SDL_MUSTLOCK(s))
        SDL_LockSurface(s);
    const size_t rowBytes = static_cast<size_t>(s->w) * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; y++)
        Hash(static_cast<const uint8_t *>(s->pixels) + static_cast<size_t>(y) * s->pitch, rowBytes);
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    if (s->format->BitsPerPixel == 8)
        Hash(reinterpret_cast<const uint8_t *>(livePalette), sizeof livePalette);
}

void FrameShown()
{
    if (digestFrames)
        DigestScreen();
    shownAt.push_back(clocktype::now());
}

// The milliseconds between successive shown frames, sorted.
std::vector<double> FrameTimes()
{
    std::vector<double> times;
    for (size_t i = 1; i < shownAt.size(); i++)
        times.push_back(std::chrono::duration<double, std::milli>(shownAt[i] - shownAt[i - 1]).count());
    std::sort(times.begin(), times.end());
    return times;
}

double Percentile(const std::vector<double> &sorted, int percent)
{
    if (sorted.empty())
        return 0;
    size_t at = (sorted.size() * static_cast<size_t>(percent) + 99) / 100;
    return sorted[std::min(sorted.size() - 1, at ? at - 1 : 0)];
}

int Usage(const char *problem)
{
    if (problem)
        fprintf(stderr, "brakmoor-timedemo: %s\n", problem);
    fprintf(stderr, "usage: brakmoor-timedemo DATADIR [--demo N] [--res W H] [--bits 8|16|24|32] [--frame-digest]\n");
    return 1;
}

bool ReadNumber(const char *text, long low, long high, long *value)
{
    char *end = nullptr;
    *value = std::strtol(text, &end, 10);
    return end != text && !*end && *value >= low && *value <= high;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return Usage(nullptr);
    long demo = -1, width = 320, height = 200, bits = 8;
    for (int i = 2; i < argc; i++) {
        if (!std::strcmp(argv[i], "--demo") && i + 1 < argc) {
            if (!ReadNumber(argv[++i], 0, 3, &demo))
                return Usage("--demo takes 0, 1, 2 or 3");
        } else if (!std::strcmp(argv[i], "--res") && i + 2 < argc) {
            if (!ReadNumber(argv[i + 1], 320, MAX_SCREEN_SIZE, &width) ||
                !ReadNumber(argv[i + 2], 200, MAX_SCREEN_SIZE, &height) || width % 320 || height % 200)
                return Usage("--res takes a width that is a multiple of 320 and a height that is a multiple of 200");
            i += 2;
        } else if (!std::strcmp(argv[i], "--bits") && i + 1 < argc) {
            if (!ReadNumber(argv[++i], 8, 32, &bits) || bits % 8)
                return Usage("--bits takes 8, 16, 24 or 32");
        } else if (!std::strcmp(argv[i], "--frame-digest")) {
            digestFrames = true;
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
    screenDepth = static_cast<int32_t>(bits);
    PF_UseVirtualTime(0);
    DetectDataSet();
    StartupSystem();
    frameShownHook = FrameShown;

    for (int n = demo < 0 ? 0 : static_cast<int>(demo); n <= (demo < 0 ? 3 : demo); n++) {
        shownAt.clear();
        shownAt.reserve(4096);
        frameDigest = 14695981039346656037ull;
        const auto start = clocktype::now();
        PlayDemoGame(n);
        const double seconds = std::chrono::duration<double>(clocktype::now() - start).count();
        const std::vector<double> times = FrameTimes();
        // Every pass of a demo is four tics.
        const int32_t levelTics = gamerec.levelTics;
        const int32_t frames = levelTics / 4;
        printf("demo %d: %d frames, %.3f s, median %.3f ms, 99th %.3f ms, %.1f fps, digest %016" PRIx64, n, frames,
               seconds, Percentile(times, 50), Percentile(times, 99), seconds > 0 ? frames / seconds : 0.0,
               GameStateDigest());
        if (digestFrames)
            printf(", %zu frames shown, frame digest %016" PRIx64, shownAt.size(), frameDigest);
        printf("\n");
        fflush(stdout);
    }
    ExitProgram(nullptr);
}
