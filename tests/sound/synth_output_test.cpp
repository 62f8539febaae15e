// The synthesizer's samples held to digests of what it rendered when they were taken, so that work
// on its speed cannot change a single sample unnoticed: the first seconds of every forged song,
// every forged AdLib effect, and streams for what the songs may not reach (every waveform and
// feedback depth, both LFO depths, key scaling of level and rate, the drums, note-select, other
// output rates).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "audio/render.h"
#include "content.h"
#include "sound/opl_streams.h"

namespace {

uint64_t Digest(const std::vector<int16_t> &samples)
{
    uint64_t h = 14695981039346656037ull;
    for (int16_t s : samples)
        h = (h ^ static_cast<uint16_t>(s)) * 1099511628211ull;
    return h;
}

std::string Hex(uint64_t v)
{
    char text[24];
    snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

class SynthOutput : public ::testing::Test {
protected:
    void SetUp() override { Start(TEST_RATE); }
    void TearDown() override { Start(TEST_RATE); }
    static void Start(uint32_t rate)
    {
        SYN_Destroy();
        ASSERT_EQ(SYN_Create(SYN_CLOCK, rate), 0);
    }
    const FG_SynthOps synth{SYN_Reset, SYN_WriteReg, SYN_Render, nullptr};
};

const FgSet FULLSET{"bk6", 6, false};

TEST_F(SynthOutput, ForgedSongsAsBefore)
{
    // The first six seconds of each song (700 music ticks a second).
    const uint64_t expected[] = {
        0x2c9b05740c829b6full, 0xb586682384c27c97ull, 0xa667588c4fc1729bull,
        0x4b0f20a8e886e979ull, 0x95022f09523d098dull, 0xb463ca374ae338e3ull,
        0x01c549bf0ec349d1ull, 0x45b63e4dbc5caccdull, 0x3d472679c8d01bcfull,
        0x976f5eaeb11ff5ddull, 0x44962c411701e161ull, 0x90b970dcc6a3b1d3ull,
        0x903ff633934c9291ull, 0x05743a8c5f183c59ull, 0xd99cc9c62024074bull,
        0xee945d252e06acbdull, 0x68e145b59befd25dull, 0x7719cbe435114671ull,
        0x7e578c051c016927ull, 0x2c579fbbb91b3879ull, 0xccf180ac16bea9b9ull,
        0x08789be5de9c6f73ull, 0x5599c600cc60b935ull, 0x714b1e9dabf9d0cdull,
        0x9c3bcf337aeb66fdull, 0x309db05e13fd61d9ull, 0x458bd99b379167f7ull,
    };
    std::vector<FgSong> songs;
    fgProviders.songs(FULLSET, songs);
    ASSERT_EQ(songs.size(), std::size(expected));
    for (size_t s = 0; s < songs.size(); s++) {
        FgSong opening;
        uint32_t ticks = 0;
        for (const FgOplEvent &e : songs[s].events) {
            if (ticks >= 6 * 700)
                break;
            opening.events.push_back(e);
            ticks += e.delay;
        }
        EXPECT_EQ(Hex(Digest(FG_RenderSong(synth, opening, TEST_RATE, 1))), Hex(expected[s])) << "song " << s;
    }
}

TEST_F(SynthOutput, ForgedEffectsAsBefore)
{
    std::vector<FgPcSound> pc;
    std::vector<FgAdlibSound> adlib;
    fgProviders.effects(FULLSET, pc, adlib);
    // One digest over all the effects in turn, each rung out for a tenth of a second; a change
    // is then found effect by effect with the sound manager's own tests.
    std::vector<int16_t> all;
    for (const FgAdlibSound &sound : adlib) {
        const std::vector<int16_t> samples = FG_RenderAdlibSound(synth, sound, TEST_RATE, TEST_RATE / 10);
        all.insert(all.end(), samples.begin(), samples.end());
    }
    EXPECT_EQ(adlib.size(), 87u);
    EXPECT_EQ(Hex(Digest(all)), Hex(0x9cf71e46a752adcdull));
}

// Channels 1 to 8 each with another modulator and carrier waveform, feedback depth, connection
// and envelope, keyed on together, held, and let go.
oplstream EveryWaveformAndFeedback()
{
    oplstream s;
    for (int ch = 1; ch < 9; ch++) {
        const uint8_t c = static_cast<uint8_t>(ch);
        oplvoice v = {{static_cast<uint8_t>(0x20 | c), static_cast<uint8_t>(0x08 + 2 * c), static_cast<uint8_t>(0xF0 | c),
                       static_cast<uint8_t>(0x30 | c), static_cast<uint8_t>(c & 3)},
                      {static_cast<uint8_t>(0x01 + (c & 1)), static_cast<uint8_t>(c & 3),
                       static_cast<uint8_t>(0xC0 | (9 - c)), static_cast<uint8_t>(0x20 | (c + 3)),
                       static_cast<uint8_t>((c >> 1) & 3)},
                      static_cast<uint8_t>(((ch - 1) << 1) | (ch & 1))};
        AddVoice(s, ch, v);
    }
    for (int ch = 1; ch < 9; ch++)
        AddNote(s, ch, 0x158 + 37 * ch, 2 + ch % 4, true, ch == 8 ? static_cast<uint32_t>(Ms(400)) : 0);
    for (int ch = 1; ch < 9; ch++)
        AddNote(s, ch, 0x158 + 37 * ch, 2 + ch % 4, false, ch == 8 ? static_cast<uint32_t>(Ms(300)) : 0);
    return s;
}

// A sustained note with tremolo and vibrato on both operators, at the deep and the shallow depths.
oplstream BothLfoDepths()
{
    oplstream s;
    AddVoice(s, 3, {{0xE1, 0x1A, 0xF1, 0x02, 0x00}, {0xE1, 0x00, 0xF2, 0x03, 0x00}, 0x06});
    s.push_back({0xBD, 0xC0, 0});
    AddNote(s, 3, 0x2AE, 4, true, static_cast<uint32_t>(Ms(700)));
    s.push_back({0xBD, 0x00, static_cast<uint32_t>(Ms(700))});
    return s;
}

// Short notes up the blocks with each key-scale level, and key-scale rate on and off.
oplstream KeyScaling()
{
    oplstream s;
    for (uint8_t ksl = 0; ksl < 4; ksl++)
        for (uint8_t ksr = 0; ksr < 2; ksr++) {
            const uint8_t mult = static_cast<uint8_t>(0x01 | ksr << 4);
            AddVoice(s, 5, {{mult, static_cast<uint8_t>(ksl << 6 | 0x12), 0xA6, 0x45, 0x00},
                            {mult, static_cast<uint8_t>(ksl << 6), 0xB5, 0x56, 0x00}, 0x04});
            for (int block = 0; block < 8; block++) {
                AddNote(s, 5, 0x1C0 + 0x40 * (block & 3), block, true, static_cast<uint32_t>(Ms(25)));
                AddNote(s, 5, 0x1C0 + 0x40 * (block & 3), block, false, static_cast<uint32_t>(Ms(15)));
            }
        }
    return s;
}

// The five drums together, then each alone, then off.
oplstream Drums()
{
    oplstream s = RhythmDrums(0x3F, static_cast<uint32_t>(Ms(300)));
    for (uint8_t drum : {0x10, 0x08, 0x04, 0x02, 0x01}) {
        s.push_back({0xBD, 0x20, static_cast<uint32_t>(Ms(20))});
        s.push_back({0xBD, static_cast<uint8_t>(0x20 | drum), static_cast<uint32_t>(Ms(150))});
    }
    s.push_back({0xBD, 0x00, static_cast<uint32_t>(Ms(200))});
    return s;
}

// Note-select on: the key code takes F-number bit 8, which key-scale rate shows.
oplstream NoteSelect()
{
    oplstream s;
    s.push_back({0x08, 0x40, 0});
    AddVoice(s, 2, {{0x11, 0x20, 0x97, 0x4A, 0x00}, {0x11, 0x00, 0x88, 0x5B, 0x00}, 0x02});
    for (int fnum : {0x0FF, 0x100, 0x1FF, 0x200, 0x2FF, 0x300}) {
        AddNote(s, 2, fnum, 3, true, static_cast<uint32_t>(Ms(60)));
        AddNote(s, 2, fnum, 3, false, static_cast<uint32_t>(Ms(40)));
    }
    return s;
}

TEST_F(SynthOutput, StreamsAsBefore)
{
    const struct {
        const char *name;
        oplstream (*stream)();
        uint32_t rate;
        uint64_t digest;
    } cases[] = {
        {"every waveform and feedback", EveryWaveformAndFeedback, TEST_RATE, 0xf14bc879a8c7809full},
        {"both LFO depths", BothLfoDepths, TEST_RATE, 0x45b5290536b8f1f9ull},
        {"key scaling", KeyScaling, TEST_RATE, 0x9d53292dcc7ac365ull},
        {"drums", Drums, TEST_RATE, 0xe560fa0f94999a51ull},
        {"note select", NoteSelect, TEST_RATE, 0x4bce3fa3cc2e7815ull},
        {"every waveform and feedback at 22050 Hz", EveryWaveformAndFeedback, 22050, 0x2678ec33f55f8d40ull},
        {"drums at 49716 Hz", Drums, 49716, 0x1a0cb1c9a3086b75ull},
        {"both LFO depths at 48000 Hz", BothLfoDepths, 48000, 0xcee290ef066b97f1ull},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.rate);
        const std::vector<int16_t> samples = RenderOurs(c.stream());
        EXPECT_GT(PeakIn(samples, 0, samples.size()), 2000) << "the stream must sound";
        EXPECT_EQ(Hex(Digest(samples)), Hex(c.digest));
    }
}

} // namespace
