// The timedemo: plays the built-in demos of a data set headless under virtual time as fast as the
// machine allows and prints, per demo, its frames, the wall-clock time they took, the median and
// 99th-percentile time from one shown frame to the next, the frame rate and a digest of the
// simulation's state at its end (equal digests mean the demo replayed the same play). Beside them it
// puts the median frame time as a multiple of one memset of the whole screen surface, timed in the
// same run just before the demo: every frame writes each pixel at least once, so that multiple is
// how far a frame is from the floor, whatever the machine. With --frame-digest it also hashes every
// shown frame as it reached the screen (the screen surface's pixels, and the palette on an 8-bit
// screen), so that two renderers can be proved to show the same pictures; the hashing then counts
// in the frame times.
//
// With --soak SECONDS it replays the demos in turn until that much wall-clock time has passed and
// prints the rounds and frames played, whether every round ended each demo with the same digest,
// and the resident memory after start-up, after the first round and at the end, so that memory
// that grows over a long run shows as a number. It fails when a digest changes.
//
//   brakmoor-timedemo DATADIR [--demo N] [--res W H] [--widescreen] [--bits 8|16|24|32]
//                     [--frame-digest] [--soak SECONDS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/headless.h"
#include "frame/options.h"
#include "frame/program.h"
#include "game/demos.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "render/compose.h"
#include "render/projection.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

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
    fprintf(stderr, "usage: brakmoor-timedemo DATADIR [--demo N] [--res W H] [--widescreen] [--bits 8|16|24|32] "
                    "[--frame-digest] [--soak SECONDS]\n");
    return 1;
}

// The process's resident set in KiB, as the kernel counts it.
long ResidentKiB()
{
    long pages = 0, resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Plays demos first..last once; their end digests go to `digests` and their frames are added up.
void PlayRound(int first, int last, std::vector<uint64_t> &digests, long *frames)
{
    digests.clear();
    for (int n = first; n <= last; n++) {
        shownAt.clear();
        PlayDemoGame(n);
        *frames += gamerec.levelTics / 4;
        digests.push_back(GameStateDigest());
    }
}

int Soak(int first, int last, long seconds)
{
    const long startKiB = ResidentKiB();
    const auto start = clocktype::now();
    std::vector<uint64_t> firstDigests, digests;
    long frames = 0, rounds = 1, changed = 0;
    PlayRound(first, last, firstDigests, &frames);
    const long warmKiB = ResidentKiB();
    while (clocktype::now() - start < std::chrono::seconds(seconds)) {
        PlayRound(first, last, digests, &frames);
        changed += digests != firstDigests;
        rounds++;
    }
    const long endKiB = ResidentKiB();
    const double took = std::chrono::duration<double>(clocktype::now() - start).count();
    printf("soak: %ld rounds of demos %d-%d in %.1f s, %ld frames, digests", rounds, first, last, took, frames);
    for (uint64_t d : firstDigests)
        printf(" %016" PRIx64, d);
    printf(" (%s), resident memory %ld KiB after start-up, %ld KiB after the first round, %ld KiB at the end "
           "(%+ld KiB since the first round)\n",
           changed ? "CHANGED in later rounds" : "the same every round", startKiB, warmKiB, endKiB, endKiB - warmKiB);
    fflush(stdout);
    return changed ? 1 : 0;
}

// The median time in milliseconds of one memset of as many bytes as the screen surface holds, into
// a buffer of its own (the screen keeps what was shown), over enough rounds to be steady.
double MemsetScreenMs()
{
    static std::vector<uint8_t> screen;
    screen.assign(static_cast<size_t>(videoSurface->pitch) * videoSurface->h, 0);
    std::vector<double> times;
    for (int round = 0; round < 101; round++) {
        const auto start = clocktype::now();
        std::memset(screen.data(), round, screen.size());
        // The stores must happen although nothing reads them.
        asm volatile("" : : "r"(screen.data()) : "memory");
        times.push_back(std::chrono::duration<double, std::milli>(clocktype::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return Percentile(times, 50);
}

const char RES_USAGE[] = "--res takes a width that is a multiple of 320 and a height that is a multiple of 200, or "
                         "with --widescreen any size from 4:3 to 32:9";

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
    long demo = -1, width = 320, height = 200, bits = 8, soakSeconds = 0;
    for (int i = 2; i < argc; i++) {
        if (!std::strcmp(argv[i], "--demo") && i + 1 < argc) {
            if (!ReadNumber(argv[++i], 0, 3, &demo))
                return Usage("--demo takes 0, 1, 2 or 3");
        } else if (!std::strcmp(argv[i], "--res") && i + 2 < argc) {
            if (!ReadNumber(argv[i + 1], 320, MAX_SCREEN_SIZE, &width) ||
                !ReadNumber(argv[i + 2], 200, MAX_SCREEN_SIZE, &height))
                return Usage(RES_USAGE);
            i += 2;
        } else if (!std::strcmp(argv[i], "--widescreen")) {
            widescreenAsked = true;
        } else if (!std::strcmp(argv[i], "--bits") && i + 1 < argc) {
            if (!ReadNumber(argv[++i], 8, 32, &bits) || bits % 8)
                return Usage("--bits takes 8, 16, 24 or 32");
        } else if (!std::strcmp(argv[i], "--frame-digest")) {
            digestFrames = true;
        } else if (!std::strcmp(argv[i], "--soak") && i + 1 < argc) {
            if (!ReadNumber(argv[++i], 1, 7 * 24 * 3600, &soakSeconds))
                return Usage("--soak takes a number of seconds, 1 to a week");
        } else {
            return Usage((std::string("unknown argument ") + argv[i]).c_str());
        }
    }
    if (widescreenAsked ? WidescreenSizeProblem(static_cast<uint32_t>(width), static_cast<uint32_t>(height)) != nullptr
                        : width % 320 || height % 200)
        return Usage(RES_USAGE);
    if (chdir(argv[1]) != 0)
        return Usage((std::string("cannot enter ") + argv[1]).c_str());

    PF_UseVirtualTime(0);
    // The configuration the program writes at its end goes to a folder of the run's own, never
    // into the data set, which may be a player's.
    static std::string home = (std::filesystem::temp_directory_path() / "brakmoor-timedemo-XXXXXX").string();
    if (!mkdtemp(home.data()))
        return Usage("cannot make a temporary folder for the configuration");
    std::atexit([] { std::error_code ignored; std::filesystem::remove_all(home, ignored); });
    std::snprintf(configDir, sizeof configDir, "%s/", home.c_str());
    StartupHeadless(static_cast<uint32_t>(width), static_cast<uint32_t>(height), static_cast<int32_t>(bits));
    // A settings file left in the data set's directory has no say: the command line alone decides.
    widescreen = widescreenAsked;
    ApplyViewSize(viewsizenum);
    frameShownHook = FrameShown;

    const int first = demo < 0 ? 0 : static_cast<int>(demo), last = demo < 0 ? 3 : static_cast<int>(demo);
    if (soakSeconds) {
        const int status = Soak(first, last, soakSeconds);
        if (status)
            PF_Fatal("brakmoor-timedemo: a demo's digest changed between rounds");
        PF_Quit();
    }
    for (int n = first; n <= last; n++) {
        shownAt.clear();
        shownAt.reserve(4096);
        frameDigest = 14695981039346656037ull;
        const double memsetMs = MemsetScreenMs();
        const auto start = clocktype::now();
        PlayDemoGame(n);
        const double seconds = std::chrono::duration<double>(clocktype::now() - start).count();
        const std::vector<double> times = FrameTimes();
        // Every pass of a demo is four tics.
        const int32_t levelTics = gamerec.levelTics;
        const int32_t frames = levelTics / 4;
        const double median = Percentile(times, 50);
        printf("demo %d: %d frames, %.3f s, median %.3f ms, 99th %.3f ms, %.1fx a memset of the screen (%.3f ms), "
               "%.1f fps, digest %016" PRIx64,
               n, frames, seconds, median, Percentile(times, 99), memsetMs > 0 ? median / memsetMs : 0.0, memsetMs,
               seconds > 0 ? frames / seconds : 0.0, GameStateDigest());
        if (digestFrames)
            printf(", %zu frames shown, frame digest %016" PRIx64, shownAt.size(), frameDigest);
        printf("\n");
        fflush(stdout);
    }
    PF_Quit();
}
