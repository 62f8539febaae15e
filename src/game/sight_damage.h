// Sight, damage and death: the line of sight through the tile grid and half-open doors, when an
// enemy notices the player and how long it takes to react, the switch into hunting, damage to
// enemies with their pain and death states, the points and drops of a kill, and damage to the
// player. Owns shotHeard and godMode.
#pragma once

#include <cstdint>

#include "world/level.h"

// The player made a noise in this pass (a gun was fired, or an enemy was hurt); the play loop
// clears it at the start of every pass.
extern bool shotHeard;
// 1 and 2: the player loses no health; 2 also shows no red flash.
extern int32_t godMode;

// No wall and no door that is not open far enough lies between the actor and the player.
bool ClearShotToPlayer(objrec *actor);
bool CanSeePlayer(objrec *actor);
// True when the enemy has just started hunting.
bool SightPlayer(objrec *actor);
void StartAttacking(objrec *actor);
void HurtEnemy(objrec *actor, int32_t damage);
void KillEnemy(objrec *actor);
void HurtPlayer(int32_t points, objrec *attacker);
