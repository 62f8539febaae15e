/*
 * Drives the synthesizer through register writes and checks the result in two ways: by reading the
 * chip state that SYN_Chip exposes, and by rendering register streams and measuring peak level,
 * pitch and timing in the samples. There is a single global chip, so the order is destroy, create,
 * write, render, then measure. The fixture does the first two steps before each of its tests,
 * while the rate tests at the end do them for themselves because they need other output rates.
 * Expected numbers are worked out from the chip's units: 0.1875 dB per attenuation step and clock
 * / 72 envelope ticks a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>

#include "sound/opl_streams.h"
#include "sound/synth.h"

namespace {

class Synth : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A test leaves its chip standing when it ends, and SYN_Create refuses a second instance,
        // so the old one must go first or the assertion below fails.
        SYN_Destroy();
        ASSERT_EQ(SYN_Create(SYN_CLOCK, TEST_RATE), 0);
    }
    // Refers to the live chip, not a copy: values read through it change with the next write or
    // render. Valid only while a chip exists.
    const synchip &C() { return *SYN_Chip(); }
};

TEST_F(Synth, OnlyOneInstanceAndTablesHoldTheirAnchors)
{
    EXPECT_EQ(SYN_Create(SYN_CLOCK, TEST_RATE), -1);
    // Entries come in pairs, positive then negative, so bit 0 of an index is the sign. Every 512
    // entries halve the level: 4084 at 0, 2042 at 512.
    const int32_t *level = SYN_LevelTable();
    EXPECT_EQ(level[0], 4084);
    EXPECT_EQ(level[1], -4084);
    EXPECT_EQ(level[512], 2042);
    EXPECT_EQ(level[513], -2042);
    const uint32_t *wave = SYN_WaveTable();
    EXPECT_EQ(wave[255], 0u);    // the sine's positive peak: no attenuation
    EXPECT_EQ(wave[767], 1u);    // the negative peak: only the sign bit
    // The four waves lie 1024 entries apart: the sine, the sine with its negative half silenced,
    // its positive half twice, and its rising quarter with silence after each. 6144 is the silent
    // index: it is 12 × 512, and twelve halvings bring 4084 below 1.
    for (int i = 0; i < 1024; i++) {
        EXPECT_EQ(wave[i] & 1, i >= 512 ? 1u : 0u) << i;
        EXPECT_EQ(wave[1024 + i], i >= 512 ? 6144u : wave[i]) << i;
        EXPECT_EQ(wave[2048 + i], wave[i & 511]) << i;
        EXPECT_EQ(wave[3072 + i], (i & 256) ? 6144u : wave[i & 255]) << i;
    }
    // Phase steps by F-number at 44100 Hz: i × 4096 × (clock / 72) / rate.
    EXPECT_EQ(C().phaseSteps[0], 0u);
    EXPECT_EQ(C().phaseSteps[1], 4617u);
    // The cast truncates the whole product, so this entry need not be 1023 times the truncated
    // entry 1.
    EXPECT_EQ(C().phaseSteps[1023], static_cast<uint32_t>(1023 * 4096 * (SYN_CLOCK / 72.0) / TEST_RATE));
}

// One row of the register test: the writes go out in order, and check sees the chip once after the
// last of them.
struct regcase {
    const char *name;
    std::vector<std::pair<uint8_t, uint8_t>> writes;
    std::function<void(const synchip &)> check;
};

TEST_F(Synth, RegisterWritesSetTheirState)
{
    const uint32_t allOnes = ~0u;
    // Operator registers are group + offset, with offset = 8 × (channel / 3) + channel % 3, plus 3
    // for the carrier. Channel 3's carrier is 8 + 0 + 3 = 11, hence 0x2B; channel 8's is 16 + 2 +
    // 3 = 21, hence 0xF5.
    const regcase cases[] = {
        {"0x20 all bits on channel 1's modulator", {{0x21, 0xFF}},
         [&](const synchip &c) {
             const synop &op = c.channels[1].op[0];
             // The multiple is held doubled: 15 becomes 30 here, and 1 becomes 2 in the next case.
             EXPECT_EQ(op.multiple, 30);
             EXPECT_EQ(op.ksrShift, 0);
             EXPECT_NE(op.sustainFlag, 0);
             EXPECT_NE(op.vibrato, 0);
             EXPECT_EQ(op.tremoloMask, allOnes);
         }},
        {"0x20 plain on channel 3's carrier (offset 11)", {{0x2B, 0x01}},
         [](const synchip &c) {
             const synop &op = c.channels[3].op[1];
             EXPECT_EQ(op.multiple, 2);
             // With the key-scale bit clear the key code is shifted right by 2, so key code 9
             // speeds the envelope by 2 only; with the bit set it counts in full.
             EXPECT_EQ(op.ksrShift, 2);
             EXPECT_EQ(op.sustainFlag, 0);
             EXPECT_EQ(op.tremoloMask, 0u);
         }},
        {"0x40 key-scale level 1, level 63", {{0x43, 0x7F}},
         [](const synchip &c) {
             // The shift divides the 6 dB per octave base: 1 gives 3 dB, 2 gives 1.5 dB, and
             // register value 3 must map to shift 0 for the full 6 dB.
             EXPECT_EQ(c.channels[0].op[1].kslShift, 1);
             // One total-level step is 0.75 dB, which is four attenuation steps: 63 × 4 = 252.
             EXPECT_EQ(c.channels[0].op[1].totalLevel, 252u);
         }},
        {"0x40 key-scale level 2 and 3 on channel 6", {{0x50, 0x85}, {0x53, 0xC5}},
         [](const synchip &c) {
             EXPECT_EQ(c.channels[6].op[0].kslShift, 2);
             EXPECT_EQ(c.channels[6].op[1].kslShift, 0);
             EXPECT_EQ(c.channels[6].op[1].totalLevel, 20u);
         }},
        {"0x60 rates to indices", {{0x63, 0xA3}, {0x60, 0x0F}},
         [](const synchip &c) {
             // A non-zero rate becomes 16 + 4 × rate, so 10 gives 56 and 3 gives 28. Rate 0
             // becomes index 0, not 16, which marks an envelope that does not move.
             EXPECT_EQ(c.channels[0].op[1].attackIndex, 56);
             EXPECT_EQ(c.channels[0].op[1].decayIndex, 28);
             EXPECT_EQ(c.channels[0].op[0].attackIndex, 0);
             EXPECT_EQ(c.channels[0].op[0].decayIndex, 76);
         }},
        {"0x80 sustain level 15 is 496", {{0x80, 0xF7}, {0x83, 0x35}},
         [](const synchip &c) {
             // Sustain levels count 16 steps each (3 gives 48), but 15 stands for 31: 31 × 16 =
             // 496.
             EXPECT_EQ(c.channels[0].op[0].sustainLevel, 496u);
             EXPECT_EQ(c.channels[0].op[0].releaseIndex, 44);
             EXPECT_EQ(c.channels[0].op[1].sustainLevel, 48u);
             EXPECT_EQ(c.channels[0].op[1].releaseIndex, 36);
         }},
        {"0xA0/0xB0 note on", {{0xA4, 0x44}, {0xB4, 0x32}},
         [](const synchip &c) {
             const synchannel &ch = c.channels[4];
             EXPECT_EQ(ch.blockFnum, 4u * 1024 + 0x244);
             EXPECT_EQ(ch.keyCode, 9);                     // block 4 and F-number bit 9
             // 200 is the base for this F-number in block 7. Each octave lower takes off 32 steps,
             // or 6 dB, and block 4 lies three octaves down.
             EXPECT_EQ(ch.kslBase, 200u - 32 * 3);
             // The step table is laid out for block 7, so a lower block shifts right by 7 − block,
             // here 3.
             EXPECT_EQ(ch.basePhaseStep, c.phaseSteps[0x244] >> 3);
             for (const synop &op : ch.op) {
                 EXPECT_EQ(op.keyFlags, SYN_KEY_MELODIC);
                 EXPECT_EQ(op.state, ENV_ATTACK);
             }
         }},
        {"note-select takes F-number bit 8", {{0x08, 0x40}, {0xA4, 0x44}, {0xB4, 0x32}},
         [](const synchip &c) { EXPECT_EQ(c.channels[4].keyCode, 8 + 0); }},
        {"0xB0 without key bit keys off", {{0xA2, 0x44}, {0xB2, 0x32}, {0xB2, 0x12}},
         [](const synchip &c) {
             EXPECT_EQ(c.channels[2].op[0].keyFlags, 0u);
             EXPECT_EQ(c.channels[2].op[1].state, ENV_RELEASE);
         }},
        {"0xC0 feedback and connection", {{0xC2, 0x0B}},
         [](const synchip &c) {
             // 0x0B holds feedback 5 in bits 1–3 and the connection in bit 0. Non-zero feedback is
             // stored plus 7, so 5 gives 12, while 0 has to stay 0.
             EXPECT_EQ(c.channels[2].op[0].feedbackShift, 12);
             EXPECT_EQ(c.channels[2].op[0].connection, 1);
         }},
        {"0xC0 zero feedback is no feedback", {{0xC2, 0x0B}, {0xC2, 0x00}},
         [](const synchip &c) {
             EXPECT_EQ(c.channels[2].op[0].feedbackShift, 0);
             EXPECT_EQ(c.channels[2].op[0].connection, 0);
         }},
        {"0xBD depths and all five drums", {{0xBD, 0xFF}},
         [](const synchip &c) {
             EXPECT_EQ(c.tremoloDepth, 0x80);
             EXPECT_EQ(c.vibratoDepth, 8);
             EXPECT_EQ(c.rhythm, 0x3F);
             for (int ch = 6; ch < 9; ch++)
                 for (const synop &op : c.channels[ch].op) {
                     EXPECT_EQ(op.keyFlags, SYN_KEY_RHYTHM);
                     EXPECT_EQ(op.state, ENV_ATTACK);
                 }
         }},
        {"0xBD rhythm bit clear keys the drums off", {{0xBD, 0x3F}, {0xBD, 0x1F}},
         [](const synchip &c) {
             // The second write leaves all five drum bits set and clears only the rhythm bit; that
             // alone must release every drum.
             for (int ch = 6; ch < 9; ch++)
                 for (const synop &op : c.channels[ch].op) {
                     EXPECT_EQ(op.keyFlags, 0u);
                     EXPECT_EQ(op.state, ENV_RELEASE);
                 }
         }},
        {"0xBD single drums: snare and top cymbal", {{0xBD, 0x2A}},
         [](const synchip &c) {
             // 0x2A is rhythm mode plus 0x08 (snare, channel 7's carrier) and 0x02 (cymbal,
             // channel 8's carrier). The modulators of those channels belong to the hi-hat and
             // tom-tom and must stay unkeyed.
             EXPECT_EQ(c.channels[6].op[0].keyFlags, 0u);
             EXPECT_EQ(c.channels[7].op[1].keyFlags, SYN_KEY_RHYTHM);
             EXPECT_EQ(c.channels[7].op[0].keyFlags, 0u);
             EXPECT_EQ(c.channels[8].op[0].keyFlags, 0u);
             EXPECT_EQ(c.channels[8].op[1].keyFlags, SYN_KEY_RHYTHM);
         }},
        {"0xE0 ignored until wave select is on", {{0xE0, 0x03}},
         [](const synchip &c) { EXPECT_EQ(c.channels[0].op[0].waveOffset, 0u); }},
        {"0xE0 after wave select", {{0x01, 0x20}, {0xE0, 0x03}, {0xF5, 0x02}},
         [](const synchip &c) {
             // The offset is the wave number times 1024, so it indexes the wave table directly.
             EXPECT_EQ(c.channels[0].op[0].waveOffset, 3072u);
             EXPECT_EQ(c.channels[8].op[1].waveOffset, 2048u);
         }},
        {"timers are stored", {{0x02, 0xFF}, {0x03, 0x00}},
         [](const synchip &c) {
             // Timers count up to 256, in units of 4 and 16: (256 − 255) × 4 = 4 and (256 − 0) ×
             // 16 = 4096.
             EXPECT_EQ(c.timer1, 4u);
             EXPECT_EQ(c.timer2, 4096u);
         }},
    };
    for (const regcase &rc : cases) {
        SCOPED_TRACE(rc.name);
        SYN_Reset();
        // Turns wave select off explicitly, so the 0xE0 cases do not depend on what the case
        // before them enabled.
        SYN_WriteReg(1, 0);
        for (auto [r, v] : rc.writes)
            SYN_WriteReg(r, v);
        rc.check(C());
    }
}

TEST_F(Synth, RegistersOutsideTheChannelsAreIgnored)
{
    // Channel registers stop at the ninth channel. 0xBD is left out because it is the rhythm
    // register, a real one in the middle of this range.
    std::vector<uint8_t> ignored = {0xA9, 0xAF, 0xB9, 0xBC, 0xBE, 0xBF, 0xC9, 0xCF, 0x05, 0x07, 0x09, 0x1F};
    for (uint8_t group : {0x20, 0x40, 0x60, 0x80, 0xE0})
        for (uint8_t off : {6, 7, 14, 15, 22, 23, 27, 31})
            ignored.push_back(static_cast<uint8_t>(group + off));
    // Without wave select, writes to the 0xE0 group would be dropped anyway and prove nothing
    // about the offsets. It must come before the snapshot, since it changes the state.
    SYN_WriteReg(1, 0x20);
    std::vector<uint8_t> before(sizeof(synchip));
    // A byte comparison catches a change in any field. The snapshot is taken once, so a stray
    // write also fails the registers after it: the first one reported is the culprit.
    memcpy(before.data(), SYN_Chip(), sizeof(synchip));
    for (uint8_t r : ignored) {
        SYN_WriteReg(r, 0xFF);
        EXPECT_EQ(memcmp(before.data(), SYN_Chip(), sizeof(synchip)), 0) << std::hex << int(r);
    }
}

TEST_F(Synth, ResetSilencesEveryOperator)
{
    // Leaves something for the reset to undo: a wave offset on one operator and six operators
    // keyed by the drums.
    SYN_WriteReg(0x01, 0x20);
    SYN_WriteReg(0xE0, 0x02);
    SYN_WriteReg(0xBD, 0xFF);
    SYN_Reset();
    for (const synchannel &ch : C().channels)
        for (const synop &op : ch.op) {
            EXPECT_EQ(op.state, ENV_OFF);
            EXPECT_EQ(op.attenuation, 511);
            EXPECT_EQ(op.waveOffset, 0u);
        }
    EXPECT_EQ(C().noise, 1u);
    EXPECT_EQ(C().rhythm, 0);
}

// An operator can be held by two keys at once, the melodic one and the rhythm one. Only the first
// key starts the attack and only the last release ends the note.
TEST_F(Synth, KeyingAHeldNoteAgainRestartsNothing)
{
    oplstream s;
    AddVoice(s, 7, PureSine(0x21));
    AddNote(s, 7, 0x244, 4, true, 500);
    RenderOurs(s);
    // hh is a live reference, so phase, attenuation and state are copied before the next write.
    const synop &hh = C().channels[7].op[0];
    uint32_t phase = hh.phase;
    int32_t attenuation = hh.attenuation;
    uint8_t state = hh.state;
    // At phase 0 a wrongful restart could not be told from no restart.
    ASSERT_NE(phase, 0u);
    SYN_WriteReg(0xBD, 0x21);                     // hi-hat on the same operator
    EXPECT_EQ(hh.phase, phase);
    EXPECT_EQ(hh.attenuation, attenuation);
    EXPECT_EQ(hh.state, state);
    EXPECT_EQ(hh.keyFlags, SYN_KEY_MELODIC | SYN_KEY_RHYTHM);
    SYN_WriteReg(0xBD, 0x20);                     // the rhythm lets go, the melodic key holds
    EXPECT_EQ(hh.keyFlags, SYN_KEY_MELODIC);
    EXPECT_EQ(hh.state, state);
}

struct attackcase {
    const char *name;
    uint8_t reg20, reg60;
    int block;
    bool instant;
};

// The attack index is 16 + 4 × rate + key-scale rate. With F-number 0 the key code is twice the
// block, so rate 15 in block 1 gives 76 + 2 = 78, and rate 14 in block 3 gives 72 + 6 = 78.
TEST_F(Synth, AttackFromIndex78IsInstantAndRateZeroNeverRises)
{
    const attackcase cases[] = {
        {"rate 15, key-scale rate 0", 0x01, 0xF0, 0, false},
        {"rate 15, key-scale rate 2", 0x11, 0xF0, 1, true},
        {"rate 14, key-scale rate 5", 0x11, 0xE0, 2, false},
        {"rate 14, key-scale rate 6", 0x11, 0xE0, 3, true},
    };
    for (const attackcase &ac : cases) {
        SCOPED_TRACE(ac.name);
        SYN_Reset();
        SYN_WriteReg(0x23, ac.reg20);
        SYN_WriteReg(0x63, ac.reg60);
        SYN_WriteReg(0xA0, 0x00);
        SYN_WriteReg(0xB0, static_cast<uint8_t>(0x20 | (ac.block << 2)));
        const synop &op = C().channels[0].op[1];
        ASSERT_EQ(op.state, ENV_ATTACK);
        int16_t frame[2];
        uint32_t counter = C().envCounter;
        // Renders frame by frame and stops as soon as the envelope has ticked. Given more time, a
        // fast but gradual attack would reach 0 as well and look instant.
        while (C().envCounter == counter)
            SYN_Render(frame, 1);
        EXPECT_EQ(op.attenuation == 0, ac.instant) << op.attenuation;
    }
    SYN_Reset();
    SYN_WriteReg(0x63, 0x0F);
    // Key on at the top block and highest F-number bits, where key scaling is strongest: it must
    // not lift rate 0 into motion.
    SYN_WriteReg(0xB0, 0x3F);
    // Each rendered frame holds two samples, so one second takes twice the rate.
    std::vector<int16_t> buf(2 * TEST_RATE);
    SYN_Render(buf.data(), TEST_RATE);
    EXPECT_EQ(C().channels[0].op[1].state, ENV_ATTACK);
    EXPECT_EQ(C().channels[0].op[1].attenuation, 511);
    EXPECT_EQ(PeakIn(buf, 0, buf.size()), 0);
}

TEST_F(Synth, FullLevelSinePeaksAt16336OnBothSides)
{
    oplstream s;
    AddVoice(s, 0, PureSine(0x01));
    AddNote(s, 0, 0x244, 4, true, TEST_RATE / 4);
    bool stereo = false;
    std::vector<int16_t> out = RenderOurs(s, &stereo);
    EXPECT_TRUE(stereo);
    // 16336 is 4 × 4084, the loudest table entry scaled up by four.
    EXPECT_EQ(PeakIn(out, 0, out.size()), 16336);
}

// Key-scale level as the chip has it: register value 1 takes 3 dB an octave off a note's level,
// 2 takes 1.5 dB and 3 takes 6 dB; the top F-numbers of blocks 5, 6 and 7 show it.
TEST_F(Synth, KeyScaleLevelFollowsTheChip)
{
    const struct {
        uint8_t ksl;
        double dbPerOctave;
    } cases[] = {{0, 0.0}, {1, 3.0}, {2, 1.5}, {3, 6.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "key-scale level " << int(c.ksl));
        double peaks[3];
        for (int block = 5; block <= 7; block++) {
            oplstream s;
            oplvoice v = PureSine(0x00);   // half the F-number's frequency, for more samples a period
            v.car[1] = static_cast<uint8_t>(c.ksl << 6);
            AddVoice(s, 0, v);
            AddNote(s, 0, 0x3C0, block, true, TEST_RATE / 4);
            std::vector<int16_t> out = RenderOurs(s);
            // Measures only the second half, when the attack is long over and the level is steady.
            peaks[block - 5] = PeakIn(out, out.size() / 2, out.size());
        }
        for (int octave = 0; octave < 2; octave++)
            EXPECT_NEAR(20 * std::log10(peaks[octave] / peaks[octave + 1]), c.dbPerOctave, 0.25)
                << "from block " << 5 + octave;
    }
}

struct pitchcase {
    int channel, fnum, block;
    uint8_t multiple;
    double factor;   // the multiple's frequency factor
};

// Each case plays on a different channel, so together they also cover the register layout of all
// nine. Multiple 0 means half the frequency.
TEST_F(Synth, NotePitchFollowsFnumBlockAndMultiple)
{
    const pitchcase cases[] = {
        {0, 0x244, 4, 0x01, 1.0}, {1, 0x244, 3, 0x01, 1.0}, {2, 0x16B, 5, 0x01, 1.0},
        {3, 0x244, 4, 0x00, 0.5}, {4, 0x1CA, 2, 0x02, 2.0}, {5, 0x244, 2, 0x0A, 10.0},
        {6, 0x3FF, 1, 0x0F, 15.0}, {7, 0x0AB, 6, 0x04, 4.0}, {8, 0x300, 5, 0x01, 1.0},
    };
    for (const pitchcase &pc : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << pc.channel);
        oplstream s;
        AddVoice(s, pc.channel, PureSine(pc.multiple));
        AddNote(s, pc.channel, pc.fnum, pc.block, true, TEST_RATE);
        std::vector<int16_t> out = RenderOurs(s);
        double expected = NoteHz(pc.fnum, pc.block, pc.factor);
        // The fixed 1 Hz keeps the bound workable for low notes: at 440 Hz the relative part alone
        // allows under 0.9 Hz.
        EXPECT_NEAR(ZeroCrossingHz(out, 0, out.size()), expected, expected * 0.002 + 1);
    }
}

TEST_F(Synth, EnvelopePhasesShowInTheOutput)
{
    // Sustained carrier, attack 15, decay 6, sustain level 4 (12 dB), release 8. Block 4 with
    // F-number bit 9 gives key code 9, key-scale rate 2: attack index 78 (instant), decay index
    // 42 (0.75 steps per 64 envelope ticks), release index 50 (0.75 steps per 16 ticks).
    oplstream s;
    AddVoice(s, 0, PureSine(0x21, 0xF6, 0x48));
    AddNote(s, 0, 0x244, 4, true, Ms(400));
    AddNote(s, 0, 0x244, 4, false, Ms(400));
    std::vector<int16_t> out = RenderOurs(s);
    const double tick = 1000.0 / (SYN_CLOCK / 72.0);   // ms per envelope tick
    // Sustain level 4 is 64 attenuation steps; at 0.75 steps per 64 ticks that takes about 5461
    // ticks.
    const double decayEnd = 64 / 0.75 * 64 * tick;      // ≈ 110 ms
    // Release starts from the sustain level, so 320 steps remain to 384. One step is 16 table
    // entries, and 384 × 16 = 6144 is the silent index.
    const double audibleEnd = 400 + (384 - 64) / 0.75 * 16 * tick;   // attenuation 384 ≈ 537 ms

    EXPECT_GE(PeakIn(out, 0, Ms(5)), 16000);
    // Ten to fifteen milliseconds before the end of the decay some 6 to 9 steps are still to go,
    // which keeps the peak at least a tenth above the sustain level.
    EXPECT_GT(PeakIn(out, Ms(decayEnd - 15), Ms(decayEnd - 10)), 4084 * 1.1);
    // 12 dB is a quarter of the full amplitude: 16336 / 4 = 4084. The later window shows that the
    // level holds and does not creep on.
    EXPECT_NEAR(PeakIn(out, Ms(decayEnd + 5), Ms(400)), 4084, 4084 * 0.03);
    EXPECT_NEAR(PeakIn(out, Ms(300), Ms(400)), 4084, 4084 * 0.03);
    EXPECT_LT(PeakIn(out, Ms(450), Ms(455)), 4084 / 2);
    EXPECT_GT(PeakIn(out, Ms(audibleEnd - 10), Ms(audibleEnd - 5)), 0);
    EXPECT_EQ(PeakIn(out, Ms(audibleEnd + 2), out.size()), 0);
}

struct lfocase {
    const char *name;
    uint8_t reg20, regBD;
    double depthDb;      // peak-to-peak amplitude swing
    double pitchSwing;   // peak-to-peak relative frequency swing
};

TEST_F(Synth, TremoloAndVibratoDepths)
{
    // Tremolo walks 0 … 26 attenuation steps (4.9 dB) or a quarter of that; vibrato adds up to
    // ±4 or ±2 to F-number 0x244 (bits 7–9 = 4).
    const lfocase cases[] = {
        {"deep tremolo", 0x81, 0x80, 26 * 0.1875, 0},
        {"shallow tremolo", 0x81, 0x00, 6 * 0.1875, 0},
        {"deep vibrato", 0x41, 0x40, 0, 8.0 / 0x244},
        {"shallow vibrato", 0x41, 0x00, 0, 4.0 / 0x244},
    };
    for (const lfocase &lc : cases) {
        SCOPED_TRACE(lc.name);
        oplstream s;
        s.push_back({0xBD, lc.regBD, 0});
        AddVoice(s, 0, PureSine(lc.reg20));
        // Two seconds span several cycles of either LFO, so both extremes are sure to occur.
        AddNote(s, 0, 0x244, 4, true, TEST_RATE * 2);
        std::vector<int16_t> out = RenderOurs(s);
        int loPeak = 1 << 30, hiPeak = 0;
        double loHz = 1e9, hiHz = 0;
        // A 10 ms window holds about four periods of the note yet is short against an LFO cycle.
        // Starting at 20 ms keeps the attack out of the minimum.
        for (size_t w = Ms(20); w + Ms(10) <= out.size(); w += Ms(2)) {
            int p = PeakIn(out, w, w + Ms(10));
            loPeak = std::min(loPeak, p);
            hiPeak = std::max(hiPeak, p);
            double hz = ZeroCrossingHz(out, w, w + Ms(10));
            loHz = std::min(loHz, hz);
            hiHz = std::max(hiHz, hz);
        }
        // Both swings are checked in every case: tremolo must leave the pitch alone, and vibrato
        // the level.
        EXPECT_NEAR(20 * std::log10(double(hiPeak) / loPeak), lc.depthDb, 0.35);
        double mid = NoteHz(0x244, 4, 1.0);
        EXPECT_NEAR((hiHz - loHz) / mid, lc.pitchSwing, 0.0025);
    }
}

struct drumcase {
    const char *name;
    uint8_t bit;
};

TEST_F(Synth, RhythmModeInstruments)
{
    auto drums = [](uint8_t bits) { return RenderOurs(RhythmDrums(bits, TEST_RATE / 2)); };
    std::vector<int16_t> none = drums(0x20);
    EXPECT_EQ(PeakIn(none, 0, none.size()), 0);
    std::vector<int16_t> melodic = drums(0x1F);   // drum bits without rhythm mode: nothing sounds
    EXPECT_EQ(PeakIn(melodic, 0, melodic.size()), 0);

    std::vector<int16_t> bass = drums(0x30);
    // Rhythm instruments are mixed at twice the level of a melodic voice, hence 2 × 16336.
    EXPECT_EQ(PeakIn(bass, 0, bass.size()), 2 * 16336);
    EXPECT_NEAR(ZeroCrossingHz(bass, 0, bass.size()), NoteHz(0x244, 3, 1.0), 1.5);

    std::vector<int16_t> tom = drums(0x24);
    EXPECT_EQ(PeakIn(tom, 0, tom.size()), 2 * 16336);
    EXPECT_NEAR(ZeroCrossingHz(tom, 0, tom.size()), NoteHz(0x244, 5, 1.0), 2.5);

    // Snare, hi-hat and cymbal read the wave only at a few fixed positions chosen by phase bits
    // and noise: a handful of distinct sample values, not a tone.
    const drumcase noisy[] = {{"snare", 0x28}, {"hi-hat", 0x21}, {"top cymbal", 0x22}};
    for (const drumcase &dc : noisy) {
        SCOPED_TRACE(dc.name);
        std::vector<int16_t> out = drums(dc.bit);
        std::set<int16_t> values(out.begin(), out.end());
        EXPECT_GT(PeakIn(out, 0, out.size()), 10000);
        // The upper bound rules out a tone, which would run through many sample values; the lower
        // one rules out a constant output.
        EXPECT_LE(values.size(), 5u);
        EXPECT_GE(values.size(), 2u);
    }
}

TEST(SynthRates, ZeroRateIsSilence)
{
    SYN_Destroy();
    ASSERT_EQ(SYN_Create(SYN_CLOCK, 0), 0);
    // A zero rate must give a zero base, not the infinity that dividing the clock by it would
    // produce.
    EXPECT_EQ(SYN_Chip()->freqBase, 0.0);
    oplstream s;
    AddVoice(s, 0, PureSine(0x01));
    AddNote(s, 0, 0x244, 4, true, 1000);
    std::vector<int16_t> out = RenderOurs(s);
    EXPECT_EQ(PeakIn(out, 0, out.size()), 0);
    SYN_Destroy();
}

TEST(SynthRates, PitchHoldsAtOtherOutputRates)
{
    for (uint32_t rate : {11025u, 22050u, 48000u}) {
        SCOPED_TRACE(rate);
        SYN_Destroy();
        ASSERT_EQ(SYN_Create(SYN_CLOCK, rate), 0);
        oplstream s;
        AddVoice(s, 0, PureSine(0x01));
        AddNote(s, 0, 0x244, 4, true, rate);
        std::vector<int16_t> out = RenderOurs(s);
        // The rate is passed along because samples convert to Hz by the output rate, and the note
        // must come out at the same pitch for each of them.
        EXPECT_NEAR(ZeroCrossingHz(out, 0, out.size(), rate), NoteHz(0x244, 4, 1.0), 1.5);
    }
    SYN_Destroy();
}

} // namespace
