// Reading WAV files for the import of digitized sounds, and the resampler to the digitized rate.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/render.h"
#include "formats/wav.h"

namespace {

// A WAV image with the given format fields around `data`.
FgBytes Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const FgBytes &data)
{
    // The header is 44 bytes long, and the refusal tests below rely on its layout: the chunk name
    // "fmt " starts at offset 12, the block size stands at offset 32 and the data follows from 44.
    // Changing the order or width of a field here moves what those tests patch.
    FgBytes b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows the size field itself: 4 bytes for "WAVE", 24 for the
    // format chunk with its header and 8 for the data chunk's header make 36, plus the data.
    FG_Put32(b, 36 + (uint32_t)data.size());
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    FG_Put32(b, 16);
    FG_Put16(b, format);
    FG_Put16(b, channels);
    FG_Put32(b, rate);
    FG_Put32(b, rate * channels * bits / 8);
    FG_Put16(b, channels * bits / 8);
    FG_Put16(b, bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    FG_Put32(b, (uint32_t)data.size());
    FG_Append(b, data);
    return b;
}

TEST(WavInput, ReadsEachSampleFormatToTheSameValues)
{
    // The floats go in as their raw bit patterns; memcpy gets at the bits without breaking the
    // aliasing rules.
    FgBytes f32;
    for (float v : {0.5f, -0.25f}) {
        uint32_t bits;
        memcpy(&bits, &v, 4);
        FG_Put32(f32, bits);
    }
    // Each row encodes 0.5 and -0.25 at its own scale. With 8 bits silence is 128, so 192 gives
    // 64/128 and 96 gives -32/128. With 16 bits 0x4000 is 16384/32768 and 0xE000 is -8192/32768.
    // The stereo row has two frames: 0.5 with 0.5 averages to 0.5, and 0.5 with -0.5 cancels to 0.
    const struct {
        const char *what;
        FgBytes wav;
        std::vector<float> samples;
    } cases[] = {
        {"8-bit", Wav(1, 1, 7042, 8, {192, 96}), {0.5f, -0.25f}},
        {"16-bit", Wav(1, 1, 44100, 16, {0x00, 0x40, 0x00, 0xE0}), {0.5f, -0.25f}},
        {"24-bit", Wav(1, 1, 44100, 24, {0, 0, 0x40, 0, 0, 0xE0}), {0.5f, -0.25f}},
        {"32-bit float", Wav(3, 1, 48000, 32, f32), {0.5f, -0.25f}},
        {"16-bit stereo, mixed", Wav(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0xC0}), {0.5f, 0.0f}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FgWavSound sound;
        std::string problem;
        ASSERT_TRUE(FG_ParseWav(c.wav, sound, problem)) << problem;
        // The sizes must match before the loop indexes both vectors, so a mismatch ends the test
        // here.
        ASSERT_EQ(sound.samples.size(), c.samples.size());
        for (size_t i = 0; i < c.samples.size(); i++)
            EXPECT_NEAR(sound.samples[i], c.samples[i], 1e-6);
    }
}

TEST(WavInput, RefusesWhatItCannotReadWithTheReason)
{
    // Both size fields still promise 100 data bytes while only 90 remain.
    FgBytes cut = Wav(1, 1, 44100, 16, FgBytes(100, 0));
    cut.resize(cut.size() - 10);
    FgBytes noFormat = Wav(1, 1, 44100, 16, FgBytes(4, 0));
    // Offset 12 is the 'f' of "fmt ", so the chunk gets a name the reader doesn't look for.
    noFormat[12] = 'x';
    FgBytes badBlock = Wav(1, 1, 44100, 16, FgBytes(4, 0));
    // A mono 16-bit frame takes 2 bytes; 3 contradicts the other fields, which stay valid.
    FG_Set16(badBlock, 32, 3);
    const struct {
        FgBytes wav;
        const char *problem;
    } cases[] = {
        {FgBytes{'R', 'I', 'F', 'F'}, "not a WAV file (no RIFF WAVE header)"},
        {cut, "its data chunk runs past the end of the file"},
        {noFormat, "it has no format chunk"},
        {Wav(1, 5, 44100, 16, FgBytes(20, 0)), "5 channels; a sound must be mono or stereo"},
        {Wav(1, 0, 44100, 16, FgBytes(20, 0)), "0 channels; a sound must be mono or stereo"},
        {Wav(2, 1, 44100, 4, FgBytes(20, 0)), "format 2; a sound must be PCM or floating point"},
        {Wav(1, 1, 44100, 12, FgBytes(20, 0)), "12-bit samples"},
        {badBlock, "its block size 3 does not fit 1 channels of 16 bits"},
        {Wav(1, 1, 500, 16, FgBytes(20, 0)), "500 Hz; a sound must be recorded at 1000 to 192000 Hz"},
        {Wav(1, 1, 44100, 16, {}), "it holds no samples"},
    };
    for (const auto &c : cases) {
        FgWavSound sound;
        std::string problem;
        EXPECT_FALSE(FG_ParseWav(c.wav, sound, problem)) << c.problem;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: a row may give just the beginning of the reason, as "12-bit samples" does.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
}

std::vector<float> Sine(double hz, uint32_t rate, size_t count)
{
    // The peak is 0.8, which leaves headroom below full scale. A count equal to the rate makes
    // exactly one second.
    std::vector<float> out(count);
    for (size_t i = 0; i < count; i++)
        out[i] = (float)(0.8 * std::sin(2 * 3.14159265358979 * hz * (double)i / rate));
    return out;
}

// The loudest sample away from both ends, where the filter sees the whole tone.
float Level(const std::vector<float> &s)
{
    // Only the middle half is scanned; for 7042 samples that is index 1760 up to, but not
    // including, 5281.
    float peak = 0;
    for (size_t i = s.size() / 4; i < s.size() * 3 / 4; i++)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

TEST(WavInput, ResamplingKeepsWhatTheDigitizedRateHoldsAndDropsTheRest)
{
    // A 440 Hz tone keeps its level and pitch; 5 kHz lies above the 3521 Hz the rate can hold.
    const std::vector<float> low = FG_Resample(Sine(440, 44100, 44100), 44100, 7042);
    // One second in must be one second out, so the count equals the new rate.
    EXPECT_EQ(low.size(), 7042u);
    EXPECT_NEAR(Level(low), 0.8, 0.02);
    int crossings = 0;
    // A sine changes sign twice a cycle, so 440 cycles in one second give about 880 changes; the
    // tolerance of 2 covers the two ends.
    for (size_t i = 1; i < low.size(); i++)
        crossings += (low[i - 1] < 0) != (low[i] < 0);
    EXPECT_NEAR(crossings, 880, 2);
    EXPECT_LT(Level(FG_Resample(Sine(5000, 44100, 44100), 44100, 7042)), 0.02);
    // Upwards the tone is kept too.
    EXPECT_NEAR(Level(FG_Resample(Sine(440, 4000, 4000), 4000, 7042)), 0.8, 0.02);
}

TEST(WavInput, AnEightBitSoundAtTheDigitizedRateComesBackUnchanged)
{
    // All 256 byte values go through, so a rounding or offset error in either direction of the
    // conversion shows up. Resampling to the same rate must leave each sample close enough to turn
    // back into its own byte.
    FgBytes samples;
    for (int i = 0; i < 256; i++)
        samples.push_back((uint8_t)i);
    FgWavSound sound;
    std::string problem;
    ASSERT_TRUE(FG_ParseWav(FG_WavImage8(samples, 7042), sound, problem)) << problem;
    EXPECT_TRUE(FG_Unsigned8(FG_Resample(sound.samples, sound.rate, 7042)) == samples);
}

}  // namespace
