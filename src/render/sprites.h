// Sprite and weapon scaling: after the walls of a frame, collects every static and actor standing
// in or beside a tile the rays passed through, projects them, draws them farthest first clipped
// against the walls' columnHeight, then draws the weapon in hand and the demo and death-replay
// captions over the whole view. Items found within the player's reach on the way go to
// itemReached. Owns the list of sprites seen in the frame.
#pragma once

#include <cstdint>

#include "world/level.h"

// Usable entries of the seen list; a sprite found when it is full takes the last entry's slot.
constexpr int32_t MAXVISIBLE = 249;

// One sprite seen in the frame. Heights are kept in 32 bits so that near sprites of very wide
// views still sort below the sentinel.
struct seenrec {
    int16_t screenX;
    int32_t height;
    int16_t sprite;
    uint32_t flags;
};
extern seenrec seenlist[MAXVISIBLE];
extern int32_t seencount;

// First sprite of each weapon's five frames, knife to chain gun.
extern const int16_t WEAPONSHAPES[4];

// The player's state during which the death replay blinks its caption; null while there is none.
extern const staterec *replayCaptionState;

void DrawSprites();
void ProjectActor(objrec *actor);
// True when the tile's object is within grabbing reach, whether or not it is drawn.
bool ProjectStatic(int32_t tilex, int32_t tiley, int16_t *column, int32_t *height);
int32_t SpriteRotation(const objrec *actor);
// Draws sprite `sprite` centred on view column `centre`, hidden where a wall column is nearer.
void ScaleSprite(int32_t centre, int32_t sprite, int32_t height);
// Draws sprite `sprite` `pixelheight` pixels tall, unclipped.
void ScaleWeapon(int32_t centre, int32_t sprite, int32_t pixelheight);
void DrawWeapon();
