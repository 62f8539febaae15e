// Cost of the simulation's share of a play pass on the first level of the forged full data set:
// the doors, the pushwall and every actor advanced once, with the player walking and turning in
// circles (so he slides along walls) while every door of the level keeps opening and closing; and
// the player's collision test alone. No frame is drawn.
#include <benchmark/benchmark.h>

#include "game/actors.h"
#include "game/play_loop.h"
#include "game/player.h"
#include "game/doors_statics.h"
#include "platform/clock.h"
#include "support/bench_first_level.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

void StartLevel()
{
    static bool started;
    if (started)
        return;
    StartFirstLevel(320, 200);
    started = true;
}

void SimulationPass(benchmark::State &state)
{
    StartLevel();
    frametics = 4;
    controlDY = -35 * 4;
    controlDX = 15 * 4;
    for (auto _ : state) {
        for (int32_t d = 0; d < doorcount; d++)
            if (doorlist[d].doorAction == DOOR_CLOSED)
                StartDoorOpening(d);
        UpdateDoors();
        UpdatePushwall();
        AdvanceActors(AdvanceActor);
        benchmark::DoNotOptimize(player->posX);
    }
    state.counters["actors"] = static_cast<double>(actorcount);
    state.counters["doors"] = static_cast<double>(doorcount);
}
BENCHMARK(SimulationPass);

void PlayerCollision(benchmark::State &state)
{
    StartLevel();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerFits(player));
}
BENCHMARK(PlayerCollision);

}  // namespace

BENCHMARK_MAIN();
