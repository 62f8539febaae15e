// Statics and pickups by static type.
#include "art/figures.h"

#include <cmath>

namespace {

// A float, so angles such as k * PI / 5 stay in float. The product comes first on purpose: k / 5
// alone would be an integer division and give 0 for the first five steps.
constexpr float PI = 3.14159265f;

// Floor objects are seen a little from above, as the eye is at half the wall's height.
constexpr float LOOK_DOWN = -0.45f;

// The models here share one space: y rises from the floor at 0 to 64 at the top of the sprite, x
// runs across with 0 in the middle, and positive z points at the viewer. The whole number after
// the ramp is the shape's group, and the two fractions after it are its light and dark ends on the
// ramp.
void Barrel(Scene *sc, ArtRamp r, bool wood) {
    AddCylinder(sc, V3(0, 0, 0), V3(0, 26, 0), 10, r, 1, wood ? 0.25f : 0.3f, 0.95f);
    // Hoops must be wider than the body's radius of 10, or they would vanish inside it. The last
    // one covers 24 to 26 and so ends level with the lid.
    for (float y : {2.0f, 12.0f, 24.0f})
        AddCylinder(sc, V3(0, y, 0), V3(0, y + 2, 0), wood ? 10.5f : 10.4f, wood ? RAMP_GREY : r, 2, wood ? 0.5f : 0.15f, 0.95f);
    // Gives the wooden barrel its belly: centred at z 9.5 and 2 deep, it reaches 11.5, past the
    // staves at 10. It shares group 1 with the body so that no rim is drawn round the bulge.
    if (wood) AddBall(sc, V3(0, 13, 9.5f), V3(7, 9, 2), r, 1, 0.2f, 0.9f);
}

// r is the radius of a round top or half the length of a square-cut one, and h is the height of
// the table's upper face. Both tops reach down to at least h - 2, where the legs end, so no gap
// shows.
void TableTop(Scene *sc, float r, float h, bool round, bool chairs) {
    if (round) AddCylinder(sc, V3(0, h - 2, 0), V3(0, h, 0), r, RAMP_WOOD, 1, 0.1f, 0.8f);
    else AddBox(sc, V3(0, h - 1, 0), V3(0, 0, 1), V3(0, 1, 0), V3(r, 1.2f, r * 0.6f), RAMP_WOOD, 1, 0.1f, 0.8f);
    // Legs are set in from the edge. For r = 12 the long table gets lx = 10 and lz = 5.2; for r =
    // 13 the round one gets 7.15 both ways, which keeps the corner legs inside the circle.
    float lx = round ? r * 0.55f : r - 2, lz = round ? r * 0.55f : r * 0.6f - 2;
    // Bit 0 of k picks the side in x and bit 1 the side in z, so 0..3 visits the four corners
    // once.
    for (int k = 0; k < 4; k++)
        AddCapsule(sc, V3(k & 1 ? lx : -lx, 0, k & 2 ? lz : -lz), V3(k & 1 ? lx : -lx, h - 2, k & 2 ? lz : -lz), 1.1f, RAMP_WOOD, 2, 0.3f, 0.95f);
    if (chairs)
        for (int k = 0; k < 2; k++) {
            // The seat is 4 to either side of x, so its inner edge lies flush with the table's
            // end. With r = 12 the chair stands at 16 and its seat runs from 12 to 20.
            float x = k ? r + 4 : -r - 4;
            AddBox(sc, V3(x, 9, 0), V3(0, 0, 1), V3(0, 1, 0), V3(4, 1, 4), RAMP_WOOD, 3, 0.2f, 0.9f);
            // The back sits on the side away from the table, hence the sign that follows k.
            AddBox(sc, V3(x + (k ? 3.5f : -3.5f), 15, 0), V3(0, 0, 1), V3(0, 1, 0), V3(0.8f, 6, 4), RAMP_WOOD, 3, 0.2f, 0.9f);
            for (int q = 0; q < 4; q++)
                AddCapsule(sc, V3(x + (q & 1 ? 3 : -3), 0, q & 2 ? 3 : -3), V3(x + (q & 1 ? 3 : -3), 8, q & 2 ? 3 : -3), 0.7f, RAMP_WOOD, 3, 0.4f, 0.95f);
        }
}

// Two separate poses under one name. The lying one is laid out along x at floor height; the
// hanging one is built upwards from base, so changing base moves the body while the chain still
// starts at the top edge.
void Skeleton(Scene *sc, bool hanging) {
    float base = hanging ? 12 : 0;
    if (!hanging) {
        // Lying along the floor, across the view.
        AddBall(sc, V3(-16, 3, 0), V3(3.6f, 3.3f, 3.6f), RAMP_BONE, 1, 0.1f, 0.7f);
        AddCapsule(sc, V3(-12, 2, 0), V3(2, 2, 0), 1, RAMP_BONE, 2, 0.1f, 0.7f);
        // Ribs run in z, across the spine, at x from -9 to -0.2, which keeps them within the
        // spine's stretch of -12 to 2.
        for (int k = 0; k < 5; k++) AddCylinder(sc, V3(-9 + k * 2.2f, 2, -3), V3(-9 + k * 2.2f, 2, 3), 0.6f, RAMP_BONE, 3, 0.2f, 0.8f);
        for (int k = 0; k < 2; k++) {
            AddCapsule(sc, V3(2, 2, k ? 2 : -2), V3(10, 1.5f, k ? 4 : -3), 0.9f, RAMP_BONE, 4, 0.1f, 0.7f);
            AddCapsule(sc, V3(10, 1.5f, k ? 4 : -3), V3(18, 1.2f, k ? 3 : -4), 0.8f, RAMP_BONE, 4, 0.1f, 0.7f);
            AddCapsule(sc, V3(-11, 2, k ? 3 : -3), V3(-4, 1.5f, k ? 7 : -7), 0.7f, RAMP_BONE, 5, 0.1f, 0.7f);
        }
        return;
    }
    // The chain ends at 52, just inside the skull, whose top is at 49 + 3.8 = 52.8. The feet end
    // at base - 8 = 4, clear of the floor; a base under 8 would push them through it.
    AddCapsule(sc, V3(0, 64, 0), V3(0, base + 40, 0), 0.5f, RAMP_GREY, 9, 0.6f, 0.9f);
    AddBall(sc, V3(0, base + 37, 0), V3(3.4f, 3.8f, 3.4f), RAMP_BONE, 1, 0.1f, 0.7f);
    // Light and dark are both 1, so the eye sockets come out as one flat dark tone however they
    // face. They need a z of 2.8 to break through the front of the skull.
    for (int i = 0; i < 2; i++) AddBall(sc, V3(i ? 1.3f : -1.3f, base + 37.5f, 2.8f), V3(0.9f, 1.0f, 0.6f), RAMP_GREY, 6, 1, 1);
    AddCapsule(sc, V3(0, base + 33, 0), V3(0, base + 17, 0), 0.9f, RAMP_BONE, 2, 0.1f, 0.7f);
    for (int k = 0; k < 4; k++) AddCylinder(sc, V3(-4, base + 30 - k * 2.6f, 0.5f), V3(4, base + 30 - k * 2.6f, 0.5f), 0.6f, RAMP_BONE, 3, 0.1f, 0.7f);
    for (int i = 0; i < 2; i++) {
        // Mirrors one set of limb coordinates to the left and right. Upper and lower parts of a
        // limb meet at the same point and share a group, so the joint shows no rim.
        float s = i ? 1.0f : -1.0f;
        AddCapsule(sc, V3(s * 5, base + 31, 0), V3(s * 6, base + 20, 1), 0.8f, RAMP_BONE, 4, 0.1f, 0.7f);
        AddCapsule(sc, V3(s * 6, base + 20, 1), V3(s * 5.5f, base + 11, 2), 0.7f, RAMP_BONE, 4, 0.1f, 0.7f);
        AddCapsule(sc, V3(s * 2.5f, base + 16, 0), V3(s * 3, base + 3, 0.5f), 0.9f, RAMP_BONE, 5, 0.1f, 0.7f);
        AddCapsule(sc, V3(s * 3, base + 3, 0.5f), V3(s * 3.2f, base - 8, 0), 0.8f, RAMP_BONE, 5, 0.1f, 0.7f);
    }
}

// Hangs from the top edge by a short chain. The occupant uses groups 4 to 6, apart from the cage's
// 1 to 3, so bones and bars stay distinct where they cross.
void Cage(Scene *sc, bool skeleton) {
    AddCapsule(sc, V3(0, 64, 0), V3(0, 56, 0), 0.6f, RAMP_GREY, 1, 0.6f, 0.95f);
    AddBall(sc, V3(0, 52, 0), V3(9, 5, 9), RAMP_GREY, 1, 0.55f, 1.0f);
    // Ten bars, 36 degrees apart, run from the middle of the dome at 52 down to 8. That is inside
    // the floor plate, which spans 6 to 9, so the lower ends are hidden.
    for (int k = 0; k < 10; k++) {
        float a = k * PI / 5;
        AddCylinder(sc, V3(std::cos(a) * 9, 52, std::sin(a) * 9), V3(std::cos(a) * 9, 8, std::sin(a) * 9), 0.55f, RAMP_GREY, 2, 0.5f, 1.0f);
    }
    AddCylinder(sc, V3(0, 6, 0), V3(0, 9, 0), 9.5f, RAMP_GREY, 3, 0.55f, 1.0f);
    // The pose has to stay within the bars' radius of 9. The farthest point is the raised hand at
    // x -6, z 2, about 6.3 from the axis.
    if (skeleton) {
        AddBall(sc, V3(-2, 36, 0), V3(3.2f, 3.5f, 3.2f), RAMP_BONE, 4, 0.1f, 0.7f);
        AddCapsule(sc, V3(-1, 32, 0), V3(0, 16, 0), 0.9f, RAMP_BONE, 5, 0.1f, 0.7f);
        for (int k = 0; k < 3; k++) AddCylinder(sc, V3(-3.5f, 29 - k * 2.6f, 0.5f), V3(3.5f, 29 - k * 2.6f, 0.5f), 0.55f, RAMP_BONE, 5, 0.1f, 0.7f);
        AddCapsule(sc, V3(-3, 14, 0), V3(4, 10, 3), 0.8f, RAMP_BONE, 6, 0.1f, 0.7f);
        AddCapsule(sc, V3(3, 14, 0), V3(-4, 10, 3), 0.8f, RAMP_BONE, 6, 0.1f, 0.7f);
        AddCapsule(sc, V3(-4, 30, 0), V3(-6, 40, 2), 0.7f, RAMP_BONE, 6, 0.1f, 0.7f);
    }
}

// One name for two lamps: a standing one whose pole ends inside the shade, and a hanging one on a
// chain from the top edge. Both give the bulb equal light and dark ends, which leaves it evenly
// bright with no shaded side.
void Lamp(Scene *sc, bool floor, ArtRamp shade) {
    if (floor) {
        AddCylinder(sc, V3(0, 0, 0), V3(0, 2, 0), 5, RAMP_GOLD, 1, 0.3f, 0.95f);
        AddCylinder(sc, V3(0, 2, 0), V3(0, 40, 0), 0.9f, RAMP_GOLD, 2, 0.2f, 0.9f);
        AddBall(sc, V3(0, 43, 0), V3(7, 6, 7), shade, 3, 0.05f, 0.5f);
        AddBall(sc, V3(0, 39, 0), V3(3, 2, 3), RAMP_GOLD, 4, 0.0f, 0.0f);
        Glow(sc);
        return;
    }
    AddCapsule(sc, V3(0, 64, 0), V3(0, 56, 0), 0.5f, RAMP_GREY, 1, 0.5f, 0.9f);
    AddBall(sc, V3(0, 53, 0), V3(8, 4, 8), shade, 2, 0.2f, 0.8f);
    // The shade reaches down to 49 and the bulb to 47.8, so a strip of the bulb shows below it.
    AddBall(sc, V3(0, 50, 0), V3(3, 2.2f, 3), RAMP_GOLD, 3, 0.0f, 0.0f);
    Glow(sc);
}

void Chandelier(Scene *sc) {
    AddCapsule(sc, V3(0, 64, 0), V3(0, 54, 0), 0.6f, RAMP_GOLD, 1, 0.3f, 0.9f);
    AddCylinder(sc, V3(0, 50, 0), V3(0, 52, 0), 11, RAMP_GOLD, 1, 0.2f, 0.9f);
    // Six candles, 60 degrees apart, at radius 10 so that they stand on the ring of radius 11.
    // Each is 52 to 56 high, and its flame begins just above at 56.2.
    for (int k = 0; k < 6; k++) {
        float a = k * PI / 3;
        Vec3 p = V3(std::cos(a) * 10, 52, std::sin(a) * 10);
        AddCylinder(sc, p, p + V3(0, 4, 0), 1, RAMP_BONE, 2, 0.0f, 0.4f);
        AddBall(sc, p + V3(0, 6, 0), V3(1.1f, 1.8f, 1.1f), RAMP_GOLD, 3, 0.0f, 0.0f);
        // Glow is given no shape, so it is called directly after the flame it is meant for, once
        // per candle.
        Glow(sc);
    }
}

// The seed feeds the hash that varies the foliage, so a given seed repeats the same plant. The
// last argument of HashUnit keeps the values apart: 1 for the crown's radius, 2 for its height, 3
// for the height of a leaf.
void Plant(Scene *sc, bool tree, uint32_t seed) {
    AddCylinder(sc, V3(0, 0, 0), V3(0, 10, 0), 6.5f, RAMP_BRICK, 1, 0.35f, 0.95f);
    AddCylinder(sc, V3(0, 9, 0), V3(0, 11, 0), 7.2f, RAMP_BRICK, 1, 0.3f, 0.9f);
    if (tree) {
        AddCapsule(sc, V3(0, 10, 0), V3(0, 30, 0), 1.4f, RAMP_WOOD, 2, 0.4f, 0.95f);
        for (int k = 0; k < 9; k++) {
            // A step of 2.4 radians is close to the golden angle, so the nine clumps spread round
            // the trunk without lining up in spokes. A hash of 0.5 gives r = 7 and, for the
            // height, 42.
            float a = k * 2.4f, r = 5 + 4 * HashUnit(seed, k, 1);
            AddBall(sc, V3(std::cos(a) * r, 36 + 12 * HashUnit(seed, k, 2), std::sin(a) * r), V3(6, 5.5f, 6), RAMP_GREEN, 3 + (k & 1), 0.45f, 1.0f);
        }
    } else {
        for (int k = 0; k < 8; k++) {
            float a = k * PI / 4;
            // Leaves alternate between groups 3 and 4, so neighbours are parted by a rim. The
            // count of eight is even, which keeps the last leaf different from the first one
            // beside it as well.
            AddCapsule(sc, V3(0, 11, 0), V3(std::cos(a) * 11, 17 + 9 * HashUnit(seed, k, 3), std::sin(a) * 11), 1.8f, RAMP_GREEN, 3 + (k & 1), 0.4f, 1.0f);
        }
        AddBall(sc, V3(0, 14, 0), V3(5, 5, 5), RAMP_GREEN, 5, 0.5f, 1.0f);
    }
}

void Vase(Scene *sc) {
    AddBall(sc, V3(0, 11, 0), V3(8, 10, 8), RAMP_BLUE, 1, 0.1f, 0.85f);
    AddCylinder(sc, V3(0, 18, 0), V3(0, 25, 0), 3.6f, RAMP_BLUE, 2, 0.1f, 0.8f);
    AddCylinder(sc, V3(0, 24, 0), V3(0, 26, 0), 5, RAMP_BLUE, 2, 0.05f, 0.7f);
    // The band needs a radius of 8.3 to show, as the belly is 8 wide at its fullest, at height 11,
    // in the middle of the band's reach.
    AddCylinder(sc, V3(0, 9, 0), V3(0, 12, 0), 8.3f, RAMP_GOLD, 3, 0.2f, 0.8f);
    AddCylinder(sc, V3(0, 0, 0), V3(0, 2, 0), 5, RAMP_BLUE, 4, 0.3f, 0.95f);
}

// Reuses the human figure: steel for skin and clothes, a visor and no gun make an empty suit. The
// default frame stands facing the viewer with its ground flag set, so the caller returns at once
// and adds no shadow of its own.
void Armour(Canvas *c) {
    Look l;
    l.tunic = RAMP_STEEL; l.trousers = RAMP_STEEL; l.boots = RAMP_STEEL; l.skin = RAMP_STEEL;
    l.tunicLight = 0.0f; l.tunicDark = 0.75f; l.armour = true; l.head = GEAR_VISOR; l.gun = GUN_NONE;
    Frame f;
    DrawHuman(c, l, f);
    // A halberd beside it.
    DrawLine(c, 44, 6, 44, 63, RampColour(RAMP_WOOD, 0.6f));
    // The blade is painted in canvas pixels, where y runs down, after the figure, so it lies over
    // whatever the suit has drawn there.
    FillRect(c, 42, 6, 5, 6, RampColour(RAMP_GREY, 0.3f));
    FillRect(c, 45, 7, 3, 3, RampColour(RAMP_GREY, 0.15f));
}

// There is no real hollow. A disc whose top at 17.3 just clears the rim's top at 17 stands for the
// inside: mid-blue for water, or grey at 0.95 to 1.0, nearly black, for a dry shaft. Level with
// the rim or lower, it would be buried in the stone.
void Well(Scene *sc, bool water) {
    AddCylinder(sc, V3(0, 0, 0), V3(0, 15, 0), 15, RAMP_GREY, 1, 0.3f, 0.9f);
    AddCylinder(sc, V3(0, 15, 0), V3(0, 17, 0), 16, RAMP_GREY, 2, 0.15f, 0.8f);
    AddCylinder(sc, V3(0, 16, 0), V3(0, 17.3f, 0), 12.5f, water ? RAMP_SKY : RAMP_GREY, 3, water ? 0.5f : 0.95f, water ? 0.8f : 1.0f);
}

void Flag(Scene *sc) {
    AddCylinder(sc, V3(0, 0, 0), V3(0, 3, 0), 6, RAMP_GREY, 1, 0.3f, 0.9f);
    AddCylinder(sc, V3(-6, 0, 0), V3(-6, 56, 0), 0.9f, RAMP_WOOD, 2, 0.3f, 0.9f);
    AddBall(sc, V3(-6, 57, 0), V3(1.6f, 1.6f, 1.6f), RAMP_GOLD, 3, 0.1f, 0.6f);
    // The cloth is six upright strips, 3 apart and 3.2 wide, so they overlap slightly and leave no
    // slits. The sine moves them up to 1.5 in depth for a wave, and the common group 4 keeps rims
    // from showing as seams.
    for (int k = 0; k < 6; k++)
        AddBox(sc, V3(-2.5f + k * 3, 43, std::sin(k * 1.2f) * 1.5f), V3(0, 0, 1), V3(0, 1, 0), V3(1.6f, 11, 0.6f), RAMP_RED, 4, 0.2f, 0.9f);
}

void Stove(Scene *sc) {
    AddBox(sc, V3(0, 11, 0), V3(0, 0, 1), V3(0, 1, 0), V3(11, 11, 7), RAMP_GREY, 1, 0.55f, 1.0f);
    // Centred at z 7.2 and half a unit thick either way, the fire door stands 0.7 proud of the
    // front at 7.
    AddBox(sc, V3(0, 9, 7.2f), V3(0, 0, 1), V3(0, 1, 0), V3(5, 4, 0.5f), RAMP_ORANGE, 2, 0.1f, 0.5f);
    // Placed before the pipe and the lid are added, so that it follows the fire door directly.
    Glow(sc);
    AddCylinder(sc, V3(6, 22, -2), V3(6, 54, -2), 2.2f, RAMP_GREY, 3, 0.6f, 1.0f);
    AddCylinder(sc, V3(-5, 22, 1), V3(-5, 25, 1), 4, RAMP_GREY, 4, 0.4f, 0.95f);
}

void SpearRack(Scene *sc) {
    AddBox(sc, V3(0, 2, 0), V3(0, 0, 1), V3(0, 1, 0), V3(12, 2, 4), RAMP_WOOD, 1, 0.2f, 0.9f);
    AddBox(sc, V3(0, 30, -2), V3(0, 0, 1), V3(0, 1, 0), V3(13, 1.5f, 2), RAMP_WOOD, 1, 0.2f, 0.9f);
    // Spears stand at x -10 to 10 in steps of 5. Shaft and head share the group 2 + k, so each
    // spear is outlined as one piece and apart from the others.
    for (int k = 0; k < 5; k++) {
        float x = -10 + k * 5;
        AddCylinder(sc, V3(x, 3, 0), V3(x, 50, -1), 0.7f, RAMP_WOOD, 2 + k, 0.3f, 0.9f);
        AddBall(sc, V3(x, 53, -1), V3(1.3f, 3.5f, 0.6f), RAMP_GREY, 2 + k, 0.0f, 0.6f);
    }
}

// A bust on a plinth. The nose is in the head's group so that it is modelled by shading alone,
// while the hair has its own group and gets an outline.
void Statue(Scene *sc) {
    AddBox(sc, V3(0, 8, 0), V3(0, 0, 1), V3(0, 1, 0), V3(7, 8, 7), RAMP_GREY, 1, 0.3f, 0.85f);
    AddBox(sc, V3(0, 16.5f, 0), V3(0, 0, 1), V3(0, 1, 0), V3(8, 1, 8), RAMP_GREY, 1, 0.15f, 0.8f);
    AddBall(sc, V3(0, 24, 0), V3(8, 6, 5), RAMP_GREY, 2, 0.1f, 0.75f);
    AddBall(sc, V3(0, 35, 0.5f), V3(4.2f, 5, 4.5f), RAMP_GREY, 3, 0.05f, 0.75f);
    AddBall(sc, V3(0, 34, 4.2f), V3(1, 1.3f, 1), RAMP_GREY, 3, 0.1f, 0.7f);
    AddBall(sc, V3(0, 38, -0.5f), V3(4.5f, 3, 4.6f), RAMP_GREY, 4, 0.1f, 0.8f);
}

void Bed(Scene *sc) {
    AddBox(sc, V3(0, 6, 0), V3(0, 0, 1), V3(0, 1, 0), V3(14, 3, 9), RAMP_WOOD, 1, 0.3f, 0.9f);
    AddBox(sc, V3(0, 10, 0), V3(0, 0, 1), V3(0, 1, 0), V3(13, 2, 8.5f), RAMP_GREY, 2, 0.05f, 0.5f);
    // The blanket is slightly wider and higher than the mattress so that it covers it. It runs
    // from z -4.5 to 8.5 and leaves the far end, where the pillow lies, in white.
    AddBox(sc, V3(0, 11, 2), V3(0, 0, 1), V3(0, 1, 0), V3(13.3f, 1.6f, 6.5f), RAMP_RED, 3, 0.3f, 0.85f);
    AddBox(sc, V3(0, 14, -10), V3(0, 0, 1), V3(0, 1, 0), V3(14, 14, 1.2f), RAMP_WOOD, 4, 0.2f, 0.9f);
    AddBall(sc, V3(0, 13, -6), V3(6, 2, 2.5f), RAMP_GREY, 5, 0.0f, 0.4f);
    for (int k = 0; k < 2; k++) AddBox(sc, V3(k ? 13 : -13, 3, 8), V3(0, 0, 1), V3(0, 1, 0), V3(1, 3, 1), RAMP_WOOD, 6, 0.4f, 0.95f);
}

void Bucket(Scene *sc) {
    AddCylinder(sc, V3(0, 0, 0), V3(0, 11, 0), 5.5f, RAMP_WOOD, 1, 0.2f, 0.9f);
    // The water's top at 11.3 must stay above the rim at 11 to be seen; its radius of 4.8 leaves
    // 0.7 of wood round it.
    AddCylinder(sc, V3(0, 9, 0), V3(0, 11.3f, 0), 4.8f, RAMP_SKY, 2, 0.5f, 0.8f);
    AddCylinder(sc, V3(0, 2, 0), V3(0, 3, 0), 5.8f, RAMP_GREY, 3, 0.5f, 0.95f);
    AddCapsule(sc, V3(-5.5f, 11, 0), V3(0, 17, 0), 0.4f, RAMP_GREY, 4, 0.5f, 0.95f);
    AddCapsule(sc, V3(0, 17, 0), V3(5.5f, 11, 0), 0.4f, RAMP_GREY, 4, 0.5f, 0.95f);
}

// Either a plate with a meal or a plain bowl of food. In the bowl the food is centred on the rim
// at height 4, so its lower half is hidden and only a mound 1.6 high shows.
void Bowl(Scene *sc, bool meal) {
    if (meal) {
        AddCylinder(sc, V3(0, 0, 0), V3(0, 1.5f, 0), 10, RAMP_GREY, 1, 0.0f, 0.5f);
        AddBall(sc, V3(-1, 4, 0), V3(5.5f, 3.5f, 4), RAMP_ORANGE, 2, 0.3f, 0.95f);
        AddCapsule(sc, V3(3, 4, 1), V3(7, 6, 2), 1.1f, RAMP_BONE, 3, 0.0f, 0.5f);
        AddBall(sc, V3(-6, 2.8f, 4), V3(2, 1.5f, 2), RAMP_GREEN, 4, 0.3f, 0.9f);
        AddBall(sc, V3(4, 2.6f, -4), V3(2.2f, 1.4f, 2.2f), RAMP_GOLD, 5, 0.3f, 0.8f);
        return;
    }
    AddCylinder(sc, V3(0, 0, 0), V3(0, 4, 0), 7, RAMP_RED, 1, 0.3f, 0.9f);
    AddBall(sc, V3(0, 4, 0), V3(5.5f, 1.6f, 5.5f), RAMP_BROWN, 2, 0.4f, 0.95f);
    AddCapsule(sc, V3(-3, 5, 0), V3(3, 6, 1), 0.9f, RAMP_BONE, 3, 0.0f, 0.5f);
}

// Renders its own scene, since the cross has to be painted on the finished picture. The view is
// therefore set here, and the shadow and pickup zoom in DrawStaticSprite do not apply.
void Medkit(Canvas *c) {
    Scene sc;
    AddBox(&sc, V3(0, 5, 0), V3(0, 0, 1), V3(0, 1, 0), V3(10, 5, 6), RAMP_GREY, 1, 0.0f, 0.45f);
    AddBox(&sc, V3(0, 5, 0), V3(0, 0, 1), V3(0, 1, 0), V3(10.3f, 1.2f, 6.3f), RAMP_RED, 2, 0.3f, 0.8f);
    AddBox(&sc, V3(0, 10.5f, 0), V3(0, 0, 1), V3(0, 1, 0), V3(3, 0.8f, 1), RAMP_GREY, 3, 0.5f, 0.9f);
    sc.pitch = LOOK_DOWN;
    sc.pivot = V3(0, 5, 0);
    sc.offset = V3(0, 1, 0);
    RenderScene(sc, c);
    // The red cross on the lid.
    FillRect(c, 29, 51, 6, 8, RampColour(RAMP_RED, 0.4f));
    // Both bars are centred on pixel 32, 55. These are fixed canvas positions, so a change to the
    // box, its pitch or its offset means moving them by hand.
    FillRect(c, 27, 53, 10, 4, RampColour(RAMP_RED, 0.4f));
}

// Groups run without overlap: 1 for the tin, 2 to 9 for the eight rounds, 10 for the magazine and
// 11 for the loose round.
void Clip(Scene *sc) {
    // An open box of cartridges: two rows of brass rounds with copper noses stand in an olive tin,
    // a magazine and a loose round lie beside it, so that it reads as ammunition at a glance.
    AddBox(sc, V3(0, 2.6f, 0), V3(1, 0, 0), V3(0, 1, 0), V3(6.5f, 2.6f, 3.6f), RAMP_OLIVE, 1, 0.35f, 0.95f);
    AddBox(sc, V3(0, 5.3f, -3.4f), V3(1, 0, 0), V3(0, 1, 0), V3(6.5f, 0.3f, 0.3f), RAMP_OLIVE, 1, 0.15f, 0.6f);
    // Each round its own group, so that a dark rim parts it from its neighbours.
    for (int row = 0; row < 2; row++)
        for (int k = 0; k < 4; k++) {
            // Rounds stand at x -4.8, -1.6, 1.6 and 4.8. With a radius of 1.15 they leave 0.9
            // between them. Row 1, k 2, for example, stands at x 1.6, z 1.5 in group 8.
            Vec3 base = V3(-4.8f + 3.2f * k, 4.5f, -1.5f + 3.0f * row);
            AddCylinder(sc, base, base + V3(0, 4.0f, 0), 1.15f, RAMP_GOLD, 2 + 4 * row + k, 0.05f, 0.6f);
            AddBall(sc, base + V3(0, 4.6f, 0), V3(1.0f, 1.5f, 1.0f), RAMP_ORANGE, 2 + 4 * row + k, 0.35f, 0.85f);
        }
    AddBox(sc, V3(10.5f, 1.1f, 1), V3(0.3f, 0, 1), V3(0, 1, 0), V3(1.3f, 1.1f, 4.2f), RAMP_STEEL, 10, 0.3f, 0.9f);
    AddCylinder(sc, V3(-9.5f, 0.9f, 3.5f), V3(-7, 0.9f, 5.2f), 0.9f, RAMP_GOLD, 11, 0.05f, 0.55f);
    AddBall(sc, V3(-6.6f, 0.9f, 5.5f), V3(0.8f, 0.8f, 1.0f), RAMP_ORANGE, 11, 0.35f, 0.85f);
}

// Both guns lie along x with the muzzle to the right. Here the boxes face along x, so their third
// half size is the length: the plain gun's body at -2 with 8 reaches from -10 to 6, where its
// barrel starts.
void LyingGun(Scene *sc, bool chain) {
    if (chain) {
        AddCylinder(sc, V3(-14, 4, 0), V3(4, 4, 0), 4, RAMP_GREY, 1, 0.4f, 0.95f);
        for (int k = 0; k < 4; k++) {
            float a = k * PI / 2;
            // Four barrels at quarter turns, 2.2 from the axis. With their own radius of 0.8 they
            // reach 3.0, which the clamp ring of 3.3 below still encloses.
            AddCylinder(sc, V3(4, 4 + std::sin(a) * 2.2f, std::cos(a) * 2.2f), V3(17, 4 + std::sin(a) * 2.2f, std::cos(a) * 2.2f), 0.8f, RAMP_GREY, 2, 0.35f, 0.9f);
        }
        AddCylinder(sc, V3(14, 4, 0), V3(15.5f, 4, 0), 3.3f, RAMP_GREY, 3, 0.3f, 0.9f);
        AddBox(sc, V3(-6, 9, 0), V3(1, 0, 0), V3(0, 1, 0), V3(1.2f, 1.5f, 5), RAMP_WOOD, 4, 0.2f, 0.9f);
        // This end of the gun reaches x -19. At the pickup zoom of 1.6 that is 30.4 from the
        // middle, just within the 32 available, so there is hardly room to lengthen it.
        AddBox(sc, V3(-16, 3, 0), V3(1, 0, 0), V3(0, 1, 0), V3(2.5f, 3, 3), RAMP_WOOD, 5, 0.2f, 0.9f);
        return;
    }
    AddBox(sc, V3(-2, 4, 0), V3(1, 0, 0), V3(0, 1, 0), V3(1.6f, 2.2f, 8), RAMP_GREY, 1, 0.45f, 0.98f);
    AddCylinder(sc, V3(6, 4.6f, 0), V3(15, 4.6f, 0), 1.0f, RAMP_GREY, 2, 0.4f, 0.95f);
    AddBox(sc, V3(1, 1, 0), V3(0, 1, 0), V3(1, 0, 0), V3(1.0f, 4, 1.3f), RAMP_GREY, 3, 0.5f, 0.98f);
    AddBox(sc, V3(-13, 3.5f, 0), V3(1, 0, 0), V3(0, 1, 0), V3(1.5f, 2.5f, 4), RAMP_WOOD, 4, 0.2f, 0.9f);
    AddBox(sc, V3(-5, 0.8f, 0), V3(0, 1, 0), V3(1, 0, 0), V3(1.0f, 2.5f, 1.3f), RAMP_WOOD, 5, 0.3f, 0.9f);
}

void Candlestick(Scene *sc) {
    AddCylinder(sc, V3(0, 0, 0), V3(0, 2, 0), 5, RAMP_GOLD, 1, 0.1f, 0.8f);
    AddCylinder(sc, V3(0, 2, 0), V3(0, 12, 0), 1.2f, RAMP_GOLD, 2, 0.05f, 0.7f);
    AddBox(sc, V3(0, 12, 0), V3(0, 0, 1), V3(0, 1, 0), V3(7, 0.9f, 0.9f), RAMP_GOLD, 3, 0.05f, 0.7f);
    // The candles at -6.5, 0 and 6.5 start at the middle height of the crossbar, so their feet are
    // sunk in it.
    for (int k = -1; k <= 1; k++) {
        AddCylinder(sc, V3(k * 6.5f, 12, 0), V3(k * 6.5f, 16, 0), 1.1f, RAMP_BONE, 4, 0.0f, 0.4f);
        AddBall(sc, V3(k * 6.5f, 17.5f, 0), V3(0.9f, 1.5f, 0.9f), RAMP_GOLD, 5, 0.0f, 0.0f);
        Glow(sc);
    }
}

void Goblet(Scene *sc) {
    AddCylinder(sc, V3(0, 0, 0), V3(0, 1.5f, 0), 4.5f, RAMP_GOLD, 1, 0.1f, 0.8f);
    AddCylinder(sc, V3(0, 1.5f, 0), V3(0, 7, 0), 1.1f, RAMP_GOLD, 2, 0.05f, 0.7f);
    AddBall(sc, V3(0, 7.5f, 0), V3(2, 1.4f, 2), RAMP_GOLD, 2, 0.05f, 0.7f);
    AddCylinder(sc, V3(0, 8, 0), V3(0, 15, 0), 4.4f, RAMP_GOLD, 3, 0.0f, 0.75f);
    // The stone sits at the front, reaching z 4.8 where the cup ends at 4.4, so it shows as a
    // raised dot.
    AddBall(sc, V3(0, 11, 4.2f), V3(1.1f, 1.1f, 0.6f), RAMP_RED, 4, 0.2f, 0.6f);
}

void JewelBox(Scene *sc) {
    AddBox(sc, V3(0, 4, 0), V3(0, 0, 1), V3(0, 1, 0), V3(9, 4, 6), RAMP_WOOD, 1, 0.2f, 0.9f);
    AddBox(sc, V3(0, 4, 0), V3(0, 0, 1), V3(0, 1, 0), V3(9.3f, 0.8f, 6.3f), RAMP_GOLD, 2, 0.1f, 0.7f);
    // k % 3 sets both depth and colour: red at z -2, green at 0, blue at 2, then the same again.
    // Six gems thus give two slanting rows of three.
    for (int k = 0; k < 6; k++)
        AddBall(sc, V3(-6 + k * 2.4f, 8.6f, -2 + (k % 3) * 2), V3(1.5f, 1.3f, 1.5f), k % 3 == 0 ? RAMP_RED : (k % 3 == 1 ? RAMP_GREEN : RAMP_SKY), 3, 0.05f, 0.6f);
    AddBall(sc, V3(0, 9.5f, 0), V3(4, 1.6f, 3), RAMP_GOLD, 4, 0.0f, 0.6f);
}

void Crown(Scene *sc) {
    AddCylinder(sc, V3(0, 1, 0), V3(0, 7, 0), 7.5f, RAMP_GOLD, 1, 0.0f, 0.75f);
    // Points and stones share the same eight angles, so a stone sits under each point. The points
    // start at 6.5, below the band's top at 7, and the stones reach 8.6, beyond the band's 7.5.
    for (int k = 0; k < 8; k++) {
        float a = k * PI / 4;
        AddBall(sc, V3(std::cos(a) * 7.2f, 9.5f, std::sin(a) * 7.2f), V3(1.2f, 3, 1.2f), RAMP_GOLD, 2, 0.0f, 0.6f);
        AddBall(sc, V3(std::cos(a) * 7.6f, 4, std::sin(a) * 7.6f), V3(1, 1, 1), (k & 1) ? RAMP_RED : RAMP_BLUE, 3, 0.1f, 0.6f);
    }
    // The lining's radius of 7 keeps it within the band, and its top at 8 lets it show one unit
    // above the gold.
    AddBall(sc, V3(0, 4, 0), V3(7, 4, 7), RAMP_PURPLE, 4, 0.3f, 0.9f);
}

void Orb(Canvas *c) {
    // A glowing life orb hovering over the floor, with a white heart inside.
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // Distances are taken from pixel centres to the orb's middle at 32, 46.
            float dx = x + 0.5f - 32, dy = y + 0.5f - 46;
            float d = std::sqrt(dx * dx + dy * dy);
            // Shade grows with distance, and the lower right half is darker by 0.2, as if lit from
            // the upper left. At d = 6.5 this gives 0.6, or 0.8 on the dark side.
            if (d < 11) c->Set(x, y, RampDither(RAMP_SKY, 0.1f + d / 13 + (dx + dy > 0 ? 0.2f : 0), x, y));
            else if (d < 14 && ((x + y) & 1)) c->Set(x, y, RampColour(RAMP_SKY, 0.1f));
        }
    FillEllipse(c, 29, 44, 3, 3, 15);
    FillEllipse(c, 35, 44, 3, 3, 15);
    // The heart's lower part: rows 11, 9, 7, 5, 3 and 1 pixels wide, each starting one pixel
    // further right, so the tip falls on x 32.
    for (int k = 0; k < 6; k++) FillRect(c, 27 + k, 45 + k, 11 - 2 * k, 1, 15);
    FillEllipse(c, 28, 41, 1.5f, 1.2f, 15);
    FloorShadow(c, 7);
}

// The pool goes straight to the canvas while the pieces only join the scene, which the caller
// renders later; that order puts the remains on top of the blood. With pool set there is a wider
// pool, three pieces instead of six, and no skull.
void Gore(Scene *sc, Canvas *c, bool pool, uint32_t seed) {
    BloodPool(c, pool ? 18 : 12, seed);
    for (int k = 0; k < (pool ? 3 : 6); k++) {
        float x = -10 + 20 * HashUnit(seed, k, 1), z = -4 + 8 * HashUnit(seed, k, 2);
        // Even k gives a bone and odd k a lump of flesh. Groups reach at most 6, so the skull's 9
        // stays separate.
        if (k % 2 == 0) AddCapsule(sc, V3(x, 1, z), V3(x + 5, 1.5f, z + 2), 0.9f, RAMP_BONE, 1 + k, 0.1f, 0.7f);
        else AddBall(sc, V3(x, 1.5f, z), V3(2, 1.5f, 2), RAMP_RED, 1 + k, 0.3f, 0.9f);
    }
    if (!pool) AddBall(sc, V3(-2, 3, 0), V3(3.2f, 3, 3.2f), RAMP_BONE, 9, 0.1f, 0.7f);
}

// Fails when the sketch can't be found, with the reason left in error by FindSketch; nothing has
// been drawn by then.
bool Key(Canvas *c, bool gold, std::string *error) {
    // Hovering a little above the floor and turned towards the viewer so it reads at once.
    const Sketch *k;
    if (!FindSketch(gold ? "key_gold" : "key_silver", &k, error)) return false;
    // At scale 2 a sketch w wide covers 2 * w pixels, so starting at 32 - w centres it. One 12
    // wide would run from 20 to 44.
    DrawSketch(c, *k, 32 - k->w, 40, 2);
    FillRect(c, 24, 60, 16, 1, 31);
    return true;
}

void Puddle(Canvas *c) {
    for (int y = 54; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            float dx = (x + 0.5f - 32) / 20, dy = (y + 0.5f - 59) / 3.5f;
            // Noise moves the outline in and out, so the ellipse of 20 by 3.5 gets an uneven
            // shore. A value of 0.5 puts the limit at 0.95, about 19.5 pixels from the middle
            // along the long axis.
            float edge = 0.8f + 0.3f * ValueNoise(5, x / 4.0f, y / 2.0f);
            if (dx * dx + dy * dy < edge) c->Set(x, y, RampDither(RAMP_SKY, 0.55f + 0.3f * dy + 0.1f * dx, x, y));
        }
}

// Fills the whole height, with base and capital 4 high each and the shaft between them from 4 to
// 60.
void Pillar(Scene *sc) {
    AddBox(sc, V3(0, 2, 0), V3(0, 0, 1), V3(0, 1, 0), V3(11, 2, 11), RAMP_GREY, 1, 0.25f, 0.9f);
    AddCylinder(sc, V3(0, 4, 0), V3(0, 60, 0), 8, RAMP_GREY, 2, 0.2f, 0.85f);
    for (int k = 0; k < 8; k++) {
        // The half step of PI / 8 puts a pair of ribs evenly either side of the front instead of
        // one in the middle. At 7.6 + 1.1 they stand 0.7 out of the shaft, and they share its
        // group so that they shade as fluting without rims.
        float a = k * PI / 4 + PI / 8;
        AddCylinder(sc, V3(std::cos(a) * 7.6f, 6, std::sin(a) * 7.6f), V3(std::cos(a) * 7.6f, 58, std::sin(a) * 7.6f), 1.1f, RAMP_GREY, 2, 0.3f, 0.95f);
    }
    AddBox(sc, V3(0, 62, 0), V3(0, 0, 1), V3(0, 1, 0), V3(11, 2, 11), RAMP_GREY, 3, 0.2f, 0.85f);
}

void Basin(Scene *sc) {
    AddCylinder(sc, V3(0, 0, 0), V3(0, 16, 0), 3.5f, RAMP_GREY, 1, 0.1f, 0.8f);
    AddBall(sc, V3(0, 20, 0), V3(10, 5, 7), RAMP_GREY, 2, 0.0f, 0.65f);
    AddCylinder(sc, V3(0, 23, 0), V3(0, 24, 0), 8, RAMP_SKY, 3, 0.4f, 0.7f);
    // The tap rises at the back of the bowl and bends towards the viewer; both pieces share the
    // corner at height 30.
    AddCapsule(sc, V3(0, 24, -6), V3(0, 30, -6), 0.8f, RAMP_GREY, 4, 0.3f, 0.8f);
    AddCapsule(sc, V3(0, 30, -6), V3(0, 30, -2), 0.8f, RAMP_GREY, 4, 0.3f, 0.8f);
}

void Utensils(Scene *sc) {
    AddBox(sc, V3(0, 60, 0), V3(0, 0, 1), V3(0, 1, 0), V3(16, 1, 1), RAMP_WOOD, 1, 0.3f, 0.9f);
    for (int k = 0; k < 4; k++) {
        float x = -12 + k * 8;
        AddCapsule(sc, V3(x, 59, 0), V3(x, 50, 0), 0.5f, RAMP_GREY, 2 + k, 0.3f, 0.9f);
        // Odd places get a pan, a thin disc with its axis along z so that its round face is turned
        // to the viewer. Its top at 50 meets the end of the hook.
        if (k & 1) AddCylinder(sc, V3(x, 46, -1), V3(x, 46, 1), 4, RAMP_GREY, 2 + k, 0.4f, 0.95f);
        else AddBall(sc, V3(x, 46, 0), V3(2.2f, 3.5f, 1), RAMP_GOLD, 2 + k, 0.2f, 0.8f);
    }
}

// Scatters nine pieces, in groups 1 to 9, from the seed. Anything added to the same scene that
// needs its own outline has to use a higher group, as the skull of type 41 does with 20.
void Rubble(Scene *sc, uint32_t seed, bool straw) {
    for (int k = 0; k < 9; k++) {
        float x = -12 + 24 * HashUnit(seed, k, 1), z = -5 + 10 * HashUnit(seed, k, 2), r = 2 + 2.5f * HashUnit(seed, k, 3);
        if (straw) AddCapsule(sc, V3(x - 5, 1, z), V3(x + 5, 1.5f + r * 0.3f, z + 1), 0.7f, RAMP_GOLD, 1 + k, 0.3f, 0.95f);
        else AddBall(sc, V3(x, r * 0.6f, z), V3(r, r * 0.8f, r), RAMP_GREY, 1 + k, 0.3f, 0.9f);
    }
}

// Painted straight onto the canvas from the top edge down, with a fixed seed so the picture is the
// same each time.
void Vines(Canvas *c) {
    for (int k = 0; k < 7; k++) {
        int x = 10 + k * 7 + int(HashUnit(4, k, 0) * 4);
        int len = 20 + int(HashUnit(4, k, 1) * 22);
        for (int y = 0; y < len; y++) {
            // The cast cuts towards zero, so the sway is at most one pixel to either side. Adding
            // k shifts the wave, so the strands don't bend in step.
            int xx = x + int(2 * std::sin(y / 5.0f + k));
            c->Set(xx, y, RampColour(RAMP_MOSS, 0.5f + 0.4f * HashUnit(4, k, y)));
            if (y % 4 == 0) {
                c->Set(xx - 1, y + 1, RampColour(RAMP_GREEN, 0.6f));
                c->Set(xx + 1, y + 2, RampColour(RAMP_GREEN, 0.75f));
            }
        }
    }
}

void Bulb(Scene *sc) {
    AddCapsule(sc, V3(0, 64, 0), V3(0, 52, 0), 0.5f, RAMP_GREY, 1, 0.5f, 0.9f);
    AddCylinder(sc, V3(0, 50, 0), V3(0, 53, 0), 2, RAMP_GREY, 2, 0.4f, 0.9f);
    AddBall(sc, V3(0, 46, 0), V3(3.2f, 4, 3.2f), RAMP_GOLD, 3, 0.0f, 0.0f);
    Glow(sc);
    for (int k = 0; k < 4; k++) {
        // The offset of 0.4 turns the wire guard so that no wire runs straight down the middle of
        // the bulb.
        float a = k * PI / 2 + 0.4f;
        AddCapsule(sc, V3(std::cos(a) * 2, 52, std::sin(a) * 2), V3(std::cos(a) * 4.5f, 44, std::sin(a) * 4.5f), 0.4f, RAMP_GREY, 4, 0.5f, 0.95f);
    }
}

}  // namespace

// Shapes from most types are gathered in one scene, then tilted and rendered at the end. Types
// that paint the canvas themselves return from inside the switch and skip the shared shadow and
// view. A false result comes with a message in error.
bool DrawStaticSprite(int type, Canvas *c, std::string *error) {
    Scene sc;
    bool floorItem = true;  // seen from above and grounded with a shadow
    // Half width of the floor shadow. Types that leave it at 0, such as the hanging ones, get
    // none.
    float shadow = 0;
    switch (type) {
    case 0: Puddle(c); return true;
    case 1: Barrel(&sc, RAMP_MOSS, false); shadow = 11; break;
    case 2: TableTop(&sc, 12, 18, false, true); shadow = 18; break;
    case 3: Lamp(&sc, true, RAMP_GOLD); floorItem = false; shadow = 6; break;
    case 4: Chandelier(&sc); floorItem = false; break;
    case 5: Skeleton(&sc, true); floorItem = false; break;
    case 6: Bowl(&sc, false); shadow = 8; break;
    case 7: Pillar(&sc); floorItem = false; shadow = 12; break;
    case 8: Plant(&sc, true, 8); shadow = 9; break;
    case 9: Skeleton(&sc, false); break;
    case 10: Basin(&sc); shadow = 9; break;
    case 11: Plant(&sc, false, 11); shadow = 8; break;
    case 12: Vase(&sc); shadow = 8; break;
    case 13: TableTop(&sc, 13, 17, true, false); shadow = 14; break;
    case 14: Lamp(&sc, false, RAMP_GREEN); floorItem = false; break;
    case 15: Utensils(&sc); floorItem = false; break;
    case 16: Armour(c); return true;
    case 17: Cage(&sc, false); floorItem = false; break;
    case 18: Cage(&sc, true); floorItem = false; break;
    // Both go into the same scene, so the bones are hidden where stones lie in front of them.
    case 19: Rubble(&sc, 19, false); Skeleton(&sc, false); break;
    case 20: return Key(c, true, error);
    case 21: return Key(c, false, error);
    case 22: Bed(&sc); shadow = 16; break;
    case 23: Bucket(&sc); shadow = 6; break;
    case 24: Bowl(&sc, true); shadow = 10; break;
    case 25: Medkit(c); return true;
    case 26: Clip(&sc); shadow = 8; break;
    case 27: LyingGun(&sc, false); shadow = 14; break;
    case 28: LyingGun(&sc, true); shadow = 16; break;
    case 29: Candlestick(&sc); shadow = 6; break;
    case 30: Goblet(&sc); shadow = 5; break;
    case 31: JewelBox(&sc); shadow = 10; break;
    case 32: Crown(&sc); shadow = 8; break;
    case 33: Orb(c); return true;
    case 34: Gore(&sc, c, false, 34); break;
    case 35: Barrel(&sc, RAMP_WOOD, true); shadow = 11; break;
    case 36: Well(&sc, true); shadow = 16; break;
    case 37: Well(&sc, false); shadow = 16; break;
    case 38: Gore(&sc, c, true, 38); break;
    case 39: Flag(&sc); floorItem = false; shadow = 7; break;
    case 40: Statue(&sc); shadow = 8; break;
    case 41: Rubble(&sc, 41, false); AddBall(&sc, V3(4, 3, 2), V3(3.2f, 3, 3.2f), RAMP_BONE, 20, 0.1f, 0.7f); break;
    case 42: Rubble(&sc, 42, false); break;
    case 43: Rubble(&sc, 43, true); break;
    case 44: Bulb(&sc); floorItem = false; break;
    case 45: Stove(&sc); floorItem = false; shadow = 12; break;
    case 46: SpearRack(&sc); floorItem = false; shadow = 13; break;
    case 47: Vines(c); return true;
    default:
        *error = "no static type " + std::to_string(type);
        return false;
    }
    // Pickups are drawn larger than life so that they read at a glance.
    const bool pickup = type == 6 || type == 23 || type == 24 || (type >= 26 && type <= 32);
    // Keeps the shadow in step with the larger model: the clip's 8 becomes 12.
    if (pickup) shadow *= 1.5f;
    // Has to come before the render, so that the object covers its own shadow.
    if (shadow > 0) FloorShadow(c, shadow);
    if (floorItem) {
        sc.pitch = LOOK_DOWN;
        sc.pivot = V3(0, 0, 0);
        sc.zoom = pickup ? 1.6f : 1.0f;
        // Once tilted, the front of a base drops below the pivot on the floor; raising the picture
        // by 3 makes room for it.
        sc.offset = V3(0, 3, 0);
    } else {
        // Hanging and tall objects get just a slight tilt, turned about half height. The top at 64
        // and the floor at 0 are equally far from the pivot, so neither end shifts much more than
        // the other.
        sc.pitch = -0.12f;
        sc.pivot = V3(0, 32, 0);
    }
    RenderScene(sc, c);
    return true;
}
