// The magnified copies and fills of the video layer, the work behind every full-screen picture.
#include <benchmark/benchmark.h>

#include "frame/bk_main.h"
#include "platform/pf_clock.h"
#include "video/ox_signon.h"
#include "video/ox_vh.h"
#include "video/ox_vl.h"

#include <SDL.h>

#include <cstdlib>

static void OpenScreen(uint32_t width, uint32_t height, int32_t depth)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    PF_UseVirtualTime(0);
    screenWidth = width;
    screenHeight = height;
    screenDepth = depth;
    runFullScreen = false;
    flipBuffered = false;
    VL_OpenScreen();
}

// A whole 320 x 200 picture magnified onto the screen; the argument is the scale factor.
static void BM_FullScreenPicture(benchmark::State &state)
{
    uint32_t factor = (uint32_t)state.range(0);
    OpenScreen(320 * factor, 200 * factor, 8);
    BuildSignonPicture();
    VH_MakePlanar();
    for (auto _ : state) {
        VL_MemToScreenScaledCoord(signon, SIGNON_WIDTH, SIGNON_HEIGHT, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * SIGNON_WIDTH * SIGNON_HEIGHT);
}
BENCHMARK(BM_FullScreenPicture)->Arg(1)->Arg(2)->Arg(3)->Arg(6);

// A 64 x 72 latch (the tile sheet) magnified; the argument is the scale factor.
static void BM_LatchCopy(benchmark::State &state)
{
    uint32_t factor = (uint32_t)state.range(0);
    OpenScreen(320 * factor, 200 * factor, 8);
    SDL_Surface *latch = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 72, 8, 0, 0, 0, 0);
    SDL_SetColors(latch, basePalette, 0, 256);
    for (auto _ : state) {
        VL_LatchToScreenScaledCoord(latch, 0, 0, 64, 72, 0, 0);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(latch);
}
BENCHMARK(BM_LatchCopy)->Arg(1)->Arg(2)->Arg(3);

// One palette step of a fade in a true-colour mode: the whole draw buffer re-blitted.
static void BM_TrueColourPaletteStep(benchmark::State &state)
{
    OpenScreen(640, 400, 32);
    for (auto _ : state)
        VL_ShowPalette(basePalette);
}
BENCHMARK(BM_TrueColourPaletteStep);

BENCHMARK_MAIN();
