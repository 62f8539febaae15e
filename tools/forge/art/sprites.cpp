// Every sprite the game draws, by sprite number: the overlays, the statics and items, the
// enemies with their rotations and frames, the bosses, projectiles and effects, the victory
// figure and the player's four weapons.
#include "art/art.h"
#include "art/figures.h"

#include <cmath>

namespace {

// Turns a sprite number into a finished 64 x 64 picture. ART_Sprite finds the block of numbers
// that n falls in, subtracts the block's start and hands the rest to a drawing function. For
// people and bosses that means pairing a Look, which sets clothes, build and weapon, with a Frame,
// which sets the pose, for DrawHuman to draw. Projectiles, rockets and puffs build a small Scene
// here and render it. Everything lands on one local canvas, which is copied out only if nothing
// failed.
constexpr float PI = 3.14159265f;

// The Look functions set only what they need to; a field left out, such as head here, keeps the
// default from Look.
Look Guard() {
    Look l;
    l.tunic = RAMP_WOOD;
    l.tunicLight = 0.4f;
    l.tunicDark = 0.95f;
    l.trousers = RAMP_WOOD;
    l.belt = RAMP_GREY;
    l.strap = true;
    l.gear = RAMP_MOSS;
    l.boots = RAMP_GREY;
    l.gun = GUN_RIFLE;
    l.trim = RAMP_RED;
    return l;
}

Look Officer() {
    Look l;
    l.tunic = RAMP_GREY;
    l.tunicLight = 0.05f;
    l.tunicDark = 0.55f;
    l.trousers = RAMP_GREY;
    l.gear = RAMP_GREY;
    l.boots = RAMP_GREY;
    l.head = GEAR_CAP;
    l.gun = GUN_PISTOL;
    l.coat = true;
    l.height = 1.03f;
    l.bulk = 0.92f;
    return l;
}

Look Elite() {
    Look l;
    l.tunic = RAMP_BLUE;
    l.tunicLight = 0.35f;
    l.tunicDark = 0.95f;
    l.trousers = RAMP_BLUE;
    l.gear = RAMP_STEEL;
    l.boots = RAMP_GREY;
    l.belt = RAMP_GREY;
    l.trim = RAMP_RED;
    l.gun = GUN_SMG;
    l.bulk = 1.08f;
    return l;
}

Look Mutant() {
    Look l;
    l.skin = RAMP_PALE;
    l.bareChest = true;
    l.trousers = RAMP_PURPLE;
    l.tunicLight = 0.3f;
    l.tunicDark = 0.95f;
    l.head = GEAR_BARE;
    l.gun = GUN_ARM;
    l.boots = RAMP_BROWN;
    l.belt = RAMP_BROWN;
    l.trim = RAMP_GREY;
    l.bulk = 1.05f;
    return l;
}

// The boss number does not follow sprite order: Boss(1) is drawn at sprites 385 to 395, after
// Boss(6) at 360 to 369. Any number outside 0 to 6 gives the last look.
Look Boss(int which) {
    Look l;
    switch (which) {
    case 0:  // twin-gun boss
        l.tunic = RAMP_RED; l.tunicLight = 0.45f; l.tunicDark = 1.0f; l.trousers = RAMP_GREY;
        l.gear = RAMP_STEEL; l.gun = GUN_TWIN; l.bulk = 1.45f; l.height = 1.06f; l.trim = RAMP_GOLD;
        break;
    case 1:  // second twin-gun boss
        l.tunic = RAMP_GREEN; l.tunicLight = 0.5f; l.tunicDark = 1.0f; l.trousers = RAMP_BROWN;
        l.head = GEAR_BERET; l.gear = RAMP_PURPLE; l.gun = GUN_TWIN; l.bulk = 1.5f; l.height = 1.08f;
        break;
    case 2:  // dart boss
        l.tunic = RAMP_GREY; l.tunicLight = 0.0f; l.tunicDark = 0.45f; l.trousers = RAMP_GREY;
        l.coat = true; l.head = GEAR_BARE; l.gear = RAMP_GREY; l.gun = GUN_DART; l.bulk = 0.85f; l.height = 1.06f;
        l.trim = RAMP_TEAL;
        break;
    case 3:  // decoy
        l.tunic = RAMP_PURPLE; l.tunicLight = 0.2f; l.tunicDark = 0.9f; l.trousers = RAMP_PURPLE;
        l.coat = true; l.head = GEAR_HOOD; l.gear = RAMP_PURPLE; l.gun = GUN_FLAMER; l.height = 0.98f;
        break;
    case 4:  // armoured boss
        l.tunic = RAMP_STEEL; l.tunicLight = 0.1f; l.tunicDark = 0.8f; l.trousers = RAMP_STEEL;
        l.boots = RAMP_STEEL; l.armour = true; l.head = GEAR_VISOR; l.gun = GUN_QUAD; l.bulk = 1.5f; l.height = 1.1f;
        break;
    case 5:  // final boss
        l.skin = RAMP_SKIN; l.bareChest = true; l.trousers = RAMP_BROWN; l.tunicLight = 0.5f; l.tunicDark = 1.0f;
        l.head = GEAR_BARE; l.gun = GUN_TWIN; l.bulk = 1.6f; l.height = 1.1f; l.belt = RAMP_GREY;
        break;
    case 6:  // rocket boss
        l.tunic = RAMP_OLIVE; l.tunicLight = 0.55f; l.tunicDark = 1.0f; l.trousers = RAMP_GREY;
        l.head = GEAR_CAP; l.gear = RAMP_MOSS; l.gun = GUN_LAUNCHER; l.bulk = 1.25f; l.height = 1.05f;
        break;
    default:  // second rocket boss
        l.tunic = RAMP_MAGENTA; l.tunicLight = 0.5f; l.tunicDark = 1.0f; l.trousers = RAMP_GREY;
        l.gear = RAMP_GOLD; l.gun = GUN_LAUNCHER; l.bulk = 1.3f; l.height = 1.07f; l.armour = true;
        break;
    }
    return l;
}

// The frames of a human enemy laid out as: 8 standing, 4 x 8 walking, pain A, dying frames,
// pain B, more dying frames, the body, then the shooting frames.
struct EnemyLayout {
    // The counts must add up to the block that ART_Sprite sets aside. For the guard, 8 standing +
    // 32 walking + 1 pain + 3 dying + 1 pain + 0 dying + 1 body + 3 shooting = 49, sprites 50 to
    // 98.
    int dieBeforePainB;   // dying frames between pain A and pain B
    int dieAfterPainB;    // dying frames after pain B before the body
    int shootFrames;
};

Frame EnemyFrame(const EnemyLayout &lay, int i, bool mutantShots) {
    Frame f;
    if (i < 8) { f.kind = FR_STAND; f.rotation = i; return f; }
    // All eight rotations of one step come before the next step. Frame 21 is 13 into the walk, so
    // phase 1 and rotation 5.
    if (i < 40) { f.kind = FR_WALK; f.phase = (i - 8) / 8; f.rotation = (i - 8) % 8; return f; }
    int dieTotal = lay.dieBeforePainB + lay.dieAfterPainB;
    i -= 40;
    if (i == 0) { f.kind = FR_PAIN; return f; }
    // Dividing by one more than the number of dying frames keeps progress below 1. With 3 + 1
    // dying frames the values are 0.2, 0.4 and 0.6 here and 0.8 after pain B.
    if (i <= lay.dieBeforePainB) { f.kind = FR_DIE; f.progress = float(i) / (dieTotal + 1); return f; }
    if (i == lay.dieBeforePainB + 1) { f.kind = FR_PAIN; f.phase = 1; return f; }
    // k is 1 for the frame just after pain B. With no dying frames left, as for the guard, k = 1
    // is already the body.
    int k = i - lay.dieBeforePainB - 1;
    if (k <= lay.dieAfterPainB) { f.kind = FR_DIE; f.progress = float(lay.dieBeforePainB + k) / (dieTotal + 1); return f; }
    if (k == lay.dieAfterPainB + 1) { f.kind = FR_DEAD; return f; }
    int s = k - lay.dieAfterPainB - 2;
    if (mutantShots) {
        // The mutant has no raise frame; its four shooting frames go fire, aim, fire, aim.
        f.kind = (s == 0 || s == 2) ? FR_FIRE : FR_AIM;
        return f;
    }
    const FrameKind shots[3] = {FR_RAISE, FR_FIRE, FR_AIM};
    f.kind = shots[std::min(s, 2)];
    if (s == 2) f.phase = 1;
    return f;
}

void DrawEnemy(Canvas *c, const Look &look, const EnemyLayout &lay, int i, bool mutantShots) {
    DrawHuman(c, look, EnemyFrame(lay, i, mutantShots));
}

// Dog: 4 x 8 run poses, three dying frames, the body, three leaps.
void DrawDogSprite(Canvas *c, int i) {
    Frame f;
    if (i < 32) {
        f.kind = FR_WALK;
        f.phase = i / 8;
        f.rotation = i % 8;
    } else if (i < 35) {
        f.kind = FR_DIE;
        f.progress = (i - 31) / 4.0f;
    } else if (i == 35) {
        f.kind = FR_DEAD;
    } else {
        f.kind = FR_JUMP;
        f.phase = i - 36;
    }
    DrawDog(c, f);
}

// Boss frames given as a list of (kind, phase, progress).
struct BossFrame {
    FrameKind kind;
    int phase;
    float progress;
};

// Rotation is never set, so a boss has a single view where the ordinary enemies have eight.
void DrawBoss(Canvas *c, const Look &look, const BossFrame &b) {
    Frame f;
    f.kind = b.kind;
    f.phase = b.phase;
    f.progress = b.progress;
    DrawHuman(c, look, f);
}

// Has to stay above TWIN_GUN_FRAMES, which copies its entries. An index into that list is an
// offset into the sprite block, not a step in time: the body sits at 7, ahead of the pain and
// dying frames.
const BossFrame WALK4[4] = {{FR_WALK, 0, 0}, {FR_WALK, 1, 0}, {FR_WALK, 2, 0}, {FR_WALK, 3, 0}};

// Both twin-gun bosses move through the same frames.
const BossFrame TWIN_GUN_FRAMES[11] = {WALK4[0], WALK4[1], WALK4[2], WALK4[3], {FR_RAISE, 0, 0}, {FR_FIRE, 0, 0},
                                       {FR_FIRE, 1, 0}, {FR_DEAD, 0, 1}, {FR_PAIN, 0, 0}, {FR_DIE, 0, 0.35f},
                                       {FR_DIE, 0, 0.7f}};

void DrawProjectile(Canvas *canvas, int kind, int frame) {
    Scene sc;
    switch (kind) {
    case 0: {  // dart: a small syringe, spinning
        float a = frame * PI / 4;
        // The three parts are placed at multiples of d, so they share one axis that leans towards
        // the viewer. From -6.5 to 6 they span 12.5 units across the picture, which the zoom of
        // 2.2 makes 27.5 pixels.
        Vec3 d = V3(std::cos(a), std::sin(a), 0.3f);
        Vec3 c = V3(0, 0, 0);
        AddCylinder(&sc, c - d * 5, c + d * 2, 1.3f, RAMP_TEAL, 1, 0.05f, 0.5f);
        AddCylinder(&sc, c + d * 2, c + d * 6, 0.45f, RAMP_GREY, 2, 0.1f, 0.5f);
        AddCylinder(&sc, c - d * 6.5f, c - d * 5, 2.0f, RAMP_GREY, 3, 0.2f, 0.7f);
        break;
    }
    case 1: {  // flame
        for (int k = 0; k < 5; k++) {
            float a = k * 1.3f + frame * 0.7f;
            Vec3 p = V3(std::cos(a) * 3.5f, std::sin(a) * 3, 0);
            AddBall(&sc, p, V3(4.5f - k * 0.4f, 4.0f, 4), k & 1 ? RAMP_ORANGE : RAMP_GOLD, 1, 0.05f + k * 0.1f, 0.4f);
            Glow(&sc);
        }
        // The core's front reaches z = 5 and the ring's only z = 4, so the core covers the middle
        // of the flame.
        AddBall(&sc, V3(0, 0, 3), V3(3, 3, 2), RAMP_GOLD, 2, 0.0f, 0.0f);
        Glow(&sc);
        break;
    }
    }
    // Both fly at eye height, drawn larger than life so they can be dodged.
    sc.zoom = kind == 0 ? 2.2f : 1.8f;
    sc.offset = V3(0, 32, 0);
    RenderScene(sc, canvas);
}

void DrawRocket(Canvas *c, int rotation) {
    Scene sc;
    // Nose towards +z: the rocket seen in rotation k is flying as an actor heading that way.
    AddCylinder(&sc, V3(0, 0, -9), V3(0, 0, 6), 2.3f, RAMP_MOSS, 1, 0.4f, 1.0f);
    AddBall(&sc, V3(0, 0, 7), V3(2.3f, 2.3f, 4.5f), RAMP_RED, 2, 0.3f, 0.9f);
    for (int k = 0; k < 4; k++) {
        float a = k * PI / 2 + PI / 4;
        // Fin centres lie 3.2 from the axis and reach 1.6 either way, so the roots start at 1.6,
        // sunk into the hull of radius 2.3 with no gap.
        Vec3 o = V3(std::cos(a) * 3.2f, std::sin(a) * 3.2f, -7.5f);
        AddBox(&sc, o, V3(0, 0, 1), V3(std::cos(a), std::sin(a), 0), V3(0.35f, 1.6f, 2.2f), RAMP_GREY, 3, 0.3f, 0.9f);
    }
    AddBall(&sc, V3(0, 0, -12), V3(2.2f, 2.2f, 3.5f), RAMP_GOLD, 4, 0.0f, 0.2f);
    Glow(&sc);
    // Rotation 0 shows the nose head on. Rotation 2 gives a yaw of -90 degrees, which points the
    // nose to the left of the picture.
    sc.yaw = -rotation * PI / 4;
    sc.zoom = 1.7f;
    sc.offset = V3(0, 32, 0);
    RenderScene(sc, c);
}

void DrawPuff(Canvas *c, int step, bool fire) {
    Scene sc;
    // The fire's core is in a different group from the ring, so inner edges could draw a dark line
    // around it. With them off only the outer silhouette is darkened.
    sc.innerEdges = false;
    // Fire grows through 7, 12 and 17, smoke through 6, 8.5, 11 and 13.5. At its largest the fire
    // reaches 17 * (0.45 + 0.55) = 17 pixels sideways, well within the 32 available.
    float grow = fire ? 7 + step * 5.0f : 6 + step * 2.5f;
    for (int k = 0; k < 6; k++) {
        float a = k * 1.05f + step;
        Vec3 p = V3(std::cos(a) * grow * 0.45f, 32 + std::sin(a) * grow * 0.4f, 0);
        if (fire)
            AddBall(&sc, p, V3(grow * 0.55f, grow * 0.55f, grow * 0.5f), k & 1 ? RAMP_ORANGE : RAMP_GOLD, 1,
                    0.1f + step * 0.2f, 0.5f + step * 0.15f);
        else
            AddBall(&sc, p, V3(grow * 0.5f, grow * 0.5f, grow * 0.5f), RAMP_GREY, 1, 0.25f + step * 0.12f, 0.55f + step * 0.1f);
        if (fire) Glow(&sc);
    }
    if (fire && step < 2) {
        AddBall(&sc, V3(0, 32, grow * 0.3f), V3(grow * 0.35f, grow * 0.35f, grow * 0.3f), RAMP_GOLD, 2, 0.0f, 0.0f);
        Glow(&sc);
    }
    RenderScene(sc, c);
}

// A caption over the view, in the menu font's bold letters so that even a long word keeps
// clear of the square's edges.
void Caption(Canvas *c, const char *text, std::string *error, bool *ok) {
    const GlyphSet *g;
    // Caption only ever clears ok and never sets it, so the caller must start it as true.
    if (!LoadBoldGlyphs(&g, error)) {
        *ok = false;
        return;
    }
    int w = TextWidth(*g, text, 1, 1);
    DrawShadedText(c, *g, text, 32 - w / 2, 3, 1, RAMP_GOLD, RampColour(RAMP_RED, 0.9f));
}

}  // namespace

bool ART_Sprite(int n, ArtSprite *out, std::string *error) {
    if (n < 0 || n >= ART_SPRITES) {
        *error = "no sprite " + std::to_string(n);
        return false;
    }
    Canvas c(64, 64, 0, false);
    bool ok = true;
    const EnemyLayout guardLay{3, 0, 3}, officerLay{3, 1, 3}, mutantLay{3, 1, 4};
    // The tests run in rising order, so most need only an upper bound. A range put in the wrong
    // place would swallow the numbers of a later one.
    if (n == 0) Caption(&c, "DEMO", error, &ok);
    else if (n == 1) Caption(&c, "REPLAY", error, &ok);
    else if (n < 50) ok = DrawStaticSprite(n - 2, &c, error);
    else if (n < 99) DrawEnemy(&c, Guard(), guardLay, n - 50, false);
    else if (n < 138) DrawDogSprite(&c, n - 99);
    else if (n < 187) DrawEnemy(&c, Elite(), guardLay, n - 138, false);
    else if (n < 238) DrawEnemy(&c, Mutant(), mutantLay, n - 187, true);
    else if (n < 288) DrawEnemy(&c, Officer(), officerLay, n - 238, false);
    else if (n < 296) {
        // Sprite pairs: ghost 1, ghost 3, ghost 2, ghost 4.
        const ArtRamp colours[4] = {RAMP_RED, RAMP_ORANGE, RAMP_MAGENTA, RAMP_SKY};
        // Each colour has two sprites in a row: 291 is 3 into the block, so colour 1 and the
        // second of its pair.
        DrawGhost(&c, colours[(n - 288) / 2], (n - 288) & 1);
    } else if (n < 307) {
        DrawBoss(&c, Boss(0), TWIN_GUN_FRAMES[n - 296]);
    } else if (n < 317) {
        const BossFrame f[10] = {WALK4[0], WALK4[1], WALK4[2], WALK4[3], {FR_THROW_BACK, 0, 0}, {FR_THROW, 0, 0},
                                 {FR_PAIN, 0, 0}, {FR_DIE, 0, 0.4f}, {FR_DIE, 0, 0.75f}, {FR_DEAD, 0, 1}};
        DrawBoss(&c, Boss(2), f[n - 307]);
    } else if (n < 321) {
        DrawProjectile(&c, 0, n - 317);
    } else if (n < 326 || (n >= 328 && n < 334)) {
        // Two flame sprites, 326 and 327, split the decoy's frames. f serves 321 to 325 and d
        // serves 328 to 333, and the branch test leaves the gap for the flames below.
        const BossFrame f[5] = {WALK4[0], WALK4[1], WALK4[2], WALK4[3], {FR_FIRE, 0, 0}};
        const BossFrame d[6] = {{FR_PAIN, 0, 0}, {FR_PAIN, 1, 0}, {FR_DIE, 0, 0.3f}, {FR_DIE, 0, 0.55f}, {FR_DIE, 0, 0.8f}, {FR_DEAD, 0, 1}};
        DrawBoss(&c, Boss(3), n < 326 ? f[n - 321] : d[n - 328]);
    } else if (n < 328) {
        DrawProjectile(&c, 1, n - 326);
    } else if (n < 345) {
        const BossFrame f[11] = {WALK4[0], WALK4[1], WALK4[2], WALK4[3], {FR_RAISE, 0, 0}, {FR_FIRE, 0, 0}, {FR_AIM, 0, 0},
                                 {FR_DEAD, 0, 1}, {FR_PAIN, 0, 0}, {FR_PAIN, 1, 0}, {FR_DIE, 0, 0.2f}};
        Look l = Boss(4);
        int i = n - 334;
        if (i == 7) {
            // The empty armour stays behind, slumped.
            l.skin = RAMP_GREY;
            l.gun = GUN_NONE;
        }
        DrawBoss(&c, l, f[i]);
    } else if (n < 360) {
        const BossFrame f[15] = {WALK4[0], WALK4[1], WALK4[2], WALK4[3], {FR_RAISE, 0, 0}, {FR_FIRE, 0, 0}, {FR_FIRE, 1, 0},
                                 {FR_DEAD, 0, 1}, {FR_PAIN, 0, 0}, {FR_PAIN, 1, 0}, {FR_DIE, 0, 0.15f}, {FR_DIE, 0, 0.3f},
                                 {FR_DIE, 0, 0.45f}, {FR_DIE, 0, 0.65f}, {FR_DIE, 0, 0.85f}};
        DrawBoss(&c, Boss(5), f[n - 345]);
    } else if (n < 370) {
        const BossFrame f[10] = {WALK4[0], WALK4[1], WALK4[2], WALK4[3], {FR_RAISE, 0, 0}, {FR_FIRE, 0, 0},
                                 {FR_PAIN, 0, 0}, {FR_DIE, 0, 0.4f}, {FR_DIE, 0, 0.75f}, {FR_DEAD, 0, 1}};
        DrawBoss(&c, Boss(6), f[n - 360]);
    } else if (n < 378) {
        DrawRocket(&c, n - 370);
    } else if (n < 382) {
        DrawPuff(&c, n - 378, false);
    } else if (n < 385) {
        DrawPuff(&c, n - 382, true);
    } else if (n < 396) {
        DrawBoss(&c, Boss(1), TWIN_GUN_FRAMES[n - 385]);
    } else if (n < 408) {
        const BossFrame f[12] = {WALK4[0], WALK4[1], WALK4[2], WALK4[3], {FR_RAISE, 0, 0}, {FR_FIRE, 0, 0},
                                 {FR_FIRE, 0, 0}, {FR_AIM, 1, 0}, {FR_PAIN, 0, 0}, {FR_DIE, 0, 0.4f}, {FR_DIE, 0, 0.75f}, {FR_DEAD, 0, 1}};
        DrawBoss(&c, Boss(7), f[n - 396]);
    } else if (n < 416) {
        Frame f;
        int i = n - 408;
        f.kind = i < 4 ? FR_RUN : FR_JUMP;
        f.phase = i & 3;
        DrawHuman(&c, HeroLook(), f);
    } else {
        // Five frames go to each weapon: sprite 423 is 7 into the block, so weapon 1, frame 2.
        DrawWeaponSprite((n - 416) / 5, (n - 416) % 5, &c);
    }
    // Only the captions and the static sprites can clear ok. The caller's sprite is then left
    // untouched.
    if (!ok) return false;
    for (int i = 0; i < 4096; i++) {
        // Pixels stay in rows, y * 64 + x; ART_ProvideSprites turns them into columns later.
        out->px[i] = c.px[i];
        out->solid[i] = c.solid[i];
    }
    return true;
}
