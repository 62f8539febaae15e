// Actors: the per-pass state advance, the tile-to-tile walking shared by every walking actor, and
// the routines that keep the actor list (world/level.h).
#pragma once

#include <cstdint>

#include "world/level.h"

// The diagonal between two orthogonal directions; DIR_NONE for any other pair.
int32_t DiagonalOf(int32_t a, int32_t b);

// Advances one actor through its states by frametics, runs its tick routine and keeps its
// actorgrid entry; removes it when its state runs out.
void AdvanceActor(objrec *actor);
// Starts a one-tile step along heading (or a wait in front of a door); false when blocked.
bool StepToNextTile(objrec *actor);
// Heading choosers: each starts a step, or leaves heading DIR_NONE when every candidate is
// blocked.
void PickDodgeHeading(objrec *actor);
void PickChaseHeading(objrec *actor);
void PickFleeHeading(objrec *actor);
void PickPathHeading(objrec *actor);
// Moves the actor `move` (16.16, >= 0) along its heading towards the tile it is entering.
void MoveObj(objrec *actor, int32_t move);
// Looked at before each stretch of a walk with the move still to go; false ends the walk for this
// pass (a door to wait for, a leap that takes over).
using walkcheck = bool (*)(objrec *actor, int32_t move);
// Walks the actor `move` (16.16) from tile centre to tile centre: towards the centre of the tile it
// is entering, standing exactly on it when it arrives, where `choose` starts the next step. The
// walk ends when the move is spent, when `ready` (may be null) says so, or at a centre where
// `choose` found no step or put the actor into another state.
void WalkToTileCentres(objrec *actor, int32_t move, actorroutine choose, walkcheck ready);

// Plays an effect at the actor's position when it starts (SD_PlaySoundAt); the sound stays there if
// the actor walks on. It lives with the actors because positional sound knows map points, not the
// actor record.
void SD_PlaySoundFromActor(int effect, const objrec *actor);

void ResetActorList();
// Ends the program when every record is in use.
objrec *GetNewActor();
// Ends the program for the player.
void RemoveObj(objrec *actor);
// Runs `advance` for every actor from the player along the active list; an actor removed by its
// own advance does not break the walk.
void AdvanceActors(actorroutine advance);
