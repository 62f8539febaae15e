// The score with its extra lives, the gifts of ammunition, weapons and lives, the face's glances,
// and what happens when the player reaches an item; each change shows at once on the status bar.
// Owns the face timers.
#pragma once

#include <cstdint>

#include "world/level.h"

// The chain gun's pick-up sound is playing: the face grins while it lasts.
bool GrinSounding();
// Tics gathered towards the next glance of the face.
extern int32_t faceTimer;
// Passes the grin is still held while a demo records or plays (the sound device does not decide
// it then).
extern int32_t grinTimer;

// Once per pass from the player's tick routines: the face glances around at random.
void AnimateFace();
// Adds points; each 40000 gives an extra life (at most 9 lives).
void AddScore(int32_t points);
// Adds ammunition (at most 99); an empty gun comes back into the hand.
void AwardAmmo(int32_t rounds);
// Six rounds, and the weapon when it is better than the best so far.
void AwardWeapon(int32_t weapon);
void GiveExtraLife();
// Takes the item when the player can use it: sound, gain, white flash, and the slot is freed
// (sprite -1). An item the player cannot use stays.
void CollectItem(statrec *item);
