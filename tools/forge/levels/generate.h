// The level generator: lays out the project's 60 levels from fixed seeds.
//
// Each level is cut into rooms by binary space partition inside an extent that grows through
// the episode; the rooms are joined by doors along a spanning tree plus a few loops; the room at
// the far end becomes the elevator; rooms off the way become locked sections with their key
// placed before the lock, secret rooms behind pushwalls with treasure, or (on the level that
// leads to the secret level) a hidden elevator. Enemies stand, lie in ambush and patrol closed
// routes, in three difficulty tiers. The boss level puts the episode's boss in an arena; the
// secret level is a denser maze full of treasure. A layout the validator refuses is laid out
// again from the next seed, so every level the generator returns passes the validator.
//
// The generated text is committed in data/levels/ and read by the forge from there; the
// generator runs only when the levels are to be laid out afresh.
#pragma once

#include <string>

#include "levels/level_source.h"

// Lays out level `level` (1..10) of `episode` (1..6).
bool LV_Generate(int episode, int level, LvLevel *out, std::string *error);
