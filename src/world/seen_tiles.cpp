// The seen-tile record. The renderer adds to it every frame; merging visgrid, whose marks are 1, is
// a plain sweep the compiler turns into wide ORs.
#include "world/seen_tiles.h"

#include <cstring>

#include "world/level.h"

uint8_t seengrid[MAPSIZE][MAPSIZE];

void ClearSeenTiles()
{
    std::memset(seengrid, 0, sizeof seengrid);
}

void AddVisibleTiles()
{
    uint8_t *seen = &seengrid[0][0];
    const uint8_t *visible = &visgrid[0][0];
    for (int32_t i = 0; i < MAPSIZE * MAPSIZE; i++)
        seen[i] |= visible[i];
}

void PackSeenTiles(uint8_t bits[SEENBITSSIZE])
{
    std::memset(bits, 0, SEENBITSSIZE);
    for (int32_t x = 0; x < MAPSIZE; x++)
        for (int32_t y = 0; y < MAPSIZE; y++)
            if (seengrid[x][y])
                bits[x * 8 + y / 8] |= static_cast<uint8_t>(1 << (y % 8));
}

void UnpackSeenTiles(const uint8_t bits[SEENBITSSIZE])
{
    for (int32_t x = 0; x < MAPSIZE; x++)
        for (int32_t y = 0; y < MAPSIZE; y++)
            seengrid[x][y] = (bits[x * 8 + y / 8] >> (y % 8)) & 1;
}
