// The magnified copies and fills of the video layer, the work behind every full-screen picture.
#include <benchmark/benchmark.h>

#include "support/screen.h"
#include "video/signon.h"
#include "video/pictures.h"
#include "video/screen.h"

#include <SDL.h>

#include <cstring>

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

// One palette step of a fade in a true-colour mode: the whole draw buffer converted again. The
// steps alternate between two palettes, as an unchanged palette is not shown again.
static void BM_TrueColourPaletteStep(benchmark::State &state)
{
    OpenTestScreen(640, 400, 32);
    SDL_Color dimmed[256];
    memcpy(dimmed, basePalette, sizeof dimmed);
    for (SDL_Color &c : dimmed)
        c.r /= 2;
    bool base = false;
    for (auto _ : state) {
        VL_ShowPalette(base ? basePalette : dimmed);
        base = !base;
    }
}
BENCHMARK(BM_TrueColourPaletteStep);

// A present after the 3-D view changed, on an 8-bit and a true-colour screen; args: width,
// height, depth. The worst case of the conversion: before every present the default view gets
// new pixels that all differ from their neighbours (the demos' frames repeat texels at these
// sizes), but for a quarter of its chunks that keep their colour, as the ceiling and floor do.
static void BM_PresentChangedView(benchmark::State &state)
{
    const uint32_t width = (uint32_t)state.range(0), height = (uint32_t)state.range(1);
    OpenTestScreen(width, height, (int32_t)state.range(2));
    const uint32_t cols = (width * 19 * 16 / 320) & ~15u, rows = (uint32_t)(19 * 16 * 0.5 * height / 200) & ~1u;
    const uint32_t left = (width - cols) / 2, top = (height - height / 5 - rows) / 2;
    VL_Present();
    uint8_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frame++;
        uint8_t *pixels = VL_LockDrawBuffer();
        for (uint32_t y = 0; y < rows; y++) {
            uint8_t *row = pixels + (size_t)(top + y) * drawPitch + left;
            for (uint32_t x = 0; x < cols; x++)
                row[x] = (x / 16) % 4 == 0 ? 0x1D : (uint8_t)(x * 7 + y * 3 + frame);
        }
        VL_UnlockDrawBuffer();
        state.ResumeTiming();
        VL_Present();
    }
    state.SetItemsProcessed(state.iterations() * cols * rows);
}
BENCHMARK(BM_PresentChangedView)
    ->Args({640, 400, 8})
    ->Args({640, 400, 32})
    ->Args({1920, 1200, 8})
    ->Args({1920, 1200, 32})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
