// Actors: the actor record, the state record, directions, kinds and actor flags; the per-pass
// state advance and the tile-to-tile walking shared by every walking actor.
//
// In memory the references of a record (its state and its list links) are plain pointers; the
// saved-game code writes the fixed 73-byte file layout field by field.
#pragma once

#include <cstdint>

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
// The diagonal between two orthogonal directions; DIR_NONE for any other pair.
int32_t DiagonalOf(int32_t a, int32_t b);

// Advances one actor through its states by frametics, runs its tick routine and keeps its
// actorgrid entry; removes it when its state runs out.
void AdvanceActor(objrec *actor);
// Starts a one-tile step along heading (or a wait in front of a door); false when blocked.
bool StepToNextTile(objrec *actor);
// Heading choosers: each starts a step, or leaves heading DIR_NONE when every candidate is
// blocked.
void PickDodgeHeading(objrec *actor);
void PickChaseHeading(objrec *actor);
void PickFleeHeading(objrec *actor);
void PickPathHeading(objrec *actor);
// Moves the actor `move` (16.16, >= 0) along its heading towards the tile it is entering.
void MoveObj(objrec *actor, int32_t move);
// Looked at before each stretch of a walk with the move still to go; false ends the walk for this
// pass (a door to wait for, a leap that takes over).
using walkcheck = bool (*)(objrec *actor, int32_t move);
// Walks the actor `move` (16.16) from tile centre to tile centre: towards the centre of the tile it
// is entering, standing exactly on it when it arrives, where `choose` starts the next step. The
// walk ends when the move is spent, when `ready` (may be null) says so, or at a centre where
// `choose` found no step or put the actor into another state.
void WalkToTileCentres(objrec *actor, int32_t move, actorroutine choose, walkcheck ready);

// Plays an effect at the actor's position when it starts (SD_PlaySoundAt); the sound stays there if
// the actor walks on. It lives with the actors because positional sound knows map points, not the
// actor record.
void SD_PlaySoundFromActor(int effect, const objrec *actor);
