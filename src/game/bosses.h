// Bosses and what they throw: the state tables of the seven bosses, the darts, flames, rockets
// and their smoke, the figure of the victory run and the player's state during the death
// replay, with the think and action routines those tables name. Owns those state tables.
#pragma once

#include <cstdint>

#include "world/level.h"

// The states of one boss kind by role; null where it has none. `shoot` is the first state of its
// attack (a throw or a breath of fire for the bosses that do not shoot), `dieWait` the dying state
// that waits for the cry, longer with digitized sound.
struct bossrec {
    int32_t kind;
    staterec *stand, *hunt, *shoot, *die, *dieWait, *replay;
};
// Null for a kind that is not a boss.
const bossrec *BossOf(int32_t kind);

// Every state of this module in its fixed order. Saved games number them after the enemies'
// states: only ever append to it.
extern staterec bossstates[];
extern const int32_t BOSSSTATECOUNT;

// The first running state of the figure of the victory run.
staterec *VictoryRunState();
// The states this module's routines start an actor of the kind in, apart from a boss record's: a
// projectile's flight and a rocket's blast, the smoke a rocket leaves (an inert actor), the
// victory figure's run and jump. A list ending in null, empty for any other kind.
staterec *const *LaunchedStates(int32_t kind);
// The player's state during the death replay: he neither moves nor acts.
extern staterec &playerReplayState;

// Speeds of the projectiles (16.16 per tic).
constexpr int32_t DARTPACE = 0x2000;
constexpr int32_t ROCKETPACE = 0x2000;
constexpr int32_t FLAMEPACE = 0x1200;

// The whole degrees from (fromX, fromY) towards (toX, toY).
int16_t ProjectileFacing(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
// No wall, closed door or blocking static under the projectile's box.
bool ProjectileClear(const objrec *actor);
// No wall, closed door or blocking static under the player's box at the actor's position.
bool ReplaySpotFree(const objrec *actor);

void T_ThrowerHunt(objrec *actor);
void T_DecoyHunt(objrec *actor);
void T_Fly(objrec *actor);
void T_VictoryRun(objrec *actor);
void T_VictoryJump(objrec *actor);
void A_ThrowDart(objrec *actor);
void A_LaunchRocket(objrec *actor);
void A_BreatheFire(objrec *actor);
void A_RocketTrail(objrec *actor);
void A_ShedArmour(objrec *actor);
void A_ArmourStep(objrec *actor);
void A_EatSound(objrec *actor);
void A_ReplayKill(objrec *actor);
void A_VictoryShout(objrec *actor);
void A_VictoryDone(objrec *actor);
