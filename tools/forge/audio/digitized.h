// The digitized sounds of the page file: unsigned 8-bit mono samples at 7042 Hz, synthesized
// from noise, pulse sources, resonant filters and envelopes.
//
// Three families cover them: shots (a noise crack with a falling filter, a low thump and a room
// echo), mechanisms (filtered rumble with roller flutter, latches and clunks) and voices (a pulse
// source with a pitch contour through moving vowel formants, with breath, roughness and
// consonant bursts), plus a few one-off recipes (a bark, a bite, a squelch, a footstep).
#pragma once

#include <vector>

#include "content.h"

constexpr int FG_DIGIRATE = 7042;

// A short lower-case name for file names; null out of range.
const char *FG_DigiName(int index);

// The samples of one sound. False for an index outside 0 … FG_DIGICOUNT − 1.
bool FG_MakeDigiSound(int index, FgDigiSound &sound);

// The digitized-sound provider of the content interface.
void FG_AudioDigiSounds(const FgSet &set, std::vector<FgDigiSound> &sounds);
