/*
 * Checks the composed songs first as lists of chip writes and then as rendered sound. WalkSong
 * replays a song's events in order, adding up their delays, and returns a Walk that the rule and
 * loop tests judge. The songs come from All(), composed once and shared, while the repeatability
 * test composes each one again for comparison. SongOnChip renders every song as a test of its own
 * and measures its loudness.
 */
#include <gtest/gtest.h>

#include <set>

#include "audio/music.h"
#include "audio_measure.h"

namespace {

const std::vector<FgSong> &All()
{
    // Composed on the first call only, by a lambda that runs at once, because a static needs its
    // value in one expression.
    static std::vector<FgSong> songs = [] {
        std::vector<FgSong> s;
        FG_AudioSongs(FgSet{"bk6", 6, false}, s);
        return s;
    }();
    return songs;
}

// True for the registers of melodic channel 0: its three channel registers, and operators 0 and 3
// in the five operator groups. 0x43 splits into group 0x40 and operator 3 and matches; 0x41 gives
// operator 1 and does not. 0xBD falls into group 0xA0 and does not match either.
bool IsChannel0(uint8_t reg)
{
    if (reg == 0xA0 || reg == 0xB0 || reg == 0xC0)
        return true;
    uint8_t group = reg & 0xE0, op = reg & 0x1F;
    bool operatorGroup = group == 0x20 || group == 0x40 || group == 0x60 || group == 0x80 || group == 0xE0;
    return operatorGroup && (op == 0 || op == 3);
}

// Operators lie in blocks of eight, three channels to a block, with the carrier three above its
// modulator. Channel 4 gives 8 + 1 = 9 for the modulator and 12 for the carrier.
int OperatorOffset(int channel, int carrier) { return (channel / 3) * 8 + channel % 3 + 3 * carrier; }

// What a song leaves behind when its pass ends, and whether it kept the rules on the way.
struct Walk {
    uint32_t ticks = 0;                 // one pass
    // Stays at the maximum when nothing ever sounds, so a silent song fails the test for a start
    // at tick 0.
    uint32_t firstSound = UINT32_MAX;   // tick of the first key-on or drum hit
    uint32_t lastActivity = 0;          // tick of the last key-on, key-off or drum change
    bool touchesChannel0 = false, touchesChip = false;
    bool keyBeforeInstrument = false;
    bool drumsWithoutRhythmMode = false;
    uint8_t keysAtEnd = 0;              // melodic channels still keyed on at the loop point
    uint8_t drumsAtEnd = 0;
};

Walk WalkSong(const FgSong &song)
{
    Walk w;
    w.ticks = FG_SongLoopTicks(song);
    bool written[256] = {};
    uint8_t keyed = 0, bd = 0;
    uint32_t t = 0;
    // Tells whether the registers of a channel's operators and its 0xC0 register have been written
    // so far. A nonzero carrierOnly skips the modulator and a nonzero modulatorOnly the carrier,
    // for drums that use a single operator.
    auto ready = [&](int channel, int carrierOnly, int modulatorOnly) {
        static const int groups[5] = {0x20, 0x40, 0x60, 0x80, 0xE0};
        for (int g : groups) {
            if (!carrierOnly && !written[g + OperatorOffset(channel, 0)])
                return false;
            if (!modulatorOnly && !written[g + OperatorOffset(channel, 1)])
                return false;
        }
        return written[0xC0 + channel];
    };
    for (const FgOplEvent &e : song.events) {
        if (IsChannel0(e.reg))
            w.touchesChannel0 = true;
        if (e.reg < 0x20)
            w.touchesChip = true;
        if (e.reg >= 0xB1 && e.reg <= 0xB8) {
            int ch = e.reg - 0xB0;
            bool on = e.value & 0x20;
            if (on && !(keyed & (1 << ch))) {
                w.firstSound = std::min(w.firstSound, t);
                if (!ready(ch, 0, 0))
                    w.keyBeforeInstrument = true;
            }
            keyed = on ? keyed | (1 << ch) : keyed & ~(1 << ch);
            w.lastActivity = t;
        }
        if (e.reg == 0xBD) {
            // Only drum bits that go from 0 to 1 are hits: 0x30 after 0x20 hits with 0x10, and a
            // second 0x30 hits nothing.
            uint8_t hits = e.value & 0x1F & ~bd;
            if (hits) {
                w.firstSound = std::min(w.firstSound, t);
                if (!(e.value & 0x20))
                    w.drumsWithoutRhythmMode = true;
                // In rhythm mode the bass drum (0x10) uses both operators of channel 6, the snare
                // (0x08) the carrier of 7, the hi-hat (0x01) the modulator of 7, the tom-tom
                // (0x04) the modulator of 8 and the cymbal (0x02) the carrier of 8.
                if (((hits & 0x10) && !ready(6, 0, 0)) || ((hits & 0x08) && !ready(7, 1, 0)) ||
                    ((hits & 0x01) && !ready(7, 0, 1)) || ((hits & 0x04) && !ready(8, 0, 1)) ||
                    ((hits & 0x02) && !ready(8, 1, 0)))
                    w.keyBeforeInstrument = true;
            }
            // The mask leaves out the upper three bits, so switching rhythm mode or depth does not
            // count as activity.
            if ((e.value ^ bd) & 0x1F)
                w.lastActivity = t;
            bd = e.value;
        }
        // Marked after the checks, so an instrument must come earlier in the event list than its
        // first key-on, though it may share the tick. The delay is added last because it is the
        // wait after an event.
        written[e.reg] = true;
        t += e.delay;
    }
    w.keysAtEnd = keyed;
    w.drumsAtEnd = bd & 0x1F;
    return w;
}

TEST(Songs, EverySongKeepsTheRulesOfTheSoundManager)
{
    ASSERT_EQ(All().size(), size_t(FG_SONGCOUNT));
    for (int s = 0; s < FG_SONGCOUNT; s++) {
        SCOPED_TRACE(FG_SongName(s));
        const FgSong &song = All()[s];
        ASSERT_FALSE(song.events.empty());
        // The length field has 16 bits and counts bytes: 16383 events take 65532, one more would
        // take 65536.
        EXPECT_LE(song.events.size(), 16383u) << "the length field would overflow";
        Walk w = WalkSong(song);
        EXPECT_FALSE(w.touchesChannel0) << "melodic channel 0 belongs to the effects";
        EXPECT_FALSE(w.touchesChip) << "waveform selection and the chip's global registers are the sound manager's";
        EXPECT_FALSE(w.keyBeforeInstrument) << "a resumed song must find its instruments set up";
        EXPECT_FALSE(w.drumsWithoutRhythmMode);
    }
}

TEST(Songs, OneToTwoMinutesAndLoopingWithoutGapsOrHangingNotes)
{
    for (int s = 0; s < FG_SONGCOUNT; s++) {
        SCOPED_TRACE(FG_SongName(s));
        Walk w = WalkSong(All()[s]);
        EXPECT_GE(w.ticks, 60u * FG_MUSIC_TICKRATE);
        EXPECT_LE(w.ticks, 120u * FG_MUSIC_TICKRATE);
        EXPECT_EQ(w.firstSound, 0u) << "the song starts with silence";
        // The last activity may lie at most half a second before the loop point. Adding on the
        // left keeps the unsigned numbers from wrapping below zero.
        EXPECT_GE(w.lastActivity + FG_MUSIC_TICKRATE / 2, w.ticks) << "the song ends with silence";
        EXPECT_EQ(w.keysAtEnd, 0) << "notes would hang over the loop point";
        EXPECT_EQ(w.drumsAtEnd, 0);
    }
}

TEST(Songs, LoopTicksCountEveryDelayButTheLast)
{
    FgSong song;
    EXPECT_EQ(FG_SongLoopTicks(song), 1u);
    // The delays 10 and 0 count, the final 500 does not, and one tick is added: 11. The empty song
    // above gives that one tick alone.
    song.events = {{0xA1, 1, 10}, {0xB1, 0x20, 0}, {0xB1, 0, 500}};
    EXPECT_EQ(FG_SongLoopTicks(song), 11u);
}

TEST(Songs, PlayedSongsAreDistinctAndTheSameEveryTime)
{
    // Songs are compared as byte strings with the delay split into low and high byte; inserting an
    // equal string again returns false in second.
    std::set<std::vector<uint8_t>> seen;
    for (int s = 0; s < FG_SONGCOUNT; s++) {
        FgSong again;
        ASSERT_TRUE(FG_ComposeSong(s, again));
        std::vector<uint8_t> a, b;
        for (const FgOplEvent &e : again.events)
            a.insert(a.end(), {e.reg, e.value, uint8_t(e.delay), uint8_t(e.delay >> 8)});
        for (const FgOplEvent &e : All()[s].events)
            b.insert(b.end(), {e.reg, e.value, uint8_t(e.delay), uint8_t(e.delay >> 8)});
        EXPECT_EQ(a, b) << s;
        // Only songs that are played must differ from each other; an unplayed one may repeat
        // another.
        if (FG_SongPlayed(s)) {
            EXPECT_TRUE(seen.insert(a).second) << s << " repeats another song";
        }
    }
    FgSong none;
    EXPECT_FALSE(FG_ComposeSong(FG_SONGCOUNT, none));
    EXPECT_FALSE(FG_ComposeSong(-1, none));
    EXPECT_EQ(FG_SongName(FG_SONGCOUNT), nullptr);
    for (int never : {5, 10, 13, 25})
        EXPECT_FALSE(FG_SongPlayed(never));
}

// Played through the chip: loud enough, never near clipping, and no stretch of silence anywhere.
class SongOnChip : public ::testing::TestWithParam<int> {};

TEST_P(SongOnChip, SoundsThroughoutWithoutClipping)
{
    constexpr uint32_t rate = 8000;
    const FG_SynthOps &synth = EngineSynth(rate);
    std::vector<double> x = FromPcm16(FG_RenderSong(synth, All()[GetParam()], rate, 1));
    Level whole = Measure(x, 0, x.size());
    // Room for an effect at full level (half the chip's range) on top of the loudest moment.
    EXPECT_LT(whole.peak, 0.6);
    EXPECT_GT(whole.rms, -26.0);
    EXPECT_LT(whole.rms, -14.0);
    // Half a second, 4000 samples at this rate. A remainder shorter than that at the song's end is
    // not measured.
    size_t window = rate / 2;
    double quietest = 0;
    for (size_t at = 0; at + window <= x.size(); at += window)
        quietest = std::min(quietest, Measure(x, at, at + window).rms);
    EXPECT_GT(quietest, -45.0);
}

// Range leaves out its end, so the parameters are 0 to FG_SONGCOUNT - 1. A test name may hold only
// letters, digits and underscores, hence names such as song7.
INSTANTIATE_TEST_SUITE_P(Songs, SongOnChip, ::testing::Range(0, FG_SONGCOUNT),
                         [](const ::testing::TestParamInfo<int> &info) { return "song" + std::to_string(info.param); });

}  // namespace
