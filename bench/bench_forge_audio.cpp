// Cost of the forge's audio generators, which run every time the build forges a data set: all 87
// effects in both renditions, the 46 digitized sounds, the 27 songs; the export's rendering of
// one song through the synthesizer at 44100 Hz; and the import's resampling of ten seconds of a
// 192000 Hz recording to the digitized rate, the steepest it makes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "audio/digitized.h"
#include "audio/effects.h"
#include "audio/music.h"
#include "audio/render.h"
#include "formats/wav.h"
#include "sound/synth.h"

namespace {

const FgSet set = {"bk6", 6, false};

void BM_Effects(benchmark::State &state)
{
    std::vector<FgPcSound> pc;
    std::vector<FgAdlibSound> adlib;
    for (auto _ : state) {
        FG_AudioEffects(set, pc, adlib);
        benchmark::DoNotOptimize(adlib.data());
    }
}
BENCHMARK(BM_Effects)->Unit(benchmark::kMillisecond);

void BM_DigiSounds(benchmark::State &state)
{
    std::vector<FgDigiSound> sounds;
    for (auto _ : state) {
        FG_AudioDigiSounds(set, sounds);
        benchmark::DoNotOptimize(sounds.data());
    }
}
BENCHMARK(BM_DigiSounds)->Unit(benchmark::kMillisecond);

void BM_Songs(benchmark::State &state)
{
    std::vector<FgSong> songs;
    for (auto _ : state) {
        FG_AudioSongs(set, songs);
        benchmark::DoNotOptimize(songs.data());
    }
}
BENCHMARK(BM_Songs)->Unit(benchmark::kMillisecond);

void BM_RenderTitleSong(benchmark::State &state)
{
    SYN_Destroy();
    SYN_Create(SYN_CLOCK, 44100);
    const FG_SynthOps synth = {SYN_Reset, SYN_WriteReg, SYN_Render, nullptr};
    FgSong song;
    FG_ComposeSong(7, song);
    for (auto _ : state) {
        std::vector<int16_t> samples = FG_RenderSong(synth, song, 44100, 1);
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["song_seconds"] = FG_SongLoopTicks(song) / double(FG_MUSIC_TICKRATE);
}
BENCHMARK(BM_RenderTitleSong)->Unit(benchmark::kMillisecond);

}  // namespace

void BM_ResampleImport(benchmark::State &state)
{
    constexpr uint32_t rate = 192000;
    std::vector<float> recording(10 * rate);
    for (size_t i = 0; i < recording.size(); i++)
        recording[i] = 0.5f * (float)std::sin((double)i * 0.013) + 0.25f * (float)std::sin((double)i * 0.41);
    for (auto _ : state) {
        std::vector<float> samples = FG_Resample(recording, rate, FG_DIGIRATE);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_ResampleImport)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
