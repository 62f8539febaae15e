// What the program does between games: the title and demo loop, or the direct start of one
// level (--tedlevel).
#pragma once

#include <cstdint>

// Counts the demos the attract sequence has played; the next one is demo democounter % 4.
extern int32_t democounter;

[[noreturn]] void TitleLoop();
// The music test screen: six songs to choose and hear until Escape. Does nothing when neither the
// AdLib nor the digitized output is available.
void MusicTestScreen();
// The music test screen's song entries as last shown (the playing one marked).
struct menuitem;
extern menuitem jukeboxmenu[6];
// One pass of the attract sequence: title, credits, scores, a demo. Returns true when a key or
// button left it, false when the demo ran to its end.
bool AttractSequence();
