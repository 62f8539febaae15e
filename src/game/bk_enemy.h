// Enemy state tables: the states the map's enemies, ghosts and bosses start in.
#pragma once

#include <cstdint>

#include "game/bk_act.h"

// The state an enemy of the kind stands in, or patrols in; null when the kind has none.
staterec *StandState(int32_t kind);
staterec *PatrolState(int32_t kind);
// The state of the kind's death sequence that waits for its dying cry (longer with digitized
// sound); null for kinds without one. The decoy and the armoured boss share it.
staterec *DeathWaitState(int32_t kind);
// The first state of ghost 0..3.
staterec *GhostStartState(int32_t ghost);
// The last dying state of the guard, in which the map's dead guard lies.
staterec *DeadGuardState();
// The first running state of the figure of the victory run.
staterec *VictoryRunState();
