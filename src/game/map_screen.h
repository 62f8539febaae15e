// The player's map as a screen of its own in play: the map key shows it over the play screen, and
// play stands still, as under the control panel, until the same key or Escape takes it away; + and
// - zoom, the zoom kept for the next time. What the map shows is render/automap.h's.
#pragma once

#include <cstdint>

#include "resources/map_archive.h"

// Shows the map until the player closes it, then draws the play screen's border again and
// restarts the clock, so that the time spent on the map is not played.
void ShowPlayerMap();
// The marks of the level's tiles: the keys and treasure lying there, the elevator switch.
void MarkMapItems(uint8_t marks[MAPSIZE][MAPSIZE]);
// The zoom step the map opens with.
extern int32_t mapzoom;
