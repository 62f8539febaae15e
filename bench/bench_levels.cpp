// Cost of the levels in the forge, which compiles and validates every level source each time the
// build forges a data set: all 60 sources of the full set, the validator and the path search on
// one level, and laying all 60 out afresh with the generator.
#include <benchmark/benchmark.h>

#include "levels/generate.h"
#include "levels/provider.h"
#include "levels/reach.h"
#include "levels/compile.h"
#include "levels/validate.h"

namespace {

void BM_LoadAllSources(benchmark::State &state)
{
    std::vector<FgLevel> levels;
    std::string error;
    for (auto _ : state) {
        if (!LV_LoadLevels(LV_SourceDir(), LV_EPISODES, levels, &error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(levels.data());
    }
}
BENCHMARK(BM_LoadAllSources)->Unit(benchmark::kMillisecond);

LvLevel BossLevel()
{
    LvLevel lv{};
    std::string error;
    LV_LoadLevel(LV_SourceDir(), 6, 9, &lv, &error);
    return lv;
}

void BM_ValidateOneLevel(benchmark::State &state)
{
    LvLevel lv = BossLevel();
    for (auto _ : state)
        benchmark::DoNotOptimize(LV_Validate(lv));
}
BENCHMARK(BM_ValidateOneLevel)->Unit(benchmark::kMicrosecond);

void BM_PathSearchOneLevel(benchmark::State &state)
{
    LvLevel lv = BossLevel();
    static LvReach reach;
    for (auto _ : state) {
        LV_Explore(lv, nullptr, &reach);
        benchmark::DoNotOptimize(reach.keys);
    }
}
BENCHMARK(BM_PathSearchOneLevel)->Unit(benchmark::kMicrosecond);

void BM_GenerateAll(benchmark::State &state)
{
    static LvLevel lv;
    std::string error;
    for (auto _ : state)
        for (int e = 1; e <= LV_EPISODES; e++)
            for (int n = 1; n <= LV_PER_EPISODE; n++)
                benchmark::DoNotOptimize(LV_Generate(e, n, &lv, &error));
}
BENCHMARK(BM_GenerateAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
