// The player's map: the level seen from above, drawn over the play screen from the seen tiles
// (world/seen_tiles.h) and nothing else. Walls show the colour of their texture, doors a leaf
// across their tile as far as it is closed, the player an arrow along his facing at the middle
// of the picture; the game sorts out what else a tile holds worth marking. Everything is drawn in
// screen pixels, a tile a whole number of pixels a design pixel, so that it stays sharp at any
// size; the colours are the palette's entries nearest to the ones wanted.
#pragma once

#include <cstdint>

#include "resources/map_archive.h"

// What a seen tile holds besides itself, as the game sorts it.
enum : uint8_t { MAPMARK_NONE, MAPMARK_GOLDKEY, MAPMARK_SILVERKEY, MAPMARK_TREASURE, MAPMARK_ELEVATOR, MAPMARKCOUNT };

// The zoom steps: a tile's side in design pixels (scaleFactor screen pixels each).
inline constexpr int32_t MAPZOOMS[] = {2, 3, 4, 6, 8, 12, 16};
inline constexpr int32_t MAPZOOMCOUNT = sizeof MAPZOOMS / sizeof MAPZOOMS[0];
inline constexpr int32_t MAPZOOMSTART = 3;

// The screen rectangle the map covers: all of the play screen above the status bar, the whole
// screen while the view fills it.
struct maparea {
    int x, y, width, height;
};
maparea AM_Area();

// The screen pixel of the top-left corner of tile (x, y) at zoom step `zoom`, with the player's
// position in the middle of the area; a tile spans to the corner of the next one.
void AM_TileCorner(int32_t zoom, int32_t x, int32_t y, int *sx, int *sy);

// Draws the map at zoom step `zoom` into the draw buffer, with `marks` on the seen tiles, the
// caption at the top left and the hint at the top right in font 0; nothing is presented.
void AM_DrawMap(int32_t zoom, const uint8_t marks[MAPSIZE][MAPSIZE], const char *caption, const char *hint);
