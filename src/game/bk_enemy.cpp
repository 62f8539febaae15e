// Enemy state tables. Only the start states of the map's actors are here yet; their routines and
// the rest of each table come with the enemy behaviours.
#include "game/bk_enemy.h"

// Keeps one fixed state record for each situation an actor can start in and finds it by kind. Each
// record links to itself and carries no routines, so an actor put into it stays in that state.
// StandState, PatrolState and DeathWaitState read one column each of what StatesOf returns; the
// other getters return their record directly. The records are writable and shared, so a change
// made through a returned pointer reaches each actor that uses the same record.
static staterec guardStand = {1, 50, 0, nullptr, nullptr, &guardStand};
// A first field of 1 marks a picture with eight views, so the patrol pictures start 8 after the
// standing ones: 50 + 8 = 58.
static staterec guardPath1 = {1, 58, 20, nullptr, nullptr, &guardPath1};
static staterec guardDie4 = {0, 95, 0, nullptr, nullptr, &guardDie4};
static staterec officerStand = {1, 238, 0, nullptr, nullptr, &officerStand};
static staterec officerPath1 = {1, 246, 20, nullptr, nullptr, &officerPath1};
static staterec eliteStand = {1, 138, 0, nullptr, nullptr, &eliteStand};
static staterec elitePath1 = {1, 146, 20, nullptr, nullptr, &elitePath1};
static staterec dogPath1 = {1, 99, 20, nullptr, nullptr, &dogPath1};
static staterec mutantStand = {1, 187, 0, nullptr, nullptr, &mutantStand};
static staterec mutantPath1 = {1, 195, 20, nullptr, nullptr, &mutantPath1};
static staterec gunbossStand = {0, 296, 0, nullptr, nullptr, &gunbossStand};
static staterec gunboss2Stand = {0, 385, 0, nullptr, nullptr, &gunboss2Stand};
static staterec dartbossStand = {0, 307, 0, nullptr, nullptr, &dartbossStand};
static staterec dartbossDie2 = {0, 307, 10, nullptr, nullptr, &dartbossDie2};
static staterec decoyStand = {0, 321, 0, nullptr, nullptr, &decoyStand};
static staterec armourbossStand = {0, 334, 0, nullptr, nullptr, &armourbossStand};
static staterec finalbossDie2 = {0, 345, 10, nullptr, nullptr, &finalbossDie2};
static staterec rocketbossStand = {0, 360, 0, nullptr, nullptr, &rocketbossStand};
static staterec rocketbossDie2 = {0, 360, 10, nullptr, nullptr, &rocketbossDie2};
static staterec rocketboss2Stand = {0, 396, 0, nullptr, nullptr, &rocketboss2Stand};
static staterec rocketboss2Die2 = {0, 396, 10, nullptr, nullptr, &rocketboss2Die2};
static staterec victoryRun1 = {0, 408, 12, nullptr, nullptr, &victoryRun1};
// Indexed by ghost number; the first pictures do not rise with the index (288, 292, 290, 294), so
// the rows must not be sorted.
static staterec ghostStart[4] = {
    {0, 288, 10, nullptr, nullptr, &ghostStart[0]},
    {0, 292, 10, nullptr, nullptr, &ghostStart[1]},
    {0, 290, 10, nullptr, nullptr, &ghostStart[2]},
    {0, 294, 10, nullptr, nullptr, &ghostStart[3]},
};

// One row of the lookup; a null member means that the kind has no such state.
struct kindstates {
    staterec *stand;
    staterec *patrol;
    staterec *deathWait;
};

// Returns the row by value, and three nulls for a kind without a case, so callers must test the
// pointer before using it.
static kindstates StatesOf(int32_t kind)
{
    switch (kind) {
    case KIND_GUARD: return {&guardStand, &guardPath1, nullptr};
    case KIND_OFFICER: return {&officerStand, &officerPath1, nullptr};
    case KIND_ELITE: return {&eliteStand, &elitePath1, nullptr};
    case KIND_DOG: return {nullptr, &dogPath1, nullptr};
    case KIND_MUTANT: return {&mutantStand, &mutantPath1, nullptr};
    case KIND_GUNBOSS: return {&gunbossStand, nullptr, nullptr};
    case KIND_GUNBOSS2: return {&gunboss2Stand, nullptr, nullptr};
    case KIND_DARTBOSS: return {&dartbossStand, nullptr, &dartbossDie2};
    case KIND_DECOY: return {&decoyStand, nullptr, &finalbossDie2};
    case KIND_ARMOURBOSS: return {&armourbossStand, nullptr, &finalbossDie2};
    case KIND_ROCKETBOSS: return {&rocketbossStand, nullptr, &rocketbossDie2};
    case KIND_ROCKETBOSS2: return {&rocketboss2Stand, nullptr, &rocketboss2Die2};
    default: return {nullptr, nullptr, nullptr};
    }
}

staterec *StandState(int32_t kind)
{
    return StatesOf(kind).stand;
}

staterec *PatrolState(int32_t kind)
{
    return StatesOf(kind).patrol;
}

staterec *DeathWaitState(int32_t kind)
{
    return StatesOf(kind).deathWait;
}

// There is no range check: ghost must be 0 to 3, or the address lies outside the table.
staterec *GhostStartState(int32_t ghost)
{
    return &ghostStart[ghost];
}

staterec *DeadGuardState()
{
    return &guardDie4;
}

staterec *VictoryRunState()
{
    return &victoryRun1;
}
