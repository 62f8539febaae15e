// The actor state machine and the tile walk: AdvanceActor runs an actor's states and routines
// once per pass and keeps its actorgrid entry; StepToNextTile, the heading choosers and MoveObj
// move walking actors from tile centre to tile centre. The routines at the end keep the actor
// list: records handed out and taken back, and the walk along it.
#include "game/actors.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "game/doors_statics.h"
#include "game/sight_damage.h"
#include "platform/fatal.h"
#include "sound/positional.h"
#include "world/gamerec.h"
#include "world/level.h"

// The order of the arguments does not matter. Opposite directions, equal ones or a DIR_NONE among
// them match no pair and give DIR_NONE.
int32_t DiagonalOf(int32_t a, int32_t b)
{
    auto pair = [a, b](int32_t p, int32_t q) { return (a == p && b == q) || (a == q && b == p); };
    if (pair(DIR_EAST, DIR_NORTH))
        return DIR_NORTHEAST;
    if (pair(DIR_NORTH, DIR_WEST))
        return DIR_NORTHWEST;
    if (pair(DIR_WEST, DIR_SOUTH))
        return DIR_SOUTHWEST;
    if (pair(DIR_EAST, DIR_SOUTH))
        return DIR_SOUTHEAST;
    return DIR_NONE;
}

// Control passes in a fixed order: lift the actor's mark from actorgrid, run down the state timer,
// run the tick routine, mark the tile the actor is on by then. A sleeping actor in a zone whose
// playerareas entry is zero skips it all, so its old mark stays. State routines ask for removal by
// setting curState to null; they must not call RemoveObj themselves, because it would then run a
// second time here and damage both lists.
void AdvanceActor(objrec *actor)
{
    if (!actor->awake && !playerareas[actor->zone])
        return;
    // This comes before the routines because they may change cellX and cellY. Actors with NOGRID
    // or YIELDGRID clear nothing, as the entry on their tile may belong to another actor.
    if (!(actor->actorFlags & (NOGRID | YIELDGRID)))
        actorgrid[actor->cellX][actor->cellY] = 0;

    // A stateTics of 0 means a state without a time limit, in which only the tick routine runs.
    // Otherwise overshoot carries over: with 3 tics left, frametics 10 and two following states of
    // 5 tics each, the timer goes to -7, -2 and then 3, so one pass runs through two state
    // changes.
    if (actor->stateTics) {
        actor->stateTics = static_cast<int16_t>(actor->stateTics - frametics);
        while (actor->stateTics <= 0) {
            if (actor->curState->exitRoutine) {
                actor->curState->exitRoutine(actor);
                if (!actor->curState) {
                    RemoveObj(actor);
                    return;
                }
            }
            // An exit routine that chose another state moves the actor on to that state's
            // successor in the same pass.
            actor->curState = actor->curState->nextState;
            if (!actor->curState) {
                RemoveObj(actor);
                return;
            }
            // A state of duration 0 holds until something else changes it. The overshoot is
            // dropped, and the break is needed because 0 would keep the loop running.
            if (!actor->curState->duration) {
                actor->stateTics = 0;
                break;
            }
            actor->stateTics = static_cast<int16_t>(actor->stateTics + actor->curState->duration);
        }
    }

    if (actor->curState->tickRoutine) {
        actor->curState->tickRoutine(actor);
        if (!actor->curState) {
            RemoveObj(actor);
            return;
        }
    }

    if (actor->actorFlags & NOGRID)
        return;
    // A yielding actor takes the tile only when it is empty, so it never overwrites another entry.
    if ((actor->actorFlags & YIELDGRID) && actorgrid[actor->cellX][actor->cellY])
        return;
    actorgrid[actor->cellX][actor->cellY] = reinterpret_cast<uintptr_t>(actor);
}

// Tiles outside the map count as walls, so that no step ever leaves the grid.
static uintptr_t GridAt(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE)
        return 1;
    return actorgrid[x][y];
}

// Free means empty or held by an actor without TARGETABLE; whatever else the grid holds blocks.
// Nothing is opened here, unlike in SideTest.
static bool DiagonalTest(int32_t x, int32_t y)
{
    uintptr_t g = GridAt(x, y);
    if (!g)
        return true;
    if (!GridHoldsActor(g))
        return false;
    return !(GridActor(g)->actorFlags & TARGETABLE);
}

// The side test of a tile; a door either starts opening (the actor waits for it) or, while a
// demo records or plays, is remembered in *door and passed.
enum sideresult { SIDE_BLOCKED, SIDE_FREE, SIDE_DOORWAIT };

// Grid values fall into ranges: 0 is empty, 1 to 127 blocks, 128 to 255 is a door with its number
// in the low seven bits (131 is door 3), and anything higher is an actor pointer.
static sideresult SideTest(objrec *actor, int32_t x, int32_t y, int32_t *door)
{
    uintptr_t g = GridAt(x, y);
    if (!g)
        return SIDE_FREE;
    if (g < 128)
        return SIDE_BLOCKED;
    if (g < 256) {
        int32_t n = static_cast<int32_t>(g & 127);
        if (demoRecording || demoPlaying) {
            *door = n;
            return SIDE_FREE;
        }
        StartDoorOpening(n);
        // The wait is stored as a negative stepLeft. Adding one keeps door 0 apart from a finished
        // step: door 0 gives -1, door 3 gives -4.
        actor->stepLeft = -(n + 1);
        return SIDE_DOORWAIT;
    }
    return (GridActor(g)->actorFlags & TARGETABLE) ? SIDE_BLOCKED : SIDE_FREE;
}

// cellX and cellY change when the step starts, not on arrival, so they name the tile being entered
// while posX and posY still lag behind. True covers a door wait as well as a step; on false the
// tile and stepLeft are unchanged.
bool StepToNextTile(objrec *actor)
{
    int32_t h = actor->heading;
    if (actor->kind != KIND_INERT) {
        if (h < DIR_EAST || h > DIR_NONE)
            PF_Fatal("Walk: Bad dir");
        if (h == DIR_NONE)
            return false;
        int32_t nx = actor->cellX + dirdx[h];
        int32_t ny = actor->cellY + dirdy[h];
        int32_t door = -1;
        if (dirdx[h] && dirdy[h]) {
            // A diagonal needs the target and both tiles beside the path free, so that no corner
            // is cut. From (10,10) to (11,11) it tests (11,11), (11,10) and (10,11).
            if (!DiagonalTest(nx, ny) || !DiagonalTest(nx, actor->cellY) || !DiagonalTest(actor->cellX, ny))
                return false;
        } else if (actor->kind == KIND_DOG || actor->kind == KIND_DECOY || actor->kind == KIND_GHOST) {
            if (!DiagonalTest(nx, ny))
                return false;
        } else {
            sideresult r = SideTest(actor, nx, ny, &door);
            if (r == SIDE_BLOCKED)
                return false;
            // The actor waits on its old tile here, whereas the demo case further down has already
            // moved cellX and cellY into the doorway when it starts the wait.
            if (r == SIDE_DOORWAIT)
                return true;
        }
        actor->cellX = static_cast<uint16_t>(nx);
        actor->cellY = static_cast<uint16_t>(ny);
        if (door >= 0) {
            StartDoorOpening(door);
            actor->stepLeft = -(door + 1);
            return true;
        }
    } else if (h >= DIR_EAST && h < DIR_NONE) {
        // An inert actor walks blind, but never off the grid its tile is marked in.
        const int32_t nx = actor->cellX + dirdx[h], ny = actor->cellY + dirdy[h];
        if (nx < 0 || ny < 0 || nx >= MAPSIZE || ny >= MAPSIZE)
            return false;
        actor->cellX = static_cast<uint16_t>(nx);
        actor->cellY = static_cast<uint16_t>(ny);
    }
    // The map planes are indexed by row, y * MAPSIZE + x, while actorgrid is indexed [x][y]. An
    // inert actor with DIR_NONE also gets here, without having changed tile, and still receives a
    // full step.
    uint16_t code = actor->cellX < MAPSIZE && actor->cellY < MAPSIZE
                        ? mapplanes[0][actor->cellY * MAPSIZE + actor->cellX]
                        : 0;
    actor->zone = static_cast<uint8_t>((code & 0xFF) - AREATILE);
    actor->stepLeft = 0x10000;
    return true;
}

// The way back of a heading; DIR_NONE for a value outside the nine (a damaged saved game), which
// StepToNextTile then refuses.
static int32_t Reverse(int32_t heading)
{
    return heading >= DIR_EAST && heading <= DIR_NONE ? opposite[heading] : DIR_NONE;
}

// Tries one heading; true when a step was started.
static bool TryHeading(objrec *actor, int32_t dir)
{
    actor->heading = dir;
    return StepToNextTile(actor);
}

void PickDodgeHeading(objrec *actor)
{
    int32_t turnaround;
    // The flag lifts the ban on turning back for one call only.
    if (actor->actorFlags & FRESHATTACK) {
        actor->actorFlags &= ~FRESHATTACK;
        turnaround = DIR_NONE;
    } else {
        turnaround = Reverse(actor->heading);
    }
    int32_t dx = player->cellX - actor->cellX;
    int32_t dy = player->cellY - actor->cellY;
    int32_t dirs[5];
    dirs[1] = dx > 0 ? DIR_EAST : DIR_WEST;
    dirs[3] = dx > 0 ? DIR_WEST : DIR_EAST;
    dirs[2] = dy > 0 ? DIR_SOUTH : DIR_NORTH;
    dirs[4] = dy > 0 ? DIR_NORTH : DIR_SOUTH;
    // Swapping both pairs together keeps entries 1 and 2 on the player's side and 3 and 4 on the
    // far side.
    auto exchange = [&dirs]() {
        std::swap(dirs[1], dirs[2]);
        std::swap(dirs[3], dirs[4]);
    };
    if (std::abs(dx) > std::abs(dy))
        exchange();
    if (RandomByte() < 128)
        exchange();
    // One of the two is always east or west and the other north or south, so a diagonal exists.
    // With dx 5 and dy -2 it is north-east, whichever way the exchanges went.
    dirs[0] = DiagonalOf(dirs[1], dirs[2]);
    for (int32_t dir : dirs) {
        if (dir == DIR_NONE || dir == turnaround)
            continue;
        if (TryHeading(actor, dir))
            return;
    }
    if (turnaround != DIR_NONE && TryHeading(actor, turnaround))
        return;
    actor->heading = DIR_NONE;
}

// The last resort of the chasers: north, north-west and west in a random order of the two ends.
static bool TrySearch(objrec *actor, int32_t skip)
{
    static const int32_t upward[3] = {DIR_NORTH, DIR_NORTHWEST, DIR_WEST};
    static const int32_t downward[3] = {DIR_WEST, DIR_NORTHWEST, DIR_NORTH};
    const int32_t *order = RandomByte() > 128 ? upward : downward;
    for (int32_t i = 0; i < 3; i++) {
        if (order[i] != skip && TryHeading(actor, order[i]))
            return true;
    }
    return false;
}

// The longer axis is tried first and turning back last. With dx 2, dy -6 and a southward heading,
// north is the way back, so the order is east, south, the search without north, and finally north.
// The old heading is saved because each TryHeading overwrites it.
void PickChaseHeading(objrec *actor)
{
    int32_t old = actor->heading;
    int32_t turnaround = Reverse(old);
    int32_t dx = player->cellX - actor->cellX;
    int32_t dy = player->cellY - actor->cellY;
    int32_t d1 = dx > 0 ? DIR_EAST : dx < 0 ? DIR_WEST : DIR_NONE;
    int32_t d2 = dy > 0 ? DIR_SOUTH : dy < 0 ? DIR_NORTH : DIR_NONE;
    if (std::abs(dy) > std::abs(dx))
        std::swap(d1, d2);
    if (d1 == turnaround)
        d1 = DIR_NONE;
    if (d2 == turnaround)
        d2 = DIR_NONE;
    if (d1 != DIR_NONE && TryHeading(actor, d1))
        return;
    if (d2 != DIR_NONE && TryHeading(actor, d2))
        return;
    if (old != DIR_NONE && TryHeading(actor, old))
        return;
    if (TrySearch(actor, turnaround))
        return;
    if (turnaround != DIR_NONE && TryHeading(actor, turnaround))
        return;
    actor->heading = DIR_NONE;
}

// The signs are the reverse of the chase: a player to the east (dx > 0) gives west. Turning back
// is allowed at once.
void PickFleeHeading(objrec *actor)
{
    int32_t dx = player->cellX - actor->cellX;
    int32_t dy = player->cellY - actor->cellY;
    int32_t d1 = dx < 0 ? DIR_EAST : DIR_WEST;
    int32_t d2 = dy < 0 ? DIR_SOUTH : DIR_NORTH;
    if (std::abs(dy) > std::abs(dx))
        std::swap(d1, d2);
    if (TryHeading(actor, d1) || TryHeading(actor, d2))
        return;
    // -1 matches no direction, so the search skips none.
    if (TrySearch(actor, -1))
        return;
    actor->heading = DIR_NONE;
}

void PickPathHeading(objrec *actor)
{
    if (actor->cellX < MAPSIZE && actor->cellY < MAPSIZE) {
        // Codes 90 to 97 on the second plane set headings 0 to 7, so 92 gives 2; any other code
        // leaves the heading as it was.
        int32_t c = mapplanes[1][actor->cellY * MAPSIZE + actor->cellX] - 90;
        if (c >= 0 && c < 8)
            actor->heading = c;
    }
    actor->stepLeft = 0x10000;
    if (!StepToNextTile(actor))
        actor->heading = DIR_NONE;
}

void MoveObj(objrec *actor, int32_t move)
{
    int32_t h = actor->heading;
    if (h == DIR_NONE)
        return;
    if (h < DIR_EAST || h > DIR_NONE)
        PF_Fatal("MoveObj: bad dir!");
    actor->posX += dirdx[h] * move;
    actor->posY += dirdy[h] * move;

    if (playerareas[actor->zone] && !actor->outOfSight) {
        int32_t deltax = actor->posX - player->posX;
        int32_t deltay = actor->posY - player->posY;
        // Within one tile of the player on both axes the move is undone and stepLeft stays
        // untouched, so position and remaining distance still agree.
        if (deltax >= -0x10000 && deltax <= 0x10000 && deltay >= -0x10000 && deltay <= 0x10000) {
            if (actor->kind == KIND_GHOST)
                HurtPlayer(2 * frametics, actor);
            actor->posX -= dirdx[h] * move;
            actor->posY -= dirdy[h] * move;
            return;
        }
    }
    actor->stepLeft -= move;
}

void WalkToTileCentres(objrec *actor, int32_t move, actorroutine choose, walkcheck ready)
{
    while (move > 0) {
        if (ready && !ready(actor, move))
            return;
        // A walker that has no wait for doors stops at a door's marker: its negative step is a
        // wait, and taken for a step it would lengthen the move without end.
        if (!ready && actor->stepLeft < 0)
            return;
        // With move 0x3000 and stepLeft 0x1000, the actor is put on the centre, 0x2000 remains,
        // and the next step uses it up. An exact fit also goes to the centre, so `choose` still
        // runs.
        if (move < actor->stepLeft) {
            MoveObj(actor, move);
            return;
        }
        actor->posX = actor->cellX * 0x10000 + 0x8000;
        actor->posY = actor->cellY * 0x10000 + 0x8000;
        // This must precede `choose`, which sets stepLeft for the next step.
        move -= actor->stepLeft;
        const staterec *walking = actor->curState;
        choose(actor);
        if (actor->heading == DIR_NONE || actor->curState != walking)
            return;
    }
}

void SD_PlaySoundFromActor(int effect, const objrec *actor)
{
    SD_PlaySoundAt(effect, actor->posX, actor->posY);
}

// Free records are chained through prevActor, from slot 1 upwards. Slot 0 is the player and never
// joins that chain.
void ResetActorList()
{
    for (objrec &actor : objlist)
        actor.nextActor = nullptr;
    for (int32_t i = 1; i < MAXACTORS; i++)
        objlist[i].prevActor = i + 1 < MAXACTORS ? &objlist[i + 1] : nullptr;
    std::memset(&objlist[0], 0, sizeof objlist[0]);
    player = lastactor = newestactor = &objlist[0];
    actorcursor = nullptr;
    actorcount = 1;
    actorfree = &objlist[1];
}

objrec *GetNewActor()
{
    if (!actorfree)
        PF_Fatal("GetNewActor: No free spots in objlist!");
    objrec *actor = actorfree;
    // The link has to be read before the record is cleared.
    actorfree = actor->prevActor;
    std::memset(actor, 0, sizeof *actor);
    actor->prevActor = lastactor;
    // New actors join at the end, so one created during AdvanceActors is still reached in the same
    // pass.
    lastactor->nextActor = actor;
    actorcount++;
    actor->awake = 0;
    lastactor = newestactor = actor;
    return actor;
}

// The player heads the list and cannot be removed, so prevActor is never null here. The record's
// own nextActor is left in place because AdvanceActors reads it after the removal.
void RemoveObj(objrec *actor)
{
    if (actor == player)
        PF_Fatal("RemoveObj: Tried to remove the player!");
    actor->curState = nullptr;
    if (actor == lastactor)
        lastactor = actor->prevActor;
    else
        actor->nextActor->prevActor = actor->prevActor;
    actor->prevActor->nextActor = actor->nextActor;
    actorcount--;
    actor->prevActor = actorfree;
    actorfree = actor;
}

void AdvanceActors(actorroutine advance)
{
    for (objrec *actor = player; actor; actor = actor->nextActor) {
        actorcursor = actor;
        advance(actor);
    }
}
