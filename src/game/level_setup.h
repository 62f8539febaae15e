// Level set-up: a new game's record, the routines that turn a loaded map into a playable level
// (walls, doors, statics and actors placed from its two planes, the areas and the ambush tiles),
// the check that a map can be played at all, and the enemies' starting hit points.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/level.h"

constexpr uint16_t AMBUSHTILE = 106;

enum : int16_t { DIFF_BABY, DIFF_EASY, DIFF_NORMAL, DIFF_HARD };

// Starting hit points by difficulty and kind; 0 for kinds that are never spawned from the map.
int16_t StartingHitPoints(int32_t difficulty, int32_t kind);

void StartNewGame(int32_t difficulty, int32_t episode);
// Builds the level of gamerec's episode and level; a map that breaks what the set-up and the
// simulation rely on ends the program with a message naming it.
void SetupLevel();
// Checks the two planes of a map against what the level set-up and the simulation rely on: a
// border of walls, wall pages among the first `wallPages` for every wall, one player start, the
// player and the actors on open tiles, and patrollers facing a way they can walk. True with the
// first fault described in `fault` when the map breaks one of them.
bool LevelPlanesFault(const uint16_t *plane0, const uint16_t *plane1, uint32_t wallPages, char *fault, size_t size);
// The number of doors SetupLevel places for the map, found without loading it.
int32_t MapDoorCount(int32_t mapnum);
objrec *PlaceActor(int32_t x, int32_t y, staterec *state);
// Gives plane-0 tile (x, y) the floor code of a neighbour; of several floor neighbours the last in
// the order east, north, south, west wins. Without one the code stays. Returns the code.
uint16_t TakeNeighbourFloor(int32_t x, int32_t y);
