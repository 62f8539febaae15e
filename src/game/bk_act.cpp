// The actor state machine. Until it exists, actors hold their state.
#include "game/bk_act.h"

void AdvanceActor(objrec *) {}
