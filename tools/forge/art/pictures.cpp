// Every picture of the graphics archive, in either edition's numbering: the title and credits
// screens, the status bar and its latches (faces, digits, keys, weapons), menu headings and
// marks, the big letters, the intermission, victory and end-text pictures, and the end texts'
// illustrations.
#include "art/art.h"
#include "art/figures.h"

#include <algorithm>
#include <cmath>

namespace {

// Colours the pictures are drawn over (the screens fill these around them).
constexpr uint8_t MENU_BACK = 41, BAND_INK = 0, BAND_LINE = 44, BOX_BACK = 45, DISK_BACK = 23;
constexpr uint8_t BORDER_BACK = 127, PAGE_BACK = 17, RATING_BACK = 130;

// Full-edition chunk numbers of the pictures with a role.
enum {
    P_FRAME_TOP = 6, P_FRAME_LEFT, P_FRAME_RIGHT, P_FRAME_BOTTOM, P_MENU_TITLE, P_CURSOR1, P_CURSOR2,
    P_CHECK_OFF, P_CHECK_ON, P_HEAD_EFFECTS, P_HEAD_DIGI, P_HEAD_MUSIC, P_BOTTOM_BAR, P_DIFFICULTY0,
    P_DISK1 = 24, P_DISK2, P_CONTROLS_TITLE, P_BINDING_TITLE, P_LOAD_TITLE, P_SAVE_TITLE, P_EPISODE1,
    P_TIMECODE = 37, P_SCORE_LEVEL, P_SCORE_NAME, P_SCORE_POINTS, P_INTER1 = 43, P_BIG_COLON,
    P_BIG_DIGIT0, P_BIG_PERCENT = 55, P_BIG_A, P_BIG_EXCLAIM = 82, P_BIG_APOSTROPHE, P_INTER2,
    P_VICTORY, P_STATUSBAR, P_TITLE, P_RATING, P_CREDITS, P_SCORE_TITLE, P_LATCH = 91,
    // Slots no screen draws, holding the end texts' illustrations.
    P_END_KEEP = 23, P_END_ROAD = 36, P_END_VAULT = 41, P_END_MAP = 42,
};
// Latch pictures, counted from P_LATCH.
enum { L_WEAPON = 0, L_KEY_EMPTY = 4, L_KEY1, L_KEY2, L_BLANK, L_DIGIT0, L_FACE = 18, L_DEAD = 39,
       L_GRIN, L_DART_DEATH, L_PAUSED, L_BANNER };

// Status bar colours.
const uint8_t BAR_CELL = 233;
// A key slot's latch: the key sketch (12 x 8) over the slot's black.
constexpr int KEY_W = 12, KEY_H = 15;

Canvas Solid(int w, int h, uint8_t c) { return Canvas(w, h, c, true); }

void CentreText(Canvas *c, const GlyphSet &g, const std::string &t, int y, int scale, uint8_t colour) {
    DrawText(c, g, t, (c->w - TextWidth(g, t, scale, scale)) / 2, y, scale, scale, colour);
}

void CentreShaded(Canvas *c, const GlyphSet &g, const std::string &t, int y, int scale, ArtRamp ramp, uint8_t outline) {
    DrawShadedText(c, g, t, (c->w - TextWidth(g, t, scale, scale)) / 2, y, scale, ramp, outline);
}

// A menu heading drawn over the title band: backdrop above, the black band with its line.
Canvas Heading(const GlyphSet &g, int w, const std::string &text) {
    Canvas c = Solid(w, 48, MENU_BACK);
    FillRect(&c, 0, 10, w, 24, BAND_INK);
    FillRect(&c, 0, 32, w, 1, BAND_LINE);
    CentreShaded(&c, g, text, 13, 2, RAMP_GOLD, RampColour(RAMP_RED, 0.85f));
    return c;
}

Canvas Label(const GlyphSet &g, int w, int h, uint8_t back, const std::string &text, uint8_t ink) {
    Canvas c = Solid(w, h, back);
    CentreText(&c, g, text, (h - 7) / 2, 1, ink);
    return c;
}

// The menus' bottom bar, drawn at (112, 184): the load and save screens' slot box ends at y 190,
// so the text keeps to the rows below it.
Canvas BottomBar(const GlyphSet &g) {
    Canvas c = Solid(96, 16, MENU_BACK);
    CentreText(&c, g, "ESC BACK", 8, 1, RampColour(RAMP_RED, 0.2f));
    return c;
}

// A high-score column heading (drawn at y 68): short capitals in its top rows, clear of the
// table's first entry at y 76.
bool ScoreHeading(const char *sketch, Canvas *out, std::string *error) {
    const Sketch *k;
    if (!FindSketch(sketch, &k, error)) return false;
    *out = Solid(40, 8, MENU_BACK);
    DrawSketch(out, *k, 0, 0, 1);
    return true;
}

// ---- Faces (24 x 32): seven rows of wear, three glances; and the special faces.
enum FaceMood { MOOD_NORMAL, MOOD_DEAD, MOOD_GRIN, MOOD_POISONED, MOOD_CALM, MOOD_WORRIED, MOOD_GRIM, MOOD_FIERCE };

void Face(Canvas *c, int wear, int glance, FaceMood mood, uint8_t back) {
    FillRect(c, 0, 0, 24, 32, back);
    ArtRamp skin = mood == MOOD_POISONED ? RAMP_PALE : RAMP_SKIN;
    float pale = mood == MOOD_DEAD ? 0.3f : (wear >= 6 ? 0.15f : 0);
    auto skinAt = [&](float t, int x, int y) {
        uint8_t v = RampDither(skin, t + pale, x, y);
        return mood == MOOD_DEAD ? MixColour(v, 24, 0.45f) : v;
    };
    // Neck and collar.
    FillRect(c, 8, 27, 8, 5, skinAt(0.55f, 0, 0));
    FillRect(c, 2, 29, 20, 3, RampColour(RAMP_WOOD, 0.55f));
    FillRect(c, 9, 30, 6, 2, RampColour(RAMP_WOOD, 0.8f));
    // Head, lit from the upper left.
    for (int y = 3; y < 29; y++)
        for (int x = 2; x < 22; x++) {
            float dx = (x + 0.5f - 12) / 9.0f, dy = (y + 0.5f - 16) / 12.0f;
            if (dx * dx + dy * dy > 1) continue;
            float t = 0.2f + 0.35f * (dx + 0.4f) + 0.25f * (dy + 0.3f);
            c->Set(x, y, skinAt(t, x, y));
        }
    for (int x = 2; x < 22; x++)
        for (int y = 2; y < 30; y++)
            if (c->At(x, y) != back && (c->At(x - 1, y) == back || c->At(x + 1, y) == back) && y < 28)
                c->Set(x, y, DarkerColour(DarkerColour(c->At(x, y))));
    // Ears.
    FillRect(c, 2, 14, 2, 5, skinAt(0.45f, 0, 0));
    FillRect(c, 20, 14, 2, 5, skinAt(0.75f, 0, 0));
    // Hair: short and dark blond, cut straight across the brow.
    for (int y = 3; y < 10; y++)
        for (int x = 3; x < 21; x++) {
            float dx = (x + 0.5f - 12) / 9.0f, dy = (y + 0.5f - 11) / 8.5f;
            if (dx * dx + dy * dy <= 1 && y < 9 - (x > 6 && x < 17 ? 1 : 0))
                c->Set(x, y, RampDither(RAMP_BROWN, 0.35f + 0.04f * (y - 3) + 0.2f * (x > 12), x, y));
        }
    // Brows and eyes.
    // The glance turns the whole face a pixel to the side, not only the eyes.
    const int fx = mood == MOOD_DEAD || mood == MOOD_POISONED ? 0 : glance - 1;
    int ex[2] = {8 + fx, 15 + fx};
    int look = mood == MOOD_DEAD || mood == MOOD_POISONED ? 0 : glance - 1;
    bool squint = wear >= 4 || mood == MOOD_FIERCE || mood == MOOD_GRIM;
    for (int i = 0; i < 2; i++) {
        int x = ex[i];
        uint8_t brow = RampColour(RAMP_BROWN, 0.75f);
        // Frowning brows slope down towards the nose, worried ones up.
        const int outer = i ? x + 2 : x - 2, inner = i ? x - 2 : x + 2;
        if (mood == MOOD_FIERCE) {
            DrawLine(c, outer, 10, inner, 12, brow);
        } else if (mood == MOOD_GRIM) {
            DrawLine(c, outer, 11, inner, 12, brow);
            DrawLine(c, outer, 10, inner, 11, brow);
        } else if (mood == MOOD_WORRIED) {
            DrawLine(c, outer, 12, inner, 10, brow);
        } else {
            FillRect(c, x - 2, 11, 5, 1, brow);
        }
        if (mood == MOOD_DEAD) {
            DrawLine(c, x - 1, 13, x + 1, 15, 0);
            DrawLine(c, x + 1, 13, x - 1, 15, 0);
            continue;
        }
        if (mood == MOOD_POISONED) {
            FillRect(c, x - 1, 14, 3, 1, 15);
            FillRect(c, x - 1, 13, 3, 1, RampColour(RAMP_PALE, 0.7f));
            continue;
        }
        bool swollen = wear >= 3 && i == 1;
        FillRect(c, x - 1, 13, 3, squint || swollen ? 1 : 2, 15);
        if (swollen) FillRect(c, x - 2, 12, 5, 1, RampColour(RAMP_PURPLE, 0.6f));
        c->Set(x + look, 13, RampColour(RAMP_BLUE, 0.6f));
        if (!squint && !swollen) c->Set(x + look, 14, 0);
    }
    // Nose and mouth.
    FillRect(c, 11 + fx, 15, 2, 5, skinAt(0.35f, 0, 0));
    FillRect(c, 12 + fx, 18, 2, 2, skinAt(0.75f, 0, 0));
    uint8_t lip = RampColour(RAMP_RED, 0.6f);
    switch (mood) {
    case MOOD_GRIN:
        FillRect(c, 8 + fx, 22, 8, 2, 15);
        c->Set(7 + fx, 21, lip);
        c->Set(16 + fx, 21, lip);
        FillRect(c, 8 + fx, 24, 8, 1, lip);
        DrawLine(c, 12 + fx, 22, 12 + fx, 23, RampColour(RAMP_GREY, 0.4f));
        break;
    case MOOD_CALM:
        // A smile: the lips curve up to their corners.
        FillRect(c, 9 + fx, 23, 6, 1, lip);
        FillRect(c, 10 + fx, 24, 4, 1, RampColour(RAMP_RED, 0.75f));
        c->Set(8 + fx, 22, lip);
        c->Set(15 + fx, 22, lip);
        break;
    case MOOD_DEAD:
    case MOOD_POISONED:
        FillEllipse(c, 12, 23.5f, 2.5f, 1.8f, 0);
        break;
    case MOOD_WORRIED:
        FillEllipse(c, 12 + fx, 23, 2, 1.6f, RampColour(RAMP_RED, 0.85f));
        FillRect(c, 11 + fx, 21, 2, 1, lip);
        break;
    case MOOD_GRIM:
        // Set teeth between tight lips, the corners turned down.
        FillRect(c, 9 + fx, 22, 6, 1, 15);
        FillRect(c, 9 + fx, 21, 6, 1, lip);
        FillRect(c, 9 + fx, 23, 6, 1, lip);
        c->Set(8 + fx, 23, lip);
        c->Set(15 + fx, 23, lip);
        break;
    case MOOD_FIERCE:
        FillRect(c, 8 + fx, 22, 8, 2, 15);
        FrameRect(c, 7 + fx, 21, 10, 4, lip);
        break;
    default:
        FillRect(c, 9 + fx, 22, 6, 1, lip);
        if (wear >= 4) FillRect(c, 9 + fx, 23, 6, 1, 0);
        break;
    }
    // Wear: cuts, bruises and blood, more with each row.
    uint8_t blood = RampColour(RAMP_RED, 0.55f), dark = RampColour(RAMP_RED, 0.8f);
    if (wear >= 1 && mood != MOOD_GRIN) DrawLine(c, 16, 18, 18, 20, blood);
    if (wear >= 2) {
        DrawLine(c, 6, 7, 6, 12, blood);
        c->Set(6, 13, dark);
        FillRect(c, 4, 17, 3, 2, RampColour(RAMP_PURPLE, 0.5f));
    }
    if (wear >= 3) DrawLine(c, 13, 20, 15, 27, blood);
    if (wear >= 4) {
        FillRect(c, 15, 4, 4, 3, blood);
        DrawLine(c, 17, 7, 18, 16, blood);
        DrawLine(c, 9, 20, 8, 27, dark);
    }
    if (wear >= 5 || mood == MOOD_DEAD) {
        FillRect(c, 4, 9, 3, 4, dark);
        DrawLine(c, 5, 19, 7, 26, blood);
        DrawLine(c, 19, 12, 19, 22, dark);
    }
    if (wear >= 6) {
        FillRect(c, 10, 24, 5, 3, blood);
        FillRect(c, 3, 20, 3, 3, dark);
    }
}

// ---- Status bar (320 x 40): a riveted steel panel with sunken cells for the number fields,
// the face, the keys and the weapon, and their captions above.
struct Cell {
    int x, w;
    const char *caption;
};
const Cell BAR_CELLS[] = {{16, 16, "FLOOR"}, {48, 48, "SCORE"}, {112, 8, "LIVES"}, {168, 24, "HEALTH"}, {216, 16, "AMMO"}};

void Sunken(Canvas *c, int x, int y, int w, int h) {
    FillRect(c, x - 1, y - 1, w + 2, h + 2, BAR_CELL);
    FillRect(c, x - 2, y - 2, w + 4, 1, RampColour(RAMP_GREY, 0.85f));
    FillRect(c, x - 2, y - 2, 1, h + 4, RampColour(RAMP_GREY, 0.85f));
    FillRect(c, x - 2, y + h + 1, w + 4, 1, RampColour(RAMP_GREY, 0.2f));
    FillRect(c, x + w + 1, y - 2, 1, h + 4, RampColour(RAMP_GREY, 0.2f));
}

void BarPanel(Canvas *c, int x0, int y0) {
    for (int y = 0; y < c->h; y++)
        for (int x = 0; x < c->w; x++) {
            int gx = x + x0, gy = y + y0;
            float t = 0.5f + 0.12f * (FractalNoise(71, gx / 7.0f, gy / 1.5f, 2) - 0.5f);
            c->Set(x, y, RampDither(RAMP_GREY, t, gx, gy));
        }
}

Canvas StatusBar(const GlyphSet &g) {
    Canvas c(320, 40, 0, true);
    BarPanel(&c, 0, 0);
    FillRect(&c, 0, 0, 320, 1, RampColour(RAMP_GREY, 0.2f));
    FillRect(&c, 0, 1, 320, 1, RampColour(RAMP_GREY, 0.35f));
    FillRect(&c, 0, 39, 320, 1, RampColour(RAMP_GREY, 0.9f));
    for (const Cell &cell : BAR_CELLS) {
        Sunken(&c, cell.x, 16, cell.w, 16);
        int tw = TextWidth(g, cell.caption, 1, 1);
        DrawText(&c, g, cell.caption, cell.x + cell.w / 2 - tw / 2, 5, 1, 1, RampColour(RAMP_GOLD, 0.2f));
    }
    Sunken(&c, 136, 4, 24, 32);
    // The two key slots share one well, split by a groove; the weapon's well stands apart from
    // it, so the latches drawn into them (KEY_W x KEY_H at (240, 4) and (240, 20), 48 x 24 at
    // (256, 8)) never touch.
    Sunken(&c, 240, 4, KEY_W, 31);
    FillRect(&c, 239, 19, KEY_W + 2, 1, RampColour(RAMP_GREY, 0.8f));
    FillRect(&c, 255, 7, 50, 26, BAR_CELL);
    FillRect(&c, 255, 7, 50, 1, RampColour(RAMP_GREY, 0.85f));
    FillRect(&c, 255, 7, 1, 26, RampColour(RAMP_GREY, 0.85f));
    FillRect(&c, 255, 32, 50, 1, RampColour(RAMP_GREY, 0.2f));
    FillRect(&c, 304, 7, 1, 26, RampColour(RAMP_GREY, 0.2f));
    // Rivets inside the part of the frame that the view's border and the full-screen overlay
    // leave showing.
    for (int x : {10, 308})
        for (int y : {6, 30}) {
            c.Set(x, y, RampColour(RAMP_GREY, 0.05f));
            c.Set(x + 1, y, RampColour(RAMP_GREY, 0.3f));
            c.Set(x, y + 1, RampColour(RAMP_GREY, 0.6f));
            c.Set(x + 1, y + 1, RampColour(RAMP_GREY, 0.9f));
        }
    return c;
}

Canvas Digit(const GlyphSet &g, int d) {
    Canvas c = Solid(8, 16, BAR_CELL);
    if (d >= 0) {
        std::string s(1, char('0' + d));
        // Each digit pixel is 1 wide and 2 tall so a digit fills its cell.
        for (int y = 0; y < 7; y++)
            for (int x = 0; x < g.width['0' + d]; x++)
                if (g.rows['0' + d][y][x] == '#') {
                    c.Set(x + 1, 1 + y * 2, RampColour(RAMP_GOLD, 0.05f));
                    c.Set(x + 1, 2 + y * 2, RampColour(RAMP_GOLD, 0.35f));
                }
    }
    return c;
}


Canvas WeaponPic(int w) {
    Canvas c = Solid(48, 24, BAR_CELL);
    Canvas img(48, 24, 0, false);
    Scene sc;
    // Side views, muzzle to the right, the grip at the bottom.
    const Vec3 x = V3(1, 0, 0), up = V3(0, 1, 0);
    switch (w) {
    case 0:
        AddBox(&sc, V3(-10, 11, 0), x, up, V3(1.4f, 1.8f, 5), RAMP_BROWN, 1, 0.4f, 0.95f);
        AddBox(&sc, V3(-4.5f, 11, 0), up, x, V3(1.0f, 4, 0.8f), RAMP_GOLD, 2, 0.2f, 0.8f);
        AddBox(&sc, V3(6, 11.5f, 0), x, up, V3(0.5f, 2.0f, 10), RAMP_GREY, 3, 0.0f, 0.55f);
        break;
    case 1:
        AddBox(&sc, V3(1, 15, 0), x, up, V3(1.5f, 2.4f, 10), RAMP_GREY, 1, 0.4f, 0.95f);
        AddBox(&sc, V3(-6, 8, 0), V3(0.35f, -1, 0), x, V3(1.4f, 2.6f, 6), RAMP_BROWN, 2, 0.45f, 0.95f);
        AddBox(&sc, V3(-1, 11, 0), x, up, V3(0.5f, 1.4f, 3), RAMP_GREY, 3, 0.5f, 0.95f);
        break;
    case 2:
        AddBox(&sc, V3(-2, 14, 0), x, up, V3(1.8f, 3.0f, 10), RAMP_GREY, 1, 0.4f, 0.95f);
        AddCylinder(&sc, V3(8, 14.5f, 0), V3(21, 14.5f, 0), 1.0f, RAMP_GREY, 2, 0.4f, 0.95f);
        AddCylinder(&sc, V3(8, 14.5f, 0), V3(16, 14.5f, 0), 2.0f, RAMP_GREY, 2, 0.6f, 1.0f);
        AddBox(&sc, V3(2, 6, 0), V3(-0.3f, -1, 0), x, V3(1.2f, 1.5f, 5), RAMP_GREY, 3, 0.55f, 1.0f);
        AddBox(&sc, V3(-16, 13, 0), x, up, V3(1.5f, 2.6f, 5), RAMP_WOOD, 4, 0.3f, 0.9f);
        AddBox(&sc, V3(-8, 8, 0), V3(0.3f, -1, 0), x, V3(1.2f, 1.6f, 3), RAMP_WOOD, 5, 0.3f, 0.9f);
        break;
    default:
        AddCylinder(&sc, V3(-16, 13, 0), V3(0, 13, 0), 5.5f, RAMP_GREY, 1, 0.4f, 0.95f);
        for (int k = 0; k < 3; k++)
            AddCylinder(&sc, V3(0, 10 + k * 3, 0), V3(22, 10 + k * 3, 0), 1.1f, RAMP_GREY, 2 + k, 0.35f, 0.95f);
        AddCylinder(&sc, V3(16, 13, 0), V3(18, 13, 0), 5, RAMP_GREY, 5, 0.3f, 0.9f);
        AddBox(&sc, V3(-8, 21, 0), x, up, V3(1, 1, 7), RAMP_GREY, 6, 0.5f, 0.95f);
        AddBox(&sc, V3(-10, 5, 0), up, x, V3(1.5f, 3, 3), RAMP_GOLD, 7, 0.3f, 0.8f);
        break;
    }
    RenderScene(sc, &img);
    Blit(&c, img, 0, 0);
    return c;
}

// ---- Big letters (16 x 16, or 8 x 16 for the narrow marks) over the border colour.
Canvas BigChar(const GlyphSet &g, char ch, int w) {
    Canvas c = Solid(w, 16, BORDER_BACK);
    std::string s(1, ch);
    int tw = TextWidth(g, s, 2, 2);
    DrawShadedText(&c, g, s, (w - tw) / 2, 1, 2, RAMP_GOLD, RampColour(RAMP_RED, 0.95f));
    return c;
}

// ---- Title screen: a keep on a hill above the night moor.
void NightSky(Canvas *c, int horizon, uint32_t seed) {
    for (int y = 0; y < horizon; y++)
        for (int x = 0; x < c->w; x++) {
            float t = float(y) / horizon;
            uint8_t col = t < 0.5f ? RampDither(RAMP_BLUE, 1.0f - t * 0.3f, x, y)
                                   : t < 0.85f ? RampDither(RAMP_PURPLE, 1.05f - (t - 0.5f) * 0.6f, x, y)
                                               : RampDither(RAMP_MAGENTA, 0.95f - (t - 0.85f) * 1.2f, x, y);
            if (HashUnit(seed, x, y) < 0.004f * (1 - t)) col = HashUnit(seed + 1, x, y) < 0.5f ? 15 : 18;
            c->Set(x, y, col);
        }
}

// The keep in silhouette: towers with battlements or pointed roofs, lit windows, the moonlit
// side lighter, a banner flying from the great tower.
void Keep(Canvas *c, int cx, int base, float s, uint32_t seed) {
    auto tower = [&](int x, int w, int h, bool roof) {
        int top = base - h;
        for (int y = top; y < base; y++)
            for (int xx = x; xx < x + w; xx++) {
                // Moonlight comes from the left: the first columns of each tower catch it.
                float t = xx - x < 2 ? 0.72f : (xx - x < 4 ? 0.82f : 0.92f);
                t += 0.04f * (FractalNoise(seed, xx / 3.0f, y / 3.0f, 2) - 0.5f);
                c->Set(xx, y, RampColour(RAMP_GREY, t));
            }
        if (roof) {
            // A cone resting on the tower: its eaves overhang by two pixels, its point rises
            // as high as the tower is wide and a little more.
            const float mid = x + w / 2.0f, half = w / 2.0f + 2;
            const int rise = w + 4;
            for (int k = 0; k < rise; k++) {
                float r = half * (1 - float(k) / rise);
                for (int xx = int(std::floor(mid - r)); xx < int(std::ceil(mid + r)); xx++)
                    c->Set(xx, top - 1 - k, RampColour(RAMP_BRICK, xx < mid - r / 3 ? 0.7f : 0.92f));
            }
            FillRect(c, x - 2, top - 1, w + 4, 1, RampColour(RAMP_BRICK, 1.0f));
        } else {
            for (int k = 0; k < w; k += 4) FillRect(c, x + k, top - 3, 2, 3, RampColour(RAMP_GREY, 0.9f));
        }
        for (int y = top + 6; y < base - 8; y += 10)
            for (int xx = x + 3; xx + 2 < x + w - 2; xx += 6)
                if (HashUnit(seed, xx, y) < 0.5f) {
                    FillRect(c, xx, y, 2, 4, RampColour(RAMP_GOLD, 0.1f));
                    c->Set(xx, y, RampColour(RAMP_ORANGE, 0.3f));
                }
    };
    tower(cx - int(50 * s), int(100 * s), int(34 * s), false);
    tower(cx - int(60 * s), int(16 * s), int(60 * s), true);
    tower(cx + int(42 * s), int(18 * s), int(66 * s), true);
    tower(cx - int(14 * s), int(28 * s), int(86 * s), false);
    tower(cx + int(16 * s), int(12 * s), int(50 * s), true);
    // The gate, with firelight inside.
    FillRect(c, cx - 6, base - 14, 12, 14, RampColour(RAMP_GREY, 1.0f));
    FillEllipse(c, cx, base - 14, 6, 4, RampColour(RAMP_GREY, 1.0f));
    FillRect(c, cx - 4, base - 10, 8, 10, RampColour(RAMP_ORANGE, 0.6f));
    // The banner on the great tower's roof, flying towards the east.
    int px = cx, py = base - int(86 * s) - 3;
    DrawLine(c, px, py, px, py - 11, RampColour(RAMP_GREY, 0.6f));
    for (int k = 0; k < 5; k++)
        DrawLine(c, px + 1, py - 11 + k, px + 9 - k - (k == 2), py - 11 + k, RampColour(RAMP_RED, 0.3f + 0.06f * k));
}

// The top row of the title's name and the first row below it, for the keep to stand clear of it.
constexpr int TITLE_NAME_Y = 10, TITLE_NAME_SCALE = 5, TITLE_NAME_BOTTOM = TITLE_NAME_Y + 7 * TITLE_NAME_SCALE + 2;

Canvas Title(const GlyphSet &g) {
    Canvas c(320, 200, 0, true);
    NightSky(&c, 160, 87);
    FillEllipse(&c, 58, 84, 14, 14, RampColour(RAMP_BONE, 0.05f));
    FillEllipse(&c, 63, 80, 4, 3, RampColour(RAMP_BONE, 0.35f));
    FillEllipse(&c, 53, 89, 3, 2, RampColour(RAMP_BONE, 0.3f));
    // Far hills, the keep's hill, then the moor in front.
    for (int x = 0; x < 320; x++) {
        int far = 136 + int(8 * std::sin(x / 37.0f) + 6 * ValueNoise(3, x / 18.0f, 0));
        for (int y = far; y < 200; y++) c.Set(x, y, RampDither(RAMP_PURPLE, 0.95f, x, y));
        int hill = 160 - int(26 * std::exp(-((x - 200) * (x - 200)) / 3200.0f)) + int(3 * ValueNoise(4, x / 9.0f, 0));
        for (int y = hill; y < 200; y++) c.Set(x, y, RampDither(RAMP_GREY, 1.0f, x, y));
    }
    // The great tower's banner tops the keep: 86 units of tower, 3 of roof and 11 of pole over
    // its base, which stays below the name.
    const float keepScale = 0.85f;
    const int keepBase = TITLE_NAME_BOTTOM + 4 + int(86 * keepScale) + 14;
    Keep(&c, 200, keepBase, keepScale, 5);
    for (int y = 160; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            float n = FractalNoise(9, x / 14.0f, y / 5.0f, 3);
            float t = 0.55f + 0.4f * n - (y - 160) / 160.0f;
            uint8_t col = n > 0.55f ? RampDither(RAMP_MOSS, 1.1f - (y - 160) / 130.0f, x, y) : RampDither(RAMP_BROWN, 0.7f + t * 0.3f, x, y);
            c.Set(x, y, col);
        }
    // The road to the keep.
    for (int y = 161; y < 200; y++) {
        float w = 2 + (y - 161) * 1.1f, cx = 192 - (y - 161) * 1.9f;
        for (int x = int(cx - w); x < int(cx + w); x++) c.Set(x, y, RampDither(RAMP_BROWN, 0.6f + 0.2f * HashUnit(2, x, y), x, y));
    }
    CentreShaded(&c, g, "BRAKMOOR", TITLE_NAME_Y, TITLE_NAME_SCALE, RAMP_GOLD, RampColour(RAMP_RED, 1.0f));
    CentreShaded(&c, g, "THE IRON KEEP", 180, 2, RAMP_GREY, 0);
    return c;
}

Canvas Credits(const GlyphSet &g) {
    Canvas c(320, 200, 0, true);
    NightSky(&c, 200, 89);
    for (int y = 18; y < 182; y++)
        for (int x = 24; x < 296; x++) c.Set(x, y, RampDither(RAMP_GREY, 0.97f, x, y));
    FrameRect(&c, 24, 18, 272, 164, RampColour(RAMP_GOLD, 0.4f));
    FrameRect(&c, 26, 20, 268, 160, RampColour(RAMP_GOLD, 0.75f));
    CentreShaded(&c, g, "BRAKMOOR", 28, 3, RAMP_GOLD, RampColour(RAMP_RED, 1.0f));
    const char *lines[] = {"EVERY WALL, FIGURE AND PICTURE", "IS DRAWN BY THE GAME'S OWN FORGE,",
                           "EVERY SOUND AND SONG PLAYED BY", "ITS OWN SYNTHESIZER, EVERY LEVEL",
                           "WRITTEN AS TEXT AND COMPILED.", "", "NO PART OF IT COMES FROM",
                           "ANYWHERE ELSE."};
    int y = 70;
    for (const char *l : lines) {
        CentreText(&c, g, l, y, 1, RampColour(RAMP_GREY, 0.1f));
        y += 12;
    }
    return c;
}

// ---- End-text illustrations, in picture slots no screen draws (full chunks 23, 36, 41, 42):
// plates with a dark rule around them, drawn to sit on the light page colour.

Canvas Plate(int w, int h) {
    Canvas c = Solid(w, h, PAGE_BACK);
    FrameRect(&c, 0, 0, w, h, RampColour(RAMP_WOOD, 1.0f));
    return c;
}

// Inside the plate's rule.
void PlateFill(Canvas *c, uint8_t (*colour)(int x, int y, int w, int h)) {
    for (int y = 1; y < c->h - 1; y++)
        for (int x = 1; x < c->w - 1; x++) c->Set(x, y, colour(x, y, c->w, c->h));
}

// A castle in silhouette against a bright sky: curtain wall, towers with battlements, a few lit
// windows; `base` is the foot of the wall.
void KeepSilhouette(Canvas *c, int cx, int base, uint32_t seed) {
    const struct { int dx, w, h; } towers[] = {{-22, 44, 12}, {-26, 8, 24}, {18, 9, 27}, {-6, 12, 36}, {8, 6, 20}};
    for (const auto &t : towers) {
        const int x0 = cx + t.dx, top = base - t.h;
        for (int y = top; y < base; y++)
            for (int x = x0; x < x0 + t.w; x++) c->Set(x, y, RampColour(RAMP_PURPLE, x - x0 < 1 ? 0.8f : 0.92f));
        for (int x = x0; x < x0 + t.w; x += 3) FillRect(c, x, top - 2, 2, 2, RampColour(RAMP_PURPLE, 0.92f));
        for (int y = top + 4; y < base - 4; y += 7)
            for (int x = x0 + 2; x < x0 + t.w - 2; x += 4)
                if (HashUnit(seed, x, y) < 0.35f) FillRect(c, x, y, 1, 2, RampColour(RAMP_GOLD, 0.05f));
    }
    // A banner on the great tower.
    DrawLine(c, cx, base - 38, cx, base - 46, RampColour(RAMP_GREY, 0.9f));
    FillRect(c, cx + 1, base - 46, 5, 3, RampColour(RAMP_RED, 0.4f));
}

// Moor ground from row `top` down: heather and earth in noise.
void Moor(Canvas *c, int top, uint32_t seed) {
    for (int y = top; y < c->h - 1; y++)
        for (int x = 1; x < c->w - 1; x++) {
            float n = FractalNoise(seed, x / 7.0f, y / 3.0f, 3);
            float depth = float(y - top) / float(c->h - top);
            c->Set(x, y, n > 0.55f ? RampDither(RAMP_MOSS, 0.95f - depth * 0.3f, x, y)
                                   : RampDither(RAMP_BROWN, 0.75f + 0.2f * n - depth * 0.2f, x, y));
        }
}

// A dawn sky down to `horizon`: deep blue above, paling to a gold glow at the horizon.
uint8_t DawnSky(int x, int y, int horizon) {
    float t = float(y) / float(horizon);
    if (t < 0.6f) return RampDither(RAMP_SKY, 0.95f - t * 1.3f, x, y);
    return RampDither(RAMP_GOLD, 0.02f + (1.0f - t) * 0.5f + (t > 0.9f ? (t - 0.9f) * 3.0f : 0.0f), x, y);
}

// Brakmoor seen from the moor at dawn (96 x 64).
Canvas KeepAtDawn() {
    Canvas c = Plate(96, 64);
    PlateFill(&c, [](int x, int y, int, int) { return DawnSky(x, y, 48); });
    for (int x = 1; x < 95; x++) {
        int hill = 50 - int(9 * std::exp(-((x - 52) * (x - 52)) / 500.0f)) + int(2 * ValueNoise(5, x / 6.0f, 0));
        for (int y = hill; y < 63; y++) c.Set(x, y, RampDither(RAMP_PURPLE, 0.97f, x, y));
    }
    KeepSilhouette(&c, 52, 42, 23);
    Moor(&c, 54, 7);
    return c;
}

// The road west across the moor at sunrise, and a walker on it (96 x 56).
Canvas RoadWest() {
    Canvas c = Plate(96, 56);
    PlateFill(&c, [](int x, int y, int, int) { return DawnSky(x, y, 28); });
    FillEllipse(&c, 66, 24, 7, 7, RampColour(RAMP_ORANGE, 0.25f));
    FillEllipse(&c, 66, 24, 5, 5, RampColour(RAMP_GOLD, 0.0f));
    for (int x = 1; x < 95; x++) {
        int far = 23 + int(3 * std::sin(x / 11.0f) + 2 * ValueNoise(8, x / 5.0f, 0));
        for (int y = far; y < 30; y++) c.Set(x, y, RampDither(RAMP_PURPLE, 0.85f, x, y));
    }
    Moor(&c, 28, 11);
    // The road narrows to the horizon, bending left.
    for (int y = 28; y < 55; y++) {
        float d = float(y - 28) / 27.0f;
        float cx = 60 - 18 * d * d, half = 1 + 11 * d;
        for (int x = int(cx - half); x <= int(cx + half); x++) c.Set(x, y, RampDither(RAMP_BONE, 0.55f + 0.25f * HashUnit(3, x, y), x, y));
    }
    // The walker, from behind, with a long shadow towards the viewer.
    const uint8_t coat = RampColour(RAMP_WOOD, 0.95f);
    FillRect(&c, 52, 38, 3, 6, coat);
    FillRect(&c, 53, 36, 2, 2, RampColour(RAMP_SKIN, 0.7f));
    c.Set(52, 44, coat);
    c.Set(54, 45, coat);
    for (int y = 45; y < 53; y++) c.Set(53 - (y - 45) / 3, y, RampColour(RAMP_BROWN, 0.9f));
    return c;
}

// The armoury's vault under the castle, drowned, with a torch on a pillar (80 x 64).
Canvas DrownedVault() {
    Canvas c = Plate(80, 64);
    // Stone in courses of blocks.
    PlateFill(&c, [](int x, int y, int, int) {
        const bool joint = y % 6 == 0 || (x + (y / 6) * 5) % 10 == 0;
        return RampDither(RAMP_GREY, (joint ? 0.95f : 0.78f) + 0.1f * FractalNoise(41, x / 4.0f, y / 4.0f, 2), x, y);
    });
    // Two arches opening on the dark, and their reflections in the water below row 44.
    for (int a = 0; a < 2; a++) {
        const float cx = 22 + 36 * a;
        for (int y = 10; y < 44; y++)
            for (int x = int(cx) - 13; x <= int(cx) + 13; x++) {
                float dx = (x - cx) / 13.0f, top = y < 22 ? 22 - 12 * std::sqrt(std::max(0.0f, 1 - dx * dx)) : 10;
                if (y >= top) c.Set(x, y, RampDither(RAMP_BLUE, 1.0f - 0.15f * (44 - y) / 34.0f, x, y));
            }
    }
    for (int y = 44; y < 63; y++)
        for (int x = 1; x < 79; x++) {
            uint8_t above = c.At(x, 88 - y);
            bool ripple = HashUnit(44, x / 3, y) < 0.2f;
            c.Set(x, y, ripple ? RampColour(RAMP_TEAL, 0.75f) : MixColour(above, RampColour(RAMP_TEAL, 0.97f), 0.55f));
        }
    // The torch on the middle pillar and its light on the stone and the water.
    FillEllipse(&c, 40, 24, 6, 8, RampColour(RAMP_ORANGE, 0.55f));
    FillRect(&c, 39, 24, 2, 8, RampColour(RAMP_WOOD, 0.9f));
    FillEllipse(&c, 40, 21, 2, 3, RampColour(RAMP_GOLD, 0.05f));
    for (int y = 46; y < 62; y += 2) FillRect(&c, 38 - (y - 46) / 6, y, 4 + (y - 46) / 3, 1, RampColour(RAMP_ORANGE, 0.5f));
    return c;
}

// The moor on a torn sheet: hills, the river, the keep, and the way out marked in red (80 x 64).
Canvas MoorMap() {
    Canvas c = Solid(80, 64, PAGE_BACK);
    for (int y = 2; y < 62; y++)
        for (int x = 2; x < 78; x++) {
            // Torn, uneven edges.
            if ((x < 4 || x > 75 || y < 4 || y > 59) && HashUnit(42, x, y) < 0.5f) continue;
            float stain = FractalNoise(43, x / 9.0f, y / 9.0f, 3);
            c.Set(x, y, RampDither(RAMP_BONE, 0.15f + 0.35f * stain, x, y));
        }
    const uint8_t ink = RampColour(RAMP_BROWN, 0.85f);
    const int hills[][2] = {{14, 14}, {24, 10}, {50, 44}, {60, 48}, {18, 46}, {66, 22}, {34, 52}};
    for (const auto &h : hills) {
        DrawLine(&c, h[0] - 3, h[1] + 2, h[0], h[1] - 1, ink);
        DrawLine(&c, h[0], h[1] - 1, h[0] + 3, h[1] + 2, ink);
    }
    for (int x = 4; x < 76; x++) c.Set(x, 30 + int(4 * std::sin(x / 7.0f)), RampColour(RAMP_BLUE, 0.6f));
    // The keep: a small tower with battlements.
    FillRect(&c, 60, 8, 6, 8, ink);
    for (int x = 59; x < 67; x += 2) c.Set(x, 7, ink);
    // The way out, dotted, from the keep to the west edge, and the mark at its end.
    const uint8_t red = RampColour(RAMP_RED, 0.75f);
    for (int k = 0; k < 60; k += 3) {
        float t = k / 60.0f;
        c.Set(int(58 - 48 * t), int(18 + 30 * t + 6 * std::sin(t * 6)), red);
    }
    DrawLine(&c, 7, 49, 11, 53, red);
    DrawLine(&c, 11, 49, 7, 53, red);
    return c;
}

// ---- Small scenes for the episode menu (48 x 24), each a place of its episode: the gatehouse
// at night, the armoury in its flood, the warden's red tower, the salt mine's timbered mouth, the
// chapel sunk in green water, the last bastion under a burning sky.
void IconSky(Canvas *c, ArtRamp ramp, float from, float to) {
    for (int y = 1; y < 23; y++)
        for (int x = 1; x < 47; x++) c->Set(x, y, RampDither(ramp, from + (to - from) * y / 22.0f, x, y));
}

void IconGround(Canvas *c, int top, ArtRamp ramp, float t, uint32_t seed) {
    for (int x = 1; x < 47; x++)
        for (int y = top - int(1.5f * ValueNoise(seed, x / 5.0f, 0)); y < 23; y++) c->Set(x, y, RampDither(ramp, t, x, y));
}

void IconWater(Canvas *c, int top, ArtRamp ramp) {
    for (int y = top; y < 23; y++)
        for (int x = 1; x < 47; x++) {
            bool glint = (x + 3 * y) % 11 == 0 && y > top;
            c->Set(x, y, glint ? RampColour(ramp, 0.2f) : RampDither(ramp, 0.6f + 0.3f * (y - top) / (23.0f - top), x, y));
        }
}

// Stone in a ramp with the left side a shade lighter and a few joints.
void IconBlock(Canvas *c, int x0, int y0, int w, int h, ArtRamp ramp, float t) {
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            bool joint = (y - y0) % 3 == 2 && ((x - x0 + ((y - y0) / 3) * 2) % 5 != 0);
            float v = t + (x - x0 < 2 ? -0.1f : 0) + (joint ? 0.12f : 0);
            c->Set(x, y, RampColour(ramp, v));
        }
}

void Battlements(Canvas *c, int x0, int y, int w, ArtRamp ramp, float t) {
    for (int x = x0; x < x0 + w; x += 3) FillRect(c, x, y - 2, 2, 2, RampColour(ramp, t));
}

void Lit(Canvas *c, int x, int y, int w, int h) { FillRect(c, x, y, w, h, RampColour(RAMP_GOLD, 0.15f)); }

Canvas EpisodePic(int e) {
    Canvas c = Solid(48, 24, BOX_BACK);
    switch (e) {
    case 0:  // The gatehouse: two squat towers and a portcullis, under the night.
        IconSky(&c, RAMP_BLUE, 0.75f, 0.95f);
        for (int k = 0; k < 5; k++) c.Set(4 + 9 * k, 3 + (k * 5) % 6, 15);
        IconGround(&c, 20, RAMP_MOSS, 0.8f, 11);
        IconBlock(&c, 10, 9, 28, 12, RAMP_GREY, 0.55f);
        IconBlock(&c, 8, 5, 9, 16, RAMP_GREY, 0.45f);
        IconBlock(&c, 31, 5, 9, 16, RAMP_GREY, 0.5f);
        Battlements(&c, 8, 5, 9, RAMP_GREY, 0.45f);
        Battlements(&c, 31, 5, 9, RAMP_GREY, 0.5f);
        Battlements(&c, 18, 9, 12, RAMP_GREY, 0.55f);
        FillRect(&c, 20, 13, 8, 8, RampColour(RAMP_GREY, 1.0f));
        FillEllipse(&c, 24, 13, 4, 2.5f, RampColour(RAMP_GREY, 1.0f));
        for (int x = 21; x < 28; x += 2) FillRect(&c, x, 12, 1, 9, RampColour(RAMP_STEEL, 0.55f));
        FillRect(&c, 20, 16, 8, 1, RampColour(RAMP_STEEL, 0.55f));
        Lit(&c, 11, 8, 2, 3);
        Lit(&c, 35, 8, 2, 3);
        break;
    case 1:  // The armoury of blue stone, standing in its flood.
        IconSky(&c, RAMP_PURPLE, 0.55f, 0.9f);
        IconBlock(&c, 6, 6, 36, 12, RAMP_BLUE, 0.5f);
        for (int k = 0; k < 12; k++) FillRect(&c, 6 + k, 6 - k / 2, 36 - 2 * k, 1, RampColour(RAMP_BLUE, 0.75f));
        for (int x = 10; x < 40; x += 8) FillRect(&c, x, 9, 3, 5, RampColour(RAMP_BLUE, 1.0f));
        // Crossed blades over the door.
        DrawLine(&c, 20, 7, 28, 13, RampColour(RAMP_GREY, 0.1f));
        DrawLine(&c, 28, 7, 20, 13, RampColour(RAMP_GREY, 0.1f));
        IconWater(&c, 15, RAMP_SKY);
        break;
    case 2:  // The warden's tower of red brick, one window lit, on its hill.
        IconSky(&c, RAMP_PURPLE, 0.6f, 0.95f);
        IconGround(&c, 19, RAMP_OLIVE, 0.85f, 12);
        IconBlock(&c, 19, 7, 10, 14, RAMP_BRICK, 0.4f);
        for (int k = 0; k < 7; k++) FillRect(&c, 18 + k, 6 - k, 12 - 2 * k, 1, RampColour(RAMP_GREY, 0.8f));
        IconBlock(&c, 6, 14, 14, 7, RAMP_BRICK, 0.55f);
        IconBlock(&c, 29, 12, 12, 9, RAMP_BRICK, 0.6f);
        Battlements(&c, 6, 14, 14, RAMP_BRICK, 0.55f);
        Battlements(&c, 29, 12, 12, RAMP_BRICK, 0.6f);
        Lit(&c, 23, 10, 2, 3);
        break;
    case 3:  // The salt mine: a timbered mouth in a brown hillside, salt glinting on the spoil.
        IconSky(&c, RAMP_ORANGE, 0.45f, 0.8f);
        for (int x = 1; x < 47; x++) {
            int top = 5 + int(0.012f * (x - 24) * (x - 24)) + int(2 * ValueNoise(13, x / 6.0f, 0));
            for (int y = top; y < 23; y++) c.Set(x, y, RampDither(RAMP_BROWN, 0.5f + 0.4f * (y - top) / 18.0f, x, y));
        }
        FillRect(&c, 18, 10, 12, 11, RampColour(RAMP_GREY, 1.0f));
        FillEllipse(&c, 24, 11, 6, 3, RampColour(RAMP_GREY, 1.0f));
        FillRect(&c, 16, 10, 2, 11, RampColour(RAMP_WOOD, 0.35f));
        FillRect(&c, 30, 10, 2, 11, RampColour(RAMP_WOOD, 0.45f));
        FillRect(&c, 15, 8, 18, 2, RampColour(RAMP_WOOD, 0.3f));
        for (int k = 0; k < 18; k++)
            c.Set(2 + int(43 * HashUnit(13, k, 1)), 15 + int(7 * HashUnit(13, k, 2)), RampColour(RAMP_BONE, 0.0f));
        DrawLine(&c, 24, 21, 24, 16, RampColour(RAMP_STEEL, 0.4f));
        break;
    case 4:  // The chapel sunk to its round window in green water, its spire still clear.
        IconSky(&c, RAMP_SKY, 0.2f, 0.55f);
        IconBlock(&c, 14, 9, 20, 10, RAMP_KHAKI, 0.55f);
        for (int k = 0; k < 6; k++) FillRect(&c, 14 + k * 2, 9 - k, 20 - 4 * k, 1, RampColour(RAMP_KHAKI, 0.8f));
        IconBlock(&c, 30, 3, 6, 8, RAMP_KHAKI, 0.5f);
        for (int k = 0; k < 3; k++) FillRect(&c, 31 + k / 2, 2 - k, 4 - k, 1, RampColour(RAMP_KHAKI, 0.85f));
        FillEllipse(&c, 24, 12, 2.5f, 2.5f, RampColour(RAMP_GOLD, 0.2f));
        c.Set(24, 12, RampColour(RAMP_ORANGE, 0.5f));
        IconWater(&c, 15, RAMP_TEAL);
        break;
    default:  // The last bastion: a black wall of towers under a burning sky.
        IconSky(&c, RAMP_RED, 0.35f, 0.85f);
        for (int x = 1; x < 47; x++)
            for (int y = 1; y < 12; y++)
                if (HashUnit(21, x / 3, y / 2) < 0.12f) c.Set(x, y, RampColour(RAMP_ORANGE, 0.3f));
        IconGround(&c, 20, RAMP_GREY, 0.95f, 14);
        IconBlock(&c, 3, 11, 42, 10, RAMP_PURPLE, 0.85f);
        for (int k = 0; k < 4; k++) {
            int x = 4 + k * 11, h = k % 2 ? 12 : 15;
            IconBlock(&c, x, 21 - h, 7, h, RAMP_PURPLE, 0.8f);
            Battlements(&c, x, 21 - h, 7, RAMP_PURPLE, 0.8f);
            Lit(&c, x + 3, 23 - h, 1, 2);
        }
        Battlements(&c, 3, 11, 42, RAMP_PURPLE, 0.85f);
        break;
    }
    FrameRect(&c, 0, 0, 48, 24, RampColour(RAMP_GOLD, 0.4f));
    return c;
}

Canvas FramePiece(int which) {
    // The end-text page frame: a dark bronze moulding around the light page.
    const int w[4] = {320, 8, 8, 304}, h[4] = {8, 192, 192, 24};
    Canvas c = Solid(w[which], h[which], PAGE_BACK);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            // Distance into the moulding from the screen edge.
            int d = which == 0 ? y : which == 1 ? x : which == 2 ? 7 - x : (y >= 16 ? 23 - y : 99);
            if (which == 3 && d > 7) continue;
            float t = d < 2 ? 0.75f : d < 5 ? 0.35f + 0.1f * ((x + y) & 1) : 0.9f;
            c.Set(x, y, RampColour(RAMP_WOOD, t));
        }
    return c;
}

bool Cursor(bool bright, Canvas *out, std::string *error) {
    const Sketch *k;
    if (!FindSketch(bright ? "cursor_bright" : "cursor_dim", &k, error)) return false;
    *out = Solid(24, 16, BOX_BACK);
    DrawSketch(out, *k, 0, 0, 1);
    return true;
}

Canvas Check(bool on) {
    Canvas c = Solid(16, 12, BOX_BACK);
    Bevel(&c, 1, 1, 12, 10, RampColour(RAMP_RED, 0.95f), BAR_CELL, RampColour(RAMP_RED, 0.3f));
    if (on) {
        FillEllipse(&c, 7, 6, 4, 3.5f, RampColour(RAMP_GOLD, 0.3f));
        FillEllipse(&c, 6, 5, 2, 1.5f, RampColour(RAMP_GOLD, 0.0f));
    }
    return c;
}

Canvas Disk(bool second) {
    // A bound ledger being written in: the quill moves between the frames.
    Canvas c = Solid(32, 32, DISK_BACK);
    Bevel(&c, 3, 6, 26, 22, RampColour(RAMP_RED, 0.3f), RampColour(RAMP_RED, 0.6f), RampColour(RAMP_RED, 0.9f));
    FillRect(&c, 6, 8, 20, 18, RampColour(RAMP_BONE, 0.1f));
    FillRect(&c, 15, 8, 2, 18, RampColour(RAMP_BONE, 0.6f));
    for (int y = 11; y < 24; y += 3) {
        FillRect(&c, 7, y, 7, 1, RampColour(RAMP_GREY, 0.7f));
        FillRect(&c, 18, y, second ? 7 : 4, 1, RampColour(RAMP_GREY, 0.7f));
    }
    int qx = second ? 25 : 22;
    DrawLine(&c, qx, 23, qx + 5, 2, RampColour(RAMP_GREY, 0.05f));
    DrawLine(&c, qx + 1, 21, qx + 6, 3, RampColour(RAMP_GREY, 0.3f));
    c.Set(qx, 24, 0);
    return c;
}

Canvas Figure(int w, int h, FrameKind kind, int phase, float zoom, float lift) {
    Canvas c = Solid(w, h, BORDER_BACK);
    Canvas img(w, h, 0, false);
    Look l = HeroLook();
    Frame f;
    f.kind = kind;
    f.phase = phase;
    f.zoom = zoom;
    f.lift = lift;
    f.ground = false;
    DrawHuman(&img, l, f);
    Blit(&c, img, 0, 0);
    return c;
}

// The intermission picture: the player's face from the status bar, twice the size, over his
// shoulders; the second frame grins.
Canvas Bust(bool grin) {
    Canvas c = Solid(104, 96, BORDER_BACK);
    for (int y = 62; y < 96; y++)
        for (int x = 4; x < 100; x++) {
            float dx = (x + 0.5f - 52) / 48.0f, dy = (y + 0.5f - 100) / 36.0f;
            if (dx * dx + dy * dy > 1) continue;
            c.Set(x, y, RampDither(RAMP_MOSS, 0.5f + 0.3f * (dx + 0.3f) + 0.2f * (y - 62) / 34.0f, x, y));
        }
    FillRect(&c, 22, 66, 10, 3, RampColour(RAMP_GOLD, 0.3f));
    FillRect(&c, 72, 66, 10, 3, RampColour(RAMP_GOLD, 0.5f));
    Canvas face = Solid(24, 32, BORDER_BACK);
    Face(&face, 0, 1, grin ? MOOD_GRIN : MOOD_CALM, BORDER_BACK);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 48; x++) {
            uint8_t v = face.px[(y / 2) * 24 + x / 2];
            if (v != BORDER_BACK) c.Set(28 + x, 4 + y, v);
        }
    return c;
}

Canvas Plaque(const GlyphSet &g, int w, int h, const std::string &text, int scale, uint8_t back) {
    Canvas c = Solid(w, h, back);
    Bevel(&c, 0, 0, w, h, RampColour(RAMP_GREY, 0.2f), RampColour(RAMP_GREY, 0.6f), RampColour(RAMP_GREY, 0.95f));
    for (int y = 3; y < h - 3; y++)
        for (int x = 3; x < w - 3; x++) c.Set(x, y, RampDither(RAMP_GREY, 0.8f + 0.1f * y / h, x, y));
    CentreShaded(&c, g, text, (h - GLYPH_ROWS * scale) / 2 + scale, scale, RAMP_GOLD, 0);
    return c;
}

Canvas Rating(const GlyphSet &g) {
    Canvas c = Solid(96, 80, RATING_BACK);
    FillRect(&c, 2, 2, 92, 76, 15);
    FrameRect(&c, 2, 2, 92, 76, 0);
    FrameRect(&c, 4, 4, 88, 72, 0);
    FillRect(&c, 8, 8, 80, 24, 0);
    CentreShaded(&c, g, "NOTICE", 11, 2, RAMP_GOLD, 0);
    const char *lines[] = {"CONTAINS", "BLOOD AND", "VIOLENCE"};
    int y = 38;
    for (const char *l : lines) {
        CentreText(&c, g, l, y, 1, 0);
        y += 11;
    }
    return c;
}

Canvas Timecode() {
    Canvas c = Solid(32, 24, BORDER_BACK);
    Bevel(&c, 0, 4, 32, 18, RampColour(RAMP_TEAL, 0.6f), RampColour(RAMP_TEAL, 0.95f), RampColour(RAMP_TEAL, 1.0f));
    return c;
}

Canvas Filler(int n) {
    // Pictures no screen draws: a small plain tile.
    Canvas c = Solid(16, 16, MENU_BACK);
    FrameRect(&c, 0, 0, 16, 16, RampColour(RAMP_RED, 0.6f + 0.02f * (n % 8)));
    return c;
}

bool MakePicture(int full, Canvas *out, std::string *error) {
    const GlyphSet *gp;
    if (!LoadGlyphs(&gp, error)) return false;
    const GlyphSet &g = *gp;
    if (full >= P_LATCH) {
        int k = full - P_LATCH;
        if (k < L_KEY_EMPTY) *out = WeaponPic(k);
        else if (k < L_BLANK) {
            *out = Solid(KEY_W, KEY_H, BAR_CELL);
            const Sketch *key;
            if (k != L_KEY_EMPTY) {
                if (!FindSketch(k == L_KEY1 ? "key_gold" : "key_silver", &key, error)) return false;
                DrawSketch(out, *key, (KEY_W - key->w) / 2, (KEY_H - key->h) / 2, 1);
            }
        } else if (k == L_BLANK) *out = Digit(g, -1);
        else if (k < L_FACE) *out = Digit(g, k - L_DIGIT0);
        else if (k <= L_DART_DEATH) {
            *out = Solid(24, 32, BAR_CELL);
            if (k < L_DEAD) Face(out, (k - L_FACE) / 3, (k - L_FACE) % 3, MOOD_NORMAL, BAR_CELL);
            else Face(out, k == L_GRIN ? 0 : 6, 1, k == L_DEAD ? MOOD_DEAD : k == L_GRIN ? MOOD_GRIN : MOOD_POISONED, BAR_CELL);
        } else if (k == L_PAUSED) *out = Plaque(g, 64, 32, "PAUSED", 1, 0);
        else *out = Plaque(g, 224, 48, "STEEL YOURSELF", 2, BORDER_BACK);
        if (k == L_BANNER) FillRect(out, 8, 45, 208, 2, BAR_CELL);
        return true;
    }
    if (full >= P_BIG_DIGIT0 && full < P_BIG_PERCENT) { *out = BigChar(g, char('0' + full - P_BIG_DIGIT0), 16); return true; }
    if (full >= P_BIG_A && full < P_BIG_EXCLAIM) { *out = BigChar(g, char('A' + full - P_BIG_A), 16); return true; }
    if (full >= P_EPISODE1 && full < P_EPISODE1 + 6) { *out = EpisodePic(full - P_EPISODE1); return true; }
    if (full >= P_DIFFICULTY0 && full < P_DIFFICULTY0 + 4) {
        // From a carefree smile through worry and a set jaw with a first cut to a bloodied snarl.
        const FaceMood moods[4] = {MOOD_CALM, MOOD_WORRIED, MOOD_GRIM, MOOD_FIERCE};
        const int wear[4] = {0, 0, 1, 2};
        *out = Solid(24, 32, BOX_BACK);
        Face(out, wear[full - P_DIFFICULTY0], 1, moods[full - P_DIFFICULTY0], BOX_BACK);
        return true;
    }
    switch (full) {
    case P_FRAME_TOP: *out = FramePiece(0); break;
    case P_FRAME_LEFT: *out = FramePiece(1); break;
    case P_FRAME_RIGHT: *out = FramePiece(2); break;
    case P_FRAME_BOTTOM: *out = FramePiece(3); break;
    case P_MENU_TITLE: *out = Heading(g, 160, "OPTIONS"); break;
    case P_CURSOR1: return Cursor(true, out, error);
    case P_CURSOR2: return Cursor(false, out, error);
    case P_CHECK_OFF: *out = Check(false); break;
    case P_CHECK_ON: *out = Check(true); break;
    case P_HEAD_EFFECTS: *out = Label(g, 224, 16, MENU_BACK, "SOUND EFFECTS", RampColour(RAMP_GOLD, 0.1f)); break;
    case P_HEAD_DIGI: *out = Label(g, 224, 16, MENU_BACK, "DIGITIZED SOUNDS", RampColour(RAMP_GOLD, 0.1f)); break;
    case P_HEAD_MUSIC: *out = Label(g, 224, 16, MENU_BACK, "MUSIC", RampColour(RAMP_GOLD, 0.1f)); break;
    case P_BOTTOM_BAR: *out = BottomBar(g); break;
    case P_DISK1: *out = Disk(false); break;
    case P_DISK2: *out = Disk(true); break;
    case P_CONTROLS_TITLE: *out = Heading(g, 160, "CONTROLS"); break;
    case P_BINDING_TITLE: *out = Heading(g, 160, "CUSTOMIZE"); break;
    case P_LOAD_TITLE: *out = Heading(g, 208, "LOAD GAME"); break;
    case P_SAVE_TITLE: *out = Heading(g, 208, "SAVE GAME"); break;
    case P_TIMECODE: *out = Timecode(); break;
    case P_SCORE_LEVEL: return ScoreHeading("head_floor", out, error);
    case P_SCORE_NAME: return ScoreHeading("head_name", out, error);
    case P_SCORE_POINTS: return ScoreHeading("head_score", out, error);
    case P_INTER1: *out = Bust(false); break;
    case P_INTER2: *out = Bust(true); break;
    case P_VICTORY: *out = Figure(72, 136, FR_RUN, 0, 2.2f, 4); break;
    case P_BIG_COLON: *out = BigChar(g, ':', 8); break;
    case P_BIG_PERCENT: *out = BigChar(g, '%', 16); break;
    case P_BIG_EXCLAIM: *out = BigChar(g, '!', 8); break;
    case P_BIG_APOSTROPHE: *out = BigChar(g, '\'', 8); break;
    case P_STATUSBAR: *out = StatusBar(g); break;
    case P_TITLE: *out = Title(g); break;
    case P_RATING: *out = Rating(g); break;
    case P_CREDITS: *out = Credits(g); break;
    case P_SCORE_TITLE: *out = Heading(g, 224, "HIGH SCORES"); break;
    case P_END_KEEP: *out = KeepAtDawn(); break;
    case P_END_ROAD: *out = RoadWest(); break;
    case P_END_VAULT: *out = DrownedVault(); break;
    case P_END_MAP: *out = MoorMap(); break;
    default: *out = Filler(full); break;
    }
    return true;
}

}  // namespace

bool ART_Picture(int picture, bool share, ArtPicture *out, std::string *error) {
    int count = share ? ART_PICS_SHARE : ART_PICS_FULL;
    if (picture < 0 || picture >= count) {
        *error = "no picture " + std::to_string(picture);
        return false;
    }
    // The one-episode edition numbers every picture 12 further on, except the end-text frame
    // pieces, which it keeps at 17-20; its chunks 3-16 and 21 have no role.
    int chunk = picture + 3, full = chunk;
    if (share) {
        if (chunk >= 17 && chunk <= 20) full = chunk - 11;
        else if (chunk >= 22) full = chunk - 12;
        else full = 0;
    } else if (chunk < P_FRAME_TOP) {
        full = 0;
    }
    Canvas c;
    if (full == 0) c = Filler(chunk);
    else if (!MakePicture(full, &c, error)) return false;
    out->w = c.w;
    out->h = c.h;
    out->px = c.px;
    return true;
}
