// The game's songs: a small composer that writes each song as an OPL register stream (register,
// value, delay to the next write in 1/700 s ticks).
//
// A song is described by its mood, key, scale and tempo; the composer chooses the progression,
// the patches and the patterns for the mood, writes a tune from motifs over the chords, a bass
// line, chord voicings and rhythm-mode percussion, and repeats sections until the song lasts one
// to two minutes. Melodic channel 0 is left alone (the AdLib effects use it): the melody, bass
// and chords take channels 1 … 5 and the percussion channels 6 … 8. Each song first sets up
// every instrument it uses, so a song resumed at a saved position sounds right, and it ends
// on the bar that leads back into its beginning.
#pragma once

#include <cstdint>
#include <vector>

#include "content.h"

constexpr int FG_MUSIC_TICKRATE = 700;     // music ticks per second

// False for the songs the game never plays; those are still composed.
bool FG_SongPlayed(int song);
// A short lower-case name for file names; null out of range.
const char *FG_SongName(int song);

// The register stream of one song. False for a number outside 0 … FG_SONGCOUNT − 1.
bool FG_ComposeSong(int song, FgSong &out);

// The songs provider of the content interface.
void FG_AudioSongs(const FgSet &set, std::vector<FgSong> &songs);

// Ticks one pass of a song lasts when played as the sound manager plays it: the last event's
// delay is never waited, the song starts again one tick after it.
uint32_t FG_SongLoopTicks(const FgSong &song);
