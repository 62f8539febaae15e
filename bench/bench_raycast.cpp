// Cost of the wall pass of one frame at 320 x 200, 640 x 400 and 1920 x 1200: a room seen across
// its length, and a corridor of doors and frames seen from close by. The second argument picks the
// way the view is drawn: 0 fills floor and ceiling and draws the posts down the rows of the view
// (FillFloorCeiling, CastRays and the last post), 1 draws it a tile of columns at a time and turns
// the tiles into rows (DrawWalls), as the frame does.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/actors.h"
#include "game/doors_statics.h"
#include "platform/options.h"
#include "render/compose.h"
#include "render/projection.h"
#include "render/raycast.h"
#include "resources/pagefile.h"
#include "video/screen.h"
#include "world/level.h"
#include "world/trig.h"

namespace {

// The sprite and sound page numbers start right after this count: 134 wall and door pages, 0 to
// 133, then page 134 for sprites and 135 for sounds.
constexpr uint32_t WALLPAGES = 2 * 63 + 8;

struct Frame {
    std::vector<uint8_t> pages = std::vector<uint8_t>(WALLPAGES * 4096 + 4096);
    std::vector<uint8_t *> pointers;
    std::vector<int16_t> angles;
    std::vector<int32_t> heights;
    // Rows padded as the draw buffer's are, so that a column of the view does not fall into a few
    // sets of the cache.
    uint32_t pitch;
    std::vector<uint8_t> pixels;

    Frame(uint32_t width, uint32_t height)
        : angles(width), heights(width), pitch(width + 16), pixels(static_cast<size_t>(width + 16) * height)
    {
        for (size_t i = 0; i < pages.size(); i++)
            pages[i] = static_cast<uint8_t>(i * 7 + i / 4096);
        for (uint32_t p = 0; p <= WALLPAGES + 1; p++)
            pointers.push_back(pages.data() + p * 4096);
        pageptrs = pointers.data();
        pagecount = WALLPAGES + 1;
        spritestartpage = WALLPAGES;
        soundstartpage = WALLPAGES + 1;
        screenWidth = width;
        screenHeight = height;
        scaleFactor = width / 320;
        drawPitch = pitch;
        columnAngle = angles.data();
        columnHeight = heights.data();
        BuildTrigTables();
        BuildFacePageTables();
        SetViewWindow(width, height);
        viewbase = pixels.data();
        viewpitch = pitch;
        ResetActorList();
        std::memset(tilegrid, 0, sizeof tilegrid);
        for (int i = 0; i < MAPSIZE; i++)
            tilegrid[i][0] = tilegrid[i][MAPSIZE - 1] = tilegrid[0][i] = tilegrid[MAPSIZE - 1][i] =
                static_cast<uint8_t>(1 + i % 9);
    }

    void Draw(bool tiled)
    {
        SetViewPoint();
        if (tiled) {
            DrawWalls(0x1D, FLOORCOLOUR);
            return;
        }
        FillFloorCeiling();
        prevkind = -1;
        CastRays();
        DrawWallPost();
    }
};

void AcrossTheRoom(benchmark::State &state)
{
    Frame frame(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(0)) * 5 / 8);
    player->posX = 2 * 65536;
    player->posY = 32 * 65536;
    player->facing = 10;
    for (auto _ : state) {
        frame.Draw(state.range(1));
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(AcrossTheRoom)->ArgsProduct({{320, 640, 1920}, {0, 1}});

void DoorsAndFrames(benchmark::State &state)
{
    Frame frame(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(0)) * 5 / 8);
    doorcount = 0;
    for (int x = 8; x < 56; x += 2) {
        tilegrid[x][30] = tilegrid[x][34] = 3 | 0x40;
        tilegrid[x][29] = tilegrid[x][35] = 5;
        int n = doorcount++;
        doorlist[n] = {static_cast<uint8_t>(x), 32, 1, static_cast<uint8_t>(n % 6), DOOR_CLOSED, 0};
        dooropening[n] = static_cast<uint16_t>(n * 2731);
        tilegrid[x][32] = static_cast<uint8_t>(0x80 | n);
        tilegrid[x][31] = tilegrid[x][33] = 3 | 0x40;
    }
    player->posX = 5 * 65536;
    player->posY = 32 * 65536 + 0x8000;
    player->facing = 5;
    for (auto _ : state) {
        frame.Draw(state.range(1));
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(DoorsAndFrames)->ArgsProduct({{320, 640, 1920}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
