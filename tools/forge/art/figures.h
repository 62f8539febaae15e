// Figures for sprites: a posable human rig (guards, officers, bosses, the running player), a
// dog and a ghost, built as shapes of the sprite modeller, plus the frame set every enemy
// sprite is drawn from.
#pragma once

#include "art/shape.h"

#include <string>

enum HeadGear { GEAR_HELMET, GEAR_CAP, GEAR_BARE, GEAR_HOOD, GEAR_VISOR, GEAR_BERET };
enum HandGun { GUN_NONE, GUN_PISTOL, GUN_RIFLE, GUN_SMG, GUN_TWIN, GUN_ARM, GUN_LAUNCHER, GUN_DART,
               GUN_FLAMER, GUN_QUAD };

struct Look {
    ArtRamp skin = RAMP_SKIN, tunic = RAMP_WOOD, trousers = RAMP_WOOD, boots = RAMP_GREY;
    ArtRamp gear = RAMP_MOSS, belt = RAMP_BROWN, trim = RAMP_GOLD;
    float tunicLight = 0.25f, tunicDark = 0.85f;
    HeadGear head = GEAR_HELMET;
    HandGun gun = GUN_PISTOL;
    float bulk = 1.0f;       // width of torso and limbs
    float height = 1.0f;     // overall size (1 = a man about 56 pixels tall)
    bool coat = false;       // a skirt of coat below the belt
    bool bareChest = false;  // torso in skin colour with a strap
    bool strap = false;      // a strap across the chest
    bool armour = false;     // plate shoulders and a breastplate
};

// How the figure stands: the frame kinds every enemy sprite is drawn from.
enum FrameKind { FR_STAND, FR_WALK, FR_PAIN, FR_DIE, FR_DEAD, FR_RAISE, FR_AIM, FR_FIRE, FR_THROW_BACK,
                 FR_THROW, FR_RUN, FR_JUMP };

struct Frame {
    FrameKind kind = FR_STAND;
    int phase = 0;         // walk pose 0..3, pain A/B, jump step
    float progress = 0;    // death progress 0..1
    int rotation = 0;      // 0..7, 45 degrees clockwise from facing the viewer
    float zoom = 1;        // for pictures: larger figures, moved up by lift pixels
    float lift = 0;
    bool ground = true;    // floor shadow and blood under a 64 x 64 sprite
};

// The player's own figure, as the victory run and the intermission show it.
Look HeroLook();

// Draws a human figure in the frame into c (64 x 64, transparent where empty).
void DrawHuman(Canvas *c, const Look &look, const Frame &f);
// The dog: run poses 0..3, leap 0..2, death.
void DrawDog(Canvas *c, const Frame &f);
// A ghost in one of four colours, frame 0 or 1.
void DrawGhost(Canvas *c, ArtRamp ramp, int frame);
// Floor shadow and blood pool, drawn before the figure.
void FloorShadow(Canvas *c, float rx);
void BloodPool(Canvas *c, float rx, uint32_t seed);

// Statics by static type 0..47, in items.cpp.
bool DrawStaticSprite(int type, Canvas *c, std::string *error);
// The player's weapons (weapon 0..3, pose 0..4) over the view, in weapons.cpp.
void DrawWeaponSprite(int weapon, int pose, Canvas *c);
