// The pixel dissolve and the status bar's redraw: what a revealed frame and a changed bar cost.
#include <benchmark/benchmark.h>

#include "game/level_setup.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "support/screen.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"

#include <SDL.h>

// The bar's and the dissolve's screen: the tests' headless one, with the dissolve's order.
static void OpenScreen(uint32_t width, uint32_t height, int32_t depth)
{
    OpenTestScreen(width, height, depth);
    VH_SetupDissolve();
}

// A whole dissolve under virtual time (no pacing sleeps): arguments depth, then 0 for the whole
// 640 x 400 screen in 20 frames or 1 for a 608 x 304 view in 70 frames.
static void BM_Dissolve(benchmark::State &state)
{
    OpenScreen(640, 400, (int32_t)state.range(0));
    const bool view = state.range(1) == 1;
    const int x = view ? 16 : 0, y = view ? 8 : 0, w = view ? 608 : 640, h = view ? 304 : 400;
    VL_FillScreen(7);
    for (auto _ : state) {
        VH_Dissolve(x, y, w, h, view ? 70 : 20);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_Dissolve)->Args({8, 0})->Args({32, 0})->Args({8, 1})->Args({32, 1})->Unit(benchmark::kMillisecond);

// Every live element of the bar drawn again from latches of the bar's sizes; the argument is the
// scale factor.
static void BM_StatusBarRedraw(benchmark::State &state)
{
    const uint32_t factor = (uint32_t)state.range(0);
    OpenScreen(320 * factor, 200 * factor, 8);
    for (int k = 0; k < LATCHPICCOUNT; k++) {
        const int w = k < 4 ? 48 : k < 7 ? 16 : k < 18 ? 8 : 24;
        const int h = k < 4 ? 24 : k < 18 ? 16 : 32;
        latchsurfaces[2 + k] = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
        SDL_SetColors(latchsurfaces[2 + k], basePalette, 0, 256);
    }
    StartNewGame(DIFF_NORMAL, 0);
    viewsizenum = 19;
    for (auto _ : state) {
        DrawStatusElements();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StatusBarRedraw)->Arg(1)->Arg(2)->Arg(3);

BENCHMARK_MAIN();
