// The player's weapons as the eye sees them over the view. The engine maps the 64 x 64 sprite
// onto a square as tall as the view, centred on its middle column, so the sprite's own middle
// (x 0, y 32 in picture units) is the view's centre: the aim point. Each weapon is modelled in
// front of an eye that looks through that point and drawn in perspective, held low and centred
// under the line of sight and pointing at it a little way ahead, so that the eye looks down onto
// its top, which runs into the screen and narrows towards the aim point from below. The muzzle
// stays a few rows under the aim point and the middle of the view is left clear for what is shot
// at; the flash blooms at the muzzle, on the middle column. A recoil moves the gun back along
// its own line, which keeps it pointing at the same spot.
//
// The guns are dark steel, their grips dark wood, the sleeves dark teal: far from the mean colour
// of every wall the game paints, bright or dark, so that the gun never melts into the wall behind
// it. Orange and yellow are kept for the flash.
#include "art/figures.h"

#include <cmath>

namespace {

constexpr float PI = 3.14159265f;

// The aim point's height in the picture and the eye's distance in front of it, in picture units.
// The distance is near the game's own projection (a tile at one tile's distance spans 70 to 88 of
// the weapon's 64 rows, as the view is wide), so the guns foreshorten as the walls do.
constexpr float AIM_Y = 32, EYE = 80;

// A point `across` to the right of and `below` the line of sight, `ahead` in front of the eye.
Vec3 Ahead(float across, float below, float ahead) { return V3(across, AIM_Y - below, EYE - ahead); }

// A gun's own directions: forward along the barrel, up through its sights, right across, from its
// origin: the top of the grip, the knife's guard, the rotary gun's barrel axis at the hub.
struct GunFrame {
    Vec3 g, f, u, r;
    Vec3 At(float along, float up, float across) const { return g + f * along + u * up + r * across; }
};

// A gun whose grip is held `below` the line of sight and `ahead` of the eye, its barrel pointing
// at the line of sight `zero` ahead of the eye.
GunFrame AimedAt(float below, float ahead, float zero) {
    GunFrame k;
    k.g = Ahead(0, below, ahead);
    k.f = Normalize(Ahead(0, 0, zero) - k.g);
    k.r = V3(1, 0, 0);
    k.u = Cross(k.r, k.f);
    return k;
}

constexpr ArtRamp STEEL = RAMP_STEEL, STOCK = RAMP_WOOD, SLEEVE = RAMP_TEAL, SKIN = RAMP_SKIN;
constexpr float STEEL_LIGHT = 0.7f, STEEL_DARK = 1.0f, STOCK_LIGHT = 0.62f, STOCK_DARK = 1.0f;

// A part of the gun: a box along the barrel, `half` its half sizes along, up and across.
void Part(Scene *sc, const GunFrame &k, float at, float up, float across, Vec3 half, ArtRamp ramp, int group) {
    const bool steel = ramp == STEEL;
    AddBox(sc, k.At(at, up, across), k.f, k.u, V3(half.z, half.y, half.x), ramp, group, steel ? STEEL_LIGHT : STOCK_LIGHT,
           steel ? STEEL_DARK : STOCK_DARK);
}

// A round steel part along the barrel from `from` to `to`, its axis `up` above the grip's top.
void Tube(Scene *sc, const GunFrame &k, float from, float to, float up, float radius, int group) {
    AddCylinder(sc, k.At(from, up, 0), k.At(to, up, 0), radius, STEEL, group, STEEL_LIGHT, STEEL_DARK);
}

// The polished top edge of a slide or receiver, catching the light along `half` of its length.
void Shine(Scene *sc, const GunFrame &k, float at, float up, float half, int group) {
    AddBox(sc, k.At(at, up, -0.4f), k.f, k.u, V3(0.45f, 0.08f, half), RAMP_GREY, group, 0.2f, 0.5f);
}

// Iron sights: a notch of two posts at the back, a blade at the front.
void Sights(Scene *sc, const GunFrame &k, float back, float front, float up, int group) {
    for (int side = -1; side <= 1; side += 2)
        Part(sc, k, back, up + 0.3f, 0.55f * side, V3(0.3f, 0.35f, 0.3f), STEEL, group);
    Part(sc, k, front, up + 0.3f, 0, V3(0.35f, 0.35f, 0.22f), STEEL, group);
}

// A grip leaving the gun's underside at `at`, raked back by `rake`.
void Grip(Scene *sc, const GunFrame &k, float at, float rake, float length, int group) {
    Vec3 down = Normalize(k.u * -1.0f + k.f * -rake);
    AddBox(sc, k.At(at, 0, 0) + down * length, down, k.f, V3(1.05f, 1.3f, length), STOCK, group, STOCK_LIGHT,
           STOCK_DARK);
}

// A sleeve from the wrist back to the elbow, below the view near the eye: a lighter cuff at the
// wrist, then the sleeve, darker, leaving the view at its bottom edge.
void Sleeve(Scene *sc, Vec3 wrist, Vec3 elbow, int group) {
    Vec3 dir = Normalize(elbow - wrist);
    AddCylinder(sc, wrist - dir * 0.4f, wrist + dir * 1.4f, 1.6f, SLEEVE, group, 0.2f, 0.7f);
    AddCapsule(sc, wrist + dir * 1.2f, elbow, 1.8f, SLEEVE, group + 1, 0.55f, 1.0f);
}

// Fingers curled round a handle, one above the other from `top` down in steps of `step`, each a
// capsule from `back` to `front` and in its own group so that the rim draws the creases between
// them; the last, the little finger, is the thinnest.
void CurledFingers(Scene *sc, Vec3 top, Vec3 step, int count, Vec3 back, Vec3 front, int group) {
    for (int n = 0; n < count; n++) {
        Vec3 at = top + step * float(n);
        AddCapsule(sc, at + back, at + front, n == count - 1 ? 0.5f : 0.58f, SKIN, group + n, 0.15f, 0.75f);
    }
}

// A fist seen from behind round a handle `across` from the gun's middle, on the handle's `side`
// (1 right, -1 left) at `at` and `up` on the gun: the back of the hand, the knuckles of the
// curled fingers stacked down it, the thumb forward along the gun above them, and the wrist
// leaving the heel of the hand for the sleeve.
void Fist(Scene *sc, const GunFrame &k, float at, float up, float across, float side, float thumb, Vec3 elbow,
          int group) {
    const float out = across + 1.1f * side;
    AddBall(sc, k.At(at, up - 1.2f, out + 0.4f * side), V3(1.2f, 1.6f, 1.7f), SKIN, group, 0.3f, 0.9f);
    CurledFingers(sc, k.At(at + 1.0f, up - 0.2f, out + 0.8f * side), k.u * -1.0f, 3, k.f * -1.1f,
                  k.f * 0.7f + k.r * (-0.6f * side), group + 1);
    AddCapsule(sc, k.At(at - 1.0f, up + 0.5f, out - 0.3f * side), k.At(at + thumb, up + 0.7f, out - 0.4f * side), 0.5f,
               SKIN, group + 4, 0.1f, 0.7f);
    Vec3 wrist = k.At(at - 1.4f, up - 2.5f, out + 0.8f * side);
    AddCapsule(sc, k.At(at - 0.6f, up - 1.7f, out + 0.6f * side), wrist, 1.2f, SKIN, group + 5, 0.3f, 0.9f);
    Sleeve(sc, wrist, elbow, group + 6);
}

// A fighting knife in the right fist, its blade rising forward out of the thumb's side, turned on
// its side so that the eye sees its flat as well as its back, and narrowing in steps to the point.
// Of the fist the eye sees the back of the hand, the row of knuckles along its front edge, the
// thumb folded over the top and the pommel at the heel.
void Knife(Scene *sc, const GunFrame &k) {
    GunFrame b = k;
    const float turn = 0.9f;
    b.u = k.u * std::cos(turn) + k.r * -std::sin(turn);
    b.r = Cross(b.f, b.u);
    const float from[3] = {0.6f, 5.6f, 8.4f}, to[3] = {5.8f, 8.6f, 10.4f}, width[3] = {1.0f, 0.75f, 0.42f};
    for (int n = 0; n < 3; n++) {
        const float mid = (from[n] + to[n]) / 2, half = (to[n] - from[n]) / 2;
        AddBox(sc, b.At(mid, 0.3f + 1.0f - width[n], 0), b.f, b.u, V3(0.18f, width[n], half), RAMP_GREY, 5, 0.0f, 0.45f);
    }
    AddBox(sc, b.At(4.6f, 1.15f, 0), b.f, b.u, V3(0.24f, 0.15f, 4.0f), RAMP_GREY, 6, 0.35f, 0.65f);
    AddBox(sc, b.At(4.0f, 0.5f, 0), b.f, b.u, V3(0.22f, 0.12f, 3.0f), RAMP_GREY, 7, 0.55f, 0.75f);
    Part(sc, k, 0.4f, 0, 0, V3(0.3f, 0.5f, 1.5f), RAMP_GREY, 4);
    Part(sc, k, -3.6f, -0.3f, 0, V3(0.6f, 0.7f, 0.7f), STOCK, 3);
    AddBall(sc, k.At(-1.7f, -0.3f, 0.3f), V3(1.7f, 1.5f, 1.8f), SKIN, 20, 0.3f, 0.9f);
    for (int n = 0; n < 4; n++)
        AddBall(sc, k.At(-0.6f, 0.7f - 0.6f * n, 0.5f + 0.3f * n), V3(0.6f, 0.5f, 0.6f), SKIN, 21 + n, 0.15f, 0.75f);
    AddCapsule(sc, k.At(-2.4f, 1.0f, -1.0f), k.At(-0.4f, 1.0f, -0.4f), 0.6f, SKIN, 25, 0.0f, 0.55f);
    Vec3 wrist = k.At(-3.4f, -1.0f, 0.6f);
    AddCapsule(sc, k.At(-2.4f, -0.6f, 0.4f), wrist, 1.4f, SKIN, 26, 0.3f, 0.9f);
    Sleeve(sc, wrist, k.At(-13, -6, 2), 27);
}

// A heavy service pistol held in both hands: the slide with its sights over the frame, the
// grip under the hammer. `slide` is how far the slide has run back.
void Pistol(Scene *sc, const GunFrame &k, float slide) {
    Part(sc, k, 6.5f - slide, 2.4f, 0, V3(7.5f, 0.8f, 1.3f), STEEL, 3);
    Shine(sc, k, 6.5f - slide, 3.2f, 7.3f, 3);
    Sights(sc, k, -0.6f - slide, 13.5f - slide, 3.2f, 4);
    AddCylinder(sc, k.At(13.0f - slide, 2.3f, 0), k.At(14.4f, 2.3f, 0), 0.55f, RAMP_GREY, 5, 0.3f, 0.6f);
    Part(sc, k, 5.0f, 1.0f, 0, V3(5.0f, 0.6f, 1.0f), STEEL, 6);
    Part(sc, k, -1.3f - slide, 2.6f, 0, V3(0.5f, 0.5f, 0.5f), STEEL, 7);
    Grip(sc, k, 0.4f, 0.3f, 3.2f, 9);
    Fist(sc, k, 0.4f, 0.6f, 0, 1, 3.5f, k.At(-10, -10, 10), 20);
    Fist(sc, k, 1.0f, 0.4f, 0, -1, 3.8f, k.At(-10, -10, -10), 30);
}

// A machine pistol: a long receiver over a straight magazine, the barrel in a perforated
// shroud, the pistol grip behind and the left hand at the magazine's well.
void MachineGun(Scene *sc, const GunFrame &k) {
    Part(sc, k, 5.0f, 2.3f, 0, V3(6.2f, 1.1f, 1.2f), STEEL, 3);
    Shine(sc, k, 5.0f, 3.4f, 6.0f, 3);
    Sights(sc, k, -0.8f, 19.0f, 3.4f, 4);
    Tube(sc, k, 11.0f, 19.5f, 2.5f, 1.0f, 5);
    for (int h = 0; h < 3; h++)
        AddBall(sc, k.At(13.0f + 2.0f * h, 3.3f, -0.55f), V3(0.35f, 0.2f, 0.35f), RAMP_GREY, 6, 0.85f, 0.95f);
    Tube(sc, k, 19.5f, 20.5f, 2.5f, 0.6f, 7);
    AddBox(sc, k.At(7.0f, -1.5f, 0), k.u, k.f, V3(0.8f, 1.0f, 2.8f), STEEL, 8, STEEL_LIGHT, STEEL_DARK);
    Grip(sc, k, 0.3f, 0.25f, 2.8f, 9);
    Fist(sc, k, 0.3f, 1.2f, 0, 1, 3.0f, k.At(-10, -11, 13), 20);
    Fist(sc, k, 7.0f, 1.6f, 0, -1, 2.5f, k.At(-8, -13, -10), 30);
}

// A rotary gun: a cluster of six barrels turning with the pose, held at the back by a hub and
// near the muzzle by a band, over the motor housing, with a spade handle on each side of the
// hub. Model units have the barrels' axis at the origin.
void ChainGun(Scene *sc, const GunFrame &k, int pose) {
    for (int b = 0; b < 6; b++) {
        float a = b * PI / 3 + pose * 0.5f;
        Vec3 o = k.u * (std::sin(a) * 1.9f) + k.r * (std::cos(a) * 1.9f);
        AddCylinder(sc, k.At(0, 0, 0) + o, k.At(20.0f, 0, 0) + o, 0.5f, STEEL, 4 + b, 0.3f, STEEL_DARK);
    }
    AddCylinder(sc, k.At(-1.5f, 0, 0), k.At(0.5f, 0, 0), 1.7f, RAMP_GREY, 3, 0.6f, 0.95f);
    Tube(sc, k, 0.5f, 20.0f, 0, 0.6f, 10);
    Tube(sc, k, 16.0f, 16.8f, 0, 2.4f, 10);
    Part(sc, k, 2.5f, -3.4f, 0, V3(4.0f, 1.3f, 1.7f), STEEL, 11);
    Part(sc, k, 3.0f, -3.0f, -2.6f, V3(2.6f, 1.4f, 0.9f), RAMP_MOSS, 12);
    for (int side = -1; side <= 1; side += 2) {
        Part(sc, k, -0.8f, -0.5f, 2.4f * side, V3(0.4f, 0.4f, 0.5f), STEEL, 11);
        Part(sc, k, -1.4f, -0.6f, 3.1f * side, V3(0.7f, 1.8f, 0.6f), STOCK, 13);
    }
    Fist(sc, k, -1.4f, 0.6f, 3.1f, 1, 0.5f, k.At(-9, -11, 13), 20);
    Fist(sc, k, -1.4f, 0.6f, -3.1f, -1, 0.5f, k.At(-9, -11, -13), 30);
}

// The flash round a muzzle `m`: an orange star, its long arms to the sides and its short ones
// down and out, round a yellow core. It is built on the line from the eye to the muzzle, nearer
// and smaller in step, so that it covers the muzzle's end instead of hiding behind the gun's top.
void Flash(Scene *sc, Vec3 m, float size) {
    const float near = 0.7f;
    Vec3 c = sc->eye + (m - sc->eye) * near;
    size *= near;
    AddBall(sc, c, V3(size * 2.0f, size * 1.2f, size), RAMP_ORANGE, 40, 0.3f, 0.4f);
    Glow(sc);
    const Vec3 arms[4] = {V3(4.4f, 0.4f, 0), V3(-4.4f, 0.4f, 0), V3(2.0f, -1.6f, 0), V3(-2.0f, -1.6f, 0)};
    for (const Vec3 &arm : arms) {
        AddCapsule(sc, c, c + arm * size, size * 0.38f, RAMP_ORANGE, 40, 0.35f, 0.35f);
        Glow(sc);
    }
    AddBall(sc, c + V3(0, 0, size), V3(size * 1.1f, size * 0.7f, size * 0.5f), RAMP_GOLD, 41, 0.05f, 0.05f);
    Glow(sc);
}

// How each weapon is held: the gun's origin `below` the line of sight and `ahead` of the eye,
// its barrel meeting the line of sight `zero` ahead; its muzzle `at` along and `up` from the
// origin.
struct Hold {
    float below, ahead, zero, at, up;
};
constexpr Hold HOLDS[4] = {
    {5.7f, 22, 38, 0, 0}, {6.8f, 19, 101, 14.4f, 2.3f}, {6.2f, 21, 490, 20.5f, 2.5f}, {4.6f, 17, 600, 20.2f, 0}};

}  // namespace

void DrawWeaponSprite(int weapon, int pose, Canvas *c) {
    Scene sc;
    sc.perspective = true;
    sc.eye = V3(0, AIM_Y, EYE);
    const Hold &h = HOLDS[weapon];
    GunFrame k = AimedAt(h.below, h.ahead, h.zero);
    if (weapon == 0) {
        // The knife draws back and low, thrusts straight ahead along the line of sight and comes
        // back to rest, its tip kept under the aim point.
        const float ahead[5] = {0, -3.0f, 4.0f, 1.5f, -1.0f}, low[5] = {0, 0.8f, 0.2f, 0, 0.3f};
        k.g = k.g + V3(0, -low[pose], -ahead[pose]);
        Knife(&sc, k);
        RenderScene(sc, c);
        return;
    }
    // A gun kicks back along its own line after the shot, so that it still points where it fired.
    const float back[5] = {0, 0.2f, 0, 0.5f, 0.25f};
    k.g = k.g - k.f * back[pose];
    switch (weapon) {
    case 1: Pistol(&sc, k, pose == 3 ? 0.5f : 0); break;
    case 2: MachineGun(&sc, k); break;
    case 3: ChainGun(&sc, k, pose); break;
    }
    if (pose == 2 || (pose == 3 && weapon >= 2)) Flash(&sc, k.At(h.at, h.up, 0), weapon == 3 && pose == 3 ? 1.9f : 1.5f);
    RenderScene(sc, c);
}
