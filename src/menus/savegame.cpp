// Saved games: slot names, writing and reading the level in play, the checksum and the disk
// animation. A file is read whole and checked before any of the game changes, so a damaged one is
// refused with the game as it was.
#include "menus/savegame.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "game/actors.h"
#include "game/doors_statics.h"
#include "game/enemies.h"
#include "game/game_loop.h"
#include "game/level_setup.h"
#include "game/player.h"
#include "input/input_manager.h"
#include "menus/intermission.h"
#include "menus/panel.h"
#include "menus/saved_map.h"
#include "platform/files.h"
#include "platform/options.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"
#include "video/pictures.h"
#include "world/gamerec.h"
#include "world/level.h"

int32_t saveSlotAvailable[SAVESLOTS];
char saveSlotNames[SAVESLOTS][SAVENAMESIZE];

namespace {

constexpr size_t ACTORRECSIZE = 73;
// Everything before the two list links, which a loaded record does not take.
constexpr size_t ACTORFIELDS = 65;
constexpr size_t STATRECSIZE = 13;
constexpr int32_t GRIDCELLS = MAPSIZE * MAPSIZE;
constexpr uint16_t ACTORREF = 0x8000;
constexpr size_t LEVELRESULTSSIZE = sizeof levelresults;
static_assert(LEVELRESULTSSIZE == 128, "the level results take 8 records of 16 bytes");
// Everything after the name with the player's record and the terminator only; each further actor
// adds one record.
constexpr size_t FIXEDSIZE = sizeof(gamestate) + LEVELRESULTSSIZE + GRIDCELLS + GRIDCELLS * 2 + NUMAREAS * NUMAREAS +
                             NUMAREAS + 2 * ACTORRECSIZE + 2 + MAXSTATS * STATRECSIZE + MAXDOORS * 2 +
                             MAXDOORS * sizeof(doorrec) + 2 + 1 + 2 + 2 + 1 + 2 + 4 + 4;
constexpr size_t LARGESTSIZE = FIXEDSIZE + (MAXACTORS - 1) * ACTORRECSIZE;
constexpr uint32_t NOVISMARK = 0xFFFFFFFF;

const char corruptedMessage[] = "Your Save Game file is,\nshall we say, \"corrupted\".\nBut I'll let you go on and\nplay anyway....";
const char damagedMessage[] = "This saved game is damaged\nor from another game,\nand cannot be loaded.";

int32_t diskFrame;

// A block of n bytes adds the XOR of every pair of neighbouring bytes.
uint32_t BlockSum(const uint8_t *bytes, size_t n)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < n; i++)
        sum += static_cast<uint32_t>(bytes[i] ^ bytes[i + 1]);
    return sum;
}

struct writer {
    std::vector<uint8_t> bytes;
    uint32_t checksum = 0;

    size_t Mark() const { return bytes.size(); }
    // Adds the bytes written since `from` to the checksum as one block.
    void Sum(size_t from) { checksum += BlockSum(bytes.data() + from, bytes.size() - from); }
    void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v)
    {
        U16(v);
        U16(v >> 16);
    }
    void Raw(const void *p, size_t n)
    {
        const uint8_t *b = static_cast<const uint8_t *>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void SummedRaw(const void *p, size_t n)
    {
        size_t from = Mark();
        Raw(p, n);
        Sum(from);
    }
    void SummedU16(uint32_t v)
    {
        size_t from = Mark();
        U16(v);
        Sum(from);
    }
};

// Reads past the end give 0 and leave `ok` false.
struct reader {
    const uint8_t *bytes;
    size_t size;
    size_t pos = 0;
    bool ok = true;
    uint32_t checksum = 0;

    const uint8_t *Take(size_t n)
    {
        if (!ok || size - pos < n) {
            ok = false;
            return nullptr;
        }
        const uint8_t *p = bytes + pos;
        pos += n;
        return p;
    }
    uint32_t U8()
    {
        const uint8_t *p = Take(1);
        return p ? p[0] : 0;
    }
    uint32_t U16()
    {
        const uint8_t *p = Take(2);
        return p ? static_cast<uint32_t>(p[0] | p[1] << 8) : 0;
    }
    uint32_t U32()
    {
        const uint8_t *p = Take(4);
        return p ? static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                       static_cast<uint32_t>(p[3]) << 24
                 : 0;
    }
    void Raw(void *dest, size_t n)
    {
        const uint8_t *p = Take(n);
        if (p)
            std::memcpy(dest, p, n);
    }
    void SummedRaw(void *dest, size_t n)
    {
        const uint8_t *p = Take(n);
        if (p) {
            std::memcpy(dest, p, n);
            checksum += BlockSum(p, n);
        }
    }
    uint32_t SummedU16()
    {
        const uint8_t *p = Take(2);
        if (!p)
            return 0;
        checksum += BlockSum(p, 2);
        return static_cast<uint32_t>(p[0] | p[1] << 8);
    }
};

// The actor record's file layout, field by field; the state is stored as its code.
void WriteActor(writer &w, const objrec &a, int32_t stateCode, int32_t awake)
{
    w.U32(static_cast<uint32_t>(awake));
    w.U16(static_cast<uint16_t>(a.stateTics));
    w.U32(static_cast<uint32_t>(a.kind));
    w.U32(static_cast<uint32_t>(stateCode));
    w.U32(a.actorFlags);
    w.U32(static_cast<uint32_t>(a.stepLeft));
    w.U32(static_cast<uint32_t>(a.heading));
    w.U32(static_cast<uint32_t>(a.posX));
    w.U32(static_cast<uint32_t>(a.posY));
    w.U16(a.cellX);
    w.U16(a.cellY);
    w.U8(a.zone);
    w.U16(static_cast<uint16_t>(a.screenX));
    w.U16(a.projHeight);
    w.U32(static_cast<uint32_t>(a.viewDepth));
    w.U32(static_cast<uint32_t>(a.viewSide));
    w.U16(static_cast<uint16_t>(a.facing));
    w.U16(static_cast<uint16_t>(a.hitsLeft));
    w.U32(static_cast<uint32_t>(a.pace));
    w.U16(static_cast<uint16_t>(a.aux));
    w.U16(static_cast<uint16_t>(a.reactTimer));
    w.U16(static_cast<uint16_t>(a.outOfSight));
    // The links mean nothing in a file; they are written as the low halves of the addresses.
    w.U32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(a.nextActor)));
    w.U32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(a.prevActor)));
}

struct loadedactor {
    objrec rec;
    int32_t stateCode;
};

loadedactor ReadActor(reader &r)
{
    loadedactor l{};
    objrec &a = l.rec;
    a.awake = static_cast<int32_t>(r.U32());
    a.stateTics = static_cast<int16_t>(r.U16());
    a.kind = static_cast<int32_t>(r.U32());
    l.stateCode = static_cast<int32_t>(r.U32());
    a.actorFlags = r.U32();
    a.stepLeft = static_cast<int32_t>(r.U32());
    a.heading = static_cast<int32_t>(r.U32());
    a.posX = static_cast<int32_t>(r.U32());
    a.posY = static_cast<int32_t>(r.U32());
    a.cellX = static_cast<uint16_t>(r.U16());
    a.cellY = static_cast<uint16_t>(r.U16());
    a.zone = static_cast<uint8_t>(r.U8());
    a.screenX = static_cast<int16_t>(r.U16());
    a.projHeight = static_cast<uint16_t>(r.U16());
    a.viewDepth = static_cast<int32_t>(r.U32());
    a.viewSide = static_cast<int32_t>(r.U32());
    a.facing = static_cast<int16_t>(r.U16());
    a.hitsLeft = static_cast<int16_t>(r.U16());
    a.pace = static_cast<int32_t>(r.U32());
    a.aux = static_cast<int16_t>(r.U16());
    a.reactTimer = static_cast<int16_t>(r.U16());
    a.outOfSight = static_cast<int16_t>(r.U16());
    r.Take(ACTORRECSIZE - ACTORFIELDS);
    return l;
}

bool OnMap(int32_t v)
{
    return v >= 0 && v < MAPSIZE;
}

// Inside the border of walls every level has: a step or a look to a neighbour stays on the grid.
bool InsideBorder(int32_t v)
{
    return v >= 1 && v < MAPSIZE - 1;
}

// Faster than a tile per tic is beyond every actor; the bound keeps pace * frametics and the
// distances built from it far from overflowing.
constexpr int32_t FASTESTPACE = 0x10000;

// A state's tick routine, or one of its successors', looks for the player; SightPlayer refuses
// an actor that is already attacking.
bool LooksForPlayer(const staterec *state)
{
    for (int32_t i = 0; state && i < 64; i++, state = state->nextState)
        if (state->tickRoutine == T_Idle || state->tickRoutine == T_Path)
            return true;
    return false;
}

bool IsPlayerState(const staterec *state)
{
    return state == &playerControlState || state == &playerAttackState;
}

// The values an actor record must hold for the simulation to index its tables and grids with, on
// a level with `doors` doors.
bool ActorUsable(const loadedactor &l, bool isPlayer, int32_t doors)
{
    const objrec &a = l.rec;
    if (isPlayer != (a.kind == KIND_PLAYER) || a.kind < 0 || a.kind >= KIND_COUNT)
        return false;
    const staterec *state = StateFromCode(l.stateCode, isPlayer);
    if (!state || IsPlayerState(state) != isPlayer || !KindHoldsState(a.kind, state))
        return false;
    // The player's states last until a routine changes them: a count would end them, and a
    // state without a successor would remove the player.
    if (isPlayer && a.stateTics != 0)
        return false;
    if ((a.actorFlags & ATTACKMODE) && LooksForPlayer(state))
        return false;
    // A shot at a target that has no death sequence would count a kill that never dies.
    if (!isPlayer && (a.actorFlags & TARGETABLE) && !DeathState(a.kind))
        return false;
    if (a.heading < 0 || a.heading > DIR_NONE || !InsideBorder(a.cellX) || !InsideBorder(a.cellY))
        return false;
    // On its tile or on its way to it from a neighbour.
    const int32_t tileX = a.posX >> 16, tileY = a.posY >> 16;
    if (!InsideBorder(tileX) || !InsideBorder(tileY) || std::abs(tileX - a.cellX) > 1 || std::abs(tileY - a.cellY) > 1)
        return false;
    if (a.zone >= NUMAREAS || a.pace < 0 || a.pace > FASTESTPACE)
        return false;
    // A negative step is a wait for door -(step + 1).
    if (a.stepLeft < -doors || a.stepLeft > 0x10000)
        return false;
    // The player's view and a projectile's flight index the angle tables with their facing.
    const bool turns = isPlayer || a.kind == KIND_DART || a.kind == KIND_FLAME || a.kind == KIND_ROCKET;
    return !turns || (a.facing >= 0 && a.facing < 360);
}

// A saved game read and checked, not yet applied.
struct savedgame {
    gamestate game;
    levelresult results[LEVELRESULTS];
    uint8_t tiles[MAPSIZE][MAPSIZE];
    uint16_t actorWords[MAPSIZE][MAPSIZE];
    uint8_t links[NUMAREAS][NUMAREAS];
    uint8_t areas[NUMAREAS];
    loadedactor actors[MAXACTORS];
    int32_t actorCount;  // with the player
    uint16_t lastStatic;
    statrec statics[MAXSTATS];
    uint32_t visMarks[MAXSTATS];
    uint16_t doorPositions[MAXDOORS];
    doorrec doors[MAXDOORS];
    uint16_t pwTimer, pwX, pwY, pwOffset;
    uint8_t pwTile, pwDir;
    uint32_t storedChecksum;
    uint32_t computedChecksum;
    int32_t musicPosition;
};

// Far beyond any score or time a game reaches; the bounds keep the sums of the status bar and the
// level results from overflowing.
constexpr int32_t SCORELIMIT = 999999999;
constexpr int32_t TICLIMIT = 70 * 60 * 60 * 24 * 30;
// More than any level holds of secrets, treasure or kills.
constexpr int16_t COUNTLIMIT = MAPSIZE * MAPSIZE;

bool GameUsable(const gamestate &g)
{
    const int32_t mapnum = g.episode * 10 + g.levelIndex;
    if (g.episode < 0 || g.levelIndex < 0 || g.levelIndex > 9 || mapnum >= NUMMAPS || !mapheaders[mapnum])
        return false;
    if (g.difficulty < DIFF_BABY || g.difficulty > DIFF_HARD)
        return false;
    for (int32_t w : {g.weapon, g.bestWeapon, g.selectedWeapon})
        if (w < WEAPON_KNIFE || w >= NUMWEAPONS)
            return false;
    if (g.attackPhase < 0 || g.attackPhase >= 4 || g.weaponPose < 0 || g.weaponPose >= 5)
        return false;
    if (g.lives < 0 || g.lives > MAXLIVES || g.health < 1 || g.health > MAXHEALTH || g.ammo < 0 || g.ammo > MAXAMMO ||
        g.keyMask < 0 || g.keyMask > 15)
        return false;
    if (g.score < 0 || g.score > SCORELIMIT || g.levelStartScore < 0 || g.levelStartScore > SCORELIMIT ||
        g.nextLifeScore < 1 || g.nextLifeScore > SCORELIMIT + EXTRALIFEPOINTS)
        return false;
    for (int16_t count : {g.secretsFound, g.treasureFound, g.killsMade, g.secretsTotal, g.treasureTotal, g.killsTotal})
        if (count < 0 || count > COUNTLIMIT)
            return false;
    if (g.levelTics < 0 || g.levelTics > TICLIMIT || g.inVictory > 1)
        return false;
    const int32_t bossX = g.bossKillX, bossY = g.bossKillY;
    return !g.inVictory || (OnMap(bossX >> 16) && OnMap(bossY >> 16));
}

// What the victory screen sums and draws: the ratios a level can reach (a count of at most
// COUNTLIMIT over one of at least 1) and the times the level results store.
bool ResultsUsable(const levelresult (&results)[LEVELRESULTS])
{
    for (const levelresult &r : results) {
        for (int32_t ratio : {r.killratio, r.secretratio, r.treasureratio})
            if (ratio < 0 || ratio > COUNTLIMIT * 100)
                return false;
        if (r.time < 0 || r.time > MAX_LEVEL_SECONDS)
            return false;
    }
    return true;
}

// A wall code whose two pages are wall pages of the page file in use.
bool WallCodeUsable(uint32_t code)
{
    return code >= 1 && code < 64 && 2 * code <= spritestartpage;
}

// What tilegrid may hold: floor, walls (with the door-frame bit), the moving pushwall's mark while
// it moves, and the level's doors.
bool TileUsable(uint8_t tile, bool pushwallMoving, int32_t doors)
{
    if (tile == 0)
        return true;
    if (tile == PUSHMARK)
        return pushwallMoving;
    if (tile & 0x80)
        return (tile & 0x7F) < doors;
    return WallCodeUsable(tile & 63);
}

bool TilesUsable(const savedgame &s, int32_t doors)
{
    const bool pushwallMoving = s.pwTimer != 0;
    for (const auto &column : s.tiles)
        for (uint8_t tile : column)
            if (!TileUsable(tile, pushwallMoving, doors))
                return false;
    return true;
}

// A grid word is an actor of the file's list, a wall or blocking mark below 128, or the mark of one
// of the level's doors.
bool ActorGridUsable(const savedgame &s, int32_t doors)
{
    for (const auto &column : s.actorWords)
        for (uint16_t word : column) {
            if (word & ACTORREF) {
                const int32_t k = word & ~ACTORREF;
                if (k < 1 || k >= s.actorCount)
                    return false;
            } else if (word >= 0x80 + doors) {
                return false;
            }
        }
    return true;
}

bool StaticsUsable(const savedgame &s)
{
    if (s.lastStatic > MAXSTATS)
        return false;
    for (int32_t i = 0; i < s.lastStatic; i++) {
        const statrec &st = s.statics[i];
        if (st.sprite == -1)
            continue;
        if (st.cellX >= MAPSIZE || st.cellY >= MAPSIZE || s.visMarks[i] >= GRIDCELLS)
            return false;
        if (st.sprite < 0 || static_cast<uint32_t>(st.sprite) >= soundstartpage - spritestartpage)
            return false;
    }
    return true;
}

bool DoorsUsable(const savedgame &s)
{
    for (const doorrec &d : s.doors)
        if (d.cellX >= MAPSIZE || d.cellY >= MAPSIZE || d.doorAction < DOOR_OPEN || d.doorAction > DOOR_CLOSING ||
            d.lockType > 5)
            return false;
    return true;
}

// A moving wall is drawn with its tile's pages and goes on into the next tile in its direction,
// which must lie on the grid.
bool PushwallUsable(const savedgame &s)
{
    if (s.pwX >= MAPSIZE || s.pwY >= MAPSIZE || s.pwDir >= 4)
        return false;
    return !s.pwTimer || (s.pwTimer < 256 && !(s.pwTile & 0xC0) && WallCodeUsable(s.pwTile) &&
                          OnMap(s.pwX + pushdx[s.pwDir]) && OnMap(s.pwY + pushdy[s.pwDir]));
}

// Every value the game indexes a table or a grid with, or sums, checked against the level the file
// names.
bool SavedGameUsable(const savedgame &s)
{
    if (!GameUsable(s.game) || !ResultsUsable(s.results))
        return false;
    const int32_t doors = MapDoorCount(s.game.episode * 10 + s.game.levelIndex);
    for (int32_t i = 0; i < s.actorCount; i++)
        if (!ActorUsable(s.actors[i], i == 0, doors))
            return false;
    return TilesUsable(s, doors) && ActorGridUsable(s, doors) && StaticsUsable(s) && DoorsUsable(s) &&
           PushwallUsable(s);
}

// Fills `s` from the bytes after the name; false when they are cut short, run on, or hold a value
// the game cannot use.
bool ParseSavedGame(const uint8_t *bytes, size_t size, savedgame &s)
{
    reader r{bytes, size};
    r.SummedRaw(&s.game, sizeof s.game);
    r.SummedRaw(s.results, sizeof s.results);
    r.SummedRaw(s.tiles, sizeof s.tiles);
    for (auto &column : s.actorWords)
        for (uint16_t &word : column)
            word = static_cast<uint16_t>(r.SummedU16());
    r.Raw(s.links, sizeof s.links);
    r.Raw(s.areas, sizeof s.areas);

    s.actorCount = 0;
    for (;;) {
        loadedactor l = ReadActor(r);
        if (!r.ok)
            return false;
        if (s.actorCount > 0 && l.rec.awake == -1)
            break;
        if (s.actorCount == MAXACTORS)
            return false;
        s.actors[s.actorCount++] = l;
    }

    s.lastStatic = static_cast<uint16_t>(r.SummedU16());
    for (int32_t i = 0; i < MAXSTATS; i++) {
        const uint8_t *p = r.Take(STATRECSIZE);
        if (!p)
            return false;
        r.checksum += BlockSum(p, STATRECSIZE);
        reader f{p, STATRECSIZE};
        statrec &st = s.statics[i];
        st.cellX = static_cast<uint8_t>(f.U8());
        st.cellY = static_cast<uint8_t>(f.U8());
        st.sprite = static_cast<int16_t>(f.U16());
        s.visMarks[i] = f.U32();
        st.staticFlags = f.U32();
        st.itemType = static_cast<uint8_t>(f.U8());
        st.visMark = nullptr;
    }
    r.SummedRaw(s.doorPositions, sizeof s.doorPositions);
    r.SummedRaw(s.doors, sizeof s.doors);
    s.pwTimer = static_cast<uint16_t>(r.SummedU16());
    s.pwTile = static_cast<uint8_t>(r.U8());
    s.pwX = static_cast<uint16_t>(r.SummedU16());
    s.pwY = static_cast<uint16_t>(r.SummedU16());
    s.pwDir = static_cast<uint8_t>(r.U8());
    s.pwOffset = static_cast<uint16_t>(r.SummedU16());
    s.computedChecksum = r.checksum;
    s.storedChecksum = r.U32();
    s.musicPosition = static_cast<int32_t>(r.U32());
    return r.ok && r.pos == size && SavedGameUsable(s);
}

void ShowAndWait(const char *text)
{
    MN_MessageBox(text);
    IN_ResetKeys();
    IN_WaitAck();
}

// A reference to `target` as the file numbers it: 0x8000 | its place in the written actor list.
uint16_t ActorGridWord(uintptr_t cell)
{
    if (!GridHoldsActor(cell))
        return static_cast<uint16_t>(cell);
    int32_t place = 0;
    for (const objrec *a = player; a; a = a->nextActor, place++)
        if (a == GridActor(cell))
            return static_cast<uint16_t>(ACTORREF | place);
    return 0;
}

// Ambush markers and pushwall codes of plane 1 whose tile a moved pushwall has emptied get a
// floor code, so the opened passage joins the areas around it as the level set-up would.
void RestoreMovedPushwallFloors()
{
    for (int32_t y = 0; y < MAPSIZE; y++)
        for (int32_t x = 0; x < MAPSIZE; x++) {
            uint16_t &object = mapplanes[1][y * MAPSIZE + x];
            const uint16_t floor = mapplanes[0][y * MAPSIZE + x];
            if (object != 98 || tilegrid[x][y] != 0)
                continue;
            if (floor < AREATILE || floor > 166)
                TakeNeighbourFloor(x, y);
            object = 0;
        }
}

} // namespace

void SaveSlotPath(int32_t slot, char *path, size_t size)
{
    char name[sizeof saveFileName];
    std::memcpy(name, saveFileName, sizeof name);
    name[7] = static_cast<char>('0' + slot);
    if (!configDir[0]) {
        std::snprintf(path, size, "%s", name);
        return;
    }
    const size_t length = std::strlen(configDir);
    const bool separated = configDir[length - 1] == '/' || configDir[length - 1] == '\\';
    std::snprintf(path, size, separated ? "%s%s" : "%s/%s", configDir, name);
}

// Only a regular file is a saved game: a FIFO by a slot's name would block the menus forever.
static FILE *OpenSlot(const char *path)
{
    uint64_t size;
    pf_openfault fault;
    return PF_OpenRegularFile(path, UINT64_MAX, &size, &fault);
}

void ScanSavedGames()
{
    for (int32_t slot = 0; slot < SAVESLOTS; slot++) {
        char path[300];
        SaveSlotPath(slot, path, sizeof path);
        saveSlotAvailable[slot] = 0;
        std::memset(saveSlotNames[slot], 0, SAVENAMESIZE);
        FILE *file = OpenSlot(path);
        if (!file)
            continue;
        saveSlotAvailable[slot] = 1;
        size_t got = std::fread(saveSlotNames[slot], 1, SAVENAMESIZE, file);
        std::fclose(file);
        saveSlotNames[slot][got < SAVENAMESIZE ? got : SAVENAMESIZE - 1] = 0;
    }
}

void AnimateDiskIcon(int32_t x, int32_t y)
{
    if (x == 0 && y == 0)
        return;
    const int chunk = diskFrame ? DISK2PIC : DISK1PIC;
    diskFrame ^= 1;
    if (!grchunks[chunk])
        CA_LoadGrChunk(chunk);
    VH_DrawPic(x & ~7, y, chunk);
    VH_Present();
}

bool SaveGameData(FILE *file, int32_t x, int32_t y)
{
    // A state without a number could not be read back: such a game is not written at all.
    for (const objrec *a = player; a; a = a->nextActor)
        if (StateCode(a->curState, a == player) == INT32_MIN)
            return false;
    writer w;
    w.bytes.reserve(LARGESTSIZE);
    AnimateDiskIcon(x, y);
    w.SummedRaw(&gamerec, sizeof gamerec);
    AnimateDiskIcon(x, y);
    w.SummedRaw(levelresults, sizeof levelresults);
    AnimateDiskIcon(x, y);
    w.SummedRaw(tilegrid, sizeof tilegrid);
    AnimateDiskIcon(x, y);
    for (const auto &column : actorgrid)
        for (uintptr_t cell : column)
            w.SummedU16(ActorGridWord(cell));
    w.Raw(arealinks, sizeof arealinks);
    w.Raw(playerareas, NUMAREAS);

    AnimateDiskIcon(x, y);
    WriteActor(w, *player, StateCode(player->curState, true), player->awake);
    const objrec *last = player;
    for (const objrec *a = player->nextActor; a; a = a->nextActor) {
        AnimateDiskIcon(x, y);
        WriteActor(w, *a, StateCode(a->curState, false), a->awake);
        last = a;
    }
    AnimateDiskIcon(x, y);
    WriteActor(w, *last, StateCode(last->curState, last == player), -1);

    AnimateDiskIcon(x, y);
    w.SummedU16(static_cast<uint32_t>(laststatobj - statlist));
    AnimateDiskIcon(x, y);
    for (const statrec &st : statlist) {
        size_t from = w.Mark();
        w.U8(st.cellX);
        w.U8(st.cellY);
        w.U16(static_cast<uint16_t>(st.sprite));
        w.U32(st.visMark ? static_cast<uint32_t>(st.visMark - &visgrid[0][0]) : NOVISMARK);
        w.U32(st.staticFlags);
        w.U8(st.itemType);
        w.Sum(from);
    }
    AnimateDiskIcon(x, y);
    w.SummedRaw(dooropening, sizeof dooropening);
    AnimateDiskIcon(x, y);
    w.SummedRaw(doorlist, sizeof doorlist);
    w.SummedU16(pushwallTimer);
    w.U8(pushwallTile);
    w.SummedU16(pushwallX);
    w.SummedU16(pushwallY);
    w.U8(pushwallDir);
    w.SummedU16(pushwallOffset);
    w.U32(w.checksum);
    w.U32(static_cast<uint32_t>(gamemusicpos));
    return std::fwrite(w.bytes.data(), 1, w.bytes.size(), file) == w.bytes.size() && std::fflush(file) == 0;
}

bool LoadGameData(FILE *file, int32_t x, int32_t y)
{
    // One byte more than the largest file could hold shows a file that runs on.
    std::vector<uint8_t> bytes(LARGESTSIZE + 1);
    const size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    std::unique_ptr<savedgame> s(new savedgame);
    if (!ParseSavedGame(bytes.data(), size, *s)) {
        loadingSavedGame = false;
        ShowAndWait(damagedMessage);
        return false;
    }

    AnimateDiskIcon(x, y);
    gamerec = s->game;
    AnimateDiskIcon(x, y);
    std::memcpy(levelresults, s->results, sizeof levelresults);

    AnimateDiskIcon(x, y);
    SetupLevel();

    AnimateDiskIcon(x, y);
    std::memcpy(tilegrid, s->tiles, sizeof tilegrid);
    AnimateDiskIcon(x, y);
    std::memcpy(arealinks, s->links, sizeof arealinks);
    std::memcpy(playerareas, s->areas, sizeof s->areas);

    ResetActorList();
    AnimateDiskIcon(x, y);
    *player = s->actors[0].rec;
    player->curState = StateFromCode(s->actors[0].stateCode, true);
    player->nextActor = player->prevActor = nullptr;
    for (int32_t i = 1; i < s->actorCount; i++) {
        AnimateDiskIcon(x, y);
        objrec *actor = GetNewActor();
        objrec *next = actor->nextActor, *prev = actor->prevActor;
        *actor = s->actors[i].rec;
        actor->curState = StateFromCode(s->actors[i].stateCode, false);
        actor->nextActor = next;
        actor->prevActor = prev;
    }
    AnimateDiskIcon(x, y);
    for (int32_t gx = 0; gx < MAPSIZE; gx++)
        for (int32_t gy = 0; gy < MAPSIZE; gy++) {
            const uint16_t word = s->actorWords[gx][gy];
            actorgrid[gx][gy] = word & ACTORREF ? reinterpret_cast<uintptr_t>(&objlist[word & ~ACTORREF]) : word;
        }
    lastAttacker = killer = nullptr;

    AnimateDiskIcon(x, y);
    laststatobj = &statlist[s->lastStatic];
    AnimateDiskIcon(x, y);
    for (int32_t i = 0; i < MAXSTATS; i++) {
        statlist[i] = s->statics[i];
        if (s->visMarks[i] < GRIDCELLS)
            statlist[i].visMark = &visgrid[0][0] + s->visMarks[i];
    }

    AnimateDiskIcon(x, y);
    std::memcpy(dooropening, s->doorPositions, sizeof dooropening);
    AnimateDiskIcon(x, y);
    std::memcpy(doorlist, s->doors, sizeof doorlist);
    pushwallTimer = s->pwTimer;
    pushwallTile = s->pwTile;
    pushwallX = s->pwX;
    pushwallY = s->pwY;
    pushwallDir = s->pwDir;
    pushwallOffset = s->pwOffset;

    if (gamerec.secretsFound)
        RestoreMovedPushwallFloors();
    PushPlayer(0, 0);

    gamemusicpos = s->musicPosition < 0 ? 0 : s->musicPosition;
    if (s->storedChecksum != s->computedChecksum) {
        ShowAndWait(corruptedMessage);
        gamerec.score = 0;
        gamerec.levelStartScore = 0;
        gamerec.lives = 1;
        gamerec.bestWeapon = gamerec.weapon = gamerec.selectedWeapon = WEAPON_PISTOL;
        gamerec.ammo = 8;
    }
    return true;
}

// The slot's name field, then the game.
struct savewrite {
    const char *name;
    int32_t x, y;
};

static bool WriteSavedGame(FILE *file, void *context)
{
    const savewrite *w = static_cast<const savewrite *>(context);
    return std::fwrite(w->name, 1, SAVENAMESIZE, file) == SAVENAMESIZE && SaveGameData(file, w->x, w->y);
}

bool SaveTheGame(int32_t slot, const char *name, int32_t x, int32_t y)
{
    if (slot < 0 || slot >= SAVESLOTS)
        return false;
    char path[300];
    SaveSlotPath(slot, path, sizeof path);
    char stored[SAVENAMESIZE] = {};
    std::strncpy(stored, name, SAVENAMESIZE - 1);
    savewrite w = {stored, x, y};
    int cause;
    if (!PF_ReplaceFile(path, WriteSavedGame, &w, &cause))
        return false;
    saveSlotAvailable[slot] = 1;
    std::memcpy(saveSlotNames[slot], stored, SAVENAMESIZE);

    // The player's map goes beside the saved game; the game is saved without it if it cannot be.
    SaveSeenTiles(slot);
    return true;
}

bool LoadTheGame(int32_t slot, int32_t x, int32_t y)
{
    if (slot < 0 || slot >= SAVESLOTS)
        return false;
    char path[300];
    SaveSlotPath(slot, path, sizeof path);
    FILE *file = OpenSlot(path);
    if (!file)
        return false;
    bool loaded = std::fseek(file, SAVENAMESIZE, SEEK_SET) == 0;
    if (loaded) {
        loadingSavedGame = true;
        loaded = LoadGameData(file, x, y);
    }
    std::fclose(file);

    // The player's map from beside the saved game; without one it stays empty.
    if (loaded)
        LoadSeenTiles(slot);
    return loaded;
}
