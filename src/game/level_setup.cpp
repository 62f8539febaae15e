// Level set-up.
#include "game/level_setup.h"

#include <cstdio>
#include <cstring>

#include "game/actors.h"
#include "game/doors_statics.h"
#include "game/enemies.h"
#include "game/items.h"
#include "game/player.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "render/playscreen.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"
#include "sound/sound_manager.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world/seen_tiles.h"

// The kinds of the hit-point table, in its column order.
static const int32_t hitPointKinds[12] = {
    KIND_GUARD, KIND_OFFICER, KIND_ELITE, KIND_DOG, KIND_GUNBOSS, KIND_DARTBOSS,
    KIND_DECOY, KIND_ARMOURBOSS, KIND_MUTANT, KIND_GUNBOSS2, KIND_ROCKETBOSS, KIND_ROCKETBOSS2,
};
// Rows go by difficulty and columns by hitPointKinds, so the two tables must change together. A
// KIND_MUTANT at DIFF_NORMAL is row 2, column 8: 55 points.
static const int16_t hitPoints[4][12] = {
    {25, 50, 100, 1, 850, 850, 200, 800, 45, 850, 850, 850},
    {25, 50, 100, 1, 950, 950, 300, 950, 55, 950, 950, 950},
    {25, 50, 100, 1, 1050, 1550, 400, 1050, 55, 1050, 1050, 1050},
    {25, 50, 100, 1, 1200, 2400, 500, 1200, 65, 1200, 1200, 1200},
};

int16_t StartingHitPoints(int32_t difficulty, int32_t kind)
{
    if (difficulty < DIFF_BABY || difficulty > DIFF_HARD)
        return 0;
    for (int i = 0; i < 12; i++) {
        if (hitPointKinds[i] == kind)
            return hitPoints[difficulty][i];
    }
    return 0;
}

void StartNewGame(int32_t difficulty, int32_t episode)
{
    // Everything not set below starts at zero, among it the score, the keys and levelIndex, so the
    // game opens on the episode's first level.
    std::memset(&gamerec, 0, sizeof gamerec);
    gamerec.difficulty = static_cast<int16_t>(difficulty);
    gamerec.episode = static_cast<int16_t>(episode);
    gamerec.bestWeapon = gamerec.weapon = gamerec.selectedWeapon = 1;
    gamerec.health = 100;
    gamerec.ammo = 8;
    gamerec.lives = 3;
    gamerec.nextLifeScore = 40000;
    // PlayLevel leaves its loop on this flag, and ResumePlay does not take up the old song.
    newGameStarted = true;
}

// The planes are stored row by row, while tilegrid and actorgrid are indexed [x][y]. The result is
// a reference so that TakeNeighbourFloor can write through it.
static uint16_t &Plane0(int32_t x, int32_t y)
{
    return mapplanes[0][y * MAPSIZE + x];
}

uint16_t TakeNeighbourFloor(int32_t x, int32_t y)
{
    static const int8_t order[4][2] = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}};
    uint16_t code = Plane0(x, y);
    for (const auto &step : order) {
        int32_t nx = x + step[0];
        int32_t ny = y + step[1];
        if (nx < 0 || ny < 0 || nx >= MAPSIZE || ny >= MAPSIZE)
            continue;
        // There is no break, so a later neighbour overrides an earlier one. An ambush tile that
        // was already filled counts as floor for the next one.
        if (Plane0(nx, ny) >= AREATILE)
            code = Plane0(nx, ny);
    }
    Plane0(x, y) = code;
    return code;
}

objrec *PlaceActor(int32_t x, int32_t y, staterec *state)
{
    objrec *actor = GetNewActor();
    actor->awake = 0;
    actor->curState = state;
    // A state without a duration must skip the modulo, which would divide by zero; it also draws
    // no random byte.
    if (state->duration == 0) {
        actor->stateTics = 0;
    } else {
        uint8_t r = RandomByte();
        // A random start keeps actors of the same state from stepping in unison. With duration 20
        // and r 45 the count is 5 in a demo and 6 in ordinary play.
        actor->stateTics = static_cast<int16_t>(demoRecording || demoPlaying ? r % state->duration
                                                                             : r % state->duration + 1);
    }
    actor->cellX = static_cast<uint16_t>(x);
    actor->cellY = static_cast<uint16_t>(y);
    // Positions have 16 fraction bits and the added half tile centres the actor: x = 3 gives
    // 229376.
    actor->posX = x * 65536 + 32768;
    actor->posY = y * 65536 + 32768;
    actor->heading = DIR_NONE;
    // The same grid holds plain tile codes for walls, so an entry is either a small code or an
    // actor's address.
    actorgrid[x][y] = reinterpret_cast<uintptr_t>(actor);
    // On an ambush tile the code is no floor area, so SpawnStanding sets the zone again once it
    // has found one.
    actor->zone = static_cast<uint8_t>((Plane0(x, y) & 0xFF) - AREATILE);
    return actor;
}

static void CountKill()
{
    // While a saved game is loading, SetupLevel leaves the totals alone, and counting here would
    // add the same enemies twice.
    if (!loadingSavedGame)
        gamerec.killsTotal++;
}

static void SpawnStanding(int32_t x, int32_t y, int32_t kind, int32_t facing)
{
    objrec *actor = PlaceActor(x, y, StandState(kind));
    actor->pace = 512;
    CountKill();
    // The marker makes the enemy a lurker. Its tile is opened and takes a neighbour's floor code,
    // and the zone comes from that code instead of the marker.
    if (Plane0(x, y) == AMBUSHTILE) {
        tilegrid[x][y] = 0;
        uint16_t code = TakeNeighbourFloor(x, y);
        actor->actorFlags |= LURKING;
        actor->zone = static_cast<uint8_t>(code - AREATILE);
    }
    actor->kind = kind;
    actor->actorFlags |= TARGETABLE;
    actor->hitsLeft = StartingHitPoints(gamerec.difficulty, kind);
    // Facings count quarter turns and headings eighths, so facing 3 becomes heading 6.
    actor->heading = 2 * facing;
}

// The tile a patroller facing east, north, west or south steps to first.
static const int8_t patrolstep[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};

static void SpawnPatrol(int32_t x, int32_t y, int32_t kind, int32_t facing)
{
    objrec *actor = PlaceActor(x, y, PatrolState(kind));
    actor->pace = kind == KIND_DOG ? 1500 : 512;
    CountKill();
    actor->heading = 2 * facing;
    actor->kind = kind;
    actor->actorFlags |= TARGETABLE;
    // One whole tile is left to walk: the position stays at the centre of the starting tile while
    // the cell below already moves to the next.
    actor->stepLeft = 0x10000;
    actor->awake = 1;
    actor->hitsLeft = StartingHitPoints(gamerec.difficulty, kind);

    // The patroller is already one step into its walk: it holds the tile it faces. At the map's
    // edge there is no such tile and it keeps its own.
    int32_t nx = x + patrolstep[facing][0];
    int32_t ny = y + patrolstep[facing][1];
    if (nx < 0 || ny < 0 || nx >= MAPSIZE || ny >= MAPSIZE)
        return;
    // The starting tile is given up before the next is claimed, so that the actor stands in the
    // grid once.
    actorgrid[x][y] = 0;
    actor->cellX = static_cast<uint16_t>(nx);
    actor->cellY = static_cast<uint16_t>(ny);
    actorgrid[nx][ny] = reinterpret_cast<uintptr_t>(actor);
}

static void SpawnSingle(int32_t x, int32_t y, int32_t kind)
{
    // The wait belongs to the state and not to the actor, so it is set again at each spawn to suit
    // the current sound mode: 140 tics, two seconds, with digitized sound and 5 without.
    if (staterec *wait = DeathWaitState(kind))
        wait->duration = digimode != 0 ? 140 : 5;
    objrec *actor = PlaceActor(x, y, StandState(kind));
    actor->pace = 512;
    actor->kind = kind;
    actor->hitsLeft = StartingHitPoints(gamerec.difficulty, kind);
    actor->heading = DIR_NONE;
    actor->actorFlags |= TARGETABLE | LURKING;
    CountKill();
}

static void SpawnGhost(int32_t x, int32_t y, int32_t ghost)
{
    objrec *actor = PlaceActor(x, y, GhostStartState(ghost));
    actor->kind = KIND_GHOST;
    actor->pace = 1500;
    actor->heading = DIR_EAST;
    actor->actorFlags |= LURKING;
    if (!loadingSavedGame) {
        // Both counters rise together, so a ghost counts as already killed and does not hold the
        // kill ratio down.
        gamerec.killsTotal++;
        gamerec.killsMade++;
    }
}

static void SpawnDeadGuard(int32_t x, int32_t y)
{
    objrec *actor = PlaceActor(x, y, DeadGuardState());
    if (!demoRecording && !demoPlaying)
        actor->actorFlags |= YIELDGRID;
    actor->kind = KIND_INERT;
}

// The enemy code families of plane 1: three groups of four codes (one per facing) for the three
// difficulty tiers.
struct enemyfamily {
    // The code for tier 0 facing east; the next three codes face north, west and south.
    uint16_t first;
    int32_t kind;
    bool patrols;
    // The distance between the groups of two tiers: the standing officer's groups begin at 116,
    // 152 and 188.
    uint16_t tierStep;
};

static const enemyfamily enemyFamilies[] = {
    {108, KIND_GUARD, false, 36},   {112, KIND_GUARD, true, 36},
    {116, KIND_OFFICER, false, 36}, {120, KIND_OFFICER, true, 36},
    {126, KIND_ELITE, false, 36},   {130, KIND_ELITE, true, 36},
    {134, KIND_DOG, false, 36},     {138, KIND_DOG, true, 36},
    {216, KIND_MUTANT, false, 18},  {220, KIND_MUTANT, true, 18},
};

// The family, tier and facing of an enemy code; null when the code is none.
static const enemyfamily *EnemyCodeOf(uint16_t code, int32_t *tier, int32_t *facing)
{
    for (const enemyfamily &family : enemyFamilies)
        for (int32_t t = 0; t < 3; t++) {
            // No code belongs to two groups, so the first match is the only one. Code 153 lies in
            // the officer's group at 152, which gives tier 1 and facing 1, north.
            const uint16_t base = static_cast<uint16_t>(family.first + t * family.tierStep);
            if (code < base || code > base + 3)
                continue;
            *tier = t;
            *facing = code - base;
            return &family;
        }
    return nullptr;
}

static void SpawnEnemyCode(int32_t x, int32_t y, uint16_t code)
{
    int32_t tier = 0, facing = 0;
    const enemyfamily *family = EnemyCodeOf(code, &tier, &facing);
    // Tier 0 appears at every difficulty, tier 1 from DIFF_NORMAL on and tier 2 only at DIFF_HARD.
    if (!family || (tier > 0 && gamerec.difficulty <= tier))
        return;
    if (family->patrols)
        SpawnPatrol(x, y, family->kind, facing);
    else if (family->kind != KIND_DOG)
        SpawnStanding(x, y, family->kind, facing);
    // Dogs have no standing state: a standing-dog code spawns nothing.
}

// The codes that place one actor of their kind whatever the difficulty.
static const struct {
    uint16_t code;
    int32_t kind;
} singleCodes[] = {
    {214, KIND_GUNBOSS},    {196, KIND_DARTBOSS},   {160, KIND_DECOY},       {178, KIND_ARMOURBOSS},
    {197, KIND_GUNBOSS2},   {215, KIND_ROCKETBOSS}, {179, KIND_ROCKETBOSS2},
};

// Returns the address of the kind, so that null can mean "no such code" whatever values the kinds
// have.
static const int32_t *SingleKindOf(uint16_t code)
{
    for (const auto &single : singleCodes)
        if (single.code == code)
            return &single.kind;
    return nullptr;
}

// Whether a plane-0 code becomes a solid tile of tilegrid: a wall or a door. The ambush marker
// and every code from the first floor area on leave the tile open.
static bool SolidCode(uint16_t code)
{
    return code >= 1 && code < AREATILE && code != AMBUSHTILE;
}

static bool DoorCode(uint16_t code)
{
    return code >= 90 && code <= 101;
}

int32_t MapDoorCount(int32_t mapnum)
{
    // The map is expanded into buffers of its own, which leaves the level being played in
    // mapplanes untouched. They are static, so each call overwrites the result of the last.
    static uint16_t plane0[MAPSIZE * MAPSIZE], plane1[MAPSIZE * MAPSIZE];
    uint16_t *const planes[MAPPLANES] = {plane0, plane1};
    CA_ExpandMap(mapnum, planes);
    int32_t doors = 0;
    for (uint16_t code : plane0)
        doors += DoorCode(code);
    return doors < MAXDOORS ? doors : MAXDOORS;
}

// Checks in two passes, first the walls and the border, then the objects of plane 1. The order
// matters, because the second pass looks at neighbouring tiles without bounds checks and relies on
// the closed border. The first fault ends the check; `fault` is written only when the result is
// true.
bool LevelPlanesFault(const uint16_t *plane0, const uint16_t *plane1, uint32_t wallPages, char *fault, size_t size)
{
    auto at = [](const uint16_t *plane, int32_t x, int32_t y) { return plane[y * MAPSIZE + x]; };
    for (int32_t y = 0; y < MAPSIZE; y++)
        for (int32_t x = 0; x < MAPSIZE; x++) {
            const uint16_t code = at(plane0, x, y);
            // Doors are solid in the grid but can be walked through, so they are held to the rules
            // for open tiles: a door in the border is a fault too.
            if (!SolidCode(code) || DoorCode(code)) {
                // Everything the player or an actor can step on has its four neighbours on the grid.
                if (x == 0 || y == 0 || x == MAPSIZE - 1 || y == MAPSIZE - 1) {
                    snprintf(fault, size, "the border is open at %d,%d (code %u)", x, y, code);
                    return true;
                }
                // Doors and their frames are drawn with the last eight wall pages.
                if (DoorCode(code) && wallPages < 8) {
                    snprintf(fault, size, "door code %u at %d,%d has no door pages (the page file holds %u wall pages, "
                             "the doors need 8)", code, x, y, wallPages);
                    return true;
                }
                continue;
            }
            // The ray caster draws a wall tile with the two pages of its low six bits.
            const uint32_t face = code & 63;
            // Code 70 has 6 in its low six bits and so needs 12 wall pages.
            if (2 * face > wallPages) {
                snprintf(fault, size, "wall code %u at %d,%d has no wall pages (the page file holds %u)", code, x, y,
                         wallPages);
                return true;
            }
        }
    int32_t starts = 0, startX = 0, startY = 0;
    for (int32_t y = 0; y < MAPSIZE; y++)
        for (int32_t x = 0; x < MAPSIZE; x++) {
            const uint16_t code = at(plane1, x, y), floor = at(plane0, x, y);
            int32_t tier = 0, facing = 0;
            const enemyfamily *family = EnemyCodeOf(code, &tier, &facing);
            // The four start codes are the four facings; ScanObjectPlane takes off 19 to get the
            // facing.
            const bool start = code >= 19 && code <= 22;
            // Every tier counts: the hardest difficulty places them all.
            const bool actor = code == 124 || SingleKindOf(code) || (code >= 224 && code <= 227) ||
                               (family && (family->patrols || family->kind != KIND_DOG));
            if (!start && !actor)
                continue;
            if (SolidCode(floor)) {
                snprintf(fault, size, "%s (code %u) at %d,%d stands in a %s (code %u)",
                         start ? "the player start" : "an actor", code, x, y, DoorCode(floor) ? "door" : "wall",
                         floor);
                return true;
            }
            if (start) {
                // The first start passes this test and has its place noted below, so that a second
                // one can be reported together with it.
                if (starts++) {
                    snprintf(fault, size, "two player starts, at %d,%d and %d,%d", startX, startY, x, y);
                    return true;
                }
                startX = x;
                startY = y;
                continue;
            }
            // A patroller is placed one step into its walk, on the tile it faces.
            if (family && family->patrols) {
                // These indices stay inside the plane: the actor's own tile was found open above,
                // and the first pass has refused open tiles on the border.
                const uint16_t ahead = at(plane0, x + patrolstep[facing][0], y + patrolstep[facing][1]);
                // A door ahead is allowed, as the patroller can go through it.
                if (SolidCode(ahead) && !DoorCode(ahead)) {
                    snprintf(fault, size, "the patroller (code %u) at %d,%d faces a wall (code %u)", code, x, y,
                             ahead);
                    return true;
                }
            }
        }
    // A second start has already returned, so exactly one was found here.
    if (starts)
        return false;
    snprintf(fault, size, "no player start");
    return true;
}

// Goes through plane 1 row by row. The order is part of a demo's outcome, because PlaceActor draws
// a random byte for each actor whose state has a duration.
static void ScanObjectPlane()
{
    const uint16_t *plane1 = mapplanes[1];
    for (int32_t y = 0; y < MAPSIZE; y++) {
        for (int32_t x = 0; x < MAPSIZE; x++) {
            uint16_t code = plane1[y * MAPSIZE + x];
            if (code >= 19 && code <= 22) {
                PlacePlayerStart(x, y, code - 19);
            } else if (code >= 23 && code <= 72) {
                PlaceStatic(x, y, code - 23);
            } else if (code == 98) {
                // The secret total of a saved game is kept in the same way as its kill total.
                if (!loadingSavedGame)
                    gamerec.secretsTotal++;
            } else if (code == 124) {
                SpawnDeadGuard(x, y);
            } else if (const int32_t *kind = SingleKindOf(code)) {
                SpawnSingle(x, y, *kind);
            } else if (code >= 224 && code <= 227) {
                SpawnGhost(x, y, code - 224);
            } else {
                // Codes that match no enemy family fall through to here as well and place nothing.
                SpawnEnemyCode(x, y, code);
            }
        }
    }
}

// Builds the level in an order the steps depend on: load and check the map, clear the grids, copy
// the walls, empty the lists, then place doors and objects. The ambush markers go last, because
// the object pass still reads them.
void SetupLevel()
{
    // The sprite pass finds the items within the player's reach; the pick-up decides.
    itemReached = CollectItem;
    faceGrins = GrinSounding;
    // A saved game being loaded keeps its own time, counts, pushwall and face state.
    if (!loadingSavedGame) {
        gamerec.levelTics = 0;
        gamerec.secretsTotal = gamerec.killsTotal = gamerec.treasureTotal = 0;
        gamerec.secretsFound = gamerec.killsMade = gamerec.treasureFound = 0;
        pushwallTimer = 0;
        pushwallOffset = 0;
        faceTimer = 0;
        grinTimer = 0;
        lastAttacker = nullptr;
        killer = nullptr;
    }

    // Must be set before any actor is placed. Demos start from index 0; ordinary play takes it
    // from the clock, where 5000 ms gives 312 and, cut to eight bits, 56.
    randomindex = demoRecording || demoPlaying ? 0 : static_cast<int32_t>((PF_GetTicks() >> 4) & 255);

    const int32_t mapnum = gamerec.episode * 10 + gamerec.levelIndex;
    CA_LoadMap(mapnum);
    // Takes the episode's part off again: with episode 2 and levelIndex 3, mapnum is 23 and 20 is
    // subtracted.
    curmapnum -= gamerec.episode * 10;
    char fault[160];
    // Comes before anything is placed, since the routines below trust the planes. The wall pages
    // precede the sprites, so the first sprite page number is also the count of wall pages.
    if (LevelPlanesFault(mapplanes[0], mapplanes[1], spritestartpage, fault, sizeof fault))
        PF_Fatal("%s: map %d (\"%s\") cannot be played: %s", CA_MapFileName(), mapnum, CA_MapName(mapnum), fault);

    std::memset(tilegrid, 0, sizeof tilegrid);
    std::memset(actorgrid, 0, sizeof actorgrid);
    ClearSeenTiles();
    for (int32_t y = 0; y < MAPSIZE; y++) {
        for (int32_t x = 0; x < MAPSIZE; x++) {
            uint16_t code = Plane0(x, y);
            // Ambush markers are below AREATILE too and enter both grids here for the time being;
            // floor tiles stay 0.
            if (code < AREATILE) {
                tilegrid[x][y] = static_cast<uint8_t>(code);
                actorgrid[x][y] = code;
            }
        }
    }

    ResetActorList();
    std::memset(playerareas, 0, sizeof playerareas);
    std::memset(arealinks, 0, sizeof arealinks);
    // Doors and statics are appended from these marks, so both go back to empty before the passes
    // below.
    doorcount = 0;
    laststatobj = statlist;

    for (int32_t y = 0; y < MAPSIZE; y++) {
        for (int32_t x = 0; x < MAPSIZE; x++) {
            uint16_t code = Plane0(x, y);
            if (DoorCode(code)) {
                // Even and odd codes are the two orientations, and each pair shares a type: 94 and
                // 95 both give 2, 100 and 101 both give 5.
                if (code % 2 == 0)
                    PlaceDoor(x, y, true, (code - 90) / 2);
                else
                    PlaceDoor(x, y, false, (code - 91) / 2);
            }
        }
    }

    ScanObjectPlane();

    // Runs after the object pass, because SpawnStanding knows a lurker by the marker in plane 0.
    // It opens the markers that are left.
    for (int32_t y = 0; y < MAPSIZE; y++) {
        for (int32_t x = 0; x < MAPSIZE; x++) {
            if (Plane0(x, y) != AMBUSHTILE)
                continue;
            tilegrid[x][y] = 0;
            // Only the marker itself is cleared; an actor placed on the tile meanwhile keeps its
            // entry.
            if (actorgrid[x][y] == AMBUSHTILE)
                actorgrid[x][y] = 0;
            TakeNeighbourFloor(x, y);
        }
    }

    CA_LoadSoundSet(effectmode);
}
