// Wall ray casting: one ray per view column through the tile grid, drawing textured wall, door
// and pushwall posts, marking the tiles the rays pass through in visgrid (or sidegrid), adding
// those and the tiles they stop in to the seen tiles, and leaving each column's projected wall
// height in columnHeight for the sprite pass.
#pragma once

#include <cstdint>

#include "world/level.h"

// The view's top-left pixel in the locked draw buffer and its row length, set by the refresh
// before CastRays.
extern uint8_t *viewbase;
extern uint32_t viewpitch;

// The tiles that rays beside the sight window passed through (render/projection.h): what they
// show is drawn, but the game never learns of it. The refresh clears it with visgrid.
extern uint8_t sidegrid[MAPSIZE][MAPSIZE];

// -1 while no post is pending. CastRays starts every frame with it at -1.
extern int32_t prevkind;

// Casts the rays of view columns 0 .. viewcols - 1 from the eye set by SetViewPoint, leaving the
// last column's post pending.
void CastRays();
// Draws the pending post.
void DrawWallPost();
// The walls of the frame with the ceiling above the horizon and the floor below behind them, as
// the view filled with the two colours, CastRays and the last post would draw them, but writing
// each pixel of the view into the draw buffer once and in rows.
void DrawWalls(uint8_t ceiling, uint8_t floor);
