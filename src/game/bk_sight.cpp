// Sight, damage and death. Until the enemies' behaviours exist every shot is clear, a hit only
// takes hit points and the player only loses health.
#include "game/bk_sight.h"

#include "game/bk_game.h"

bool shotHeard;

bool ClearShotToPlayer(objrec *)
{
    return true;
}

void HurtEnemy(objrec *actor, int32_t damage)
{
    shotHeard = true;
    actor->hitsLeft = static_cast<int16_t>(actor->hitsLeft - damage);
}

void HurtPlayer(int32_t points, objrec *attacker)
{
    lastAttacker = attacker;
    gamerec.health = static_cast<int16_t>(gamerec.health > points ? gamerec.health - points : 0);
}
