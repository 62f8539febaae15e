// Figures for sprites (see figures.h).
#include "art/figures.h"

#include <cmath>

namespace {

constexpr float PI = 3.14159265f;

enum Group { G_TORSO = 1, G_HEAD, G_ARM_L, G_ARM_R, G_LEG_L, G_LEG_R, G_GUN, G_GEAR, G_FX };

// Joint angles in radians that PoseFor fills in and BuildHuman turns into shapes. Zero hangs a
// limb straight down, and a positive hip or shoulder swings it forward. A knee is subtracted from
// its hip angle and folds the shin back, while an elbow is added to its shoulder angle and lifts
// the forearm.
struct Pose {
    float hip[2] = {0, 0}, knee[2] = {0, 0};      // 0 = the figure's right leg, 1 = left
    float shoulder[2] = {0.1f, 0.1f}, out[2] = {0.08f, 0.08f}, elbow[2] = {0.2f, 0.2f};
    float gunTilt = 0;       // extra turn of the gun from the forearm's direction
    float lean = 0, tilt = 0;  // upper body: forward lean and sideways tilt
    float rise = 0;          // whole body lifted
    bool flash = false;      // muzzle flash
    int flashSide = 0;       // which of two guns flashes: 0 right, 1 left
    bool aim = false;        // the gun points straight ahead
};

// Upper-body points turn about the hips.
struct Rig {
    float s;
    // The legs do not pass through Up, so a lean bends the figure here and leaves the feet
    // planted.
    Vec3 hipCentre;
    float lean, tilt;
    // Leans first and tilts second. UpDir has to keep the same order, or limb directions would
    // part from the points they start at.
    Vec3 Up(Vec3 p) const {
        Vec3 q = p - hipCentre;
        q = RotX(q, lean);
        q = RotZ(q, tilt);
        return q + hipCentre;
    }
    Vec3 UpDir(Vec3 d) const { return RotZ(RotX(d, lean), tilt); }
};

// Gives a unit vector, so multiplying it by a limb's length yields exactly that length. Swing 0
// points down (0, -1, 0) and swing PI / 2 points forward (0, 0, 1). With side -1 for the right
// limb and 1 for the left, a positive outward leads away from the body and a negative one across
// it.
Vec3 LimbDir(float swing, float outward, float side) {
    return V3(std::sin(outward) * side, -std::cos(swing) * std::cos(outward), std::sin(swing) * std::cos(outward));
}

// Lays the gun's shapes along dir from the hand, with top and side at right angles to it, so one
// model serves every pose. Sizes are in figure units and multiplied by s. Each case that draws a
// gun must set len, roughly the reach of the muzzle, because the flash is placed by it.
void AddGun(Scene *sc, HandGun gun, Vec3 hand, Vec3 dir, float s, bool flash) {
    Vec3 up = V3(0, 1, 0);
    // Within about 18 degrees of vertical the cross product below would shrink towards zero and
    // give no steady side direction, so another reference axis is taken.
    if (std::fabs(Dot(Normalize(dir), up)) > 0.95f) up = V3(0, 0, 1);
    Vec3 d = Normalize(dir);
    Vec3 side = Normalize(Cross(up, d));
    Vec3 top = Cross(d, side);
    float len = 0;
    switch (gun) {
    // Leaves before the flash code, so an unarmed figure shows no flash even in FR_FIRE.
    case GUN_NONE: return;
    case GUN_PISTOL:
        AddBox(sc, hand + d * (2.2f * s) + top * (1.2f * s), d, top, V3(0.9f * s, 1.1f * s, 3.2f * s), RAMP_GREY, G_GUN, 0.55f, 0.95f);
        AddBox(sc, hand + d * (0.3f * s) - top * (0.2f * s), top, d, V3(0.8f * s, 1.0f * s, 1.8f * s), RAMP_BROWN, G_GUN, 0.6f, 0.95f);
        len = 5.4f;
        break;
    case GUN_RIFLE:
        AddBox(sc, hand + d * (1.0f * s), d, top, V3(1.0f * s, 1.6f * s, 6.5f * s), RAMP_WOOD, G_GUN, 0.3f, 0.9f);
        AddCylinder(sc, hand + d * (6.0f * s) + top * (0.8f * s), hand + d * (13.0f * s) + top * (0.8f * s), 0.6f * s, RAMP_GREY, G_GUN, 0.5f, 0.95f);
        len = 13;
        break;
    case GUN_SMG:
        AddBox(sc, hand + d * (3.0f * s) + top * (1.3f * s), d, top, V3(1.1f * s, 1.4f * s, 5.5f * s), RAMP_GREY, G_GUN, 0.55f, 0.98f);
        AddBox(sc, hand + d * (4.0f * s) - top * (1.8f * s), top, d, V3(0.7f * s, 2.6f * s, 0.9f * s), RAMP_GREY, G_GUN, 0.6f, 0.98f);
        AddCylinder(sc, hand + d * (8.0f * s) + top * (1.5f * s), hand + d * (10.5f * s) + top * (1.5f * s), 0.6f * s, RAMP_GREY, G_GUN, 0.6f, 0.98f);
        len = 10.5f;
        break;
    case GUN_TWIN:
    case GUN_QUAD:
    case GUN_ARM: {
        float r = gun == GUN_ARM ? 1.6f : 3.2f;
        len = gun == GUN_ARM ? 9 : 17;
        AddCylinder(sc, hand - d * (2.0f * s), hand + d * (len * 0.6f * s), r * s, RAMP_GREY, G_GUN, 0.45f, 0.95f);
        // Three barrels 2.1 radians apart come close to an even third of a turn. On the larger gun
        // they lie 3.2 * 0.55 = 1.76 units off the axis and run from 17 * 0.6 = 10.2 to 17.
        for (int k = 0; k < 3; k++) {
            float a = k * 2.1f;
            Vec3 off = side * (std::cos(a) * r * 0.55f * s) + top * (std::sin(a) * r * 0.55f * s);
            AddCylinder(sc, hand + off + d * (len * 0.6f * s), hand + off + d * (len * s), 0.55f * s, RAMP_GREY, G_GUN, 0.4f, 0.95f);
        }
        break;
    }
    case GUN_LAUNCHER:
        AddCylinder(sc, hand - d * (12.0f * s), hand + d * (10.0f * s), 3.0f * s, RAMP_MOSS, G_GUN, 0.55f, 1.0f);
        AddCylinder(sc, hand + d * (9.0f * s), hand + d * (11.0f * s), 3.5f * s, RAMP_GREY, G_GUN, 0.5f, 0.95f);
        AddCylinder(sc, hand - d * (12.5f * s), hand - d * (10.5f * s), 3.4f * s, RAMP_GREY, G_GUN, 0.5f, 0.95f);
        AddBox(sc, hand - top * (2.0f * s), top, d, V3(0.9f * s, 2.0f * s, 1.2f * s), RAMP_GREY, G_GUN, 0.6f, 0.95f);
        len = 10;
        break;
    case GUN_DART:
        AddCylinder(sc, hand, hand + d * (5.0f * s), 0.9f * s, RAMP_TEAL, G_GUN, 0.1f, 0.5f);
        AddCylinder(sc, hand + d * (5.0f * s), hand + d * (8.0f * s), 0.3f * s, RAMP_GREY, G_GUN, 0.1f, 0.5f);
        len = 8;
        break;
    case GUN_FLAMER:
        AddCylinder(sc, hand - d * (3.0f * s), hand + d * (6.0f * s), 1.5f * s, RAMP_RED, G_GUN, 0.55f, 0.95f);
        AddCylinder(sc, hand + d * (6.0f * s), hand + d * (8.5f * s), 0.9f * s, RAMP_GREY, G_GUN, 0.4f, 0.9f);
        len = 8.5f;
        break;
    }
    if (flash) {
        // A star of fire: an orange burst with a yellow-white core towards the viewer.
        Vec3 m = hand + d * ((len + 3.0f) * s);
        AddBall(sc, m, V3(3.8f * s, 3.4f * s, 3.0f * s), RAMP_ORANGE, G_FX, 0.25f, 0.3f);
        Glow(sc);
        // The four rays sit on the diagonals of the figure's x/y plane, whichever way the gun
        // points, so they face a viewer in front.
        for (int k = 0; k < 4; k++) {
            float a = k * PI / 2 + PI / 4;
            AddCapsule(sc, m, m + V3(std::cos(a) * 5.5f * s, std::sin(a) * 5.5f * s, 1.0f * s), 0.9f * s, RAMP_ORANGE, G_FX, 0.1f, 0.1f);
            Glow(sc);
        }
        AddBall(sc, m + V3(0, 0, 2.5f * s), V3(2.0f * s, 2.0f * s, 1.5f * s), RAMP_GOLD, G_FX, 0.1f, 0.1f);
        Glow(sc);
    }
}

// Sets a carrying pose from the gun first, then lets the frame kind overwrite the joints it needs.
// A joint that a case leaves alone keeps its carrying angle, as both arms do in FR_STAND. A change
// to the carrying angles therefore shows in several kinds of frame.
Pose PoseFor(const Look &look, const Frame &f) {
    Pose p;
    bool heavy = look.gun == GUN_TWIN || look.gun == GUN_QUAD;
    // The gun arm (right, index 0) holds the weapon forward at the waist.
    p.shoulder[0] = 0.35f;
    p.elbow[0] = 1.05f;
    if (heavy) {
        p.shoulder[1] = 0.35f;
        p.elbow[1] = 1.05f;
        p.out[0] = p.out[1] = 0.25f;
    }
    if (look.gun == GUN_LAUNCHER) {
        p.shoulder[0] = 0.2f;
        p.elbow[0] = 2.4f;
        p.out[0] = 0.3f;
    }
    if (look.gun == GUN_NONE) {
        p.shoulder[0] = 0.05f;
        p.elbow[0] = 0.25f;
    }
    switch (f.kind) {
    case FR_STAND:
        p.hip[0] = p.hip[1] = 0;
        break;
    case FR_WALK:
    case FR_RUN: {
        // Phases 0 and 2 are the wide steps with opposite legs in front, 1 and 3 the passing steps
        // between them. In a walk, phase 0 puts the left hip at 0.45 and the right at -0.45; a run
        // stretches that to 0.675.
        float big = f.kind == FR_RUN ? 1.5f : 1.0f;
        const float swing[4] = {0.45f, 0.0f, -0.45f, 0.0f};
        float a = swing[f.phase & 3] * big;
        p.hip[1] = a;
        p.hip[0] = -a;
        if (f.phase & 1) {
            // Passing: the leg that was behind swings through with its knee bent.
            p.knee[f.phase == 1 ? 0 : 1] = 0.9f * big;
            p.hip[f.phase == 1 ? 0 : 1] = 0.25f * big;
            p.rise = 0.8f;
        } else {
            p.knee[a > 0 ? 0 : 1] = 0.35f;
        }
        // The free arm swings against the leg on its own side, here -0.36 for a left hip at 0.45.
        // With a heavy gun that arm is not free and keeps its hold.
        if (!heavy) p.shoulder[1] = -a * 0.8f;
        if (f.kind == FR_RUN) {
            // A run replaces the hold of both arms, heavy guns included, and the right arm moves
            // with the left leg.
            p.shoulder[0] = a * 0.9f;
            p.elbow[0] = p.elbow[1] = 1.4f;
            p.shoulder[1] = -a * 0.9f;
            p.lean = 0.15f;
        }
        break;
    }
    case FR_PAIN:
        p.lean = -0.28f;
        p.tilt = f.phase ? -0.2f : 0.2f;
        p.out[0] = 0.5f;
        p.out[1] = 0.9f;
        p.shoulder[1] = 0.4f;
        p.elbow[1] = 0.6f;
        // The phase indexes two-element arrays directly to pick the buckling leg, so it must be 0
        // or 1 here.
        p.knee[f.phase] = 0.4f;
        p.hip[f.phase] = 0.25f;
        break;
    case FR_DIE:
    case FR_DEAD: {
        // FR_DEAD is the end of the same fall, t = 1. The sine terms peak at t = 0.5 and fade out
        // by the end, while the terms in t remain: the right knee goes from 0 through 0.9 + 0.35 =
        // 1.25 to 0.7. The sideways fall itself is the roll in DrawHuman.
        float t = f.kind == FR_DEAD ? 1.0f : f.progress;
        p.lean = -0.35f * std::sin(t * PI);
        // The figure falls on its left side: that arm flies out, the right one falls across the body.
        p.out[1] = 0.4f + 0.8f * t;
        p.out[0] = 0.4f - 0.35f * t;
        p.shoulder[1] = 0.3f;
        p.shoulder[0] = 0.3f + 0.6f * t;
        p.elbow[0] = p.elbow[1] = 0.3f + 0.4f * t;
        // Knees buckle as it falls and stay bent, which keeps the body inside the square.
        p.knee[0] = 0.9f * std::sin(t * PI) + 0.7f * t;
        p.knee[1] = 0.6f * std::sin(t * PI) + 0.4f * t;
        p.hip[0] = 0.5f * std::sin(t * PI) + 0.45f * t;
        p.hip[1] = 0.3f * std::sin(t * PI) + 0.2f * t;
        break;
    }
    case FR_RAISE:
        p.shoulder[0] = 0.9f;
        p.elbow[0] = 0.55f;
        break;
    case FR_AIM:
    case FR_FIRE:
        // 1.45 + 0.1 = 1.55 radians brings the forearm almost level, and the negative outward
        // angle draws the hand towards the middle of the body.
        p.shoulder[0] = 1.45f;
        p.elbow[0] = 0.1f;
        p.out[0] = -0.12f;
        p.shoulder[1] = heavy ? 1.45f : 1.25f;
        p.elbow[1] = heavy ? 0.1f : 0.35f;
        p.out[1] = heavy ? -0.12f : -0.35f;
        p.flash = f.kind == FR_FIRE;
        p.flashSide = f.phase & 1;
        p.aim = true;
        p.hip[1] = 0.12f;
        p.hip[0] = -0.12f;
        if (look.gun == GUN_LAUNCHER) {
            p.shoulder[0] = 0.25f;
            p.elbow[0] = 2.3f;
        }
        if (f.phase) p.lean = -0.1f;  // after the shot the gun kicks up
        if (f.phase) p.gunTilt = 0.35f;
        break;
    case FR_THROW_BACK:
        p.shoulder[0] = 2.7f;
        p.elbow[0] = 0.9f;
        p.out[0] = 0.2f;
        p.lean = -0.15f;
        p.hip[0] = -0.3f;
        p.hip[1] = 0.3f;
        p.shoulder[1] = 0.8f;
        break;
    case FR_THROW:
        p.shoulder[0] = 1.3f;
        p.elbow[0] = 0;
        p.lean = 0.18f;
        p.hip[0] = 0.35f;
        p.hip[1] = -0.3f;
        p.knee[0] = 0.3f;
        p.shoulder[1] = -0.4f;
        break;
    case FR_JUMP: {
        const float tuck[4] = {0.5f, 1.2f, 0.8f, 0.2f};
        const float lift[4] = {0, 7, 10, 2};
        p.hip[0] = p.hip[1] = tuck[f.phase & 3];
        p.knee[0] = p.knee[1] = tuck[f.phase & 3] * 1.8f;
        // Works out to -2.5, 7, 10 and 2 over the four phases: a crouch, the leap and the way
        // down.
        p.rise = lift[f.phase & 3] - (f.phase == 0 ? 2.5f : 0);
        p.shoulder[0] = p.shoulder[1] = f.phase == 0 ? 0.3f : 2.9f;
        p.out[0] = p.out[1] = 0.35f;
        p.elbow[0] = p.elbow[1] = 0.3f;
        break;
    }
    }
    return p;
}

// Builds the figure from the floor up: the legs fix the hip height, the torso and head sit on the
// rig above it, and the arms leave their hand positions and forearm directions for the gun at the
// end. Index 0 is the right side, at negative x.
void BuildHuman(Scene *sc, const Look &look, const Pose &p) {
    const float s = look.height, b = look.bulk;
    const float kneeDrop = 12 * s, shin = 12 * s;
    const float legLight = std::min(1.0f, look.tunicLight + 0.12f), legDark = std::min(1.0f, look.tunicDark + 0.1f);
    // Legs bent at the knee lower the hips so the lower foot stays on the floor.
    float reach = 0;
    for (int i = 0; i < 2; i++)
        reach = std::max(reach, kneeDrop * std::cos(p.hip[i]) + shin * std::cos(p.hip[i] - p.knee[i]));
    // Measured on the leg that reaches lower. Standing gives 3 + 24 = 27 units at height 1. In a
    // wide walking step the front leg reaches 24 * cos(0.45) = 21.6 and the bent one less, so the
    // hips drop to 24.6 and the rear foot hangs clear.
    float hipY = 3 * s + reach + p.rise;
    Rig rig{s, V3(0, hipY, 0), p.lean, p.tilt};

    // Legs and boots.
    for (int i = 0; i < 2; i++) {
        float side = i == 0 ? -1.0f : 1.0f;
        Vec3 hip = V3(side * 3.9f * b * s, hipY, 0);
        Vec3 knee = hip + LimbDir(p.hip[i], 0.04f, side) * kneeDrop;
        Vec3 ankle = knee + LimbDir(p.hip[i] - p.knee[i], 0.0f, side) * shin;
        int g = i == 0 ? G_LEG_R : G_LEG_L;
        AddCapsule(sc, hip, knee, 2.9f * b * s, look.trousers, g, legLight, legDark);
        AddCapsule(sc, knee, ankle + V3(0, 2.5f * s, 0), 2.5f * b * s, look.boots, g, 0.45f, 0.95f);
        // A quarter turn on from the shin keeps the foot at a right angle to it in any pose.
        Vec3 footDir = LimbDir(p.hip[i] - p.knee[i] + PI / 2, 0, side);
        AddBall(sc, ankle + footDir * (1.6f * s) + V3(0, 0.2f * s, 0), V3(2.3f * b * s, 1.7f * s, 3.4f * s), look.boots, g, 0.45f, 0.95f);
    }
    if (look.coat) {
        AddBall(sc, rig.Up(V3(0, hipY - 5 * s, -0.3f)), V3(7.2f * b * s, 8 * s, 5.2f * b * s), look.tunic, G_TORSO, look.tunicLight, look.tunicDark);
    }
    // Torso.
    ArtRamp chest = look.bareChest ? look.skin : look.tunic;
    AddBall(sc, rig.Up(V3(0, hipY + 1.5f * s, 0)), V3(6.6f * b * s, 4.8f * s, 4.3f * b * s), look.trousers, G_TORSO, legLight, legDark);
    // A tapering chest under a yoke of shoulders.
    AddBall(sc, rig.Up(V3(0, hipY + 9.5f * s, 0.2f)), V3(7.0f * b * s, 8.6f * s, 4.4f * b * s), chest, G_TORSO,
            look.bareChest ? 0.15f : look.tunicLight, look.bareChest ? 0.85f : look.tunicDark);
    AddCapsule(sc, rig.Up(V3(-6.2f * b * s, hipY + 15.2f * s, 0)), rig.Up(V3(6.2f * b * s, hipY + 15.2f * s, 0)), 3.0f * b * s,
               chest, G_TORSO, look.bareChest ? 0.15f : look.tunicLight, look.bareChest ? 0.85f : look.tunicDark);
    AddCylinder(sc, rig.Up(V3(0, hipY + 2.5f * s, 0)), rig.Up(V3(0, hipY + 4.3f * s, 0)), 6.8f * b * s, look.belt, G_TORSO, 0.5f, 0.95f);
    AddBox(sc, rig.Up(V3(0, hipY + 3.4f * s, 6.6f * b * s)), V3(0, 0, 1), V3(0, 1, 0), V3(1.4f * s, 1.1f * s, 0.4f * s), look.trim, G_TORSO, 0.1f, 0.6f);
    if (look.bareChest || look.strap)
        AddCapsule(sc, rig.Up(V3(-6 * b * s, hipY + 17 * s, 3.5f * b * s)), rig.Up(V3(5 * b * s, hipY + 4.5f * s, 4.2f * b * s)), 1.1f * s, look.belt, G_GEAR, 0.5f, 0.95f);
    if (look.armour) {
        AddBall(sc, rig.Up(V3(0, hipY + 11 * s, 0.6f)), V3(8.6f * b * s, 8.0f * s, 5.6f * b * s), RAMP_STEEL, G_GEAR, 0.1f, 0.85f);
        for (int i = 0; i < 2; i++)
            AddBall(sc, rig.Up(V3((i ? 1 : -1) * 8.4f * b * s, hipY + 16 * s, 0)), V3(4.2f * b * s, 3.4f * s, 4.2f * s), RAMP_STEEL, G_GEAR, 0.05f, 0.8f);
    } else if (!look.bareChest) {
        // Shoulder boards and collar in the trim colour.
        for (int i = 0; i < 2; i++)
            AddBox(sc, rig.Up(V3((i ? 1 : -1) * 6.8f * b * s, hipY + 17.6f * s, 0)), V3(i ? 1.0f : -1.0f, 0, 0), V3(0, 1, 0),
                   V3(1.6f * s, 0.6f * s, 2.2f * s), look.trim, G_TORSO, 0.2f, 0.7f);
    }

    // Arms.
    Vec3 hands[2];
    Vec3 fore[2];
    for (int i = 0; i < 2; i++) {
        float side = i == 0 ? -1.0f : 1.0f;
        Vec3 sh = rig.Up(V3(side * 8.3f * b * s, hipY + 15.5f * s, 0));
        Vec3 elbow = sh + rig.UpDir(LimbDir(p.shoulder[i], p.out[i], side)) * (9 * s);
        // The usual gun hold gives 0.35 + 1.05 = 1.4 radians, a forearm just below level. Only 0.6
        // of the outward angle is kept, which turns the forearm back in from the line of the upper
        // arm.
        Vec3 fd = rig.UpDir(LimbDir(p.shoulder[i] + p.elbow[i], p.out[i] * 0.6f, side));
        Vec3 hand = elbow + fd * (8.5f * s);
        int g = i == 0 ? G_ARM_R : G_ARM_L;
        ArtRamp sleeve = look.bareChest ? look.skin : look.tunic;
        AddCapsule(sc, sh, elbow, 2.3f * b * s, sleeve, g, look.bareChest ? 0.15f : look.tunicLight, look.bareChest ? 0.85f : look.tunicDark);
        AddCapsule(sc, elbow, hand, 2.0f * b * s, sleeve, g, look.bareChest ? 0.15f : look.tunicLight, look.bareChest ? 0.85f : look.tunicDark);
        AddBall(sc, hand, V3(1.7f * s, 1.7f * s, 1.7f * s), look.skin, g, 0.2f, 0.8f);
        hands[i] = hand;
        fore[i] = fd;
    }
    // Head.
    Vec3 neck = rig.Up(V3(0, hipY + 17 * s, 0));
    Vec3 head = rig.Up(V3(0, hipY + 22.5f * s, 0.4f));
    AddCapsule(sc, neck, head - V3(0, 2 * s, 0), 2.2f * s, look.skin, G_HEAD, 0.25f, 0.85f);
    // A visor covers the whole head, so nose, eyes and mouth are left out and the steel ball in
    // the switch below becomes the head.
    if (look.head != GEAR_VISOR) {
        AddBall(sc, head, V3(4.3f * s, 5.0f * s, 4.5f * s), look.skin, G_HEAD, 0.15f, 0.8f);
        AddBall(sc, head + rig.UpDir(V3(0, -0.6f * s, 4.3f * s)), V3(0.9f * s, 1.2f * s, 0.9f * s), look.skin, G_HEAD, 0.2f, 0.8f);
        for (int i = 0; i < 2; i++) {
            float side = i ? 1.0f : -1.0f;
            AddBall(sc, head + rig.UpDir(V3(side * 1.9f * s, 0.4f * s, 3.9f * s)), V3(0.75f * s, 0.8f * s, 0.8f * s), RAMP_GREY, G_HEAD, 1, 1);
        }
        AddBox(sc, head + rig.UpDir(V3(0, -2.6f * s, 3.9f * s)), V3(0, 0, 1), V3(0, 1, 0), V3(1.4f * s, 0.35f * s, 0.5f * s),
               look.head == GEAR_BARE && look.bareChest ? RAMP_RED : look.skin, G_HEAD, 0.85f, 0.95f);
    }
    Vec3 up = rig.UpDir(V3(0, 1, 0));
    switch (look.head) {
    case GEAR_HELMET:
        AddBall(sc, head + up * (2.7f * s), V3(5.0f * s, 3.5f * s, 5.2f * s), look.gear, G_GEAR, 0.15f, 0.85f);
        AddCylinder(sc, head + up * (1.7f * s), head + up * (2.3f * s), 5.7f * s, look.gear, G_GEAR, 0.3f, 0.95f);
        break;
    case GEAR_CAP:
        AddCylinder(sc, head + up * (2.0f * s), head + up * (5.0f * s), 4.6f * s, look.gear, G_GEAR, 0.15f, 0.8f);
        AddCylinder(sc, head + up * (1.4f * s), head + up * (2.4f * s), 4.3f * s, RAMP_GREY, G_GEAR, 0.85f, 1.0f);
        AddBox(sc, head + rig.UpDir(V3(0, 1.6f * s, 4.6f * s)), V3(0, 0, 1), V3(0, 1, 0), V3(3.2f * s, 0.4f * s, 1.4f * s), RAMP_GREY, G_GEAR, 0.8f, 1.0f);
        AddBall(sc, head + rig.UpDir(V3(0, 3.8f * s, 4.5f * s)), V3(1.0f * s, 0.9f * s, 0.4f * s), RAMP_GOLD, G_GEAR, 0.05f, 0.4f);
        break;
    case GEAR_BARE:
        if (!look.bareChest) AddBall(sc, head + rig.UpDir(V3(0, 2.0f * s, -0.6f * s)), V3(4.6f * s, 3.7f * s, 4.7f * s), look.gear, G_GEAR, 0.3f, 0.9f);
        break;
    case GEAR_HOOD:
        AddBall(sc, head + rig.UpDir(V3(0, 1.0f * s, -1.2f * s)), V3(5.0f * s, 5.6f * s, 5.0f * s), look.gear, G_GEAR, 0.2f, 0.9f);
        AddCapsule(sc, head + rig.UpDir(V3(0, 5.2f * s, -2.0f * s)), head + rig.UpDir(V3(0, 9.0f * s, -4.0f * s)), 1.6f * s, look.gear, G_GEAR, 0.2f, 0.9f);
        break;
    case GEAR_VISOR:
        AddBall(sc, head, V3(4.8f * s, 5.2f * s, 5.0f * s), RAMP_STEEL, G_HEAD, 0.05f, 0.8f);
        AddBox(sc, head + rig.UpDir(V3(0, 0.8f * s, 4.4f * s)), V3(0, 0, 1), V3(0, 1, 0), V3(3.2f * s, 0.7f * s, 0.8f * s), RAMP_RED, G_GEAR, 0.5f, 0.6f);
        Glow(sc);
        AddCapsule(sc, head + up * (4.5f * s), head + up * (6.5f * s) + rig.UpDir(V3(0, 0, -3 * s)), 0.9f * s, RAMP_RED, G_GEAR, 0.3f, 0.8f);
        break;
    case GEAR_BERET:
        AddBall(sc, head + rig.UpDir(V3(-0.8f * s, 3.0f * s, -0.3f * s)), V3(4.9f * s, 1.8f * s, 4.7f * s), look.gear, G_GEAR, 0.2f, 0.85f);
        break;
    }
    // Weapon in the right hand (and the left for two-gun figures).
    // Carried guns slant across the body so they show from the front too; aimed ones point ahead.
    Vec3 carry = look.gun == GUN_RIFLE ? V3(0.55f, 0.5f, 0.67f) : look.gun == GUN_SMG ? V3(0.45f, 0.2f, 0.87f) : V3(0.3f, -0.3f, 0.9f);
    Vec3 gunDir = rig.UpDir(Normalize(carry));
    const bool aimingForward = p.aim;
    // A gunTilt of 0 points along z; the 0.35 set after a shot lifts the muzzle by about 20
    // degrees.
    if (aimingForward) gunDir = rig.UpDir(V3(0, std::sin(p.gunTilt), std::cos(p.gunTilt)));
    else if (p.shoulder[0] + p.elbow[0] < 0.5f) gunDir = RotX(fore[0], -PI / 2);
    if (look.gun == GUN_LAUNCHER) {
        // Carried on the right shoulder, turned out a little so its length shows from the front.
        Vec3 shoulderTop = rig.Up(V3(-7.0f * b * s, hipY + 19 * s, 0));
        // Placed from the shoulder and not from the hand, so changing the arm pose does not move
        // the launcher.
        AddGun(sc, look.gun, shoulderTop, rig.UpDir(Normalize(V3(-0.62f, 0.22f + p.gunTilt, 0.75f))), s, p.flash);
    } else if (look.gun == GUN_TWIN || look.gun == GUN_QUAD) {
        // Held at the hips and splayed outwards, so the barrels read in the front view.
        for (int i = 0; i < 2; i++) {
            float side = i ? 1.0f : -1.0f;
            Vec3 d = aimingForward ? V3(side * 0.55f, -0.05f, 0.83f) : V3(side * 0.72f, -0.3f, 0.62f);
            // GUN_QUAD flashes at both hands together, GUN_TWIN only at the one flashSide names.
            AddGun(sc, look.gun, hands[i], rig.UpDir(Normalize(d)), s, p.flash && (look.gun == GUN_QUAD || p.flashSide == i));
        }
    } else if (look.gun == GUN_ARM) {
        AddGun(sc, look.gun, hands[0], fore[0], s, p.flash);
    } else {
        AddGun(sc, look.gun, hands[0], gunDir, s, p.flash);
    }
}

// Renders a figure, shrinking it about the floor centre until it stays clear of the square's
// sides (falling bodies of the big bosses would otherwise be cut off).
void RenderFitted(Scene sc, Canvas *c) {
    // Each try draws on a fresh copy of the canvas, so a rejected one leaves nothing behind and
    // what was drawn before the figure is kept. The ninth try is accepted even if it still
    // touches, by then at 0.93^8, about 0.56 of the size.
    for (int attempt = 0;; attempt++) {
        Canvas tmp = *c;
        RenderScene(sc, &tmp);
        bool touches = false;
        for (int y = 0; y < tmp.h && !touches; y++) touches = tmp.Solid(0, y) || tmp.Solid(tmp.w - 1, y);
        if (!touches || attempt == 8) {
            *c = tmp;
            return;
        }
        // The offset shrinks with the zoom, so the figure's placement stays in proportion to its
        // size.
        sc.zoom *= 0.93f;
        sc.offset = sc.offset * 0.93f;
    }
}

}  // namespace

Look HeroLook() {
    Look l;
    l.tunic = RAMP_MOSS;
    l.tunicLight = 0.45f;
    l.tunicDark = 1.0f;
    l.trousers = RAMP_BROWN;
    l.head = GEAR_BARE;
    l.gear = RAMP_BROWN;
    l.gun = GUN_SMG;
    return l;
}

// Fills an ellipse centred on (32, 62) with half-height 2, testing pixel centres. With rx = 9, row
// 61 covers x 23 to 40 and row 60 only x 26 to 37.
void FloorShadow(Canvas *c, float rx) {
    for (int y = 60; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            float dx = (x + 0.5f - 32) / rx, dy = (y + 0.5f - 62) / 2.0f;
            if (dx * dx + dy * dy <= 1) c->Set(x, y, 31);
        }
}

// An rx of 0 draws nothing: x + 0.5 - 32 is never 0, so with IEEE floats dx becomes infinite and
// no pixel passes the test. DrawDog passes 0 when progress is 0.
void BloodPool(Canvas *c, float rx, uint32_t seed) {
    for (int y = 55; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            float dx = (x + 0.5f - 32) / rx, dy = (y + 0.5f - 61) / 3.0f;
            // The noise moves the limit in and out from place to place, which gives the pool a
            // ragged outline.
            float edge = 0.75f + 0.35f * ValueNoise(seed, x / 3.0f, y / 2.0f);
            if (dx * dx + dy * dy <= edge) c->Set(x, y, RampColour(RAMP_RED, 0.7f + 0.25f * HashUnit(seed, x, y)));
        }
}

// Poses, builds, places and renders a figure. The shadow or pool goes onto the canvas before the
// render, so the figure is drawn over it. Without f.ground there is neither, and the figure is
// rendered once without being fitted to the square.
void DrawHuman(Canvas *c, const Look &look, const Frame &f) {
    Scene sc;
    Pose p = PoseFor(look, f);
    BuildHuman(&sc, look, p);
    sc.yaw = -f.rotation * PI / 4;
    sc.zoom = f.zoom;
    sc.offset = V3(0, f.lift, 0);
    float h = 56 * look.height;
    if (f.kind == FR_DIE || f.kind == FR_DEAD) {
        float t = f.kind == FR_DEAD ? 1.0f : f.progress;
        // Falls over sideways about the feet and comes to rest centred on the floor.
        sc.roll = t * (PI / 2) * 0.98f;
        sc.pivot = V3(0, 0, 0);
        // Rolling about the feet leaves the body lying off to one side, so it is shifted back by
        // about half its height: 56 * 0.52 = 29 units at height 1 when t = 1. The bulk term raises
        // it by its thickness, and t * t holds most of that lift back until late in the fall.
        sc.offset = sc.offset + V3(-h * 0.52f * t, 5.0f * look.bulk * t * t, 0);
        // While dying there is no pool until t passes 0.6. It then widens with the fall, at height
        // 1 to 12 * 0.8 = 9.6 for t = 0.8, and reaches 22 once dead.
        if (f.ground && f.kind == FR_DEAD) BloodPool(c, 22 * look.height, 31);
        else if (f.ground && t > 0.6f) BloodPool(c, 12 * look.height * t, 17);
    } else if (f.kind != FR_JUMP && f.ground) {
        FloorShadow(c, 11 * look.bulk * look.height);
    }
    if (f.ground) RenderFitted(sc, c);
    else RenderScene(sc, c);
}

// Builds a dog with its nose towards +z and its standing feet near y = 0, in fixed units without a
// Look. FR_WALK, FR_JUMP, FR_DIE and FR_DEAD have poses of their own; other kinds stand still.
// f.zoom, f.lift and f.ground have no effect here.
void DrawDog(Canvas *c, const Frame &f) {
    Scene sc;
    const ArtRamp fur = RAMP_WOOD;
    float legSwing[4] = {0, 0, 0, 0};  // front right, front left, back right, back left
    float pitch = 0, jaw = 0.15f, rise = 0;
    if (f.kind == FR_WALK) {
        const float ph[4] = {0.55f, 0.15f, -0.55f, -0.15f};
        float a = ph[f.phase & 3];
        legSwing[0] = a;
        legSwing[1] = a * 0.7f;
        legSwing[2] = -a;
        legSwing[3] = -a * 0.7f;
        rise = (f.phase & 1) ? 1.0f : 0.0f;
    } else if (f.kind == FR_JUMP) {
        const float pt[3] = {0.35f, 0.6f, 0.3f};
        pitch = -pt[f.phase % 3];
        jaw = f.phase == 1 ? 0.75f : 0.45f;
        legSwing[0] = legSwing[1] = 1.0f;
        legSwing[2] = legSwing[3] = -0.3f;
        rise = f.phase == 1 ? 5 : 2;
    }
    AddBall(&sc, V3(0, 16 + rise, -3), V3(4.3f, 5.0f, 10.5f), fur, 1, 0.2f, 0.9f);
    AddBall(&sc, V3(0, 17 + rise, 5), V3(4.8f, 5.8f, 5.5f), fur, 1, 0.15f, 0.85f);
    AddBall(&sc, V3(0, 14 + rise, 5.5f), V3(3.4f, 3.5f, 4.5f), RAMP_SKIN, 1, 0.3f, 0.9f);
    AddCapsule(&sc, V3(0, 19 + rise, 7), V3(0, 23 + rise, 11), 3.0f, fur, 1, 0.2f, 0.85f);
    AddCylinder(&sc, V3(0, 20.5f + rise, 8.3f), V3(0, 21.8f + rise, 9.6f), 3.3f, RAMP_RED, 1, 0.3f, 0.8f);
    Vec3 head = V3(0, 24 + rise, 12);
    AddBall(&sc, head, V3(3.6f, 3.5f, 3.9f), fur, 2, 0.15f, 0.85f);
    Vec3 snout = head + V3(0, -0.8f, 4.2f);
    AddBall(&sc, snout, V3(2.0f, 1.6f, 2.9f), fur, 2, 0.25f, 0.9f);
    AddBall(&sc, snout + V3(0, 0.7f, 2.8f), V3(0.9f, 0.8f, 0.7f), RAMP_GREY, 2, 0.9f, 1.0f);
    Vec3 jawDir = Normalize(V3(0, -std::sin(jaw), std::cos(jaw)));
    AddCapsule(&sc, snout + V3(0, -1.2f, -1.0f), snout + V3(0, -1.2f, -1.0f) + jawDir * 3.8f, 1.0f, fur, 3, 0.35f, 0.9f);
    // Only the jump poses open the jaw past 0.3, so the red mouth and fangs appear only there.
    if (jaw > 0.3f) {
        AddBall(&sc, snout + V3(0, -1.0f, 1.0f), V3(1.2f, 0.9f, 1.6f), RAMP_RED, 3, 0.3f, 0.6f);
        for (int i = 0; i < 2; i++) AddBall(&sc, snout + V3(i ? 1.0f : -1.0f, -0.9f, 2.2f), V3(0.35f, 0.7f, 0.35f), RAMP_BONE, 3, 0.0f, 0.2f);
    }
    for (int i = 0; i < 2; i++) {
        float side = i ? 1.0f : -1.0f;
        AddBall(&sc, head + V3(side * 1.6f, 0.9f, 3.2f), V3(0.6f, 0.6f, 0.5f), RAMP_GREY, 2, 1, 1);
        AddCapsule(&sc, head + V3(side * 2.0f, 2.5f, -0.5f), head + V3(side * 2.8f, 5.4f, -1.6f), 1.1f, fur, 2, 0.45f, 0.95f);
    }
    AddCapsule(&sc, V3(0, 19 + rise, -12), V3(0, 23 + rise, -16), 1.1f, fur, 1, 0.3f, 0.9f);
    const Vec3 legRoot[4] = {V3(-2.8f, 14, 6), V3(2.8f, 14, 6), V3(-2.9f, 14, -10), V3(2.9f, 14, -10)};
    for (int i = 0; i < 4; i++) {
        Vec3 top = legRoot[i] + V3(0, rise, 0);
        float a = legSwing[i];
        Vec3 mid = top + V3(0, -std::cos(a), std::sin(a)) * 7.5f;
        // The lower front leg follows at 0.4 of the swing, while the hind one is turned 0.5
        // radians back, which forms the hock. Standing, a front leg ends at 14 - 7.5 - 6.5 = 0, on
        // the floor.
        float b = i < 2 ? a * 0.4f : a - 0.5f;
        Vec3 foot = mid + V3(0, -std::cos(b), std::sin(b)) * 6.5f;
        int g = 4 + i;
        AddCapsule(&sc, top, mid, i < 2 ? 1.7f : 2.1f, fur, g, 0.25f, 0.9f);
        AddCapsule(&sc, mid, foot, 1.3f, fur, g, 0.3f, 0.95f);
        AddBall(&sc, foot + V3(0, 0.3f, 0.6f), V3(1.4f, 0.9f, 1.9f), fur, g, 0.45f, 0.95f);
    }
    sc.yaw = -f.rotation * PI / 4;
    sc.pitch = pitch;
    sc.pivot = V3(0, 0, -10);
    // Has to come after the general view settings, because it replaces yaw, pitch and pivot. A
    // dying dog therefore looks the same for every rotation.
    if (f.kind == FR_DIE || f.kind == FR_DEAD) {
        float t = f.kind == FR_DEAD ? 1.0f : f.progress;
        // Shown side on, it keels over onto its flank, back towards the viewer.
        sc.yaw = PI / 2;
        sc.pitch = -t * PI / 2 * 0.9f;
        sc.pivot = V3(0, 0, 0);
        sc.offset = V3(0, 4 * t, 0);
        BloodPool(c, (f.kind == FR_DEAD ? 16 : 10 * t), 23);
    } else if (f.kind != FR_JUMP) {
        FloorShadow(c, 9);
    }
    RenderFitted(sc, c);
}

// The two frames are 0 and 1: frame 1 lifts the shroud by 1.5, raises the hands a little more and
// swaps the lobes of the hem.
void DrawGhost(Canvas *c, ArtRamp ramp, int frame) {
    // A hooded shroud that widens to a ragged hem and floats above the floor; a dark hollow
    // under the hood with two glowing eyes.
    Scene sc;
    float bob = frame ? 1.5f : 0;
    for (int k = 0; k < 5; k++) {
        float y = 22 + k * 5.5f, r = 11.5f - k * 1.3f;
        AddBall(&sc, V3(0, y + bob, 0), V3(r, 5.5f, r * 0.75f), ramp, 1, 0.0f, 0.6f);
    }
    AddBall(&sc, V3(0, 48 + bob, 0), V3(7.5f, 8.0f, 7.0f), ramp, 1, 0.0f, 0.55f);
    AddBall(&sc, V3(0, 54 + bob, -1.5f), V3(3.5f, 4.5f, 3.5f), ramp, 1, 0.0f, 0.5f);
    for (int k = 0; k < 6; k++) {
        float x = -10 + k * 4.0f;
        // Long and short lobes alternate along the hem, and adding frame swaps them, so it
        // ripples. In frame 0 the long ones end at 18 - 4.5 - 4.5 = 9 units, clear of the floor.
        float drop = ((k + frame) & 1) ? 4.5f : 1.0f;
        AddBall(&sc, V3(x, 18 - drop + bob, 0.5f), V3(2.4f, 4.5f, 3.2f), ramp, 1, 0.1f, 0.7f);
    }
    // The hollow comes forward to z = 4.6 + 2.8 = 7.4, just past the hood's 7.0, and the eyes are
    // centred at 7.6, so neither is buried.
    AddBall(&sc, V3(0, 46.5f + bob, 4.6f), V3(4.8f, 5.2f, 2.8f), RAMP_GREY, 2, 0.95f, 1.0f);
    for (int i = 0; i < 2; i++) {
        float side = i ? 1.0f : -1.0f;
        AddBall(&sc, V3(side * 2.0f, 47.5f + bob, 7.6f), V3(1.1f, 1.3f, 0.6f), RAMP_GOLD, 3, 0.0f, 0.0f);
        Glow(&sc);
        // Sleeves reaching forward.
        AddCapsule(&sc, V3(side * 8.5f, 40 + bob, 1), V3(side * 10.5f, 33 + bob + frame, 7), 2.4f, ramp, 4 + i, 0.05f, 0.65f);
    }
    RenderScene(sc, c);
}
