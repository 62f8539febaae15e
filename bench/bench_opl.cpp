// Synthesizer throughput: output samples per second of our OPL2 model on a forged song, and of the
// independent reference models from the system library on the same register stream when it is
// installed. The song's events are paced as the music hook paces them: 63 samples per music tick
// at 44100 Hz.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content.h"
#include "sound/synth.h"

#ifdef BENCH_HAVE_ADPLUG
#include <adplug/emuopl.h>
#include <adplug/kemuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/temuopl.h>
#include <adplug/wemuopl.h>
#endif

namespace {

constexpr uint32_t RATE = 44100;
constexpr uint32_t SAMPLESPERTICK = RATE / 700;
constexpr uint32_t SECONDS = 10;

struct scheduled {
    uint8_t reg, value;
    uint32_t frames;   // to render after the write
};

// The first ten seconds of the level song the forge writes first, looped if it is shorter.
const std::vector<scheduled> &Schedule()
{
    static std::vector<scheduled> schedule;
    if (!schedule.empty())
        return schedule;
    FgSet set{"bk6", 6, false};
    std::vector<FgSong> songs;
    fgProviders.songs(set, songs);
    const FgSong &song = songs.at(0);
    uint32_t total = 0;
    while (total < RATE * SECONDS) {
        for (const FgOplEvent &e : song.events) {
            uint32_t frames = e.delay * SAMPLESPERTICK;
            schedule.push_back({e.reg, e.value, frames});
            total += frames;
            if (total >= RATE * SECONDS)
                break;
        }
    }
    return schedule;
}

uint32_t TotalFrames()
{
    uint32_t total = 0;
    for (const scheduled &s : Schedule())
        total += s.frames;
    return total;
}

void BM_SynthOurs(benchmark::State &state)
{
    SYN_Destroy();
    SYN_Create(SYN_CLOCK, RATE);
    std::vector<int16_t> buffer;
    for (auto _ : state) {
        SYN_Reset();
        SYN_WriteReg(1, 0x20);
        for (const scheduled &s : Schedule()) {
            SYN_WriteReg(s.reg, s.value);
            if (!s.frames)
                continue;
            buffer.resize(2 * s.frames);
            SYN_Render(buffer.data(), static_cast<int32_t>(s.frames));
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * TotalFrames());
}
BENCHMARK(BM_SynthOurs)->Unit(benchmark::kMillisecond);

#ifdef BENCH_HAVE_ADPLUG
// Reference models, each asked for mono 16-bit output except the OPL3 model, which gives stereo.
template <int Model>
void BM_SynthReference(benchmark::State &state)
{
    std::unique_ptr<Copl> opl;
    int channels = 1;
    switch (Model) {
    case 1:
        opl.reset(new CEmuopl(RATE, true, false));
        break;
    case 2:
        opl.reset(new CNemuopl(RATE));
        channels = 2;
        break;
    case 3:
        opl.reset(new CKemuopl(RATE, true, false));
        break;
    case 5:
        opl.reset(new CTemuopl(RATE, true, false));
        break;
    default:
        opl.reset(new CWemuopl(RATE, true, false));
        break;
    }
    std::vector<int16_t> buffer;
    for (auto _ : state) {
        opl->init();
        opl->write(1, 0x20);
        for (const scheduled &s : Schedule()) {
            opl->write(s.reg, s.value);
            if (!s.frames)
                continue;
            buffer.resize(static_cast<size_t>(channels) * s.frames);
            opl->update(buffer.data(), static_cast<int>(s.frames));
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * TotalFrames());
}
BENCHMARK_TEMPLATE(BM_SynthReference, 1)->Name("BM_SynthReference1")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SynthReference, 2)->Name("BM_SynthReference2")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SynthReference, 3)->Name("BM_SynthReference3")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SynthReference, 4)->Name("BM_SynthReference4")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SynthReference, 5)->Name("BM_SynthReference5")->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
