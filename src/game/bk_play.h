// The play loop's actor list: 150 records, the player first, an active list in allocation order
// and a free list.
#pragma once

#include <cstdint>

#include "game/bk_act.h"

constexpr int32_t MAXACTORS = 150;

extern objrec objlist[MAXACTORS];
extern objrec *player;
extern objrec *lastactor;
extern objrec *newestactor;
extern objrec *actorfree;
extern int32_t actorcount;

void ResetActorList();
// Ends the program when every record is in use.
objrec *GetNewActor();
