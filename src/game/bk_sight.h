// Sight, damage and death: what the player's weapons and the touching ghosts call.
#pragma once

#include <cstdint>

#include "game/bk_act.h"

// The player made a noise in this pass.
extern bool shotHeard;

// No wall and no door that is not open far enough lies between the actor and the player.
bool ClearShotToPlayer(objrec *actor);
void HurtEnemy(objrec *actor, int32_t damage);
void HurtPlayer(int32_t points, objrec *attacker);
