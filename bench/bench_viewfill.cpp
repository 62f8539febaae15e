// The frame measured against the machine. "View fill" is the least a frame could cost: a plain loop
// writing each pixel of the default view (view size 19) once, column after column as the renderer
// draws, into a screen of unpadded rows. Beside it, in the same run, the timedemo plays the four
// built-in demos at the same size; its frame time is the median over the demos of each demo's
// median time from one shown frame to the next. The ratio frame / view fill printed at the end
// does not depend on how fast the machine is, so it can be compared between machines.
//
// "Row fill" writes the view once more, row after row in 16-byte stores as the present writes the
// screen, with 1 and with 4 bytes a pixel: what a true-colour frame cannot avoid. Every frame of
// a moving view writes nearly all of it, so what the 4-byte fill costs beyond the 1-byte one is
// printed beside the 32-bit frame as a share of the 8-bit frame.
//
//   build/bench/bench_viewfill [--benchmark_repetitions=N] [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The default view of a screen, as the view-size arithmetic rounds it.
struct viewrect {
    int cols, rows, left, top;
};

viewrect DefaultView(int width, int height)
{
    const int n = 19;
    viewrect v;
    v.cols = (width * n * 16 / 320) & ~15;
    v.rows = static_cast<int>(n * 16 * 0.5 * height / 200) & ~1;
    v.left = (width - v.cols) / 2;
    v.top = (height - height / 5 - v.rows) / 2;
    return v;
}

// One row of count pixels of one value, 16 bytes a store.
template <typename Pixel>
void FillRow(Pixel *row, int count, Pixel value)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i sixteen = sizeof(Pixel) == 1 ? _mm_set1_epi8(static_cast<char>(value))
                                               : _mm_set1_epi32(static_cast<int>(value));
    for (; i + static_cast<int>(16 / sizeof(Pixel)) <= count; i += 16 / sizeof(Pixel))
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row + i), sixteen);
#endif
    for (; i < count; i++)
        row[i] = value;
}

// The view fill (column after column) or the row fill (ROWS) of pixels of type Pixel.
template <typename Pixel, bool ROWS>
void BM_Fill(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const viewrect v = DefaultView(width, height);
    std::vector<Pixel> screen(static_cast<size_t>(width) * height);
    Pixel *base = screen.data() + static_cast<size_t>(v.top) * width + v.left;
    Pixel colour = 0;
    for (auto _ : state) {
        if constexpr (ROWS) {
            for (int y = 0; y < v.rows; y++)
                FillRow(base + static_cast<size_t>(y) * width, v.cols, static_cast<Pixel>(colour + y));
        } else {
            for (int x = 0; x < v.cols; x++) {
                Pixel *column = base + x;
                for (int y = 0; y < v.rows; y++)
                    column[static_cast<size_t>(y) * width] = static_cast<Pixel>(colour + y);
            }
        }
        colour++;
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(v.cols) * v.rows;
}

std::string BuildDir()
{
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return ".";
    exe[n] = 0;
    std::string dir(exe);
    dir = dir.substr(0, dir.rfind('/'));
    return dir.substr(0, dir.rfind('/'));
}

// Runs the timedemo once over the four demos; the median of the demos' median frame times in
// seconds, or a negative value when it failed.
double TimedemoFrameSeconds(int width, int height, int bits)
{
    const std::string build = BuildDir();
    const std::string command = build + "/brakmoor-timedemo " + build + "/data/bk6 --res " + std::to_string(width) +
                                " " + std::to_string(height) + " --bits " + std::to_string(bits);
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return -1;
    std::vector<double> medians;
    char line[512];
    while (fgets(line, sizeof line, pipe.get())) {
        const char *at = strstr(line, " median ");
        if (at)
            medians.push_back(std::atof(at + 8) / 1000);
    }
    if (medians.size() != 4)
        return -1;
    std::sort(medians.begin(), medians.end());
    return (medians[1] + medians[2]) / 2;
}

void BM_DemoFrame(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const int bits = static_cast<int>(state.range(2));
    for (auto _ : state) {
        const double seconds = TimedemoFrameSeconds(width, height, bits);
        if (seconds < 0) {
            state.SkipWithError("the timedemo did not play the four demos");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// The sizes measured, and the depths of the frame at each.
struct sizecase {
    int width, height;
    std::vector<int> bits;
};
const sizecase SIZES[] = {
    {640, 400, {8, 32}},
    {1920, 1200, {8, 32}},
    {2560, 1600, {8}},
};

// Keeps every run's time per iteration beside what the console shows; with repetitions the
// median aggregate stands for the benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.str();
            const double perIteration = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration)
                seconds[name] = perIteration;
            else if (median)
                seconds[name + "/median"] = perIteration;
        }
    }

    double Get(const std::string &name) const
    {
        auto m = seconds.find(name + "/median");
        if (m != seconds.end())
            return m->second;
        auto it = seconds.find(name);
        return it == seconds.end() ? -1 : it->second;
    }
};

}  // namespace

int main(int argc, char **argv)
{
    for (const sizecase &s : SIZES) {
        benchmark::RegisterBenchmark("BM_ViewFill", BM_Fill<uint8_t, false>)
            ->Args({s.width, s.height})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_RowFill8", BM_Fill<uint8_t, true>)
            ->Args({s.width, s.height})
            ->Unit(benchmark::kMillisecond);
        if (std::find(s.bits.begin(), s.bits.end(), 32) != s.bits.end())
            benchmark::RegisterBenchmark("BM_RowFill32", BM_Fill<uint32_t, true>)
                ->Args({s.width, s.height})
                ->Unit(benchmark::kMillisecond);
        for (int bits : s.bits)
            benchmark::RegisterBenchmark("BM_DemoFrame", BM_DemoFrame)
                ->Args({s.width, s.height, bits})
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    printf("\n");
    for (const sizecase &s : SIZES) {
        const std::string size = std::to_string(s.width) + "/" + std::to_string(s.height);
        const double fill = reporter.Get("BM_ViewFill/" + size);
        const double rows8 = reporter.Get("BM_RowFill8/" + size), rows32 = reporter.Get("BM_RowFill32/" + size);
        double eightBit = -1;
        for (int bits : s.bits) {
            const double frame = reporter.Get("BM_DemoFrame/" + size + "/" + std::to_string(bits) + "/iterations:1/manual_time");
            if (fill <= 0 || frame <= 0)
                continue;
            printf("%dx%d %2d-bit: frame %.3f ms, view fill %.3f ms, frame / view fill %.2f", s.width, s.height, bits,
                   frame * 1e3, fill * 1e3, frame / fill);
            if (bits == 8)
                eightBit = frame;
            else if (eightBit > 0)
                printf(", %d-bit / 8-bit %.2f", bits, frame / eightBit);
            if (bits == 32 && eightBit > 0 && rows8 > 0 && rows32 > 0)
                printf("; row fill 8-bit %.3f ms, 32-bit %.3f ms: the 4-byte stores alone cost %.2f of the 8-bit frame",
                       rows8 * 1e3, rows32 * 1e3, (rows32 - rows8) / eightBit);
            printf("\n");
        }
    }
    benchmark::Shutdown();
    return 0;
}
