// The level being played, as the simulation keeps it and the renderer and positional sound read
// it: the tile, actor and visibility grids, the floor areas, the actor list with its records and
// states, the statics, the doors and the moving pushwall, the eye of the frame being drawn, and a
// digest over all of it. Data and the few pure helpers on it; what changes it lives with the game.
// Owns every table and variable declared here.
//
// In memory the references of an actor record (its state and its list links) are plain pointers;
// the saved-game code writes the fixed 73-byte file layout field by field.
#pragma once

#include <cstdint>

#include "resources/map_archive.h"

// Floor codes 107..143 of plane 0 name the areas 0..36.
constexpr int32_t AREATILE = 107;
constexpr int32_t NUMAREAS = 37;
// tilegrid value of the two tiles the moving pushwall occupies.
constexpr uint8_t PUSHMARK = 64;

struct objrec;
using actorroutine = void (*)(objrec *actor);

struct staterec {
    uint8_t viewMode;       // 0 one sprite, 1 eight views by angle, 2 pain frame (drawn like 0)
    int16_t sprite;         // 0: not drawn
    int16_t duration;       // tics; 0 lasts until a routine changes the state
    actorroutine tickRoutine;
    actorroutine exitRoutine;
    staterec *nextState;    // null: the actor is removed
};

enum : int32_t {
    DIR_EAST,
    DIR_NORTHEAST,
    DIR_NORTH,
    DIR_NORTHWEST,
    DIR_WEST,
    DIR_SOUTHWEST,
    DIR_SOUTH,
    DIR_SOUTHEAST,
    DIR_NONE,
};

enum : int32_t {
    KIND_NONE,
    KIND_PLAYER,
    KIND_INERT,
    KIND_GUARD,
    KIND_OFFICER,
    KIND_ELITE,
    KIND_DOG,
    KIND_GUNBOSS,
    KIND_DARTBOSS,
    KIND_DECOY,
    KIND_ARMOURBOSS,
    KIND_MUTANT,
    KIND_DART,
    KIND_FLAME,
    KIND_VICTOR,
    KIND_GHOST,
    KIND_FINALBOSS,
    KIND_GUNBOSS2,
    KIND_ROCKETBOSS,
    KIND_ROCKETBOSS2,
    KIND_ROCKET,
    KIND_COUNT,
};

constexpr uint32_t TARGETABLE = 0x01;
constexpr uint32_t NOGRID = 0x04;
constexpr uint32_t ONSCREEN = 0x08;
constexpr uint32_t ATTACKMODE = 0x10;
constexpr uint32_t FRESHATTACK = 0x20;
constexpr uint32_t LURKING = 0x40;
constexpr uint32_t YIELDGRID = 0x80;

struct objrec {
    int32_t awake;
    int16_t stateTics;
    int32_t kind;
    staterec *curState;
    uint32_t actorFlags;
    int32_t stepLeft;
    int32_t heading;
    int32_t posX;
    int32_t posY;
    uint16_t cellX;
    uint16_t cellY;
    uint8_t zone;
    int16_t screenX;
    uint16_t projHeight;
    int32_t viewDepth;
    int32_t viewSide;
    int16_t facing;
    int16_t hitsLeft;
    int32_t pace;
    int16_t aux;
    int16_t reactTimer;
    int16_t outOfSight;
    objrec *nextActor;
    objrec *prevActor;
};

// Step of each direction 0..8 and its opposite.
extern const int8_t dirdx[9];
extern const int8_t dirdy[9];
extern const int32_t opposite[9];

// Grids indexed [x][y]. An actorgrid cell holds 0, a blocking marker below 256 (a wall code,
// 0x80 | door number, 64 for a blocking static) or the address of the objrec standing there.
extern uint8_t tilegrid[MAPSIZE][MAPSIZE];
extern uintptr_t actorgrid[MAPSIZE][MAPSIZE];
extern uint8_t visgrid[MAPSIZE][MAPSIZE];

inline bool GridHoldsActor(uintptr_t cell)
{
    return cell >= 256;
}
inline objrec *GridActor(uintptr_t cell)
{
    return GridHoldsActor(cell) ? reinterpret_cast<objrec *>(cell) : nullptr;
}

// arealinks[a][b] counts the open doors joining areas a and b. playerareas has an entry for every
// 8-bit zone number so that any actor's zone can index it; only the first NUMAREAS are ever set,
// which keeps actors standing outside the areas dormant.
extern uint8_t arealinks[NUMAREAS][NUMAREAS];
extern uint8_t playerareas[256];

extern objrec *lastAttacker;
extern objrec *killer;

// The actor list: 150 records, the player first, an active list in allocation order and a free
// list linked through prevActor.
constexpr int32_t MAXACTORS = 150;
extern objrec objlist[MAXACTORS];
extern objrec *player;
extern objrec *lastactor;
extern objrec *newestactor;
extern objrec *actorfree;
// The actor being advanced in the current walk of the list.
extern objrec *actorcursor;
extern int32_t actorcount;

constexpr int32_t MAXSTATS = 400;
constexpr int32_t MAXDOORS = 64;
constexpr uint32_t PICKUP = 0x02;

struct statrec {
    uint8_t cellX;
    uint8_t cellY;
    int16_t sprite;        // -1: the slot is free
    uint8_t *visMark;      // the visgrid cell of the static's tile
    uint32_t staticFlags;
    uint8_t itemType;
};

#pragma pack(push, 1)
struct doorrec {
    uint8_t cellX;
    uint8_t cellY;
    uint8_t vertical;      // 1: the leaf runs north-south
    uint8_t lockType;      // 0 none, 1..4 a key, 5 elevator
    int32_t doorAction;
    int16_t openTimer;
};
#pragma pack(pop)
static_assert(sizeof(doorrec) == 10, "doorrec is stored in saved games byte for byte");

extern statrec statlist[MAXSTATS];
extern statrec *laststatobj;
extern doorrec doorlist[MAXDOORS];
extern int32_t doorcount;
extern uint16_t dooropening[MAXDOORS];

extern uint16_t pushwallTimer;
extern uint16_t pushwallOffset;
extern uint16_t pushwallX;
extern uint16_t pushwallY;
extern uint8_t pushwallDir;     // 0 north, 1 east, 2 south, 3 west
extern uint8_t pushwallTile;
// The step of each pushwall direction (north, east, south, west).
extern const int8_t pushdx[4];
extern const int8_t pushdy[4];

// Receives every item the sprite pass finds within the player's reach (a static with PICKUP set);
// null leaves the items where they are. The level set-up installs the game's pick-up.
extern void (*itemReached)(statrec *item);

// The eye of the current frame, valid from SetViewPoint to the end of the frame.
extern int16_t eyeangle;
extern int16_t eyefine;
extern int32_t eyesin;
extern int32_t eyecos;
extern int32_t eyex;
extern int32_t eyey;
extern int16_t eyetilex;
extern int16_t eyetiley;

// A digest of the simulation's state (game record, grids, actors, statics, doors, pushwall,
// random index) that is the same in every process for the same play.
uint64_t GameStateDigest();
