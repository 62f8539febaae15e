// Measurements the audio tests make on rendered and generated sound, and the engine's synthesizer
// as the forge's renderer takes it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/render.h"
#include "sound/synth.h"

// The real OPL2 emulator, made once per test program at the given rate.
inline const FG_SynthOps &EngineSynth(uint32_t rate)
{
    static uint32_t made = 0;
    if (made != rate) {
        SYN_Destroy();
        EXPECT_EQ(SYN_Create(SYN_CLOCK, rate), 0);
        made = rate;
    }
    static const FG_SynthOps ops = {SYN_Reset, SYN_WriteReg, SYN_Render, nullptr};
    return ops;
}

struct Level {
    double peak;     // largest magnitude, as a fraction of full scale
    double rms;      // in dB below full scale
};

inline Level Measure(const std::vector<double> &x, size_t from, size_t to)
{
    double peak = 0, sum = 0;
    for (size_t i = from; i < to; i++) {
        peak = std::max(peak, std::abs(x[i]));
        sum += x[i] * x[i];
    }
    double mean = to > from ? sum / double(to - from) : 0;
    return {peak, 10 * std::log10(mean + 1e-20)};
}

inline std::vector<double> FromPcm16(const std::vector<int16_t> &s)
{
    std::vector<double> x;
    for (int16_t v : s)
        x.push_back(v / 32768.0);
    return x;
}

inline std::vector<double> FromUnsigned8(const std::vector<uint8_t> &s)
{
    std::vector<double> x;
    for (uint8_t v : s)
        x.push_back((v - 128) / 128.0);
    return x;
}
