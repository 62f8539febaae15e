// The play loop's actor list.
#include "game/bk_play.h"

#include <cstring>

#include "frame/bk_main.h"

// Keeps the actors in one fixed array that holds two lists. Free records are chained through
// prevActor from actorfree; active ones run from player to lastactor through nextActor.
// ResetActorList must run before the first GetNewActor, which needs a valid lastactor.
objrec objlist[MAXACTORS];
objrec *player;
objrec *lastactor;
objrec *newestactor;
objrec *actorfree;
int32_t actorcount;

void ResetActorList()
{
    for (objrec &actor : objlist)
        actor.nextActor = nullptr;
    for (int32_t i = 1; i < MAXACTORS; i++)
        objlist[i].prevActor = i + 1 < MAXACTORS ? &objlist[i + 1] : nullptr;
    std::memset(&objlist[0], 0, sizeof objlist[0]);
    player = lastactor = newestactor = &objlist[0];
    actorcount = 1;
    actorfree = &objlist[1];
}

objrec *GetNewActor()
{
    if (!actorfree)
        ExitProgram("GetNewActor: No free spots in objlist!");
    objrec *actor = actorfree;
    actorfree = actor->prevActor;
    // Clearing also wipes the free-list link, so actorfree has to be moved on first.
    std::memset(actor, 0, sizeof *actor);
    actor->prevActor = lastactor;
    lastactor->nextActor = actor;
    actorcount++;
    actor->awake = 0;
    lastactor = newestactor = actor;
    return actor;
}
