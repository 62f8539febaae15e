/*
 * Builds the whole set of generated effects once and checks it from several sides: the shape of
 * both renditions, the numbers that are played or refused, the order of priorities, the sound on
 * the emulated chip and repeatability. All() holds the shared set, made on its first call, and the
 * tests read it by effect number. The repeatability test makes a second set beside it and also
 * each effect singly, so hidden state between two makings would show.
 */
#include <gtest/gtest.h>

#include "audio/effects.h"
#include "audio_measure.h"

namespace {

// These numbers must report as not played and carry priority 0; every other number below
// FG_EFFECTCOUNT must report as played and have a priority above 0.
constexpr int NEVERPLAYED[] = {1, 2, 3, 7, 13, 14, 15, 16, 17, 27, 49, 71};

struct Effects {
    std::vector<FgPcSound> pc;
    std::vector<FgAdlibSound> adlib;
    Effects() { FG_AudioEffects(FgSet{"bk6", 6, false}, pc, adlib); }
};

const Effects &All()
{
    static Effects e;
    return e;
}

TEST(Effects, EveryEffectHasBothValidRenditionsOfOneLength)
{
    const Effects &e = All();
    // The sizes are asserted, not just expected, because the loop below indexes both vectors by
    // effect number.
    ASSERT_EQ(e.pc.size(), size_t(FG_EFFECTCOUNT));
    ASSERT_EQ(e.adlib.size(), size_t(FG_EFFECTCOUNT));
    for (int n = 0; n < FG_EFFECTCOUNT; n++) {
        const FgAdlibSound &a = e.adlib[n];
        const FgPcSound &p = e.pc[n];
        SCOPED_TRACE(FG_SoundName(n));
        // Must stop the test here: front() further down is undefined on an empty vector.
        ASSERT_FALSE(a.steps.empty());
        EXPECT_TRUE(a.instrument[6] || a.instrument[7]) << "the player rejects this instrument";
        EXPECT_LE(a.block, 7);
        for (int i = 10; i < 16; i++)
            EXPECT_EQ(a.instrument[i], 0);
        ASSERT_EQ(p.data.size(), a.steps.size());
        EXPECT_EQ(p.priority, a.priority);
        // A step of 0 is a rest. The two renditions may differ in their values but must rest at
        // the same steps.
        for (size_t i = 0; i < a.steps.size(); i++)
            EXPECT_EQ(p.data[i] == 0, a.steps[i] == 0) << "step " << i << ": a rest in one rendition only";
        EXPECT_NE(a.steps.front(), 0) << "starts with silence";
        // The game waits on several effects and paces the tally by them: none may drag.
        EXPECT_LE(a.steps.size(), size_t(2 * FG_SFX_STEPRATE));
    }
}

TEST(Effects, PlayedAndNeverPlayedNumbersAndBadNumbers)
{
    for (int n = 0; n < FG_EFFECTCOUNT; n++) {
        bool never = std::find(std::begin(NEVERPLAYED), std::end(NEVERPLAYED), n) != std::end(NEVERPLAYED);
        EXPECT_EQ(FG_SoundPlayed(n), !never) << n;
        EXPECT_EQ(All().adlib[n].priority > 0, !never) << n;
        ASSERT_NE(FG_SoundName(n), nullptr);
    }
    FgPcSound p;
    FgAdlibSound a;
    // One below the range, the first number past it and one far past it.
    for (int bad : {-1, FG_EFFECTCOUNT, 1000}) {
        EXPECT_FALSE(FG_MakeEffect(bad, p, a)) << bad;
        EXPECT_FALSE(FG_SoundPlayed(bad));
        EXPECT_EQ(FG_SoundName(bad), nullptr);
    }
}

// Which effect must win when two meet: the first of each pair gives way to the second.
TEST(Effects, PrioritiesLetTheImportantSoundWin)
{
    // Linked together, the pairs demand one strict order of priorities: 4 < 24 < 31 < 21 < 22 < 38
    // < 40 < 9. Changing one priority therefore has to respect both its neighbours.
    struct Case {
        int lower, higher;
        const char *why;
    } cases[] = {
        {4, 24, "a menu move gives way to a shot"},
        {0, 18, "bumping a wall gives way to a door"},
        {24, 31, "a shot gives way to a pickup"},
        {31, 21, "a pickup gives way to an enemy's alert"},
        {21, 22, "an alert gives way to a death cry"},
        {22, 38, "a death cry gives way to the chain gun pickup (the face grins while it plays)"},
        {38, 40, "the elevator switch ends the level after its sound"},
        {40, 9, "the player's death outranks everything"},
    };
    const Effects &e = All();
    for (const Case &c : cases)
        EXPECT_LT(e.adlib[c.lower].priority, e.adlib[c.higher].priority) << c.why;
    // Shots of every gun are equal, so rapid fire replaces itself instead of being dropped.
    for (int shot : {11, 23, 26, 58, 59, 60})
        EXPECT_EQ(e.adlib[shot].priority, e.adlib[24].priority) << shot;
}

TEST(Effects, EachPlayedEffectIsAudibleAndUnclippedOnTheChip)
{
    // At this rate the 20 ms window at the end of the loop is 22050 / 50 = 441 samples.
    constexpr uint32_t rate = 22050;
    const FG_SynthOps &synth = EngineSynth(rate);
    for (int n = 0; n < FG_EFFECTCOUNT; n++) {
        if (!FG_SoundPlayed(n))
            continue;
        SCOPED_TRACE(FG_SoundName(n));
        std::vector<double> x = FromPcm16(FG_RenderAdlibSound(synth, All().adlib[n], rate, 0));
        Level whole = Measure(x, 0, x.size());
        // The peak is a share of full scale, while the rms limit is negative and so sits on a
        // logarithmic scale.
        EXPECT_GT(whole.peak, 0.1);
        EXPECT_LT(whole.peak, 0.99);
        EXPECT_GT(whole.rms, -30.0);
        // Sound begins at once: the first 20 ms already carry it.
        EXPECT_GT(Measure(x, 0, rate / 50).peak, 0.02);
    }
}

TEST(Effects, SameBytesEveryTime)
{
    Effects again;
    for (int n = 0; n < FG_EFFECTCOUNT; n++) {
        EXPECT_EQ(again.pc[n].data, All().pc[n].data) << n;
        EXPECT_EQ(again.adlib[n].steps, All().adlib[n].steps) << n;
        FgPcSound p;
        FgAdlibSound a;
        // Here the effect is made alone, right after itself in the earlier sets' order, and must
        // still give the same steps.
        ASSERT_TRUE(FG_MakeEffect(n, p, a));
        EXPECT_EQ(a.steps, All().adlib[n].steps) << "an effect must not depend on the ones made before it";
    }
}

}  // namespace
