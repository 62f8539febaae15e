/*
 * Checks the generated digitized sounds by measurement instead of by stored reference samples. The
 * tests share one set, built on first use and then only read, and turn its unsigned bytes into
 * fractions around zero before measuring. Helpers reduce a sound to its length, repetition, share
 * of early energy and zero crossings. The tests hold these against limits for level and character,
 * and finally compare the shared set with sounds made afresh one at a time.
 */
#include <gtest/gtest.h>

#include "audio/digitized.h"
#include "audio_measure.h"

namespace {

const std::vector<FgDigiSound> &All()
{
    static std::vector<FgDigiSound> sounds = [] {
        std::vector<FgDigiSound> s;
        FG_AudioDigiSounds(FgSet{"bk6", 6, false}, s);
        return s;
    }();
    return sounds;
}

double Seconds(const FgDigiSound &s) { return double(s.samples.size()) / FG_DIGIRATE; }

// Strength of the strongest repetition between 40 and 1000 Hz in the loudest 60 ms: near 1 for
// a voiced cry, low for noise.
double Periodicity(const std::vector<double> &x)
{
    size_t win = FG_DIGIRATE * 6 / 100, best = 0;
    double bestEnergy = -1;
    // Windows overlap by three quarters, and on equal energy the earliest wins. A sound shorter
    // than one window leaves this loop and the next unentered, so the result is 0.
    for (size_t at = 0; at + win <= x.size(); at += win / 4) {
        double e = 0;
        for (size_t i = at; i < at + win; i++)
            e += x[i] * x[i];
        if (e > bestEnergy) {
            bestEnergy = e;
            best = at;
        }
    }
    double r = 0;
    // The lag is the period in samples, so the shortest one stands for 1000 Hz and the longest for
    // 40 Hz. The second condition keeps x[i + lag] inside the sound; a loudest window near the end
    // gets fewer lags.
    for (size_t lag = FG_DIGIRATE / 1000; lag <= size_t(FG_DIGIRATE / 40) && best + lag + win <= x.size(); lag++) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = best; i < best + win; i++) {
            xy += x[i] * x[i + lag];
            xx += x[i] * x[i];
            yy += x[i + lag] * x[i + lag];
        }
        // Dividing by both windows' energies makes the score independent of loudness. The tiny
        // term avoids 0/0 on silence.
        r = std::max(r, xy / std::sqrt(xx * yy + 1e-20));
    }
    return r;
}

// Share of the energy in the first `seconds`.
double Front(const std::vector<double> &x, double seconds)
{
    // A sound shorter than the asked time counts as all front and gives 1.
    size_t n = std::min(x.size(), size_t(seconds * FG_DIGIRATE));
    double front = 0, all = 1e-20;
    for (size_t i = 0; i < x.size(); i++) {
        all += x[i] * x[i];
        if (i < n)
            front += x[i] * x[i];
    }
    return front / all;
}

// Zero crossings per second: high for hiss and crack, low for rumble.
double Crossings(const std::vector<double> &x)
{
    int n = 0;
    // Zero counts as positive, so a step from 0 to 5 is no crossing but one from 0 to -5 is. The
    // division below needs a sound that is not empty.
    for (size_t i = 1; i < x.size(); i++)
        n += (x[i - 1] < 0) != (x[i] < 0);
    return n * double(FG_DIGIRATE) / x.size();
}

TEST(DigiSounds, EveryIndexTheSoundManagerMapsIsInRangeAndUnclipped)
{
    ASSERT_EQ(All().size(), size_t(FG_DIGICOUNT));
    for (int i = 0; i < FG_DIGICOUNT; i++) {
        const FgDigiSound &s = All()[i];
        SCOPED_TRACE(FG_DigiName(i));
        EXPECT_GE(Seconds(s), 0.1);
        EXPECT_LE(Seconds(s), 1.5);
        auto [lo, hi] = std::minmax_element(s.samples.begin(), s.samples.end());
        // Silence is byte 128, and the strict limits allow 3 to 253.
        EXPECT_GT(*lo, 2) << "clipped at the bottom";
        EXPECT_LT(*hi, 254) << "clipped at the top";
        EXPECT_NEAR(s.samples.front(), 128, 3) << "starts with a click";
        EXPECT_NEAR(s.samples.back(), 128, 3) << "ends with a click";
        std::vector<double> x = FromUnsigned8(s.samples);
        Level l = Measure(x, 0, x.size());
        if (i != 14) {  // the one sound the game never plays is quieter
            // In bytes this asks for a sample at least 90 steps from 128, that is 38 or lower, or
            // 218 or higher.
            EXPECT_GT(l.peak, 0.7);
        }
        EXPECT_GT(l.rms, -26.0) << "too quiet to hear over the music";
    }
    FgDigiSound s;
    EXPECT_FALSE(FG_MakeDigiSound(-1, s));
    EXPECT_FALSE(FG_MakeDigiSound(FG_DIGICOUNT, s));
    EXPECT_EQ(FG_DigiName(FG_DIGICOUNT), nullptr);
}

// Each sound must sound like what it is: shots are short noise bursts with their energy up
// front, cries are voiced, mechanisms are long and low.
TEST(DigiSounds, ShotsCriesAndMechanismsHaveTheirCharacter)
{
    enum Family { SHOT, CRY, MECHANISM };
    // Indices 1, 14, 22, 29, 30 and 31 are in no family, so only the other tests cover them.
    struct Case {
        int index;
        Family family;
    } cases[] = {
        {4, SHOT}, {5, SHOT}, {6, SHOT}, {10, SHOT}, {11, SHOT}, {21, SHOT},
        {0, CRY}, {7, CRY}, {8, CRY}, {9, CRY}, {12, CRY}, {13, CRY}, {16, CRY}, {17, CRY}, {18, CRY},
        {19, CRY}, {20, CRY}, {23, CRY}, {24, CRY}, {25, CRY}, {26, CRY}, {27, CRY}, {28, CRY}, {32, CRY},
        {33, CRY}, {34, CRY}, {35, CRY}, {36, CRY}, {37, CRY}, {38, CRY}, {39, CRY}, {40, CRY}, {41, CRY},
        {42, CRY}, {43, CRY}, {44, CRY}, {45, CRY},
        {2, MECHANISM}, {3, MECHANISM}, {15, MECHANISM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(FG_DigiName(c.index));
        const FgDigiSound &s = All()[c.index];
        std::vector<double> x = FromUnsigned8(s.samples);
        switch (c.family) {
        case SHOT:
            EXPECT_LT(Seconds(s), 0.4);
            EXPECT_GT(Front(x, 0.06), 0.6);
            EXPECT_LT(Periodicity(x), 0.65);
            break;
        case CRY:
            EXPECT_GE(Seconds(s), 0.3);
            EXPECT_GT(Periodicity(x), 0.7);
            break;
        case MECHANISM:
            EXPECT_GE(Seconds(s), 0.5);
            // A steady tone crosses zero twice a cycle, so 1200 crossings correspond to 600 Hz.
            EXPECT_LT(Crossings(x), 1200);
            // Evenly spread energy in a 0.5 s sound would give 0.2 here.
            EXPECT_LT(Front(x, 0.1), 0.5);
            break;
        }
    }
}

TEST(DigiSounds, SameBytesEveryTimeAndNoTwoAlike)
{
    for (int i = 0; i < FG_DIGICOUNT; i++) {
        FgDigiSound s;
        ASSERT_TRUE(FG_MakeDigiSound(i, s));
        // The shared set came from the call that fills the whole list, so this also ties that call
        // to the one making a single sound.
        EXPECT_EQ(s.samples, All()[i].samples) << i;
        for (int j = 0; j < i; j++)
            EXPECT_NE(All()[i].samples, All()[j].samples) << i << " and " << j;
    }
}

}  // namespace
