// Game state and level set-up: the game record that persists from level to level, the grids of
// the level being played, the floor areas, the random source of the simulation, the routines
// that turn a loaded map into a playable level, and the border drawn around the 3-D view.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/actors.h"
#include "resources/map_archive.h"

// Floor codes 107..143 of plane 0 name the areas 0..36.
constexpr int32_t AREATILE = 107;
constexpr int32_t NUMAREAS = 37;
constexpr uint16_t AMBUSHTILE = 106;
// tilegrid value of the two tiles the moving pushwall occupies.
constexpr uint8_t PUSHMARK = 64;

enum : int16_t { DIFF_BABY, DIFF_EASY, DIFF_NORMAL, DIFF_HARD };

// Packed as saved games store it: levelTics and the boss-kill position are not 4-byte aligned, so
// take copies of them rather than references.
#pragma pack(push, 1)
struct gamestate {
    int16_t difficulty;
    int16_t levelIndex;
    int32_t levelStartScore;
    int32_t score;
    int32_t nextLifeScore;
    int16_t lives;
    int16_t health;
    int16_t ammo;
    int16_t keyMask;
    int32_t bestWeapon;
    int32_t weapon;
    int32_t selectedWeapon;
    int16_t faceIndex;
    int16_t attackPhase;
    int16_t attackTimer;
    int16_t weaponPose;
    int16_t episode;
    int16_t secretsFound;
    int16_t treasureFound;
    int16_t killsMade;
    int16_t secretsTotal;
    int16_t treasureTotal;
    int16_t killsTotal;
    int32_t levelTics;
    int32_t bossKillX;
    int32_t bossKillY;
    uint8_t inVictory;
};
#pragma pack(pop)
static_assert(sizeof(gamestate) == 71, "gamerec is stored in saved games byte for byte");

extern gamestate gamerec;

extern bool newGameStarted;
extern bool loadingSavedGame;
extern bool demoRecording;
extern bool demoPlaying;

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

extern const uint8_t randomtable[256];
extern int32_t randomindex;
uint8_t RandomByte();

extern objrec *lastAttacker;
extern objrec *killer;

// Starting hit points by difficulty and kind; 0 for kinds that are never spawned from the map.
int16_t StartingHitPoints(int32_t difficulty, int32_t kind);

// A level is running: with viewsizenum 21 the status bar is then not drawn.
extern bool inLevel;

// The colour around the view and the status bar; 127 at start.
extern uint8_t bordercolor;
// The play screen: the status-bar picture with every element on it, around the view's border.
void DrawGameScreen();
// The border around a view of viewcols x viewrows and the surroundings of the status bar.
void DrawViewBorder();
// The border only beside and above and below the view, after a menu or message covered it.
void DrawViewBorderSides();
void DrawStatusFrame(uint8_t colour);
// Every live element of the status bar; the numbers stay away while a full-screen level runs.
void DrawStatusElements();
// The status bar over the bottom of a full-screen view, without its frame.
void DrawStatusOverlay();

void StartNewGame(int32_t difficulty, int32_t episode);
// Builds the level of gamerec's episode and level; a map that breaks what the set-up and the
// simulation rely on ends the program with a message naming it.
void SetupLevel();
// Checks the two planes of a map against what the level set-up and the simulation rely on: a
// border of walls, wall pages among the first `wallPages` for every wall, one player start, the
// player and the actors on open tiles, and patrollers facing a way they can walk. True with the
// first fault described in `fault` when the map breaks one of them.
bool LevelPlanesFault(const uint16_t *plane0, const uint16_t *plane1, uint32_t wallPages, char *fault, size_t size);
objrec *PlaceActor(int32_t x, int32_t y, staterec *state);
// Gives plane-0 tile (x, y) the floor code of a neighbour; of several floor neighbours the last in
// the order east, north, south, west wins. Without one the code stays. Returns the code.
uint16_t TakeNeighbourFloor(int32_t x, int32_t y);
