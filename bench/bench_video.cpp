// The magnified copies and fills of the video layer, the work behind every full-screen picture.
#include <benchmark/benchmark.h>

#include "support/screen.h"
#include "video/ox_signon.h"
#include "video/ox_vh.h"
#include "video/ox_vl.h"

#include <SDL.h>

// A whole 320 x 200 picture magnified onto the screen; the argument is the scale factor.
static void BM_FullScreenPicture(benchmark::State &state)
{
    uint32_t factor = (uint32_t)state.range(0);
    OpenTestScreen(320 * factor, 200 * factor, 8);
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
    OpenTestScreen(320 * factor, 200 * factor, 8);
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
    OpenTestScreen(640, 400, 32);
    for (auto _ : state)
        VL_ShowPalette(basePalette);
}
BENCHMARK(BM_TrueColourPaletteStep);

BENCHMARK_MAIN();
