// Holds the synthesizer against independent OPL2/OPL3 models from a system library, linked into
// this test program only. The same register stream goes through ours and theirs; the tests compare
// what can be measured regardless of each model's output scale and resampling: pitch, level ratios
// in dB, envelope timing, LFO depth and rate, and the shape of a whole song.
#include <gtest/gtest.h>

#ifdef TEST_HAVE_ADPLUG

#include <adplug/emuopl.h>
#include <adplug/kemuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "sound/opl_streams.h"

namespace {

struct reference {
    const char *label;
    int channels;   // interleaved output channels; channel 0 is compared
    std::unique_ptr<Copl> (*make)();
};

const reference references[] = {
    {"reference 1", 1, [] { return std::unique_ptr<Copl>(new CEmuopl(TEST_RATE, true, false)); }},
    {"reference 2", 2, [] { return std::unique_ptr<Copl>(new CNemuopl(TEST_RATE)); }},
    {"reference 3", 1, [] { return std::unique_ptr<Copl>(new CKemuopl(TEST_RATE, true, false)); }},
    {"reference 4", 1, [] { return std::unique_ptr<Copl>(new CWemuopl(TEST_RATE, true, false)); }},
};

std::vector<int16_t> RenderTheirs(const reference &ref, const oplstream &s)
{
    std::unique_ptr<Copl> opl = ref.make();
    opl->init();
    opl->write(1, 0x20);
    std::vector<int16_t> mono;
    std::vector<int16_t> buf;
    for (const oplevent &e : s) {
        opl->write(e.reg, e.value);
        if (!e.wait)
            continue;
        buf.assign(static_cast<size_t>(e.wait) * ref.channels, 0);
        opl->update(buf.data(), static_cast<int>(e.wait));
        for (uint32_t i = 0; i < e.wait; i++)
            mono.push_back(buf[static_cast<size_t>(i) * ref.channels]);
    }
    return mono;
}

double Db(double ratio)
{
    return 20 * std::log10(ratio);
}

class Reference : public ::testing::Test {
protected:
    void SetUp() override
    {
        SYN_Destroy();
        ASSERT_EQ(SYN_Create(SYN_CLOCK, TEST_RATE), 0);
    }
};

// Pitch: the models differ only in phase rounding and resampling, which stays below 0.05 %; an
// F-number off by one at 0x244 moves the pitch by 0.17 %, a wrong multiple or block far more.
TEST_F(Reference, PitchOnEveryChannel)
{
    const struct {
        int fnum, block;
        uint8_t multiple;
    } notes[] = {{0x244, 4, 0x01}, {0x2B0, 2, 0x00}, {0x1F0, 5, 0x03}, {0x3A0, 1, 0x0C}};
    for (int ch = 0; ch < 9; ch++) {
        for (const auto &n : notes) {
            oplstream s;
            AddVoice(s, ch, PureSine(n.multiple));
            AddNote(s, ch, n.fnum, n.block, true, Ms(500));
            std::vector<int16_t> ours = RenderOurs(s);
            double mine = ZeroCrossingHz(ours, Ms(50), ours.size());
            for (const reference &ref : references) {
                SCOPED_TRACE(testing::Message() << ref.label << " channel " << ch << " fnum " << n.fnum);
                std::vector<int16_t> theirs = RenderTheirs(ref, s);
                EXPECT_NEAR(mine, ZeroCrossingHz(theirs, Ms(50), theirs.size()), mine * 0.0008);
            }
        }
    }
}

// The references do not all agree with each other: one of them has its own envelope and LFO
// shortcuts. Where a measurement is a matter of the chip's behaviour rather than of pitch, ours is
// held against the median of the four, which no single outlier can move far.
template <typename Measure>
double Consensus(const oplstream &s, Measure measure)
{
    std::vector<double> values;
    for (const reference &ref : references)
        values.push_back(measure(RenderTheirs(ref, s)));
    std::sort(values.begin(), values.end());
    return (values[1] + values[2]) / 2;
}

// Level: total level in 0.75 dB steps and key-scale level, as dB below the full-level note of the
// same model. A tolerance of 0.4 dB stays well below one total-level step.
TEST_F(Reference, LevelSteps)
{
    auto stream = [](uint8_t reg40, int block) {
        oplstream s;
        oplvoice v = PureSine(0x01);
        v.car[1] = reg40;
        AddVoice(s, 0, v);
        AddNote(s, 0, 0x244, block, true, Ms(200));
        return s;
    };
    auto peak = [](const std::vector<int16_t> &x) { return double(PeakIn(x, Ms(100), Ms(200))); };
    std::vector<double> fullTheirs;
    for (const reference &ref : references)
        fullTheirs.push_back(peak(RenderTheirs(ref, stream(0, 7))));
    double fullOurs = peak(RenderOurs(stream(0, 7)));
    auto relative = [&](const oplstream &s) {
        std::vector<double> values;
        for (size_t i = 0; i < std::size(references); i++)
            values.push_back(Db(peak(RenderTheirs(references[i], s)) / fullTheirs[i]));
        std::sort(values.begin(), values.end());
        return (values[1] + values[2]) / 2;
    };
    for (uint8_t tl : {4, 8, 16, 32, 48}) {
        SCOPED_TRACE(testing::Message() << "level " << int(tl));
        EXPECT_NEAR(Db(peak(RenderOurs(stream(tl, 4))) / fullOurs), relative(stream(tl, 4)), 0.4);
    }
    // Key-scale level at block 7: register values 1, 2 and 3 give 3, 1.5 and 6 dB per octave on
    // the chip. One model swaps 1 and 2; the median of the four follows the chip.
    for (uint8_t ksl : {0x40, 0x80, 0xC0}) {
        SCOPED_TRACE(testing::Message() << "key-scale level " << (ksl >> 6));
        EXPECT_NEAR(Db(peak(RenderOurs(stream(ksl, 7))) / fullOurs), relative(stream(ksl, 7)), 0.4);
    }
}

// Peak level per 3 ms window (longer than one period of the test note), in dB below the loudest.
std::vector<double> LevelCurve(const std::vector<int16_t> &x)
{
    std::vector<double> curve;
    int loudest = PeakIn(x, 0, x.size());
    for (size_t w = 0; w + Ms(3) <= x.size(); w += Ms(0.5))
        curve.push_back(Db(std::max(1, PeakIn(x, w, w + Ms(3)))) - Db(loudest));
    return curve;
}

// Milliseconds until the level curve first reaches `db` (falling when `falling`), from `fromMs`.
double TimeTo(const std::vector<double> &curve, double fromMs, double db, bool falling)
{
    for (size_t i = static_cast<size_t>(fromMs * 2); i < curve.size(); i++)
        if (falling ? curve[i] <= db : curve[i] >= db)
            return i * 0.5 - fromMs;
    return 1e9;
}

// Envelope timing. The envelope moves in steps every 2^shift chip ticks and each model starts its
// envelope clock at its own phase, so times may differ by one step period and the 3 ms window;
// beyond that a tolerance of 12 % separates neighbouring rates (the closest differ by 14 %).
TEST_F(Reference, EnvelopeTiming)
{
    const struct {
        const char *name;
        uint8_t reg60, reg80;
        double stepMs;   // period of one envelope step at this rate (key-scale rate 2)
    } cases[] = {
        {"attack 6", 0x60, 0x0F, 0.65}, {"attack 9", 0x90, 0x0F, 0.1}, {"attack 11", 0xB0, 0x0F, 0.03},
        {"decay 3", 0xF3, 0xF0, 5.2}, {"decay 5", 0xF5, 0xF0, 1.3}, {"decay 8", 0xF8, 0xF0, 0.16},
        {"release 4", 0xF0, 0x04, 2.6}, {"release 7", 0xF0, 0x07, 0.33}, {"release 10", 0xF0, 0x0A, 0.04},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        oplstream s;
        AddVoice(s, 0, PureSine(0x21, c.reg60, c.reg80));   // sustained; key code 9
        AddNote(s, 0, 0x244, 4, true, Ms(1500));
        AddNote(s, 0, 0x244, 4, false, Ms(2500));
        auto measure = [&](const std::vector<int16_t> &x) {
            std::vector<double> curve = LevelCurve(x);
            if (c.reg80 == 0x0F)
                return TimeTo(curve, 0, -1, false);
            if (c.reg80 == 0xF0)
                return TimeTo(curve, 0, -24, true);
            return TimeTo(curve, 1500, -24, true);
        };
        double mine = measure(RenderOurs(s));
        EXPECT_NEAR(mine, Consensus(s, measure), mine * 0.12 + c.stepMs + 3);
    }
}

// Tremolo (about 3.7 Hz, 4.8 or 1.1 dB deep) and vibrato (about 6.1 Hz, 14 or 7 cents).
TEST_F(Reference, TremoloAndVibrato)
{
    const struct {
        const char *name;
        uint8_t reg20, regBD;
    } cases[] = {
        {"deep tremolo", 0x81, 0x80}, {"shallow tremolo", 0x81, 0x00},
        {"deep vibrato", 0x41, 0x40}, {"shallow vibrato", 0x41, 0x00},
    };
    struct windows {
        std::vector<int> peaks;
        std::vector<double> hz;
    };
    auto scan = [](const std::vector<int16_t> &x) {
        windows w;
        for (size_t at = Ms(20); at + Ms(10) <= x.size(); at += Ms(2)) {
            w.peaks.push_back(PeakIn(x, at, at + Ms(10)));
            w.hz.push_back(ZeroCrossingHz(x, at, at + Ms(10)));
        }
        return w;
    };
    auto depthDb = [&](const std::vector<int16_t> &x) {
        windows w = scan(x);
        auto [lo, hi] = std::minmax_element(w.peaks.begin(), w.peaks.end());
        return Db(double(*hi) / *lo);
    };
    auto swing = [&](const std::vector<int16_t> &x) {
        windows w = scan(x);
        auto [lo, hi] = std::minmax_element(w.hz.begin(), w.hz.end());
        return (*hi - *lo) / NoteHz(0x244, 4, 1.0);
    };
    auto levelRate = [&](const std::vector<int16_t> &x) {
        windows w = scan(x);
        auto [lo, hi] = std::minmax_element(w.peaks.begin(), w.peaks.end());
        int mid = (*lo + *hi) / 2, crossings = 0;
        for (size_t i = 1; i < w.peaks.size(); i++)
            crossings += w.peaks[i - 1] < mid && w.peaks[i] >= mid;
        return crossings / (w.peaks.size() * 0.002);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        oplstream s;
        s.push_back({0xBD, c.regBD, 0});
        AddVoice(s, 0, PureSine(c.reg20));
        AddNote(s, 0, 0x244, 4, true, TEST_RATE * 3);
        std::vector<int16_t> ours = RenderOurs(s);
        EXPECT_NEAR(depthDb(ours), Consensus(s, depthDb), 0.3);
        EXPECT_NEAR(swing(ours), Consensus(s, swing), 0.002);
        if (c.reg20 & 0x80) {
            EXPECT_NEAR(levelRate(ours), Consensus(s, levelRate), 0.4);
        }
    }
}

// Rhythm mode: the bass drum and tom-tom are tones at their channel's pitch and level. The noise
// drums are built differently in every reference (their levels spread over 7 dB), so ours must
// only lie within the span the references cover.
TEST_F(Reference, RhythmInstruments)
{
    auto drums = [](uint8_t bits) { return RhythmDrums(bits, static_cast<uint32_t>(Ms(500))); };
    oplstream sine;
    AddVoice(sine, 0, PureSine(0x01));
    AddNote(sine, 0, 0x244, 4, true, static_cast<uint32_t>(Ms(500)));
    const struct {
        const char *name;
        uint8_t bits;
        int pitchChannel;   // −1: a noise instrument, no pitch
    } cases[] = {
        {"bass drum", 0x30, 6}, {"tom-tom", 0x24, 8}, {"snare", 0x28, -1},
        {"hi-hat", 0x21, -1}, {"top cymbal", 0x22, -1},
    };
    auto rms = [](const std::vector<int16_t> &x) { return RmsIn(x, Ms(100), Ms(500)); };
    double sineOurs = rms(RenderOurs(sine));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        oplstream s = drums(c.bits);
        std::vector<int16_t> ours = RenderOurs(s);
        std::vector<double> levels;
        for (const reference &ref : references)
            levels.push_back(Db(rms(RenderTheirs(ref, s)) / rms(RenderTheirs(ref, sine))));
        std::sort(levels.begin(), levels.end());
        double mine = Db(rms(ours) / sineOurs);
        if (c.pitchChannel >= 0) {
            EXPECT_NEAR(mine, (levels[1] + levels[2]) / 2, 0.6);
            double hz = ZeroCrossingHz(ours, Ms(100), Ms(500));
            EXPECT_NEAR(hz, NoteHz(0x244, c.pitchChannel - 3, 1.0), 1.0);
            for (const reference &ref : references) {
                SCOPED_TRACE(ref.label);
                std::vector<int16_t> theirs = RenderTheirs(ref, s);
                EXPECT_NEAR(hz, ZeroCrossingHz(theirs, Ms(100), Ms(500)), 1.0);
            }
        } else {
            EXPECT_GE(mine, levels.front() - 0.5);
            EXPECT_LE(mine, levels.back() + 0.5);
        }
    }
}

// A song: a melody, a bass line and chords on several instruments, with feedback and additive
// voices, keyed on and off over four seconds. The loudness contour (RMS per 20 ms, relative to
// the loudest window) must follow the references: closely for the median, loosely for each.
oplstream TestSong()
{
    const oplvoice voices[] = {
        {{0x21, 0x1A, 0xF4, 0x55, 0x00}, {0x21, 0x00, 0xF2, 0x47, 0x00}, 0x0A},   // lead, feedback FM
        {{0x01, 0x10, 0xD3, 0x24, 0x00}, {0x01, 0x00, 0xF4, 0x26, 0x00}, 0x06},   // bass
        {{0x22, 0x0C, 0xF3, 0x35, 0x00}, {0x21, 0x04, 0xF3, 0x35, 0x00}, 0x01},   // organ, additive
    };
    oplstream s;
    for (int ch = 0; ch < 6; ch++)
        AddVoice(s, ch, voices[ch < 2 ? ch : 2]);
    const int melody[] = {0x244, 0x287, 0x2D8, 0x244, 0x306, 0x2D8, 0x287, 0x244,
                          0x1B0, 0x244, 0x287, 0x2D8, 0x306, 0x363, 0x306, 0x2D8};
    const int bass[] = {0x244, 0x1B0, 0x1CA, 0x182};
    const int chords[][3] = {{0x244, 0x2D8, 0x363}, {0x1B0, 0x244, 0x287},
                             {0x1CA, 0x244, 0x2D8}, {0x182, 0x1F0, 0x244}};
    for (int beat = 0; beat < 16; beat++) {
        if (beat % 4 == 0) {
            int bar = beat / 4;
            AddNote(s, 1, bass[bar], 2, false, 0);
            AddNote(s, 1, bass[bar], 2, true, 0);
            for (int k = 0; k < 3; k++) {
                AddNote(s, 3 + k, chords[bar][k], 4, false, 0);
                AddNote(s, 3 + k, chords[bar][k], 4, true, 0);
            }
        }
        AddNote(s, 0, melody[beat], 5, true, static_cast<uint32_t>(Ms(180)));
        AddNote(s, 0, melody[beat], 5, false, static_cast<uint32_t>(Ms(70)));
    }
    for (int ch = 0; ch < 6; ch++)
        AddNote(s, ch, 0x244, 4, false, 0);
    s.push_back({0xBD, 0, static_cast<uint32_t>(Ms(500))});
    return s;
}

std::vector<double> Contour(const std::vector<int16_t> &x)
{
    std::vector<double> c;
    for (size_t w = 0; w + Ms(20) <= x.size(); w += Ms(20))
        c.push_back(RmsIn(x, w, w + Ms(20)));
    double top = *std::max_element(c.begin(), c.end());
    for (double &v : c)
        v /= top;
    return c;
}

double Correlation(const std::vector<double> &a, const std::vector<double> &b)
{
    size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; i++)
        ma += a[i], mb += b[i];
    ma /= n, mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; i++) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

TEST_F(Reference, SongContour)
{
    oplstream song = TestSong();
    std::vector<double> mine = Contour(RenderOurs(song));
    std::vector<double> correlations;
    for (const reference &ref : references) {
        SCOPED_TRACE(ref.label);
        std::vector<double> theirs = Contour(RenderTheirs(ref, song));
        ASSERT_EQ(mine.size(), theirs.size());
        correlations.push_back(Correlation(mine, theirs));
        EXPECT_GT(correlations.back(), 0.9);
    }
    std::sort(correlations.begin(), correlations.end());
    EXPECT_GT((correlations[1] + correlations[2]) / 2, 0.98);
}

} // namespace

#else

TEST(Reference, NeedsTheReferenceLibrary)
{
    GTEST_SKIP() << "built without the reference OPL models";
}

#endif
