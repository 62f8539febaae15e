// Plays AdLib effect records and songs into samples the way the sound manager's mixer hook plays
// them (one music tick every rate / 700 frames, one effect step every five ticks), writes WAV
// files, and exports a set's whole audio for listening and measuring.
//
// The synthesizer is passed in as a table of routines: the forge library links no engine code,
// and the forge program hands over the engine's OPL2 emulator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content.h"

struct FG_SynthOps {
    void (*reset)();
    void (*write)(uint8_t reg, uint8_t value);
    void (*render)(int16_t *stereo, int32_t frames);   // fills frames × 2 samples
    // The sound manager's conversion of a digitized sound to `rate`; without it a digitized sound
    // is written as stored (8-bit at 7042 Hz).
    std::vector<int16_t> (*convertDigi)(const FgBytes &samples, uint32_t rate);
};

// Mono samples of an AdLib effect played from a reset chip, then `tailFrames` more frames for
// the last note to ring out.
std::vector<int16_t> FG_RenderAdlibSound(const FG_SynthOps &synth, const FgAdlibSound &sound, uint32_t rate, uint32_t tailFrames);

// Mono samples of `passes` passes of a song played from a reset chip.
std::vector<int16_t> FG_RenderSong(const FG_SynthOps &synth, const FgSong &song, uint32_t rate, int passes);

// Mono PCM WAV images: 16-bit signed samples, or 8-bit unsigned ones.
FgBytes FG_WavImage16(const std::vector<int16_t> &samples, uint32_t rate);
FgBytes FG_WavImage8(const FgBytes &samples, uint32_t rate);

// Writes the effects, digitized sounds and songs given as WAV files into dir, named and rendered
// as FG_ExportAudio says.
bool FG_WriteSounds(const std::vector<FgAdlibSound> &adlib, const std::vector<FgDigiSound> &digis,
                    const std::vector<FgSong> &songs, const FG_SynthOps &synth, uint32_t rate, const std::string &dir,
                    std::string &error);

// Writes every effect (AdLib rendition), digitized sound and song of the set as WAV files into
// dir, which must exist: "effect-NN-name.wav", "digi-NN-name.wav" and "song-NN-name.wav", the
// synthesized and converted ones at `rate`, each song one pass. False with a message naming the file that could
// not be written.
bool FG_ExportAudio(const FgSet &set, const FgProviders &providers, const FG_SynthOps &synth, uint32_t rate,
                    const std::string &dir, std::string &error);
