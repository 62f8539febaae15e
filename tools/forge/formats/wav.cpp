// WAV reading and resampling (see wav.h).
#include "formats/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "progress.h"

namespace {

// Turns the bytes of a WAVE image into mono floats, brings them to another rate and packs them as
// unsigned bytes. FG_ParseWav walks the chunks first, checks the format fields once the walk is
// done, and only then decodes the frames through Sample. FG_Resample and FG_Unsigned8 work on
// plain sample vectors and share no state with the parser. Clipping waits until FG_Unsigned8, so
// peaks beyond full scale from a float source or from the filter survive until then.
constexpr double PI = 3.14159265358979323846;

// The width must already have passed FG_ParseWav's check: a float of any width but 32 is read as
// eight bytes, and an unlisted integer width as four.
float Sample(const uint8_t *p, int bits, bool isFloat)
{
    if (isFloat) {
        if (bits == 32) {
            float f;
            const uint32_t v = FG_Get32(p);
            memcpy(&f, &v, 4);
            // A NaN or infinity becomes silence; left in, it would spoil every resampled value
            // whose filter reaches it.
            return std::isfinite(f) ? f : 0.0f;
        }
        const uint64_t v = FG_Get32(p) | (uint64_t)FG_Get32(p + 4) << 32;
        double d;
        memcpy(&d, &v, 8);
        return std::isfinite(d) ? (float)d : 0.0f;
    }
    switch (bits) {
    case 8: return (float)(p[0] - 128) / 128.0f;
    case 16: return (float)(int16_t)FG_Get16(p) / 32768.0f;
    // Shifting up by 8 puts the sample's sign bit at bit 31, and shifting back spreads it:
    // 0xFFFFFF becomes -1 and 0x800000 becomes -8388608, which is -1.0.
    case 24: return (float)((int32_t)(FG_Get24(p) << 8) >> 8) / 8388608.0f;
    default: return (float)((double)(int32_t)FG_Get32(p) / 2147483648.0);
    }
}

}  // namespace

// `sound` is written only after every check has passed, so a refused file leaves it as it was.
bool FG_ParseWav(const FgBytes &b, FgWavSound &sound, std::string &problem)
{
    if (b.size() < 12 || memcmp(&b[0], "RIFF", 4) || memcmp(&b[8], "WAVE", 4)) {
        problem = "not a WAV file (no RIFF WAVE header)";
        return false;
    }
    int format = 0, channels = 0, bits = 0, block = 0;
    uint32_t rate = 0;
    const uint8_t *data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = FG_Get32(&b[at + 4]);
        // The loop condition guarantees 8 bytes at `at`, so this subtraction can't wrap, whereas
        // adding `size` to the position could where size_t has 32 bits.
        if (size > b.size() - at - 8) {
            problem = "its " + std::string((const char *)&b[at], 4) + " chunk runs past the end of the file";
            return false;
        }
        const uint8_t *body = &b[at + 8];
        if (!memcmp(&b[at], "fmt ", 4)) {
            if (size < 16) {
                problem = "its format chunk is too short";
                return false;
            }
            format = (int)FG_Get16(body);
            channels = (int)FG_Get16(body + 2);
            rate = FG_Get32(body + 4);
            block = (int)FG_Get16(body + 12);
            bits = (int)FG_Get16(body + 14);
            if (format == 0xFFFE && size >= 26)
                format = (int)FG_Get16(body + 24);   // the extensible format's subformat
        } else if (!memcmp(&b[at], "data", 4)) {
            // Only the place is noted, so the data chunk may come before the format chunk; of
            // several, the last one counts.
            data = body;
            dataSize = size;
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by
        // 14 bytes.
        at += 8 + size + (size & 1);
    }
    const bool isFloat = format == 3;
    if (!rate) {
        problem = "it has no format chunk";
        return false;
    }
    if (format != 1 && format != 3) {
        problem = "format " + std::to_string(format) + "; a sound must be PCM or floating point";
        return false;
    }
    if (channels != 1 && channels != 2) {
        problem = std::to_string(channels) + " channels; a sound must be mono or stereo";
        return false;
    }
    if (isFloat ? bits != 32 && bits != 64 : bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        problem = std::to_string(bits) + "-bit samples; 8, 16, 24 or 32-bit integers or 32 or 64-bit floats are read";
        return false;
    }
    // The exact fit keeps the frame loop below inside the data: two channels of 24 bits need a
    // block of 6, and the second sample starts at byte 3.
    if (block != channels * bits / 8) {
        problem = "its block size " + std::to_string(block) + " does not fit " + std::to_string(channels) +
                  " channels of " + std::to_string(bits) + " bits";
        return false;
    }
    if (rate < 1000 || rate > 192000) {
        problem = std::to_string(rate) + " Hz; a sound must be recorded at 1000 to 192000 Hz";
        return false;
    }
    if (!data || dataSize < (size_t)block) {
        problem = "it holds no samples";
        return false;
    }
    sound.rate = rate;
    // The division drops an incomplete last frame: 10 bytes in blocks of 4 give 2 samples.
    sound.samples.resize(dataSize / (size_t)block);
    for (size_t i = 0; i < sound.samples.size(); i++) {
        const uint8_t *frame = data + i * (size_t)block;
        float sum = 0;
        for (int c = 0; c < channels; c++)
            sum += Sample(frame + c * bits / 8, bits, isFloat);
        sound.samples[i] = sum / (float)channels;
    }
    return true;
}

std::vector<float> FG_Resample(const std::vector<float> &samples, uint32_t from, uint32_t to)
{
    if (from == to || samples.empty())
        return samples;
    // From 44100 to 11025 Hz the step is 4, the cutoff 0.2375, `half` about 67.4, `reach` 69 and
    // `taps` 139.
    const double step = (double)from / to;                 // input samples per output sample
    const double cutoff = 0.95 * std::min(1.0, (double)to / from);   // of the input's Nyquist rate
    constexpr int CROSSINGS = 16;                          // zero crossings of the sinc on each side
    const double half = CROSSINGS / cutoff;
    // The filter differs from one output sample to the next only in where it falls between two
    // input samples, so it is tabulated once for PHASES such places and the nearest one serves:
    // the time it is off by, at most half a 4096th of an input sample, is far below what 8-bit
    // samples can tell.
    constexpr int PHASES = 4096;
    // The extra sample is needed because the output's time lies up to one sample past its base,
    // which shifts the window by as much.
    const int reach = (int)std::ceil(half) + 1;           // input samples on either side
    const int taps = 2 * reach + 1;
    std::vector<float> filter((size_t)PHASES * (size_t)taps);
    for (int phase = 0; phase < PHASES; phase++)
        for (int d = -reach; d <= reach; d++) {
            const double u = (double)phase / PHASES - d;   // from the input sample to the output's time
            double w = 0;
            if (std::fabs(u) <= half) {
                const double x = PI * cutoff * u;
                const double sinc = x == 0 ? 1.0 : std::sin(x) / x;
                // The leading cutoff makes up for the wider sinc, so each row sums to about 1 and
                // the loudness stays.
                w = cutoff * sinc * (0.42 + 0.5 * std::cos(PI * u / half) + 0.08 * std::cos(2 * PI * u / half));   // Blackman
            }
            filter[(size_t)phase * taps + (size_t)(d + reach)] = (float)w;
        }
    const size_t count = std::max<size_t>(1, (size_t)((double)samples.size() * to / from));
    const long size = (long)samples.size();
    std::vector<float> out(count);
    FgProgress progress("resampling", count);
    for (size_t j = 0; j < count; j++) {
        if (j % 4096 == 0)
            progress.Step(4096);
        const double t = (double)j * step;
        long base = (long)std::floor(t);
        int phase = (int)std::lround((t - (double)base) * PHASES);
        // A fraction that rounds up to a whole sample has no row of its own; it is phase 0 of the
        // next input sample.
        if (phase == PHASES) {
            phase = 0;
            base++;
        }
        const float *row = &filter[(size_t)phase * taps];
        // Input beyond either end counts as silence, and the clamping keeps both the sample and
        // the row index in range.
        const long first = std::max(0L, base - reach), last = std::min(size - 1, base + reach);
        double sum = 0;
        for (long k = first; k <= last; k++)
            sum += samples[(size_t)k] * row[k - base + reach];
        out[j] = (float)sum;
    }
    return out;
}

FgBytes FG_Unsigned8(const std::vector<float> &samples)
{
    FgBytes out(samples.size());
    // The clamp must come before the cast: +1.0 scales to 256, which would wrap to 0 in a byte,
    // but is held at 255.
    for (size_t i = 0; i < samples.size(); i++)
        out[i] = (uint8_t)std::lround(std::clamp(samples[i] * 128.0f + 128.0f, 0.0f, 255.0f));
    return out;
}
