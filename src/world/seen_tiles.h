// The tiles of the level the player has seen: every tile a frame of the 3-D view drew, the floor a
// ray crossed and the wall, door or pushwall it stopped at. The player's map shows these and
// nothing else. The record is no part of the simulation: nothing the game decides reads it, the
// state digest leaves it out, and a saved game keeps it in a file beside its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "resources/map_archive.h"

// [x][y], 1 where seen; cleared when a level is set up.
extern uint8_t seengrid[MAPSIZE][MAPSIZE];

void ClearSeenTiles();

// The tile a ray stopped in; one off the grid is left out.
inline void MarkSeenTile(int32_t x, int32_t y)
{
    if (static_cast<uint32_t>(x) < MAPSIZE && static_cast<uint32_t>(y) < MAPSIZE)
        seengrid[x][y] = 1;
}

// Adds the tiles the frame's rays crossed, as visgrid holds them.
void AddVisibleTiles();

// The record one bit a tile: tile (x, y) in bit y % 8 of byte x * 8 + y / 8.
constexpr size_t SEENBITSSIZE = MAPSIZE * MAPSIZE / 8;
void PackSeenTiles(uint8_t bits[SEENBITSSIZE]);
void UnpackSeenTiles(const uint8_t bits[SEENBITSSIZE]);
