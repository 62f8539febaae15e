// The level's grids, actors, statics, doors, pushwall and eye, and the digest over them.
#include "world/level.h"

#include <cstddef>

#include "world/gamerec.h"

// Holds the storage behind the level's shared tables and variables, and condenses the state of
// play into one 64-bit number. GameStateDigest feeds a single running hash in a fixed order: game
// record, grids, actors, statics, doors, pushwall, random index. Pointers are turned into indices
// or sprite numbers on the way, and the visibility grid and the eye are left out.
const int8_t dirdx[9] = {1, 1, 0, -1, -1, -1, 0, 1, 0};
const int8_t dirdy[9] = {0, -1, -1, -1, 0, 1, 1, 1, 0};
// For directions 0 to 7 this is (d + 4) % 8, so 1 (north-east) gives 5 (south-west); DIR_NONE maps
// to itself.
const int32_t opposite[9] = {DIR_WEST, DIR_SOUTHWEST, DIR_SOUTH, DIR_SOUTHEAST, DIR_EAST,
                             DIR_NORTHEAST, DIR_NORTH, DIR_NORTHWEST, DIR_NONE};

uint8_t tilegrid[MAPSIZE][MAPSIZE];
uintptr_t actorgrid[MAPSIZE][MAPSIZE];
uint8_t visgrid[MAPSIZE][MAPSIZE];

uint8_t arealinks[NUMAREAS][NUMAREAS];
uint8_t playerareas[256];

objrec *lastAttacker;
objrec *killer;

objrec objlist[MAXACTORS];
objrec *player;
objrec *lastactor;
objrec *newestactor;
objrec *actorfree;
objrec *actorcursor;
int32_t actorcount;

statrec statlist[MAXSTATS];
// One past the last static in use, so starting at statlist means an empty list.
statrec *laststatobj = statlist;
doorrec doorlist[MAXDOORS];
int32_t doorcount;
uint16_t dooropening[MAXDOORS];

uint16_t pushwallTimer;
uint16_t pushwallOffset;
uint16_t pushwallX;
uint16_t pushwallY;
uint8_t pushwallDir;
uint8_t pushwallTile;
// Indexed by pushwallDir, not by DIR_ values: 1 is east here but north-east in dirdx.
const int8_t pushdx[4] = {0, 1, 0, -1};
const int8_t pushdy[4] = {-1, 0, 1, 0};

void (*itemReached)(statrec *item);

int16_t eyeangle;
int16_t eyefine;
int32_t eyesin;
int32_t eyecos;
int32_t eyex;
int32_t eyey;
int16_t eyetilex;
int16_t eyetiley;

namespace {
// FNV-1a: each byte is XORed in before the multiplication, which wraps at 64 bits, so the order of
// the bytes counts.
struct digest {
    uint64_t h = 14695981039346656037ull;
    void Bytes(const void *data, size_t size)
    {
        const uint8_t *p = static_cast<const uint8_t *>(data);
        for (size_t i = 0; i < size; i++)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the value's bytes in memory, so its type's width matters and a struct with padding
    // must not be passed.
    template <typename T> void Value(T value)
    {
        Bytes(&value, sizeof value);
    }
};
}  // namespace

uint64_t GameStateDigest()
{
    digest d;
    d.Bytes(&gamerec, sizeof gamerec);
    d.Bytes(tilegrid, sizeof tilegrid);
    // Actors in the grid by their place in objlist, so that addresses never count.
    for (int32_t x = 0; x < MAPSIZE; x++)
        for (int32_t y = 0; y < MAPSIZE; y++) {
            const uintptr_t cell = actorgrid[x][y];
            // Adding 1000 keeps actors clear of the markers below 256: objlist[3] gives 1003, wall
            // code 3 stays 3.
            d.Value<int64_t>(GridHoldsActor(cell) ? 1000 + (GridActor(cell) - objlist) : static_cast<int64_t>(cell));
        }
    for (const objrec *a = player; a; a = a->nextActor) {
        d.Value(static_cast<int32_t>(a - objlist));
        d.Value(a->kind);
        d.Value(a->posX);
        d.Value(a->posY);
        d.Value(a->facing);
        d.Value(a->hitsLeft);
        d.Value(a->heading);
        d.Value(a->stepLeft);
        // Actors that differ only in ONSCREEN hash alike.
        d.Value(a->actorFlags & ~ONSCREEN);
        d.Value(a->stateTics);
        d.Value<int16_t>(a->curState ? a->curState->sprite : -1);
        d.Value(a->aux);
        d.Value(a->reactTimer);
    }
    for (const statrec *s = statlist; s < laststatobj; s++) {
        d.Value(s->cellX);
        d.Value(s->cellY);
        d.Value(s->sprite);
        d.Value(s->staticFlags);
        // A plain static keeps whatever item type its slot held before.
        d.Value<uint8_t>(s->staticFlags & PICKUP ? s->itemType : 0);
    }
    // Slots past doorcount may hold leftovers, so they stay out.
    d.Bytes(doorlist, sizeof doorlist[0] * static_cast<size_t>(doorcount));
    d.Bytes(dooropening, sizeof dooropening[0] * static_cast<size_t>(doorcount));
    // Where the last pushwall went matters only while it moves.
    d.Value(pushwallTimer);
    if (pushwallTimer) {
        d.Value(pushwallOffset);
        d.Value(pushwallX);
        d.Value(pushwallY);
        d.Value(pushwallDir);
    }
    d.Value(randomindex);
    return d.h;
}
