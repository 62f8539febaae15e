// Enemy behaviours.
#include "game/enemies.h"

#include <climits>
#include <cstdlib>
#include <initializer_list>

#include "game/actors.h"
#include "game/bosses.h"
#include "game/doors_statics.h"
#include "game/player.h"
#include "game/sight_damage.h"
#include "platform/fatal.h"
#include "sound/positional.h"
#include "sound/sound_manager.h"
#include "world/gamerec.h"
#include "world/level.h"

// Every ordinary enemy state and the ghosts' in their fixed order; the numbering of saved games
// starts from this order.
enum : int32_t {
    // Has to stay first: as number 0 it is the base from which the codes of all actors but the
    // player are counted.
    S_GUARD_STAND,
    S_GUARD_PATH1,
    S_GUARD_PATH2,
    S_GUARD_PATH3,
    S_GUARD_PATH4,
    S_GUARD_PATH5,
    S_GUARD_PATH6,
    S_GUARD_PAIN1,
    S_GUARD_PAIN2,
    S_GUARD_SHOOT1,
    S_GUARD_SHOOT2,
    S_GUARD_SHOOT3,
    S_GUARD_HUNT1,
    S_GUARD_HUNT2,
    S_GUARD_HUNT3,
    S_GUARD_HUNT4,
    S_GUARD_HUNT5,
    S_GUARD_HUNT6,
    S_GUARD_DIE1,
    S_GUARD_DIE2,
    S_GUARD_DIE3,
    S_GUARD_DIE4,
    S_OFFICER_STAND,
    S_OFFICER_PATH1,
    S_OFFICER_PATH2,
    S_OFFICER_PATH3,
    S_OFFICER_PATH4,
    S_OFFICER_PATH5,
    S_OFFICER_PATH6,
    S_OFFICER_PAIN1,
    S_OFFICER_PAIN2,
    S_OFFICER_SHOOT1,
    S_OFFICER_SHOOT2,
    S_OFFICER_SHOOT3,
    S_OFFICER_HUNT1,
    S_OFFICER_HUNT2,
    S_OFFICER_HUNT3,
    S_OFFICER_HUNT4,
    S_OFFICER_HUNT5,
    S_OFFICER_HUNT6,
    S_OFFICER_DIE1,
    S_OFFICER_DIE2,
    S_OFFICER_DIE3,
    S_OFFICER_DIE4,
    S_OFFICER_DIE5,
    S_ELITE_STAND,
    S_ELITE_PATH1,
    S_ELITE_PATH2,
    S_ELITE_PATH3,
    S_ELITE_PATH4,
    S_ELITE_PATH5,
    S_ELITE_PATH6,
    S_ELITE_PAIN1,
    S_ELITE_PAIN2,
    S_ELITE_SHOOT1,
    S_ELITE_SHOOT2,
    S_ELITE_SHOOT3,
    S_ELITE_SHOOT4,
    S_ELITE_SHOOT5,
    S_ELITE_SHOOT6,
    S_ELITE_SHOOT7,
    S_ELITE_SHOOT8,
    S_ELITE_SHOOT9,
    S_ELITE_HUNT1,
    S_ELITE_HUNT2,
    S_ELITE_HUNT3,
    S_ELITE_HUNT4,
    S_ELITE_HUNT5,
    S_ELITE_HUNT6,
    S_ELITE_DIE1,
    S_ELITE_DIE2,
    S_ELITE_DIE3,
    S_ELITE_DIE4,
    S_DOG_PATH1,
    S_DOG_PATH2,
    S_DOG_PATH3,
    S_DOG_PATH4,
    S_DOG_PATH5,
    S_DOG_PATH6,
    S_DOG_JUMP1,
    S_DOG_JUMP2,
    S_DOG_JUMP3,
    S_DOG_JUMP4,
    S_DOG_JUMP5,
    S_DOG_HUNT1,
    S_DOG_HUNT2,
    S_DOG_HUNT3,
    S_DOG_HUNT4,
    S_DOG_HUNT5,
    S_DOG_HUNT6,
    S_DOG_DIE1,
    S_DOG_DIE2,
    S_DOG_DIE3,
    S_DOG_DIE4,
    S_MUTANT_STAND,
    S_MUTANT_PATH1,
    S_MUTANT_PATH2,
    S_MUTANT_PATH3,
    S_MUTANT_PATH4,
    S_MUTANT_PATH5,
    S_MUTANT_PATH6,
    S_MUTANT_PAIN1,
    S_MUTANT_PAIN2,
    S_MUTANT_SHOOT1,
    S_MUTANT_SHOOT2,
    S_MUTANT_SHOOT3,
    S_MUTANT_SHOOT4,
    S_MUTANT_HUNT1,
    S_MUTANT_HUNT2,
    S_MUTANT_HUNT3,
    S_MUTANT_HUNT4,
    S_MUTANT_HUNT5,
    S_MUTANT_HUNT6,
    S_MUTANT_DIE1,
    S_MUTANT_DIE2,
    S_MUTANT_DIE3,
    S_MUTANT_DIE4,
    S_MUTANT_DIE5,
    // GhostStartState finds these pairs by arithmetic, so they must stay adjacent and in this
    // order.
    S_GHOST1_A,
    S_GHOST1_B,
    S_GHOST2_A,
    S_GHOST2_B,
    S_GHOST3_A,
    S_GHOST3_B,
    S_GHOST4_A,
    S_GHOST4_B,
    // The states of `numbered` follow from here, 126. A state added above shifts their numbers and
    // the bosses', and with them the codes that saved actors hold.
    S_COUNT,
};

// The rows must stand in the order of the enum, since every link and lookup goes through
// states[S_...]; a row out of place would give an actor another's behaviour. A row that names
// itself as its successor, like the standing rows and the last death rows, has no way out through
// the chain, so a routine has to move the actor on.
static staterec states[S_COUNT] = {
    // Guard.
    {1, 50, 0, T_Idle, nullptr, &states[S_GUARD_STAND]},
    {1, 58, 20, T_Path, nullptr, &states[S_GUARD_PATH2]},
    {1, 58, 5, nullptr, nullptr, &states[S_GUARD_PATH3]},
    {1, 66, 15, T_Path, nullptr, &states[S_GUARD_PATH4]},
    {1, 74, 20, T_Path, nullptr, &states[S_GUARD_PATH5]},
    {1, 74, 5, nullptr, nullptr, &states[S_GUARD_PATH6]},
    {1, 82, 15, T_Path, nullptr, &states[S_GUARD_PATH1]},
    {2, 90, 10, nullptr, nullptr, &states[S_GUARD_HUNT1]},
    {2, 94, 10, nullptr, nullptr, &states[S_GUARD_HUNT1]},
    {0, 96, 20, nullptr, nullptr, &states[S_GUARD_SHOOT2]},
    {0, 97, 20, nullptr, A_GunShot, &states[S_GUARD_SHOOT3]},
    {0, 98, 20, nullptr, nullptr, &states[S_GUARD_HUNT1]},
    {1, 58, 10, T_Hunt, nullptr, &states[S_GUARD_HUNT2]},
    {1, 58, 3, nullptr, nullptr, &states[S_GUARD_HUNT3]},
    {1, 66, 8, T_Hunt, nullptr, &states[S_GUARD_HUNT4]},
    {1, 74, 10, T_Hunt, nullptr, &states[S_GUARD_HUNT5]},
    {1, 74, 3, nullptr, nullptr, &states[S_GUARD_HUNT6]},
    {1, 82, 8, T_Hunt, nullptr, &states[S_GUARD_HUNT1]},
    {0, 91, 15, nullptr, A_DyingCry, &states[S_GUARD_DIE2]},
    {0, 92, 15, nullptr, nullptr, &states[S_GUARD_DIE3]},
    {0, 93, 15, nullptr, nullptr, &states[S_GUARD_DIE4]},
    {0, 95, 0, nullptr, nullptr, &states[S_GUARD_DIE4]},

    // Officer.
    {1, 238, 0, T_Idle, nullptr, &states[S_OFFICER_STAND]},
    {1, 246, 20, T_Path, nullptr, &states[S_OFFICER_PATH2]},
    {1, 246, 5, nullptr, nullptr, &states[S_OFFICER_PATH3]},
    {1, 254, 15, T_Path, nullptr, &states[S_OFFICER_PATH4]},
    {1, 262, 20, T_Path, nullptr, &states[S_OFFICER_PATH5]},
    {1, 262, 5, nullptr, nullptr, &states[S_OFFICER_PATH6]},
    {1, 270, 15, T_Path, nullptr, &states[S_OFFICER_PATH1]},
    {2, 278, 10, nullptr, nullptr, &states[S_OFFICER_HUNT1]},
    {2, 282, 10, nullptr, nullptr, &states[S_OFFICER_HUNT1]},
    {0, 285, 6, nullptr, nullptr, &states[S_OFFICER_SHOOT2]},
    {0, 286, 20, nullptr, A_GunShot, &states[S_OFFICER_SHOOT3]},
    {0, 287, 10, nullptr, nullptr, &states[S_OFFICER_HUNT1]},
    {1, 246, 10, T_Hunt, nullptr, &states[S_OFFICER_HUNT2]},
    {1, 246, 3, nullptr, nullptr, &states[S_OFFICER_HUNT3]},
    {1, 254, 8, T_Hunt, nullptr, &states[S_OFFICER_HUNT4]},
    {1, 262, 10, T_Hunt, nullptr, &states[S_OFFICER_HUNT5]},
    {1, 262, 3, nullptr, nullptr, &states[S_OFFICER_HUNT6]},
    {1, 270, 8, T_Hunt, nullptr, &states[S_OFFICER_HUNT1]},
    {0, 279, 11, nullptr, A_DyingCry, &states[S_OFFICER_DIE2]},
    {0, 280, 11, nullptr, nullptr, &states[S_OFFICER_DIE3]},
    {0, 281, 11, nullptr, nullptr, &states[S_OFFICER_DIE4]},
    {0, 283, 11, nullptr, nullptr, &states[S_OFFICER_DIE5]},
    {0, 284, 0, nullptr, nullptr, &states[S_OFFICER_DIE5]},

    // Elite guard.
    {1, 138, 0, T_Idle, nullptr, &states[S_ELITE_STAND]},
    {1, 146, 20, T_Path, nullptr, &states[S_ELITE_PATH2]},
    {1, 146, 5, nullptr, nullptr, &states[S_ELITE_PATH3]},
    {1, 154, 15, T_Path, nullptr, &states[S_ELITE_PATH4]},
    {1, 162, 20, T_Path, nullptr, &states[S_ELITE_PATH5]},
    {1, 162, 5, nullptr, nullptr, &states[S_ELITE_PATH6]},
    {1, 170, 15, T_Path, nullptr, &states[S_ELITE_PATH1]},
    {2, 178, 10, nullptr, nullptr, &states[S_ELITE_HUNT1]},
    {2, 182, 10, nullptr, nullptr, &states[S_ELITE_HUNT1]},
    {0, 184, 20, nullptr, nullptr, &states[S_ELITE_SHOOT2]},
    {0, 185, 20, nullptr, A_GunShot, &states[S_ELITE_SHOOT3]},
    {0, 186, 10, nullptr, nullptr, &states[S_ELITE_SHOOT4]},
    {0, 185, 10, nullptr, A_GunShot, &states[S_ELITE_SHOOT5]},
    {0, 186, 10, nullptr, nullptr, &states[S_ELITE_SHOOT6]},
    {0, 185, 10, nullptr, A_GunShot, &states[S_ELITE_SHOOT7]},
    {0, 186, 10, nullptr, nullptr, &states[S_ELITE_SHOOT8]},
    {0, 185, 10, nullptr, A_GunShot, &states[S_ELITE_SHOOT9]},
    {0, 186, 10, nullptr, nullptr, &states[S_ELITE_HUNT1]},
    {1, 146, 10, T_Hunt, nullptr, &states[S_ELITE_HUNT2]},
    {1, 146, 3, nullptr, nullptr, &states[S_ELITE_HUNT3]},
    {1, 154, 8, T_Hunt, nullptr, &states[S_ELITE_HUNT4]},
    {1, 162, 10, T_Hunt, nullptr, &states[S_ELITE_HUNT5]},
    {1, 162, 3, nullptr, nullptr, &states[S_ELITE_HUNT6]},
    {1, 170, 8, T_Hunt, nullptr, &states[S_ELITE_HUNT1]},
    {0, 179, 15, nullptr, A_DyingCry, &states[S_ELITE_DIE2]},
    {0, 180, 15, nullptr, nullptr, &states[S_ELITE_DIE3]},
    {0, 181, 15, nullptr, nullptr, &states[S_ELITE_DIE4]},
    {0, 183, 0, nullptr, nullptr, &states[S_ELITE_DIE4]},

    // Dog: no standing or pain states; the leap takes the place of shooting.
    {1, 99, 20, T_Path, nullptr, &states[S_DOG_PATH2]},
    {1, 99, 5, nullptr, nullptr, &states[S_DOG_PATH3]},
    {1, 107, 15, T_Path, nullptr, &states[S_DOG_PATH4]},
    {1, 115, 20, T_Path, nullptr, &states[S_DOG_PATH5]},
    {1, 115, 5, nullptr, nullptr, &states[S_DOG_PATH6]},
    {1, 123, 15, T_Path, nullptr, &states[S_DOG_PATH1]},
    {0, 135, 10, nullptr, nullptr, &states[S_DOG_JUMP2]},
    {0, 136, 10, nullptr, A_DogBite, &states[S_DOG_JUMP3]},
    {0, 137, 10, nullptr, nullptr, &states[S_DOG_JUMP4]},
    {0, 135, 10, nullptr, nullptr, &states[S_DOG_JUMP5]},
    {0, 99, 10, nullptr, nullptr, &states[S_DOG_HUNT1]},
    {1, 99, 10, T_HoundHunt, nullptr, &states[S_DOG_HUNT2]},
    {1, 99, 3, nullptr, nullptr, &states[S_DOG_HUNT3]},
    {1, 107, 8, T_HoundHunt, nullptr, &states[S_DOG_HUNT4]},
    {1, 115, 10, T_HoundHunt, nullptr, &states[S_DOG_HUNT5]},
    {1, 115, 3, nullptr, nullptr, &states[S_DOG_HUNT6]},
    {1, 123, 8, T_HoundHunt, nullptr, &states[S_DOG_HUNT1]},
    {0, 131, 15, nullptr, A_DyingCry, &states[S_DOG_DIE2]},
    {0, 132, 15, nullptr, nullptr, &states[S_DOG_DIE3]},
    {0, 133, 15, nullptr, nullptr, &states[S_DOG_DIE4]},
    {0, 134, 15, nullptr, nullptr, &states[S_DOG_DIE4]},

    // Mutant.
    {1, 187, 0, T_Idle, nullptr, &states[S_MUTANT_STAND]},
    {1, 195, 20, T_Path, nullptr, &states[S_MUTANT_PATH2]},
    {1, 195, 5, nullptr, nullptr, &states[S_MUTANT_PATH3]},
    {1, 203, 15, T_Path, nullptr, &states[S_MUTANT_PATH4]},
    {1, 211, 20, T_Path, nullptr, &states[S_MUTANT_PATH5]},
    {1, 211, 5, nullptr, nullptr, &states[S_MUTANT_PATH6]},
    {1, 219, 15, T_Path, nullptr, &states[S_MUTANT_PATH1]},
    {2, 227, 10, nullptr, nullptr, &states[S_MUTANT_HUNT1]},
    {2, 231, 10, nullptr, nullptr, &states[S_MUTANT_HUNT1]},
    {0, 234, 6, nullptr, A_GunShot, &states[S_MUTANT_SHOOT2]},
    {0, 235, 20, nullptr, nullptr, &states[S_MUTANT_SHOOT3]},
    {0, 236, 10, nullptr, A_GunShot, &states[S_MUTANT_SHOOT4]},
    {0, 237, 20, nullptr, nullptr, &states[S_MUTANT_HUNT1]},
    {1, 195, 10, T_Hunt, nullptr, &states[S_MUTANT_HUNT2]},
    {1, 195, 3, nullptr, nullptr, &states[S_MUTANT_HUNT3]},
    {1, 203, 8, T_Hunt, nullptr, &states[S_MUTANT_HUNT4]},
    {1, 211, 10, T_Hunt, nullptr, &states[S_MUTANT_HUNT5]},
    {1, 211, 3, nullptr, nullptr, &states[S_MUTANT_HUNT6]},
    {1, 219, 8, T_Hunt, nullptr, &states[S_MUTANT_HUNT1]},
    {0, 228, 7, nullptr, A_DyingCry, &states[S_MUTANT_DIE2]},
    {0, 229, 7, nullptr, nullptr, &states[S_MUTANT_DIE3]},
    {0, 230, 7, nullptr, nullptr, &states[S_MUTANT_DIE4]},
    {0, 232, 7, nullptr, nullptr, &states[S_MUTANT_DIE5]},
    {0, 233, 0, nullptr, nullptr, &states[S_MUTANT_DIE5]},

    // Ghosts: two frames each, ghost 1 to 4.
    {0, 288, 10, T_Haunt, nullptr, &states[S_GHOST1_B]},
    {0, 289, 10, T_Haunt, nullptr, &states[S_GHOST1_A]},
    {0, 292, 10, T_Haunt, nullptr, &states[S_GHOST2_B]},
    {0, 293, 10, T_Haunt, nullptr, &states[S_GHOST2_A]},
    {0, 290, 10, T_Haunt, nullptr, &states[S_GHOST3_B]},
    {0, 291, 10, T_Haunt, nullptr, &states[S_GHOST3_A]},
    {0, 294, 10, T_Haunt, nullptr, &states[S_GHOST4_B]},
    {0, 295, 10, T_Haunt, nullptr, &states[S_GHOST4_A]},
};

// Every state that can be saved, in numbering order. Appended to, never reordered.
// After them come the bosses' states in their own order, numbered from NUMBERED on (the few
// already listed here keep their first number).
static staterec *const numbered[] = {
    BossOf(KIND_GUNBOSS)->stand, BossOf(KIND_GUNBOSS2)->stand, BossOf(KIND_DARTBOSS)->stand,
    BossOf(KIND_DARTBOSS)->dieWait, BossOf(KIND_DECOY)->stand, BossOf(KIND_ARMOURBOSS)->stand,
    BossOf(KIND_FINALBOSS)->dieWait, BossOf(KIND_ROCKETBOSS)->stand, BossOf(KIND_ROCKETBOSS)->dieWait,
    BossOf(KIND_ROCKETBOSS2)->stand, BossOf(KIND_ROCKETBOSS2)->dieWait, VictoryRunState(),
    &playerControlState, &playerAttackState,
};
// The first number of the boss states: 126 plus the 14 entries above is 140. An entry added to
// `numbered` moves the boss states up by one.
constexpr int32_t NUMBERED = S_COUNT + static_cast<int32_t>(sizeof numbered / sizeof numbered[0]);

// Searches in numbering order. `numbered` comes before bossstates, so a state found in both gets
// its lower number. Gives -1 for a state in none of the three.
static int32_t StateNumber(const staterec *state)
{
    if (state >= states && state < states + S_COUNT)
        return static_cast<int32_t>(state - states);
    for (int32_t i = 0; i < NUMBERED - S_COUNT; i++)
        if (numbered[i] == state)
            return S_COUNT + i;
    if (state >= bossstates && state < bossstates + BOSSSTATECOUNT)
        return NUMBERED + static_cast<int32_t>(state - bossstates);
    return -1;
}

// Reverses StateNumber. A boss state listed twice is reached by both its numbers; a number outside
// the whole range gives null.
static staterec *NumberedState(int32_t number)
{
    if (number < 0 || number >= NUMBERED + BOSSSTATECOUNT)
        return nullptr;
    if (number >= NUMBERED)
        return &bossstates[number - NUMBERED];
    return number < S_COUNT ? &states[number] : numbered[number - S_COUNT];
}

// The player's codes count from playerControlState, number 138, and all others from 0.
static int32_t BaseNumber(bool forPlayer)
{
    return forPlayer ? StateNumber(&playerControlState) : S_GUARD_STAND;
}

int32_t StateCode(const staterec *state, bool forPlayer)
{
    const int32_t number = StateNumber(state);
    // S_GUARD_PATH1 becomes one stride; so does the player's attack state, as 139 - 138 is 1. A
    // state without a number gives INT32_MIN, which stands apart because -1 strides could be a
    // real difference.
    return number < 0 ? INT32_MIN : (number - BaseNumber(forPlayer)) * STATESTRIDE;
}

staterec *StateFromCode(int32_t code, bool forPlayer)
{
    // The division below drops the remainder, so without this test a code between two strides
    // would pass for a neighbouring state.
    if (code % STATESTRIDE != 0)
        return nullptr;
    return NumberedState(code / STATESTRIDE + BaseNumber(forPlayer));
}

// The states of one ordinary kind by role; -1 where it has none.
struct kindrec {
    int32_t kind;
    // Indices into states, one for the entry of each chain; the later frames are reached through
    // nextState.
    int32_t stand, patrol, hunt, shoot, pain1, pain2, die;
};

// The dog's leap fills the shoot column, so T_HoundHunt's attack is also what ShootState gives for
// a dog.
static const kindrec kindstates[] = {
    {KIND_GUARD, S_GUARD_STAND, S_GUARD_PATH1, S_GUARD_HUNT1, S_GUARD_SHOOT1, S_GUARD_PAIN1, S_GUARD_PAIN2, S_GUARD_DIE1},
    {KIND_OFFICER, S_OFFICER_STAND, S_OFFICER_PATH1, S_OFFICER_HUNT1, S_OFFICER_SHOOT1, S_OFFICER_PAIN1, S_OFFICER_PAIN2, S_OFFICER_DIE1},
    {KIND_ELITE, S_ELITE_STAND, S_ELITE_PATH1, S_ELITE_HUNT1, S_ELITE_SHOOT1, S_ELITE_PAIN1, S_ELITE_PAIN2, S_ELITE_DIE1},
    {KIND_DOG, -1, S_DOG_PATH1, S_DOG_HUNT1, S_DOG_JUMP1, -1, -1, S_DOG_DIE1},
    {KIND_MUTANT, S_MUTANT_STAND, S_MUTANT_PATH1, S_MUTANT_HUNT1, S_MUTANT_SHOOT1, S_MUTANT_PAIN1, S_MUTANT_PAIN2, S_MUTANT_DIE1},
};

// Null for a kind without a row here, such as a boss; A_DyingCry relies on that to keep the rare
// cry to ordinary enemies.
static const kindrec *KindOf(int32_t kind)
{
    for (const kindrec &k : kindstates)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// The member pointer names the column, so one lookup serves all the roles. Null stands both for an
// unknown kind and for a role the kind lacks.
static staterec *Role(int32_t kind, int32_t kindrec::*role)
{
    const kindrec *k = KindOf(kind);
    return k && k->*role >= 0 ? &states[k->*role] : nullptr;
}

// Sets the state and its full time, but runs none of its routines. The state must not be null,
// which is why T_Hunt tests what ShootState gives.
void EnterState(objrec *actor, staterec *state)
{
    actor->curState = state;
    actor->stateTics = state->duration;
}

// A boss record decides alone: if its entry is null, the ordinary table is not asked.
staterec *StandState(int32_t kind)
{
    if (const bossrec *boss = BossOf(kind))
        return boss->stand;
    return Role(kind, &kindrec::stand);
}

// Asks only the ordinary table, so a boss has no patrol and gives null.
staterec *PatrolState(int32_t kind)
{
    return Role(kind, &kindrec::patrol);
}

staterec *HuntState(int32_t kind)
{
    if (const bossrec *boss = BossOf(kind))
        return boss->hunt;
    return Role(kind, &kindrec::hunt);
}

staterec *ShootState(int32_t kind)
{
    if (const bossrec *boss = BossOf(kind))
        return boss->shoot;
    return Role(kind, &kindrec::shoot);
}

// Null for dogs and bosses, so a caller must test the answer before it passes it to EnterState.
staterec *PainState(int32_t kind, bool second)
{
    return Role(kind, second ? &kindrec::pain2 : &kindrec::pain1);
}

staterec *DeathState(int32_t kind)
{
    if (const bossrec *boss = BossOf(kind))
        return boss->die;
    return Role(kind, &kindrec::die);
}

// Null for anything but a boss, and for a boss whose record has no such state.
staterec *DeathWaitState(int32_t kind)
{
    const bossrec *boss = BossOf(kind);
    return boss ? boss->dieWait : nullptr;
}

staterec *GhostStartState(int32_t ghost)
{
    // Each ghost has two states, so ghost 2 starts at S_GHOST1_A + 4, which is S_GHOST3_A. The
    // mask keeps the index within the four pairs: 5 counts as 1.
    return &states[S_GHOST1_A + 2 * (ghost & 3)];
}

// The last frame of the guard's death, which is its own successor, so the body keeps lying there.
staterec *DeadGuardState()
{
    return &states[S_GUARD_DIE4];
}

// A chain of successors ends in null or comes back to a state it passed, so it holds each state at
// most once before it repeats.
static bool OnChain(const staterec *from, const staterec *state)
{
    // The limit is at least the number of distinct states, so a chain that loops, as the six
    // hunting states do, ends the search without a match instead of running on.
    for (int32_t i = 0; from && i < NUMBERED + BOSSSTATECOUNT; i++, from = from->nextState)
        if (from == state)
            return true;
    return false;
}

// Gathers the states in which an actor of this kind can be started, then follows nextState from
// each. A state counts as the kind's own if one of those chains passes through it.
bool KindHoldsState(int32_t kind, const staterec *state)
{
    // Ordinary kinds need the most room, with seven roles. Another role would fill the last slot,
    // and anything beyond that needs a larger array.
    const staterec *entries[8] = {};
    int32_t count = 0;
    auto enter = [&](const staterec *entry) {
        if (entry)
            entries[count++] = entry;
    };
    if (kind == KIND_PLAYER) {
        enter(&playerControlState);
        enter(&playerAttackState);
        enter(&playerReplayState);
    } else if (kind == KIND_GHOST) {
        // All four ghosts share one kind, so any ghost may hold the frames of any other.
        for (int32_t ghost = 0; ghost < 4; ghost++)
            enter(GhostStartState(ghost));
    } else if (const bossrec *boss = BossOf(kind)) {
        // Not the death wait: the decoy and the armoured boss only lend it its duration.
        for (const staterec *entry : {boss->stand, boss->hunt, boss->shoot, boss->die, boss->replay})
            enter(entry);
    } else if (KindOf(kind)) {
        for (int32_t kindrec::*role : {&kindrec::stand, &kindrec::patrol, &kindrec::hunt, &kindrec::shoot,
                                       &kindrec::pain1, &kindrec::pain2, &kindrec::die})
            enter(Role(kind, role));
    } else if (kind == KIND_INERT) {
        enter(DeadGuardState());
    }
    // Added on top of the branches above: an inert actor may be a dead guard or the smoke of a
    // rocket.
    for (staterec *const *launched = LaunchedStates(kind); *launched; launched++)
        enter(*launched);
    for (int32_t i = 0; i < count; i++)
        if (OnChain(entries[i], state))
            return true;
    return false;
}

// Recording and playback answer alike, so a demo is played under the same rules it was recorded
// with. The places that ask this have other rules for normal play.
static bool InDemo()
{
    return demoRecording || demoPlaying;
}

// An actor waiting in front of door n (its stepLeft is -(n + 1)) opens it and goes on only once
// it is fully open: its step gets the whole tile again, and is started once more when stepAgain
// is set.
static bool PassDoor(objrec *actor, bool stepAgain)
{
    if (actor->stepLeft >= 0)
        return true;
    // The 1 added to the door number lets door 0 be told from a finished step: -1 is door 0, -4 is
    // door 3.
    const int32_t n = -actor->stepLeft - 1;
    // A number with no door behind it does not hold the actor up; its step simply starts.
    if (n < doorcount) {
        // Called again on every pass of the wait. On an open door this restarts the timer, so the
        // door does not begin to close just as the actor sets off.
        StartDoorOpening(n);
        if (doorlist[n].doorAction != DOOR_OPEN)
            return false;
    }
    actor->stepLeft = 0x10000;
    if (stepAgain)
        StepToNextTile(actor);
    // The step taken again may meet a door's marker and start another wait, which the walk must
    // not take for a step: a negative one would lengthen the move without end.
    return actor->stepLeft >= 0;
}

// In a demo the step only gets its tile of distance back; otherwise StepToNextTile runs again as
// well.
static bool PassDoorSteppingOutsideDemos(objrec *actor, int32_t)
{
    return PassDoor(actor, !InDemo());
}

// Starts the step again in demos too, for the walkers whose mode asks for it.
static bool PassDoorSteppingAlways(objrec *actor, int32_t)
{
    return PassDoor(actor, true);
}

// Indexed by the WALK_ modes.
static const walkcheck doorchecks[] = {nullptr, PassDoorSteppingOutsideDemos, PassDoorSteppingAlways};

// Covers this pass's distance, pace times frametics, with `choose` picking the headings on the
// way. `doors` indexes doorchecks, so it must be one of the WALK_ modes.
void WalkTiles(objrec *actor, actorroutine choose, int32_t doors)
{
    WalkToTileCentres(actor, actor->pace * frametics, choose, doorchecks[doors]);
}

// A standing actor does nothing but look, so the answer of SightPlayer is not needed here.
void T_Idle(objrec *actor)
{
    SightPlayer(actor);
}

static void NextPathHeading(objrec *actor)
{
    // Tile 64 already lies off the map, whose tiles are 0..63: the grids have no cell for it.
    if (actor->cellX >= MAPSIZE || actor->cellY >= MAPSIZE)
        PF_Fatal("T_Path hit a wall at %u,%u, dir %u", actor->cellX, actor->cellY, static_cast<unsigned>(actor->heading));
    PickPathHeading(actor);
}

void T_Path(objrec *actor)
{
    // Once the player is sighted the patrol is over for this pass, and the actor must not be
    // walked along its old route.
    if (SightPlayer(actor))
        return;
    if (actor->heading == DIR_NONE) {
        PickPathHeading(actor);
        // With no heading to take the actor stays where it is, and the next pass tries again.
        if (actor->heading == DIR_NONE)
            return;
    }
    WalkTiles(actor, NextPathHeading, WALK_OPENSDOORS);
}

// The larger of the two axis distances, so a diagonal costs no more than a straight line: 3 tiles
// across and 5 down are 5.
int32_t TileDistance(const objrec *actor)
{
    const int32_t dx = std::abs(player->cellX - actor->cellX);
    const int32_t dy = std::abs(player->cellY - actor->cellY);
    return dx > dy ? dx : dy;
}

// Closer than this on both axes a hunter one tile away fires at once; in demos its step decides.
constexpr int32_t POINTBLANK = 0x14000;
// A quarter of a tile: in demos a hunter one tile away fires at once when less than this is left
// of its step.
constexpr int32_t POINTBLANKSTEP = 0x4000;
// The chance that always fires, above any random byte.
constexpr uint32_t SURESHOT = 300;

void T_Hunt(objrec *actor)
{
    // Hunters stand still during the victory sequence.
    if (gamerec.inVictory)
        return;
    bool dodge = false;
    if (ClearShotToPlayer(actor)) {
        actor->outOfSight = 0;
        const int32_t d = TileDistance(actor);
        bool close;
        if (InDemo())
            close = d == 1 && actor->stepLeft < POINTBLANKSTEP;
        else
            close = d == 1 && std::abs(player->posX - actor->posX) < POINTBLANK
                && std::abs(player->posY - actor->posY) < POINTBLANK;
        // At 2 tics and 4 tiles the chance is 32 / 4 = 8 in 256 for this pass; it grows with the
        // tics, so slow passes do not make hunters fire less. Distance 0 takes the sure shot,
        // which also keeps the division from a zero.
        const uint32_t chance = d == 0 || close ? SURESHOT : static_cast<uint32_t>(frametics * 16) / static_cast<uint32_t>(d);
        if (RandomByte() < chance) {
            if (staterec *shoot = ShootState(actor->kind))
                EnterState(actor, shoot);
            // Ends the pass whether or not the kind has an attack, so an actor that decides to
            // fire does not walk as well.
            return;
        }
        dodge = true;
    } else {
        actor->outOfSight = 1;
    }
    // A hunter that could have fired but did not moves to dodge; one without a clear shot makes
    // for the player.
    const actorroutine choose = dodge ? PickDodgeHeading : PickChaseHeading;
    if (actor->heading == DIR_NONE) {
        choose(actor);
        // Hemmed in on all sides, it waits and chooses again on the next pass.
        if (actor->heading == DIR_NONE)
            return;
    }
    WalkTiles(actor, choose, WALK_OPENSDOORS);
}

// A dog leaps when the player is within this of it on both axes after this pass's move.
constexpr int32_t LEAPRANGE = 0x10000;

// Takes the place of a door check in the dog's walk; false ends the walk, as the leap has begun. A
// gap of 0x11000 with a move of 0x1800 leaves 0xF800, which is in range.
static bool LeapIfInRange(objrec *actor, int32_t move)
{
    if (std::abs(player->posX - actor->posX) - move <= LEAPRANGE
        && std::abs(player->posY - actor->posY) - move <= LEAPRANGE) {
        EnterState(actor, &states[S_DOG_JUMP1]);
        return false;
    }
    return true;
}

// A dog has no shot to weigh up, so it always moves as if dodging, and the leap is decided inside
// the walk. The walk takes a single check and that is the leap's, so no door routine runs for
// dogs.
void T_HoundHunt(objrec *actor)
{
    if (actor->heading == DIR_NONE) {
        PickDodgeHeading(actor);
        if (actor->heading == DIR_NONE)
            return;
    }
    WalkToTileCentres(actor, actor->pace * frametics, PickDodgeHeading, LeapIfInRange);
}

// Ghosts neither look for the player nor fire: they chase from the first pass on, and take the
// mode without doors.
void T_Haunt(objrec *actor)
{
    if (actor->heading == DIR_NONE) {
        PickChaseHeading(actor);
        if (actor->heading == DIR_NONE)
            return;
    }
    WalkTiles(actor, PickChaseHeading, WALK_NODOORS);
}

// A player moving at least this fast is harder to hit.
constexpr int32_t RUNNINGTHRUST = 6000;

// Sound numbers by shooter. Kinds without a case, among them guards, officers, mutants and
// KIND_GUNBOSS2, share the default.
static int32_t ShotEffect(int32_t kind)
{
    switch (kind) {
    case KIND_ELITE: return 60;
    case KIND_GUNBOSS:
    case KIND_ARMOURBOSS:
    case KIND_FINALBOSS: return 59;
    case KIND_DARTBOSS: return 8;
    case KIND_DECOY: return 69;
    case KIND_ROCKETBOSS:
    case KIND_ROCKETBOSS2: return 85;
    default: return 58;
    }
}

void A_GunShot(objrec *actor)
{
    // A shooter in an area not joined to the player's does nothing at all, not even the sound.
    if (!playerareas[actor->zone])
        return;
    // Tested again because the player may have got behind something in the tics between T_Hunt's
    // decision and this frame.
    if (ClearShotToPlayer(actor)) {
        int32_t d = TileDistance(actor);
        // These two aim as if they stood a third nearer: 6 tiles count as 4, and 1 tile as 0.
        if (actor->kind == KIND_ELITE || actor->kind == KIND_GUNBOSS)
            d = 2 * d / 3;
        const int32_t base = thrustTotal >= RUNNINGTHRUST ? 160 : 256;
        // Each tile costs 16 when the shooter is on screen and 8 when it is not. Against a running
        // player 5 tiles away on screen this is 160 - 80 = 80 in 256; at 10 tiles it is 0 and the
        // shot cannot hit.
        const int32_t hit = base - ((actor->actorFlags & ONSCREEN) ? 16 : 8) * d;
        if (RandomByte() < hit) {
            int32_t damage = RandomByte();
            // A random 200 does 50 points within one tile, 25 at two or three, and 12 farther off.
            damage >>= d < 2 ? 2 : d < 4 ? 3 : 4;
            HurtPlayer(damage, actor);
        }
    }
    // Outside the tests above, so a miss or a blocked shot is heard too.
    SD_PlaySoundFromActor(ShotEffect(actor->kind), actor);
}

// The bite reaches the player within two tiles on both axes.
constexpr int32_t BITEREACH = 0x10000;

void A_DogBite(objrec *actor)
{
    SD_PlaySoundFromActor(68, actor);
    // The player may have moved away since the leap began, so the distance is tested again. In
    // reach, the bite lands 180 times in 256 and takes 0 to 15 points.
    if (std::abs(player->posX - actor->posX) - BITEREACH <= BITEREACH
        && std::abs(player->posY - actor->posY) - BITEREACH <= BITEREACH && RandomByte() < 180)
        HurtPlayer(RandomByte() >> 4, actor);
}

#if !BK_SHARE
// On the tenth level of an episode one death in 256 cries this instead.
constexpr int32_t RARECRY = 75;
static const int16_t guardCries[8] = {29, 22, 25, 73, 74, 76, 77, 78};
#else
static const int16_t guardCries[2] = {29, 22};
#endif
// Works as a mask only while the table's length is a power of two: 8 gives 7 and 2 gives 1. A
// table of 6 would give 5, and entries 2 and 3 would not be picked.
constexpr int32_t GUARDCRYMASK = sizeof guardCries / sizeof guardCries[0] - 1;

void A_DyingCry(objrec *actor)
{
#if !BK_SHARE
    // The level is tested first, so on other levels no random byte is drawn and the sequence that
    // follows is not shifted. On this level a boss's death draws one too, before KindOf rules the
    // boss out.
    if (gamerec.levelIndex == 9 && RandomByte() == 0 && KindOf(actor->kind)) {
        SD_PlaySoundFromActor(RARECRY, actor);
        return;
    }
#endif
    // A kind without a case dies silently.
    switch (actor->kind) {
    case KIND_GUARD: SD_PlaySoundFromActor(guardCries[RandomByte() & GUARDCRYMASK], actor); break;
    case KIND_OFFICER: SD_PlaySoundFromActor(67, actor); break;
    case KIND_ELITE: SD_PlaySoundFromActor(56, actor); break;
    case KIND_DOG: SD_PlaySoundFromActor(10, actor); break;
    case KIND_MUTANT: SD_PlaySoundFromActor(52, actor); break;
    // The bosses' cries, from here on, are played without the actor, so they do not depend on
    // where the boss fell.
    case KIND_GUNBOSS: SD_PlaySound(50); break;
    case KIND_DARTBOSS: SD_PlaySound(63); break;
    case KIND_DECOY: SD_PlaySound(65); break;
    case KIND_ARMOURBOSS: SD_PlaySound(57); break;
    case KIND_FINALBOSS: SD_PlaySound(54); break;
    case KIND_GUNBOSS2: SD_PlaySound(83); break;
    case KIND_ROCKETBOSS: SD_PlaySound(79); break;
    case KIND_ROCKETBOSS2: SD_PlaySound(84); break;
    default: break;
    }
}
