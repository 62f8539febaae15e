// Register streams for synthesizer tests: instruments, notes and the measurements the tests make
// on the rendered sound (pitch by zero crossings, peak level per window).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstddef>
#include <vector>

#include "sound/synth.h"

constexpr uint32_t TEST_RATE = 44100;

// One register write followed by a pause of `wait` output frames.
struct oplevent {
    uint8_t reg, value;
    uint32_t wait;
};
using oplstream = std::vector<oplevent>;

// Operator registers 0x20, 0x40, 0x60, 0x80, 0xE0 of the modulator and the carrier, and 0xC0.
struct oplvoice {
    uint8_t mod[5], car[5];
    uint8_t connection;
};

inline uint8_t OperatorOffset(int channel, int carrier)
{
    return static_cast<uint8_t>((channel / 3) * 8 + channel % 3 + 3 * carrier);
}

inline void AddVoice(oplstream &s, int channel, const oplvoice &v)
{
    static const uint8_t groups[5] = {0x20, 0x40, 0x60, 0x80, 0xE0};
    for (int g = 0; g < 5; g++) {
        s.push_back({static_cast<uint8_t>(groups[g] + OperatorOffset(channel, 0)), v.mod[g], 0});
        s.push_back({static_cast<uint8_t>(groups[g] + OperatorOffset(channel, 1)), v.car[g], 0});
    }
    s.push_back({static_cast<uint8_t>(0xC0 + channel), v.connection, 0});
}

inline void AddNote(oplstream &s, int channel, int fnum, int block, bool on, uint32_t wait)
{
    s.push_back({static_cast<uint8_t>(0xA0 + channel), static_cast<uint8_t>(fnum & 0xFF), 0});
    s.push_back({static_cast<uint8_t>(0xB0 + channel),
                 static_cast<uint8_t>(((fnum >> 8) & 3) | (block << 2) | (on ? 0x20 : 0)), wait});
}

// A carrier alone at full level: the modulator never leaves attack rate 0, so it stays silent.
inline oplvoice PureSine(uint8_t multiple, uint8_t carrierEnvelope = 0xF0, uint8_t carrierSustain = 0x00)
{
    return {{0x00, 0x3F, 0x00, 0x00, 0x00}, {multiple, 0x00, carrierEnvelope, carrierSustain, 0x00}, 0};
}

// Frequency in Hz of a note as the chip makes it (the multiple as the register value's factor).
inline double NoteHz(int fnum, int block, double multiple)
{
    return fnum * std::ldexp(1.0, block) * (SYN_CLOCK / 72.0) / 1048576.0 * multiple;
}

// Renders a stream through the synthesizer from its reset state; returns the left channel after
// checking that both halves of every frame agree.
inline std::vector<int16_t> RenderOurs(const oplstream &s, bool *stereoAgrees = nullptr)
{
    SYN_Reset();
    SYN_WriteReg(1, 0x20);
    std::vector<int16_t> mono;
    std::vector<int16_t> frames;
    bool agrees = true;
    for (const oplevent &e : s) {
        SYN_WriteReg(e.reg, e.value);
        if (!e.wait)
            continue;
        frames.resize(2 * e.wait);
        SYN_Render(frames.data(), static_cast<int32_t>(e.wait));
        for (uint32_t i = 0; i < e.wait; i++) {
            agrees = agrees && frames[2 * i] == frames[2 * i + 1];
            mono.push_back(frames[2 * i]);
        }
    }
    if (stereoAgrees)
        *stereoAgrees = agrees;
    return mono;
}

// Rising zero crossings per second over [from, to), the crossing points interpolated between
// samples so that short windows still resolve small pitch changes.
inline double ZeroCrossingHz(const std::vector<int16_t> &x, size_t from, size_t to, uint32_t rate = TEST_RATE)
{
    double first = 0, last = 0;
    int crossings = -1;
    size_t prev = SIZE_MAX;
    for (size_t i = from; i < to && i < x.size(); i++) {
        if (x[i] == 0)
            continue;
        if (prev != SIZE_MAX && x[prev] < 0 && x[i] > 0) {
            double at = prev + (i - prev) * (-double(x[prev]) / (double(x[i]) - x[prev]));
            if (crossings < 0)
                first = at;
            crossings++;
            last = at;
        }
        prev = i;
    }
    if (crossings <= 0)
        return 0;
    return crossings * static_cast<double>(rate) / (last - first);
}

inline int PeakIn(const std::vector<int16_t> &x, size_t from, size_t to)
{
    int peak = 0;
    for (size_t i = from; i < to && i < x.size(); i++)
        peak = std::max(peak, std::abs(static_cast<int>(x[i])));
    return peak;
}

inline double RmsIn(const std::vector<int16_t> &x, size_t from, size_t to)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i < to && i < x.size(); i++, n++)
        sum += static_cast<double>(x[i]) * x[i];
    return n ? std::sqrt(sum / n) : 0;
}

inline size_t Ms(double ms, uint32_t rate = TEST_RATE)
{
    return static_cast<size_t>(ms * rate / 1000.0);
}

// Rhythm mode's drums, each operator a full-level sustained sine (the bass drum's carrier alone):
// channel 6 at block 3, 7 at 4, 8 at 5, then `bits` into 0xBD, held for `hold` frames.
inline oplstream RhythmDrums(uint8_t bits, uint32_t hold)
{
    oplstream s;
    for (int ch = 6; ch < 9; ch++) {
        oplvoice v = {{0x21, 0x00, 0xF0, 0x00, 0x00}, {0x21, 0x00, 0xF0, 0x00, 0x00}, 0};
        if (ch == 6)
            v.mod[1] = 0x3F, v.mod[2] = 0x00;
        AddVoice(s, ch, v);
        AddNote(s, ch, 0x244, ch - 3, false, 0);
    }
    s.push_back({0xBD, bits, hold});
    return s;
}
