// Wall and door pages: stone, brick, wood, metal and elevator themes with their cracked, mossy
// and decorated variants, the elevator switch in both states and the eight door pages.
#include "art/art.h"
#include "art/paint.h"
#include "wall_themes.h"

#include <cmath>

namespace {

// PaintBase has one case per value and no default, so a new material needs a painter there or the
// wall keeps the blank canvas it started with.
enum Base { GREY_STONE, BIG_STONE, BLUE_STONE, BIG_BLUE, WOOD_PANEL, DARK_WOOD, WOOD_PLANK, RED_BRICK,
            DARK_BRICK, METAL, RIVETED, ELEVATOR, SAND_STONE, BIG_SAND, CAVE_ROCK, TEAL_TILE, DARK_STONE };
// One decoration per wall, drawn by PaintWall over the base and its wear.
enum Deco { NONE, BANNER, PAINTING, SHIELD, SIGN, WINDOW, SCONCE, SWITCH_OFF, SWITCH_ON, LAMP, GRILLE, EMBLEM,
            RELIEF, EAGLE_BANNER, PORTRAIT };
// Bit flags, so the values are powers of two and can be combined: CRACKED | RUSTY is 5. PaintWall
// tests the bits one by one.
enum Wear { CLEAN = 0, CRACKED = 1, MOSSY = 2, RUSTY = 4 };

struct WallDef {
    Base base;
    Deco deco;
    // An int rather than a Wear, because a combination such as 5 is not one of the enumerators.
    int wear;
};

// The looks of the wall codes the levels choose from (wall_themes.h names them), by
// family: the plain and second plain pattern of each.
const Base FAMILY_BASE[FAMILY_COUNT][2] = {
    {GREY_STONE, BIG_STONE}, {BLUE_STONE, BIG_BLUE}, {WOOD_PANEL, DARK_WOOD}, {ELEVATOR, ELEVATOR},
    {RED_BRICK, DARK_BRICK}, {METAL, RIVETED},      {SAND_STONE, BIG_SAND}, {CAVE_ROCK, CAVE_ROCK},
};

// Codes beyond the levels' themes: more decorated variants for hand-made levels.
const WallDef EXTRA_WALLS[ART_WALL_CODES - WALL_CODE_LAST] = {
    {WOOD_PANEL, PORTRAIT, CLEAN},    {GREY_STONE, SIGN, CLEAN},        {RED_BRICK, SHIELD, CLEAN},
    {BLUE_STONE, SHIELD, CLEAN},      {BLUE_STONE, PORTRAIT, CLEAN},    {GREY_STONE, SCONCE, CLEAN},
    {WOOD_PLANK, NONE, CLEAN},        {WOOD_PLANK, NONE, CRACKED},      {GREY_STONE, NONE, CRACKED | MOSSY},
    {DARK_STONE, NONE, CLEAN},        {DARK_STONE, SCONCE, CLEAN},      {DARK_STONE, NONE, CRACKED},
    {TEAL_TILE, NONE, CLEAN},         {TEAL_TILE, NONE, CRACKED},       {TEAL_TILE, SIGN, CLEAN},
    {BIG_STONE, EAGLE_BANNER, CLEAN}, {RED_BRICK, EAGLE_BANNER, CLEAN}, {GREY_STONE, PAINTING, CLEAN},
};

// Turns a wall code into base, decoration and wear. Codes count from 1, as ART_WallPage passes
// page / 2 + 1. There is no range check: the caller must keep the code within the themes and
// EXTRA_WALLS.
WallDef Define(int code) {
    // The first code after the themes, WALL_CODE_LAST + 1, gives index 0.
    if (code > WALL_CODE_LAST) return EXTRA_WALLS[code - WALL_CODE_LAST - 1];
    const WallTheme &t = *WallThemeOf(code);
    // Only LOOK_PLAIN2 takes the second pattern of the family; the mossy, cracked and decorated
    // looks are built on the first.
    WallDef d{FAMILY_BASE[t.family][t.look == LOOK_PLAIN2 ? 1 : 0], NONE, CLEAN};
    switch (t.look) {
    case LOOK_PLAIN: break;
    // Both elevator entries in FAMILY_BASE are ELEVATOR, so the lamp is what tells the second
    // plain look from the first.
    case LOOK_PLAIN2: if (t.family == FAMILY_ELEVATOR) d.deco = LAMP; break;
    case LOOK_MOSSY: d.wear = MOSSY; break;
    case LOOK_CRACKED: d.wear = t.family == FAMILY_METAL ? CRACKED | RUSTY : CRACKED; break;
    case LOOK_BANNER: d.deco = t.family == FAMILY_BRICK ? EAGLE_BANNER : BANNER; break;
    case LOOK_PAINTING: d.deco = t.family == FAMILY_SAND ? RELIEF : PAINTING; break;
    case LOOK_SHIELD: d.deco = t.family == FAMILY_METAL ? EMBLEM : SHIELD; break;
    case LOOK_SIGN: d.deco = SIGN; break;
    case LOOK_WINDOW: d.deco = t.family == FAMILY_METAL ? GRILLE : WINDOW; break;
    case LOOK_SWITCH: d.deco = SWITCH_OFF; break;
    case LOOK_SWITCH_THROWN: d.deco = SWITCH_ON; break;
    }
    return d;
}

// Irregular stone courses: block edges catch the light on the top and left.
void Stones(Canvas *c, ArtRamp ramp, uint32_t seed, int course, int minW, int maxW, float lo, float hi) {
    // One flat colour, not dithered, so the joints stay crisp lines.
    const uint8_t mortar = ramp == RAMP_GREY ? RampColour(RAMP_GREY, 0.97f) : RampColour(RAMP_GREY, 0.9f);
    // A course that does not divide 64 ends in a cut row. With 21, as DARK_STONE uses, rows start
    // at 0, 21, 42 and 63, and the last shows just its line of mortar.
    for (int row = 0; row * course < 64; row++) {
        int y0 = row * course;
        // Each row starts a random distance left of the canvas so that the upright joints do not
        // line up from row to row. With maxW 26 and a hash of 0.5 the first block starts at -13.
        int x = -int(HashUnit(seed, row, 7) * maxW);
        int id = 0;
        while (x < 64) {
            // The + 1 lets the width reach maxW after int() cuts the fraction: for 14 to 26, a
            // hash of 0.95 gives 14 + int(12.35) = 26. The joint is part of this width.
            int bw = minW + int(HashUnit(seed, row, id) * (maxW - minW + 1));
            // The tone hashes with seed + 1 so that it does not follow the width; with the same
            // seed the wider stones would also be the darker ones.
            float tone = lo + (hi - lo) * HashUnit(seed + 1, row, id);
            for (int yy = 0; yy < course; yy++)
                for (int xx = 0; xx < bw; xx++) {
                    int px = x + xx, py = y0 + yy;
                    // Clips blocks that hang over the left, right and bottom edges.
                    if (px < 0 || px >= 64 || py >= 64) continue;
                    float t = tone + 0.25f * (FractalNoise(seed + 5, px / 5.0f, py / 5.0f, 3) - 0.5f);
                    // Mortar takes the first row and column of the block, so the lit edge lies at
                    // 1 and the shaded one at the far side. Lower tones are the lighter end of a
                    // ramp, hence the minus for light.
                    if (yy == 0 || xx == 0) {
                        c->Set(px, py, mortar);
                        continue;
                    }
                    else if (yy == 1 || xx == 1) t -= 0.18f;
                    else if (yy == course - 1 || xx == bw - 1) t += 0.18f;
                    c->Set(px, py, RampDither(ramp, t, px, py));
                }
            // The loop ends only because blocks have a width above zero, so minW must be at least
            // 1.
            x += bw;
            id++;
        }
    }
}

// Running bond: bricks 16 wide and 8 high including the mortar, which is the last row and column
// of the cell. A higher shade darkens the bricks but not the mortar.
void Bricks(Canvas *c, uint32_t seed, float shade) {
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            int row = y / 8, yy = y % 8;
            // Odd rows shift by half a brick. There sx runs up to 71, so col can reach 4.
            int sx = x + (row & 1) * 8, col = sx / 16, xx = sx % 16;
            // The & 3 folds column 4 back to 0. In an odd row the half brick at the right edge
            // thus gets the base tone of the half brick at the left edge, and the two read as one
            // brick where the page repeats.
            float tone = 0.3f + shade + 0.35f * HashUnit(seed, row, col & 3) +
                         0.2f * (FractalNoise(seed + 3, x / 3.0f, y / 3.0f, 2) - 0.5f);
            uint8_t colour;
            if (yy == 7 || xx == 15) colour = RampDither(RAMP_GREY, 0.55f + 0.1f * HashUnit(seed, x, y), x, y);
            else {
                if (yy == 0) tone -= 0.15f;
                if (yy == 6) tone += 0.2f;
                colour = RampDither(RAMP_BRICK, tone, x, y);
            }
            c->Set(x, y, colour);
        }
}

void WoodPanel(Canvas *c, uint32_t seed, bool planks, float shade) {
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // Dividing x by 1.5 and y by 14 makes the noise change about nine times slower down
            // the wall than across it, which reads as upright grain.
            float grain = FractalNoise(seed, x / 1.5f, y / 14.0f, 3);
            float t = 0.35f + 0.35f * grain;
            // Four planks of 16 pixels, each with its own slight tone, a dark seam at its left and
            // two nails near the top and the foot.
            if (planks) {
                int xx = x % 16;
                t += 0.12f * (HashUnit(seed, x / 16, 1) - 0.5f);
                if (xx == 0) t = 0.95f;
                else if (xx == 1) t -= 0.15f;
                else if (xx == 15) t += 0.15f;
                if ((y == 8 || y == 56) && (xx == 4 || xx == 11)) t = 1;
            } else {
                // Rails top and bottom, two raised panels between.
                int xx = x % 32;
                // Despite the name this also covers the uprights at both sides of each 32-pixel
                // panel. The next line swaps the noise scales, so grain runs sideways here.
                bool rail = y < 6 || y >= 58 || xx < 4 || xx >= 28;
                if (rail) t = 0.45f + 0.25f * FractalNoise(seed + 9, x / 14.0f, y / 1.5f, 3);
                // From here the later tests overwrite the earlier ones, so their order matters. At
                // y 10 and xx 4 the groove's 0.95 is replaced by the panel's light edge, 0.15. The
                // groove is dark at top and left and light at the far sides, while the panel
                // inside is the reverse, so one looks sunk and the other raised.
                if (y == 6 || (xx == 4 && y > 6 && y < 58)) t = 0.95f;
                if (y == 57 || (xx == 27 && y > 6 && y < 58)) t = 0.1f;
                if (!rail && (y == 10 || xx == 8)) t = 0.15f;
                if (!rail && (y == 53 || xx == 23) && y >= 10 && xx >= 8) t = 0.85f;
                if (y == 0 || y == 63) t = 0.95f;
            }
            // The shade is added after the edges are set, so they darken too. For DARK_WOOD a
            // groove becomes 0.95 + 0.25 = 1.2, so RampDither is handed tones above 1.
            c->Set(x, y, RampDither(RAMP_WOOD, t + shade, x, y));
        }
}

// A rivet is 2 by 2 pixels with x, y as its top left, running from a bright corner to a dark one.
// It overwrites what is there, so it has to follow the plate beneath it.
void Rivet(Canvas *c, int x, int y) {
    c->Set(x, y, RampColour(RAMP_GREY, 0.05f));
    c->Set(x + 1, y, RampColour(RAMP_GREY, 0.3f));
    c->Set(x, y + 1, RampColour(RAMP_GREY, 0.5f));
    c->Set(x + 1, y + 1, RampColour(RAMP_GREY, 0.85f));
}

// Four 32-pixel plates, each with a small tone of its own and streaks that run sideways, since the
// noise varies eight times faster down than across.
void Metal(Canvas *c, uint32_t seed, bool riveted) {
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            int xx = x % 32, yy = y % 32;
            float t = 0.4f + 0.12f * (FractalNoise(seed, x / 8.0f, y / 1.0f, 2) - 0.5f) + 0.08f * HashUnit(seed, x / 32, y / 32);
            if (xx == 0 || yy == 0) t = 0.9f;
            else if (xx == 1 || yy == 1) t = 0.15f;
            else if (xx == 31 || yy == 31) t = 0.7f;
            c->Set(x, y, RampDither(RAMP_GREY, t, x, y));
        }
    // The two bits of k choose the corner: k & 1 the column and k >> 1 the row, giving offsets 4
    // and 26 within the plate.
    for (int by = 0; by < 64; by += 32)
        for (int bx = 0; bx < 64; bx += 32)
            for (int k = 0; k < 4; k++) Rivet(c, bx + 4 + (k & 1) * 22, by + 4 + (k >> 1) * 22);
    if (riveted)
        for (int y = 0; y < 64; y += 32)
            for (int x = 8; x < 64; x += 8) {
                Rivet(c, x, y + 4);
                Rivet(c, x, y + 26);
            }
}

// Upright ribs eight pixels wide, light on the left and dark on the right. Door also uses this for
// the elevator door, so a change here alters both walls and door.
void Elevator(Canvas *c, uint32_t seed) {
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            int xx = x % 8;
            float t = 0.35f + 0.1f * FractalNoise(seed, x / 2.0f, y / 9.0f, 2);
            if (xx == 0) t = 0.15f;
            else if (xx == 1) t = 0.25f;
            else if (xx == 6) t = 0.6f;
            else if (xx == 7) t = 0.8f;
            // The plain bands at top and foot replace the rib shading; their inner rows, 3 and 60,
            // become 0.9 to part them from the ribs.
            if (y < 4 || y >= 60) t = 0.55f + (y == 3 || y == 60 ? 0.35f : 0);
            c->Set(x, y, RampDither(RAMP_STEEL, t, x, y));
        }
}

void Tiles(Canvas *c, uint32_t seed) {
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            int xx = x % 16, yy = y % 16;
            float t = 0.35f + 0.15f * HashUnit(seed, x / 16, y / 16) + 0.1f * (ValueNoise(seed + 2, x / 4.0f, y / 4.0f) - 0.5f);
            if (xx == 15 || yy == 15) {
                c->Set(x, y, RampColour(RAMP_GREY, 0.45f));
                continue;
            }
            if (xx == 0 || yy == 0) t -= 0.2f;
            if (xx == 14 || yy == 14) t += 0.2f;
            // A small glint near the tile's upper left: two strokes that cross at 3, 3, each
            // covering positions 2 to 5.
            if ((xx == 3 && yy < 6 && yy > 1) || (yy == 3 && xx < 6 && xx > 1)) t -= 0.25f;
            // Squeezes the tone into part of the pale ramp: 0.35 becomes 0.51.
            c->Set(x, y, RampDither(RAMP_PALE, 0.3f + t * 0.6f, x, y));
        }
}

// A crack runs down the wall in short straight runs that turn a little at each joint of the
// stone, wide where it began and thinning out, with a branch or two. It is cut into the wall's own
// colours: the fissure two shades darker, its upper edge one shade, its lower lip catching light.
void CrackLine(Canvas *c, float x, float y, float dir, int runs, float width, uint32_t seed, int depth) {
    for (int r = 0; r < runs; r++) {
        const float len = 3 + 4 * HashUnit(seed, r, 1);
        // Width falls with each run, and above 1.2 a second column is cut. For a main crack of 8
        // runs and width 2, run 3 gives 1.33 and run 4 gives 1.11, so the first four runs are
        // doubled. Branches start at width 1 and stay single.
        const float thin = width * (1 - float(r) / (runs + 1));
        // Half-pixel steps keep the line unbroken at any angle.
        for (float s = 0; s < len; s += 0.5f) {
            int ix = int(x + std::cos(dir) * s), iy = int(y + std::sin(dir) * s);
            // Leaving the canvas ends the whole crack, not just this run. Branches drawn earlier
            // stay.
            if (!c->In(ix, iy)) return;
            // Read before the cut, because the upper-left test below compares against the uncut
            // colour.
            uint8_t here = c->At(ix, iy);
            c->Set(ix, iy, DarkerColour(DarkerColour(here)));
            if (thin > 1.2f && c->In(ix + 1, iy)) c->Set(ix + 1, iy, DarkerColour(DarkerColour(c->At(ix + 1, iy))));
            // Shades the neighbour only if it has the colour found here, so the shadow does not
            // spread onto mortar or pixels of another shade.
            if (c->In(ix - 1, iy - 1) && c->At(ix - 1, iy - 1) == here) c->Set(ix - 1, iy - 1, DarkerColour(here));
            // The comparison adds 1 where the fissure is doubled, which moves the lip to ix + 2,
            // clear of the second column.
            if (c->In(ix + 1 + (thin > 1.2f), iy + 1)) {
                uint8_t lip = c->At(ix + 1 + (thin > 1.2f), iy + 1);
                c->Set(ix + 1 + (thin > 1.2f), iy + 1, MixColour(lip, 15, 0.15f));
            }
        }
        // Moves to the joint by the exact length instead of the last pixel plotted, so rounding
        // does not add up over the runs. A branch below starts from this new point.
        x += std::cos(dir) * len;
        y += std::sin(dir) * len;
        // Branches leave only a main crack, and not after its first run or its last two: with 8
        // runs, r may be 1 to 5. Passing depth 1 stops a branch from branching again, which bounds
        // the recursion.
        if (depth == 0 && r > 0 && r < runs - 2 && HashUnit(seed, r, 2) < 0.35f) {
            float side = HashUnit(seed, r, 3) < 0.5f ? -1 : 1;
            CrackLine(c, x, y, dir + side * (0.7f + 0.3f * HashUnit(seed, r, 4)), 2 + int(2 * HashUnit(seed, r, 5)), 1,
                      seed * 31 + r, 1);
        }
        // Each run turns only a little, and back towards straight down.
        dir += 0.55f * (HashUnit(seed, r, 6) - 0.5f) + 0.25f * (1.5708f - dir);
    }
}

void Cracks(Canvas *c, uint32_t seed) {
    // The comparison adds 0 or 1, so a wall has one or two cracks.
    const int count = 1 + (HashUnit(seed, 0, 9) < 0.5f);
    for (int k = 0; k < count; k++) {
        float x = 10 + 44 * HashUnit(seed, k, 1), y = 2 + 10 * HashUnit(seed, k, 2);
        // 1.5708 is a quarter turn, which points straight down because y grows downwards; the
        // start may lean up to 0.45 radians to either side.
        float dir = 1.5708f + 0.9f * (HashUnit(seed, k, 3) - 0.5f);
        // The seed moves by 97 per crack so that a second one does not repeat the turns of the
        // first.
        CrackLine(c, x, y, dir, 6 + int(4 * HashUnit(seed, k, 4)), 2, seed + 97 * k, 0);
    }
}

void Moss(Canvas *c, uint32_t seed) {
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            float n = FractalNoise(seed, x / 6.0f, y / 6.0f, 3);
            // Moss gathers towards the foot of the wall and in the joints.
            float want = n + (y / 64.0f) * 0.45f - 0.55f;
            // The height term lowers the bar towards the foot: in row 0 the noise must pass 0.75,
            // in row 63 only about 0.31.
            if (want > 0.2f) {
                // The further past the threshold, the lighter the moss: want 0.2 starts from 0.83
                // and want 0.5 or more from 0.65, so patches have dark borders.
                float t = 0.65f + 0.3f * (1 - std::min(1.0f, want * 2.0f)) + 0.1f * HashUnit(seed, x, y);
                c->Set(x, y, RampDither(RAMP_MOSS, t, x, y));
            }
        }
}

void Rust(Canvas *c, uint32_t seed) {
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            float n = FractalNoise(seed, x / 5.0f, y / 5.0f, 3);
            // The band from 0.56 to 0.62 becomes a flat brown rim. As the noise changes smoothly,
            // it surrounds the orange patches.
            if (n > 0.62f) c->Set(x, y, RampDither(RAMP_ORANGE, 0.4f + (n - 0.62f) * 2.5f, x, y));
            else if (n > 0.56f) c->Set(x, y, RampColour(RAMP_BROWN, 0.6f));
        }
}

// A cloth banner hanging from a rod, with a device in the middle.
void Banner(Canvas *c, ArtRamp cloth, ArtRamp device, bool bird) {
    FillRect(c, 14, 3, 36, 2, RampColour(RAMP_GOLD, 0.5f));
    c->Set(13, 3, RampColour(RAMP_GOLD, 0.2f));
    c->Set(50, 3, RampColour(RAMP_GOLD, 0.8f));
    for (int y = 5; y < 58; y++)
        for (int x = 17; x < 47; x++) {
            // The notch widens by two pixels a side per row: at row 54 tip is 4 and columns 25 to
            // 39 stay bare wall.
            int tip = y - 50;  // a swallow-tailed foot
            if (tip > 0 && std::abs(x - 32) < tip * 2) continue;
            // One and a half sine waves across the cloth suggest its hanging folds.
            float fold = 0.35f + 0.25f * std::sin((x - 17) / 29.0f * 6.28f * 1.5f);
            if (x == 17 || x == 46) fold += 0.3f;
            c->Set(x, y, RampDither(cloth, fold, x, y));
        }
    // The trim stops at row 51, since the notch has reached these columns by row 57 and gold there
    // would hang in the air.
    for (int y = 7; y < 52; y++) {
        c->Set(19, y, RampColour(RAMP_GOLD, 0.3f));
        c->Set(44, y, RampColour(RAMP_GOLD, 0.5f));
    }
    if (bird) {
        // A stylised bird of prey with spread wings: the keep's device.
        FillEllipse(c, 32, 22, 3, 3.5f, RampColour(device, 0.2f));
        FillEllipse(c, 32, 31, 4, 7, RampColour(device, 0.35f));
        // Nine lines fan out from the shoulder to ends one pixel apart and merge into a wing. The
        // right wing is darker than the left, as if lit from the left.
        for (int k = 0; k < 9; k++) {
            DrawLine(c, 31, 27, 21, 18 + k, RampColour(device, 0.3f + k * 0.04f));
            DrawLine(c, 33, 27, 43, 18 + k, RampColour(device, 0.45f + k * 0.04f));
        }
        DrawLine(c, 30, 38, 27, 44, RampColour(device, 0.4f));
        DrawLine(c, 32, 38, 32, 45, RampColour(device, 0.4f));
        DrawLine(c, 34, 38, 37, 44, RampColour(device, 0.5f));
        c->Set(33, 21, RampColour(RAMP_RED, 0.5f));
    } else {
        // A ring with a cross of four arrow heads.
        FillEllipse(c, 32, 28, 10, 10, RampColour(device, 0.25f));
        // A smaller disc in the cloth's colour turns the disc beneath into a ring, so it must come
        // second and before the cross.
        FillEllipse(c, 32, 28, 7.5f, 7.5f, RampColour(cloth, 0.4f));
        FillRect(c, 30, 19, 4, 18, RampColour(device, 0.35f));
        FillRect(c, 23, 26, 18, 4, RampColour(device, 0.35f));
        FillEllipse(c, 32, 28, 2.5f, 2.5f, RampColour(device, 0.1f));
    }
}

// Draws a gilt border three pixels thick inside the given box, darker towards the picture, then
// darkens the outer right and bottom edges. It leaves the middle alone, so callers paint the
// picture first.
void Frame(Canvas *c, int x, int y, int w, int h) {
    for (int k = 0; k < 3; k++)
        FrameRect(c, x + k, y + k, w - 2 * k, h - 2 * k, RampColour(RAMP_GOLD, 0.2f + 0.25f * k));
    DrawLine(c, x, y + h - 1, x + w - 1, y + h - 1, RampColour(RAMP_GOLD, 0.9f));
    DrawLine(c, x + w - 1, y, x + w - 1, y + h - 1, RampColour(RAMP_GOLD, 0.85f));
}

void Painting(Canvas *c, uint32_t seed) {
    // A moorland at dusk: sky, a far hill with a keep on it, the heath in front.
    for (int y = 12; y < 48; y++)
        for (int x = 11; x < 53; x++) {
            // The skyline for this column. If it is 33, rows up to 32 are sky, 33 to 39 hill and
            // 40 on heath.
            float hill = 33 + 5 * std::sin(x / 7.0f + 1) + 3 * ValueNoise(seed, x / 4.0f, 0);
            uint8_t col;
            if (y < hill) col = RampDither(RAMP_ORANGE, 0.1f + (y - 12) / 30.0f, x, y);
            else if (y < 40) col = RampDither(RAMP_MOSS, 0.6f + (y - hill) / 20.0f, x, y);
            else col = RampDither(RAMP_BROWN, 0.55f + 0.3f * ValueNoise(seed + 1, x / 2.0f, y / 2.0f), x, y);
            c->Set(x, y, col);
        }
    FillRect(c, 36, 24, 5, 9, RampColour(RAMP_GREY, 0.85f));
    FillRect(c, 35, 22, 7, 2, RampColour(RAMP_GREY, 0.9f));
    FillEllipse(c, 20, 17, 3, 3, RampColour(RAMP_GOLD, 0.1f));
    // The opening of this frame, its box less three pixels a side, is columns 11 to 52 and rows 12
    // to 47, just what the loop painted. Moving one means moving the other.
    Frame(c, 8, 9, 48, 42);
}

void Portrait(Canvas *c) {
    for (int y = 10; y < 54; y++)
        for (int x = 14; x < 50; x++) c->Set(x, y, RampDither(RAMP_GREEN, 0.8f + (y - 10) / 200.0f, x, y));
    // The shoulders reach below the picture's last row, 53; the bottom bar of the frame, drawn
    // last, covers rows 54 to 56.
    FillEllipse(c, 32, 46, 13, 10, RampColour(RAMP_PURPLE, 0.55f));
    FillEllipse(c, 32, 27, 7, 9, RampColour(RAMP_SKIN, 0.3f));
    FillEllipse(c, 34, 28, 4, 7, RampColour(RAMP_SKIN, 0.45f));
    FillRect(c, 25, 18, 14, 4, RampColour(RAMP_BROWN, 0.85f));
    c->Set(29, 26, 0);
    c->Set(35, 26, 0);
    DrawLine(c, 30, 32, 34, 32, RampColour(RAMP_RED, 0.7f));
    FillRect(c, 30, 38, 4, 4, RampColour(RAMP_GOLD, 0.3f));
    Frame(c, 11, 7, 42, 50);
}

void ShieldDevice(Canvas *c, ArtRamp field, ArtRamp charge) {
    for (int y = 12; y < 54; y++) {
        // Straight top, sides curving to a point at the foot.
        float half = y < 34 ? 15.0f : 15.0f * std::sqrt(std::max(0.0f, 1 - (y - 34) / 20.0f * ((y - 34) / 20.0f)));
        // Half is 15 down to row 33 and then follows a quarter ellipse: at row 50 it is 15 *
        // sqrt(1 - 0.8 * 0.8), about 9 pixels either side of column 32.
        for (int x = int(32 - half); x < int(32 + half); x++) {
            // The rim is two pixels wide and is measured from half, so it follows the curve.
            bool rim = x < 32 - half + 2 || x >= 32 + half - 2 || y < 14;
            float t = 0.3f + 0.3f * (x - 17) / 30.0f + 0.2f * (y - 12) / 42.0f;
            c->Set(x, y, rim ? RampColour(RAMP_GREY, 0.2f + 0.4f * (x - 17) / 30.0f) : RampDither(field, t, x, y));
        }
    }
    FillRect(c, 30, 16, 4, 32, RampColour(charge, 0.25f));
    FillRect(c, 21, 26, 22, 4, RampColour(charge, 0.3f));
    // Two crossed swords behind.
    DrawLine(c, 10, 8, 54, 58, RampColour(RAMP_GREY, 0.15f));
    DrawLine(c, 54, 8, 10, 58, RampColour(RAMP_GREY, 0.3f));
    FillRect(c, 8, 6, 4, 4, RampColour(RAMP_GOLD, 0.4f));
    FillRect(c, 52, 6, 4, 4, RampColour(RAMP_GOLD, 0.4f));
}

// Draws a plate with two centred lines of text. Nothing wraps or shrinks the text: a line wider
// than the 40 pixels inside the inner frame would run over it.
void Sign(Canvas *c, const GlyphSet &g, const char *top, const char *bottom, ArtRamp plate) {
    Bevel(c, 9, 20, 46, 24, RampColour(plate, 0.05f), RampColour(plate, 0.3f), RampColour(plate, 0.8f));
    FrameRect(c, 11, 22, 42, 20, RampColour(plate, 0.7f));
    int w1 = TextWidth(g, top, 1, 1), w2 = TextWidth(g, bottom, 1, 1);
    DrawText(c, g, top, 32 - w1 / 2, 24, 1, 1, RampColour(RAMP_RED, 0.75f));
    DrawText(c, g, bottom, 32 - w2 / 2, 33, 1, 1, RampColour(RAMP_RED, 0.75f));
    Rivet(c, 12, 23);
    Rivet(c, 50, 23);
}

void Window(Canvas *c, uint32_t seed) {
    // An arched window at night with iron bars and a stone sill.
    for (int y = 8; y < 50; y++)
        for (int x = 16; x < 48; x++) {
            // Measured from pixel centres around 32, 24 in units of the arch's radius, so columns
            // 16 and 47 give -0.97 and 0.97 and the arch is symmetrical.
            float dx = (x + 0.5f - 32) / 16.0f, dy = (y + 0.5f - 24) / 16.0f;
            // Outside the arch the wall shows through.
            if (y < 24 && dx * dx + dy * dy > 1) continue;
            // The opening is the same arch three pixels further in, hence the radius 13; what lies
            // between the two becomes the stone surround.
            bool inner = x >= 19 && x < 45 && y < 47 &&
                         (y >= 24 || ((x + 0.5f - 32) * (x + 0.5f - 32) + (y + 0.5f - 24) * (y + 0.5f - 24) < 13 * 13));
            if (!inner) {
                c->Set(x, y, RampColour(RAMP_GREY, 0.25f + 0.4f * (x - 16) / 32.0f));
                continue;
            }
            uint8_t col = RampDither(RAMP_BLUE, 0.75f + 0.2f * (y - 11) / 36.0f, x, y);
            if (HashUnit(seed, x, y) < 0.02f) col = RampColour(RAMP_GREY, 0);
            c->Set(x, y, col);
        }
    FillEllipse(c, 38, 17, 3, 3, RampColour(RAMP_GOLD, 0.05f));
    // The bars follow the moon so that they pass in front of it; the one at column 36 crosses its
    // disc.
    for (int x = 24; x < 44; x += 6) FillRect(c, x, 11, 1, 36, RampColour(RAMP_GREY, 0.9f));
    FillRect(c, 19, 30, 26, 1, RampColour(RAMP_GREY, 0.9f));
    Bevel(c, 13, 47, 38, 4, RampColour(RAMP_GREY, 0.1f), RampColour(RAMP_GREY, 0.4f), RampColour(RAMP_GREY, 0.75f));
}

// The flame is three nested ellipses, each brighter, so they go from the outside in. The soot
// darkens what the wall already shows and has a fixed seed, so its pattern is the same on each
// wall with a sconce.
void Sconce(Canvas *c) {
    FillRect(c, 29, 34, 6, 12, RampColour(RAMP_GREY, 0.8f));
    FillRect(c, 26, 32, 12, 3, RampColour(RAMP_GREY, 0.6f));
    FillRect(c, 30, 22, 4, 10, RampColour(RAMP_WOOD, 0.5f));
    FillEllipse(c, 32, 16, 5, 8, RampColour(RAMP_ORANGE, 0.4f));
    FillEllipse(c, 32, 18, 3, 5, RampColour(RAMP_GOLD, 0.1f));
    FillEllipse(c, 32, 19, 1.5f, 2.5f, 15);
    // Soot above the flame and glow on the stones around it.
    for (int y = 0; y < 8; y++)
        for (int x = 27; x < 38; x++)
            if (HashUnit(9, x, y) < 0.5f) c->Set(x, y, DarkerColour(c->At(x, y)));
}

// Housing, slot and rivets do not depend on thrown, so the switch keeps its place when one state
// replaces the other; only lever and lamp change.
void Switch(Canvas *c, bool thrown) {
    Bevel(c, 20, 14, 24, 36, RampColour(RAMP_GREY, 0.05f), RampColour(RAMP_GREY, 0.35f), RampColour(RAMP_GREY, 0.8f));
    FillRect(c, 28, 20, 8, 24, RampColour(RAMP_GREY, 0.95f));
    FillRect(c, 29, 21, 6, 22, RampColour(RAMP_GREY, 0.85f));
    int ky = thrown ? 22 : 36;
    // Both positions of the arm share row 31 as a pivot: down it covers rows 31 to 37, thrown rows
    // 22 to 31. The knob follows, to cover the arm's free end.
    FillRect(c, 30, thrown ? ky : 31, 4, thrown ? 10 : 7, RampColour(RAMP_GREY, 0.2f));
    Bevel(c, 26, ky - 2, 12, 6, RampColour(RAMP_RED, thrown ? 0.6f : 0.1f), RampColour(RAMP_RED, thrown ? 0.8f : 0.4f),
          RampColour(RAMP_RED, 1));
    // Lamp: red until thrown, then green.
    ArtRamp lamp = thrown ? RAMP_GREEN : RAMP_RED;
    FillEllipse(c, 32, 9, 4, 3, RampColour(RAMP_GREY, 0.8f));
    FillEllipse(c, 32, 9, 3, 2, RampColour(lamp, thrown ? 0.2f : 0.35f));
    c->Set(31, 8, 15);
    Rivet(c, 22, 16);
    Rivet(c, 40, 16);
    Rivet(c, 22, 46);
    Rivet(c, 40, 46);
}

void CaveRock(Canvas *c, uint32_t seed) {
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // Ridged noise gives rough faces with dark seams between them.
            float n = FractalNoise(seed, x / 9.0f, y / 7.0f, 4);
            // Ridge peaks where the noise crosses 0.5, and over 0.9 means between 0.45 and 0.55.
            // That gives thin winding lines, which the next line darkens by 0.35.
            float ridge = 1 - std::fabs(n - 0.5f) * 2;
            float t = 0.45f + 0.35f * (FractalNoise(seed + 1, x / 4.0f, y / 4.0f, 2) - 0.5f) + (ridge > 0.9f ? 0.35f : 0);
            c->Set(x, y, RampDither(RAMP_BROWN, 0.35f + t * 0.6f, x, y));
        }
}

// The first layer. Each painter fills all 64 by 64 pixels, which wear and decorations then read or
// cover. The numbers for Stones are course height, least and greatest width, and the range of
// tones.
void PaintBase(Canvas *c, Base b, uint32_t seed) {
    switch (b) {
    case GREY_STONE: Stones(c, RAMP_GREY, seed, 16, 14, 26, 0.35f, 0.6f); break;
    case BIG_STONE: Stones(c, RAMP_GREY, seed, 32, 24, 40, 0.3f, 0.55f); break;
    case BLUE_STONE: Stones(c, RAMP_BLUE, seed, 16, 18, 30, 0.5f, 0.72f); break;
    case BIG_BLUE: Stones(c, RAMP_BLUE, seed, 32, 26, 40, 0.48f, 0.7f); break;
    case SAND_STONE: Stones(c, RAMP_BROWN, seed, 16, 16, 30, 0.3f, 0.5f); break;
    case BIG_SAND: Stones(c, RAMP_BROWN, seed, 32, 28, 44, 0.28f, 0.45f); break;
    case DARK_STONE: Stones(c, RAMP_GREY, seed, 21, 12, 22, 0.62f, 0.8f); break;
    case CAVE_ROCK: CaveRock(c, seed); break;
    case WOOD_PANEL: WoodPanel(c, seed, false, 0); break;
    case DARK_WOOD: WoodPanel(c, seed, false, 0.25f); break;
    case WOOD_PLANK: WoodPanel(c, seed, true, 0); break;
    case RED_BRICK: Bricks(c, seed, 0); break;
    case DARK_BRICK: Bricks(c, seed, 0.3f); break;
    case METAL: Metal(c, seed, false); break;
    case RIVETED: Metal(c, seed, true); break;
    case ELEVATOR: Elevator(c, seed); break;
    case TEAL_TILE: Tiles(c, seed); break;
    }
}

void Lamp(Canvas *c) {
    // A caged electric lamp on a bracket.
    FillRect(c, 28, 12, 8, 4, RampColour(RAMP_STEEL, 0.6f));
    FillEllipse(c, 32, 24, 7, 8, RampColour(RAMP_GOLD, 0.2f));
    FillEllipse(c, 31, 22, 3.5f, 4, RampColour(RAMP_GOLD, 0.0f));
    // The cage follows the bulb so that its bars lie in front.
    for (int x = 26; x <= 38; x += 4) DrawLine(c, x, 16, x, 32, RampColour(RAMP_STEEL, 0.85f));
    DrawLine(c, 25, 24, 39, 24, RampColour(RAMP_STEEL, 0.85f));
    FillRect(c, 27, 32, 10, 2, RampColour(RAMP_STEEL, 0.7f));
}

void Grille(Canvas *c) {
    // Dark comes first and light last, the reverse of the other plates here, so the grille looks
    // sunk into the wall.
    Bevel(c, 12, 14, 40, 36, RampColour(RAMP_GREY, 0.9f), RampColour(RAMP_GREY, 0.5f), RampColour(RAMP_GREY, 0.1f));
    FillRect(c, 15, 17, 34, 30, RampColour(RAMP_GREY, 1.0f));
    // Slats repeat every four rows: from 18, rows 18 and 19 are the lit face, 20 its shaded
    // underside, and 21 stays the dark backing.
    for (int y = 18; y < 47; y += 4) {
        FillRect(c, 15, y, 34, 2, RampColour(RAMP_GREY, 0.35f));
        FillRect(c, 15, y + 2, 34, 1, RampColour(RAMP_GREY, 0.7f));
    }
    Rivet(c, 13, 15);
    Rivet(c, 49, 15);
    Rivet(c, 13, 47);
    Rivet(c, 49, 47);
}

// The keep's device, a bird of prey with spread wings, on a disc.
void BirdDevice(Canvas *c, int cx, int cy, uint8_t body, uint8_t wing) {
    // The parts are placed relative to cx, cy. The tail reaches cy + 17, which for Emblem is row
    // 48, just inside its red disc.
    FillEllipse(c, cx, cy - 6, 3, 3.5f, body);
    FillEllipse(c, cx, cy + 3, 4, 7, body);
    for (int k = 0; k < 9; k++) {
        DrawLine(c, cx - 1, cy - 1, cx - 11, cy - 10 + k, wing);
        DrawLine(c, cx + 1, cy - 1, cx + 11, cy - 10 + k, wing);
    }
    DrawLine(c, cx - 2, cy + 10, cx - 5, cy + 16, wing);
    DrawLine(c, cx, cy + 10, cx, cy + 17, wing);
    DrawLine(c, cx + 2, cy + 10, cx + 5, cy + 16, wing);
}

void Emblem(Canvas *c) {
    FillEllipse(c, 32, 32, 19, 19, RampColour(RAMP_GOLD, 0.45f));
    FillEllipse(c, 32, 32, 17, 17, RampColour(RAMP_RED, 0.7f));
    BirdDevice(c, 32, 31, RampColour(RAMP_GOLD, 0.15f), RampColour(RAMP_GOLD, 0.35f));
}

void Relief(Canvas *c) {
    // The device carved into the stone: lit upper-left edges, shadowed lower-right ones.
    Canvas cut(64, 64, 0, false);
    // The bird goes onto a scratch canvas as a mask: only whether a pixel is solid is read back,
    // so the colour 1 does not reach the wall.
    BirdDevice(&cut, 32, 31, 1, 1);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            if (!cut.Solid(x, y)) continue;
            uint8_t v = c->At(x, y);
            // A pixel is an edge if its diagonal neighbour lies outside the bird. The lit side is
            // tested first, so a line one pixel wide comes out lit, not shadowed.
            if (!cut.Solid(x - 1, y - 1)) v = RampColour(RAMP_BROWN, 0.15f);
            else if (!cut.Solid(x + 1, y + 1)) v = RampColour(RAMP_BROWN, 0.8f);
            else v = RampColour(RAMP_BROWN, 0.4f);
            c->Set(x, y, v);
        }
    FrameRect(c, 10, 8, 44, 48, RampColour(RAMP_BROWN, 0.75f));
    FrameRect(c, 11, 9, 42, 46, RampColour(RAMP_BROWN, 0.2f));
}

// Paints one wall in layers: base, wear, decoration. It returns false only when a sign needs
// glyphs and LoadGlyphs fails, by which time the canvas is already partly painted.
bool PaintWall(int code, Canvas *c, std::string *error) {
    const WallDef d = Define(code);
    // Depends on the code alone, so a wall looks the same each time it is painted, and both pages
    // of a code get the same picture.
    uint32_t seed = 1000 + code * 17;
    PaintBase(c, d.base, seed);
    // Rust goes under the cracks, which darken whatever colour they find, and moss grows over
    // both.
    if (d.wear & RUSTY) Rust(c, seed + 3);
    if (d.wear & CRACKED) Cracks(c, seed + 1);
    if (d.wear & MOSSY) Moss(c, seed + 2);
    const GlyphSet *g = nullptr;
    // Glyphs are loaded for signs alone, so other walls cannot fail for lack of them. Elsewhere g
    // stays null, and only the SIGN case may use it.
    if (d.deco == SIGN && !LoadGlyphs(&g, error)) return false;
    switch (d.deco) {
    case NONE: break;
    case BANNER: Banner(c, d.base == BLUE_STONE ? RAMP_GOLD : RAMP_RED, RAMP_GOLD, false); break;
    case EAGLE_BANNER: Banner(c, d.base == RED_BRICK ? RAMP_PURPLE : RAMP_RED, d.base == RED_BRICK ? RAMP_GOLD : RAMP_GREY, true); break;
    case LAMP: Lamp(c); break;
    case GRILLE: Grille(c); break;
    case EMBLEM: Emblem(c); break;
    case RELIEF: Relief(c); break;
    case PAINTING: Painting(c, seed); break;
    case PORTRAIT: Portrait(c); break;
    case SHIELD: ShieldDevice(c, d.base == WOOD_PANEL ? RAMP_BLUE : RAMP_RED, RAMP_GOLD); break;
    case SIGN:
        if (d.base == METAL) Sign(c, *g, "DANGER", "KEEP OUT", RAMP_GOLD);
        else if (d.base == TEAL_TILE) Sign(c, *g, "WARD", "ONE", RAMP_GREY);
        else Sign(c, *g, "NORTH", "KEEP", RAMP_GREY);
        break;
    case WINDOW: Window(c, seed); break;
    case SCONCE: Sconce(c); break;
    case SWITCH_OFF: Switch(c, false); break;
    case SWITCH_ON: Switch(c, true); break;
    }
    return true;
}

// Copies row by column into column order, so a column's 64 pixels lie together from top to bottom:
// x 2, y 5 goes to 2 * 64 + 5 = 133.
void ToColumns(const Canvas &c, bool darker, ArtWall *out) {
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            uint8_t v = c.At(x, y);
            out->px[x * 64 + y] = darker ? DarkerColour(v) : v;
        }
}

// Door leaves: the ordinary door is planked oak with iron straps, the locked door a plate of
// pale blue steel with a brass lock, the elevator door ribbed steel.
void Door(Canvas *c, int kind, uint32_t seed) {
    // Kind 2 is the elevator door, 0 the ordinary one, and any other value falls through to the
    // locked door, for which ART_DoorPage passes 1.
    if (kind == 2) {
        Elevator(c, seed);
        // The dark seam in the middle makes two leaves of the ribbed sheet.
        FillRect(c, 31, 0, 2, 64, RampColour(RAMP_STEEL, 1));
        for (int y = 8; y < 64; y += 16) {
            FillRect(c, 8, y, 18, 2, RampColour(RAMP_STEEL, 0.15f));
            FillRect(c, 38, y, 18, 2, RampColour(RAMP_STEEL, 0.15f));
        }
        return;
    }
    if (kind == 0) {
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                // Planks are 11 wide, so the sixth is cut to 9 pixels. The studs below step by 11
                // from column 4, one on each plank.
                int xx = x % 11;
                float t = 0.45f + 0.3f * FractalNoise(seed, x / 1.5f, y / 12.0f, 3) + 0.1f * (HashUnit(seed, x / 11, 0) - 0.5f);
                if (xx == 0) t = 0.98f;
                else if (xx == 1) t -= 0.15f;
                else if (xx == 10) t += 0.12f;
                c->Set(x, y, RampDither(RAMP_WOOD, t, x, y));
            }
        for (int y : {9, 51}) {
            Bevel(c, 0, y, 64, 4, RampColour(RAMP_GREY, 0.5f), RampColour(RAMP_GREY, 0.75f), RampColour(RAMP_GREY, 0.95f));
            for (int x = 4; x < 64; x += 11) c->Set(x, y + 1, RampColour(RAMP_GREY, 0.3f));
        }
        FrameRect(c, 0, 0, 64, 64, RampColour(RAMP_WOOD, 1));
        FillEllipse(c, 53, 33, 3.5f, 3.5f, RampColour(RAMP_GREY, 0.7f));
        FillEllipse(c, 53, 33, 2, 2, RampColour(RAMP_WOOD, 0.8f));
        return;
    }
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            float t = 0.35f + 0.12f * FractalNoise(seed, x / 6.0f, y / 6.0f, 2);
            c->Set(x, y, RampDither(RAMP_PALE, 0.35f + t * 0.6f, x, y));
        }
    // The same squeeze as for the plate above, so that tone(0) is 0.35 and tone(1) is 0.95 and the
    // details stay within the plate's range of the ramp.
    auto tone = [](float t) { return RampColour(RAMP_PALE, 0.35f + t * 0.6f); };
    FrameRect(c, 0, 0, 64, 64, tone(1));
    // Two panels, at rows 6 and 36. The inner bevel swaps light and dark, so a raised border
    // surrounds a sunken field.
    for (int p = 0; p < 2; p++) {
        int y = 6 + p * 30;
        Bevel(c, 6, y, 52, 22, tone(0.0f), tone(0.35f), tone(0.9f));
        Bevel(c, 10, y + 4, 44, 14, tone(0.85f), tone(0.5f), tone(0.1f));
    }
    for (int y = 3; y < 64; y += 10) {
        c->Set(2, y, tone(0.0f));
        c->Set(61, y, tone(0.0f));
    }
    // The lock: a brass plate with its keyhole, and the bolt across.
    Bevel(c, 42, 25, 14, 16, RampColour(RAMP_ORANGE, 0.0f), RampColour(RAMP_ORANGE, 0.3f), RampColour(RAMP_ORANGE, 0.75f));
    FillEllipse(c, 49, 31, 1.8f, 1.8f, 0);
    FillRect(c, 48, 32, 2, 5, 0);
    // The bolt ends at column 41, where it meets the brass plate that starts at 42.
    FillRect(c, 30, 31, 12, 3, RampColour(RAMP_ORANGE, 0.55f));
}

void DoorFrame(Canvas *c, uint32_t seed) {
    // The jamb: an oak post the leaf slides past, bound with iron bands.
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            float t = 0.55f + 0.3f * FractalNoise(seed, x / 1.2f, y / 16.0f, 3);
            if (x < 3 || x > 60) t = 0.95f;
            else if (x < 6) t -= 0.2f;
            else if (x > 57) t += 0.15f;
            c->Set(x, y, RampDither(RAMP_WOOD, t, x, y));
        }
    // The bands go over the grain and the dark edges; the lighter second fill gives each a lit top
    // row.
    for (int y : {4, 58}) {
        FillRect(c, 0, y, 64, 3, RampColour(RAMP_WOOD, 1));
        FillRect(c, 0, y, 64, 1, RampColour(RAMP_WOOD, 0.75f));
    }
}

}  // namespace

// Two pages per code, the odd one a shade darker: page 7 is code 7 / 2 + 1 = 4, darkened. On
// failure out is left untouched. error must point to a string.
bool ART_WallPage(int page, ArtWall *out, std::string *error) {
    if (page < 0 || page >= ART_WALL_PAGES) {
        *error = "no wall page " + std::to_string(page);
        return false;
    }
    Canvas c(64, 64, 0, true);
    if (!PaintWall(page / 2 + 1, &c, error)) return false;
    ToColumns(c, page & 1, out);
    return true;
}

bool ART_DoorPage(int index, ArtWall *out, std::string *error) {
    if (index < 0 || index >= ART_DOOR_PAGES) {
        *error = "no door page " + std::to_string(index);
        return false;
    }
    // 0/1 ordinary door, 2/3 frame faces, 4/5 elevator door, 6/7 locked door; the second of
    // each pair is seen on the vertical grid lines and drawn a shade darker.
    Canvas c(64, 64, 0, true);
    // Indexed by page pair, with -1 for the frame. Index 5 gives kinds[2], the elevator door, in
    // its darker form. The table covers eight pages, so a larger ART_DOOR_PAGES needs more entries
    // here.
    const int kinds[4] = {0, -1, 2, 1};
    int kind = kinds[index / 2];
    if (kind < 0) DoorFrame(&c, 77);
    else Door(&c, kind, 500 + kind);
    ToColumns(c, index & 1, out);
    return true;
}
