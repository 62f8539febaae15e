// The game's 87 sound effects, made in two renditions for the audio archive: the PC-speaker
// record and the AdLib record (an instrument for melodic channel 0, a block and one F-number step
// per 1/140 s).
//
// Both renditions come from one description per effect: a patch and a few pitch segments
// (glides, noisy glides, warbles and rests). The speaker data uses the same steps: one byte per
// 1/140 s holding the speaker timer's divisor / 60 (the pitch 1193182 / (60 × byte) Hz), 0 silent.
#pragma once

#include <vector>

#include "content.h"

constexpr int FG_SFX_STEPRATE = 140;       // effect steps per second

// False for the effect numbers the game never plays; those still get well-formed records.
bool FG_SoundPlayed(int effect);
// A short lower-case name for file names ("pistol", "door-open", …); null out of range.
const char *FG_SoundName(int effect);

// Both renditions of one effect. False for a number outside 0 … FG_EFFECTCOUNT − 1.
bool FG_MakeEffect(int effect, FgPcSound &pc, FgAdlibSound &adlib);

// The effects provider of the content interface: every effect in both renditions.
void FG_AudioEffects(const FgSet &set, std::vector<FgPcSound> &pc, std::vector<FgAdlibSound> &adlib);
