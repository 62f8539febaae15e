// Cost of one play pass on the first level of the forged full data set, on the dummy video
// driver under virtual time: the floor and ceiling fill alone, the whole frame (RenderFrame with
// its present), one sprite as tall as the view, the sprite pass of the start's view, a pass of
// every actor with all the enemies hunting, and the control polling. Run from anywhere; the data set is found beside the
// benchmark's own build folder.
#include <benchmark/benchmark.h>

#include "game/actors.h"
#include "game/enemies.h"
#include "game/play_loop.h"
#include "game/sight_damage.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "render/compose.h"
#include "render/projection.h"
#include "render/raycast.h"
#include "render/sprites.h"
#include "support/bench_first_level.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world/trig.h"

namespace {

// Starts the program once on the first level, at the given screen width (5:8 high).
void StartLevel(uint32_t width)
{
    static uint32_t started;
    if (started == width)
        return;
    if (started) {
        screenWidth = width;
        screenHeight = width * 5 / 8;
        VL_OpenScreen();
        SetViewWindow(screenWidth, screenHeight);
        ApplyViewSize(20);
        started = width;
        return;
    }
    StartFirstLevel(width, width * 5 / 8);
    ApplyViewSize(20);
    started = width;
}

void FloorAndCeiling(benchmark::State &state)
{
    StartLevel(static_cast<uint32_t>(state.range(0)));
    viewbase = VL_LockDrawBuffer() + viewoffset;
    viewpitch = drawPitch;
    for (auto _ : state) {
        FillFloorCeiling();
        benchmark::DoNotOptimize(viewbase);
    }
    VL_UnlockDrawBuffer();
}
BENCHMARK(FloorAndCeiling)->Arg(320)->Arg(640);

void WholeFrame(benchmark::State &state)
{
    StartLevel(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
        RenderFrame();
    state.counters["columns"] = viewcols;
    state.counters["rows"] = viewrows;
}
BENCHMARK(WholeFrame)->Arg(320)->Arg(640);

void SpriteAsTallAsTheView(benchmark::State &state)
{
    StartLevel(static_cast<uint32_t>(state.range(0)));
    for (int32_t x = 0; x < viewcols; x++)
        columnHeight[x] = 0;
    viewbase = VL_LockDrawBuffer() + viewoffset;
    viewpitch = drawPitch;
    for (auto _ : state)
        ScaleSprite(viewcols / 2, StandState(KIND_GUARD)->sprite, 8 * (viewrows / 2));
    VL_UnlockDrawBuffer();
    viewbase = nullptr;
}
BENCHMARK(SpriteAsTallAsTheView)->Arg(320)->Arg(640);

// The walls are cast once for visgrid and columnHeight, looking the way from the start that sees
// the most sprites; each iteration collects, sorts and draws.
void SpritePass(benchmark::State &state)
{
    StartLevel(static_cast<uint32_t>(state.range(0)));
    int16_t best = player->facing;
    int32_t most = -1;
    for (int16_t facing = 0; facing < ANGLES; facing += 15) {
        player->facing = facing;
        RenderFrame();
        if (seencount > most) {
            most = seencount;
            best = facing;
        }
    }
    player->facing = best;
    RenderFrame();
    viewbase = VL_LockDrawBuffer() + viewoffset;
    viewpitch = drawPitch;
    for (auto _ : state)
        DrawSprites();
    VL_UnlockDrawBuffer();
    viewbase = nullptr;
    state.counters["sprites"] = seencount;
}
BENCHMARK(SpritePass)->Arg(320)->Arg(640);

void ActorPassAllHunting(benchmark::State &state)
{
    StartLevel(320);
    godMode = 1;
    int32_t enemies = 0;
    for (objrec *a = player->nextActor; a; a = a->nextActor) {
        if ((a->actorFlags & TARGETABLE) && !(a->actorFlags & ATTACKMODE) && HuntState(a->kind)) {
            a->awake = 1;
            StartAttacking(a);
        }
        enemies += (a->actorFlags & ATTACKMODE) != 0;
    }
    frametics = 4;
    for (auto _ : state) {
        shotHeard = false;
        AdvanceActors(AdvanceActor);
    }
    godMode = 0;
    state.counters["enemies"] = enemies;
}
BENCHMARK(ActorPassAllHunting);

void ControlPolling(benchmark::State &state)
{
    StartLevel(320);
    for (auto _ : state) {
        lasttic = static_cast<int32_t>(TicClock()) - 1;
        ReadPlayerControls();
        benchmark::DoNotOptimize(controlDY);
    }
}
BENCHMARK(ControlPolling);

}  // namespace

BENCHMARK_MAIN();
