// The status bar's live elements (face, numbers, keys, weapon), the score with its extra lives,
// the gifts of ammunition, weapons and lives, and what happens when the player reaches an item.
// Owns the face timers.
//
// Everything is drawn from the latch pictures straight into the draw buffer, placed in the
// 320 x 40 design coordinates of the bar at the bottom of the screen. No element is drawn while
// the view is full-screen during a level (viewsizenum 21 with inLevel set), nor before the latches
// exist (the simulation runs without a screen in tests).
#pragma once

#include <cstdint>

#include "game/doors_statics.h"

// The limits of the game record the status bar shows and the pick-ups keep to.
constexpr int32_t EXTRALIFEPOINTS = 40000;
constexpr int16_t MAXLIVES = 9;
constexpr int16_t MAXHEALTH = 100;
constexpr int16_t MAXAMMO = 99;

// Latch pictures, counted from LATCHPICSTART.
enum : int32_t {
    LATCH_KNIFE = 0,  // 0..3: knife, pistol, machine gun, chain gun
    LATCH_KEYEMPTY = 4,
    LATCH_KEY1 = 5,
    LATCH_KEY2 = 6,
    LATCH_BLANK = 7,
    LATCH_DIGIT0 = 8,  // 8..17: digits 0..9
    LATCH_FACE = 18,   // 18 + 3 * row + frame
    LATCH_DEAD = 39,
    LATCH_GRIN = 40,
    LATCH_DARTDEAD = 41,
};

// Tics gathered towards the next glance of the face.
extern int32_t faceTimer;
// Passes the grin is still held while a demo records or plays (the sound device does not decide
// it then).
extern int32_t grinTimer;

// Screen position of bar position (x, y): the bar is centred, its left margin rounded down to a
// multiple of 8 pixels.
int32_t StatusScreenX(int32_t x);
int32_t StatusScreenY(int32_t y);

// A number right-aligned in `width` cells of 8 pixels from cell x on, row 16: blank cells before
// it, only its last `width` digits when it is wider.
void StatusNumber(int32_t x, int32_t width, int32_t value);
// Latch picture k at bar position (x, y).
void StatusPicture(int32_t x, int32_t y, int32_t k);
// The face latch for the current health, glance and last attacker.
int32_t FaceLatch();

void ShowFace();
void ShowHealth();
void ShowLives();
void ShowScore();
void ShowAmmo();
void ShowKeys();
void ShowWeapon();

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
