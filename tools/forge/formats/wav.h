// Reading WAV files and resampling them, for the forge's import of digitized sounds.
#pragma once

#include <string>
#include <vector>

#include "bytes.h"

// A sound as read: mono samples in -1 .. 1 at `rate`.
struct FgWavSound {
    uint32_t rate = 0;
    std::vector<float> samples;
};

// Reads a RIFF WAVE image: integer PCM of 8, 16, 24 or 32 bits or float of 32 or 64 bits (also in
// the extensible format), one or two channels (two are mixed to one), 1000 to 192000 Hz. False
// with what is wrong (without the file name) when it is anything else or damaged.
bool FG_ParseWav(const FgBytes &bytes, FgWavSound &sound, std::string &problem);

// Resamples with a windowed-sinc filter whose cut-off lies below the lower of the two Nyquist
// rates, so nothing above what `to` can hold folds back into the sound.
std::vector<float> FG_Resample(const std::vector<float> &samples, uint32_t from, uint32_t to);

// Unsigned 8-bit samples as the page file holds them (128 is silence); louder than full scale is
// clipped. An 8-bit source read by FG_ParseWav comes back unchanged.
FgBytes FG_Unsigned8(const std::vector<float> &samples);
