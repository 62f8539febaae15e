// Enemy behaviours: the state tables of the guard, officer, elite guard, dog, mutant and the four
// ghosts with the think and action routines they name, the tile walk those routines share, and
// the numbering of every state that saved games store. Owns the state tables.
#pragma once

#include <cstdint>

#include "world/level.h"

// Puts the actor into `state` for the state's whole duration.
void EnterState(objrec *actor, staterec *state);

// The state an enemy of the kind stands in, or patrols in; null when the kind has none.
staterec *StandState(int32_t kind);
staterec *PatrolState(int32_t kind);
// The kind's first hunting, shooting (the dog's leap), pain (first or second) and dying state;
// null when the kind has none here.
staterec *HuntState(int32_t kind);
staterec *ShootState(int32_t kind);
staterec *PainState(int32_t kind, bool second);
staterec *DeathState(int32_t kind);
// The state of the kind's death sequence that waits for its dying cry (longer with digitized
// sound); null for kinds without one. The decoy and the armoured boss share it.
staterec *DeathWaitState(int32_t kind);
// The first state of ghost 0..3.
staterec *GhostStartState(int32_t ghost);
// The last dying state of the guard, in which the map's dead guard lies.
staterec *DeadGuardState();

// Whether an actor of the kind can ever be in the state: the state lies on the chain of successors
// of one that the kind's tables or the routines put such an actor in. The routines index tables
// by kind (a boss's record, a projectile's angle) only in states of that kind.
bool KindHoldsState(int32_t kind, const staterec *state);

// Saved games store a state as its distance from a base state: the player's control state for the
// player, the guard's standing state for every other actor. Every state has a fixed number in the
// order of definition, and the distance counts STATESTRIDE per state, the spacing the file format
// was made with. New states are only ever appended, so that old files keep their meaning.
constexpr int32_t STATESTRIDE = 20;
// INT32_MIN for a state that has no number.
int32_t StateCode(const staterec *state, bool forPlayer);
// Null for a code that names no state.
staterec *StateFromCode(int32_t code, bool forPlayer);

// How a walker meets doors: not at all (it steps into a door tile only once the door is open),
// opening them and waiting, with the step taken again after the wait outside demos only, or
// opening them with the step always taken again.
enum : int32_t { WALK_NODOORS, WALK_OPENSDOORS, WALK_DOORSALWAYSSTEP };
// Walks the actor pace * frametics along its steps from tile centre to tile centre, calling
// `choose` for the next heading at every centre reached; an actor that opens doors waits in front
// of a closed one until it is fully open.
void WalkTiles(objrec *actor, actorroutine choose, int32_t doors);
// The larger of the distances in tiles to the player along the two axes.
int32_t TileDistance(const objrec *actor);

void T_Idle(objrec *actor);
void T_Path(objrec *actor);
void T_Hunt(objrec *actor);
void T_HoundHunt(objrec *actor);
void T_Haunt(objrec *actor);
void A_GunShot(objrec *actor);
void A_DogBite(objrec *actor);
void A_DyingCry(objrec *actor);
