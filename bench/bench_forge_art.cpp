// Cost of the forge's art generators, which run every time the build forges a data set: every
// wall and door page, every sprite, the pictures of one edition, both fonts and the tiles.
#include <benchmark/benchmark.h>

#include "art/providers.h"

namespace {

const FgSet set = {"bk6", 6, false};

void BM_Walls(benchmark::State &state) {
    std::vector<FgImage64> walls;
    for (auto _ : state) {
        ART_ProvideWalls(set, walls);
        benchmark::DoNotOptimize(walls.data());
    }
}
BENCHMARK(BM_Walls)->Unit(benchmark::kMillisecond);

void BM_Sprites(benchmark::State &state) {
    std::vector<FgSprite> sprites;
    for (auto _ : state) {
        ART_ProvideSprites(set, sprites);
        benchmark::DoNotOptimize(sprites.data());
    }
}
BENCHMARK(BM_Sprites)->Unit(benchmark::kMillisecond);

void BM_Pictures(benchmark::State &state) {
    std::vector<FgPicture> pictures;
    for (auto _ : state) {
        ART_ProvidePictures(set, pictures);
        benchmark::DoNotOptimize(pictures.data());
    }
}
BENCHMARK(BM_Pictures)->Unit(benchmark::kMillisecond);

void BM_FontsAndTiles(benchmark::State &state) {
    FgFont fonts[2];
    std::vector<FgTile> tiles;
    for (auto _ : state) {
        ART_ProvideFonts(set, fonts);
        ART_ProvideTiles(set, tiles);
        benchmark::DoNotOptimize(tiles.data());
    }
}
BENCHMARK(BM_FontsAndTiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
