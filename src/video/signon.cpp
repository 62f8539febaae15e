// Draws the sign-on title card: a night sky over the moor, a keep on the right, the "BRAKMOOR"
// lettering, and the device panel (empty bar slots and light sockets, labelled) that the start-up
// sequence fills in.
#include "video/signon.h"

#include <cstring>

uint8_t signon[SIGNON_WIDTH * SIGNON_HEIGHT];

// Palette indices used by the card.
constexpr uint8_t INK_BLACK = 0;
constexpr uint8_t INK_STAR = 7;
constexpr uint8_t INK_WHITE = 15;
constexpr uint8_t INK_STONE_LIGHT = 22;
constexpr uint8_t INK_STONE = 25;
constexpr uint8_t INK_STONE_DARK = 28;
constexpr uint8_t INK_SLOT = 30;
constexpr uint8_t INK_MORTAR = 31;
constexpr uint8_t INK_LABEL = 17;
constexpr uint8_t INK_GOLD_LIGHT = 161;
constexpr uint8_t INK_GOLD = 164;
constexpr uint8_t INK_GOLD_EDGE = 62;
constexpr uint8_t INK_WINDOW = 67;
constexpr uint8_t INK_MOOR = 223;
constexpr uint8_t INK_MOOR_DARK = 221;
constexpr uint8_t INK_SKY_TOP = 159;

// 5 x 7 letters of our own design, one string per row, '#' is ink.
struct Glyph {
    char letter;
    const char *rows[7];
};

static const Glyph GLYPHS[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
};

static void Plot(int x, int y, uint8_t colour)
{
    if (x >= 0 && x < SIGNON_WIDTH && y >= 0 && y < SIGNON_HEIGHT)
        signon[y * SIGNON_WIDTH + x] = colour;
}

static void Box(int x, int y, int w, int h, uint8_t colour)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            Plot(i, j, colour);
}

// A raised (or, with the colours swapped, sunken) frame one pixel wide around the box.
static void Bevel(int x, int y, int w, int h, uint8_t topLeft, uint8_t bottomRight)
{
    Box(x - 1, y - 1, w + 2, 1, topLeft);
    Box(x - 1, y - 1, 1, h + 2, topLeft);
    Box(x - 1, y + h, w + 2, 1, bottomRight);
    Box(x + w, y - 1, 1, h + 2, bottomRight);
}

// A small deterministic hash for star and texture placement.
static uint32_t Scatter(int x, int y)
{
    uint32_t v = (uint32_t)x * 73856093u ^ (uint32_t)y * 19349663u;
    v ^= v >> 13;
    v *= 0x5BD1E995u;
    return v ^ (v >> 15);
}

static const Glyph *FindGlyph(char letter)
{
    for (const Glyph &g : GLYPHS)
        if (g.letter == letter)
            return &g;
    return nullptr;
}

// Draws text with each glyph pixel a size x size block; spaces advance one letter.
static void Letters(const char *text, int x, int y, int size, uint8_t colour)
{
    for (; *text; text++, x += 6 * size) {
        const Glyph *g = FindGlyph(*text);
        if (!g)
            continue;
        for (int row = 0; row < 7; row++)
            for (int col = 0; col < 5; col++)
                if (g->rows[row][col] == '#')
                    Box(x + col * size, y + row * size, size, size, colour);
    }
}

static void DrawSky()
{
    for (int y = 0; y < SIGNON_HEIGHT; y++) {
        // Four palette steps of blue toward the horizon, the top band darkest.
        uint8_t sky = (uint8_t)(INK_SKY_TOP - (y < 150 ? y / 38 : 3));
        for (int x = 0; x < SIGNON_WIDTH; x++) {
            uint32_t h = Scatter(x, y);
            signon[y * SIGNON_WIDTH + x] = (y > 8 && y < 140 && h % 211 == 0) ? INK_STAR : sky;
        }
    }
    // The moon, upper left.
    for (int j = -9; j <= 9; j++)
        for (int i = -9; i <= 9; i++)
            if (i * i + j * j <= 81 && (i + 4) * (i + 4) + (j - 2) * (j - 2) > 64)
                Plot(26 + i, 26 + j, INK_WHITE);
}

static void DrawMoor()
{
    for (int y = 150; y < 189; y++)
        for (int x = 0; x < SIGNON_WIDTH; x++) {
            // A gently rolling horizon.
            int horizon = 150 + (x % 97 < 48 ? x % 97 : 96 - x % 97) / 8;
            if (y >= horizon)
                Plot(x, y, Scatter(x, y) % 5 == 0 ? INK_MOOR_DARK : INK_MOOR);
        }
}

// Masonry: courses 6 pixels high, joints every 10 pixels, staggered by half a block per course.
static void StoneBox(int x, int y, int w, int h)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) {
            int course = (j - y) / 6;
            bool joint = (j - y) % 6 == 5 || (i - x + course % 2 * 5) % 10 == 9;
            Plot(i, j, joint ? INK_MORTAR : (Scatter(i, j) % 7 == 0 ? INK_STONE : INK_STONE_DARK));
        }
}

static void Battlements(int x, int y, int w)
{
    for (int i = 0; i + 4 <= w; i += 8)
        StoneBox(x + i, y - 5, 5, 5);
}

static void DrawKeep()
{
    // Curtain wall, two flanking towers and the tall keep between them.
    StoneBox(246, 118, 70, 40);
    Battlements(246, 118, 70);
    StoneBox(244, 96, 18, 62);
    Battlements(244, 96, 18);
    StoneBox(300, 100, 18, 58);
    Battlements(300, 100, 18);
    StoneBox(268, 64, 26, 94);
    Battlements(268, 64, 26);
    // Lit windows and the gate.
    Box(279, 76, 4, 7, INK_WINDOW);
    Box(279, 96, 4, 7, INK_WINDOW);
    Box(251, 108, 3, 5, INK_WINDOW);
    Box(307, 112, 3, 5, INK_WINDOW);
    Box(275, 140, 12, 18, INK_BLACK);
}

static void DrawTitle()
{
    const char *title = "BRAKMOOR";
    int size = 4;
    int width = (int)strlen(title) * 6 * size - size;
    int x = (SIGNON_WIDTH - width) / 2;
    int y = 16;
    Letters(title, x + 2, y + 2, size, INK_BLACK);
    Letters(title, x - 1, y - 1, size, INK_GOLD_LIGHT);
    Letters(title, x + 1, y + 1, size, INK_GOLD_EDGE);
    Letters(title, x, y, size, INK_GOLD);
    Box(x, y + 7 * size + 6, width, 1, INK_GOLD_EDGE);
}

// The device panel: three ten-bar columns at x = 49, 89, 129 (rows 91-167) and four light
// sockets at x = 164 (rows 82, 105, 128, 151), each light labelled.
static void DrawPanel()
{
    Box(36, 72, 200, 104, INK_STONE);
    Bevel(36, 72, 200, 104, INK_STONE_LIGHT, INK_STONE_DARK);
    Box(42, 78, 144, 94, INK_BLACK);
    Bevel(42, 78, 144, 94, INK_STONE_DARK, INK_STONE_LIGHT);
    for (int column = 0; column < 3; column++) {
        int x = 49 + 40 * column;
        for (int bar = 0; bar < 10; bar++)
            Box(x, 91 + 8 * bar, 6, 5, INK_SLOT);
    }
    static const struct {
        int y;
        const char *label;
    } LIGHTS[] = {{82, "MOUSE"}, {105, "JOYSTICK"}, {128, "FM SYNTH"}, {151, "SAMPLES"}};
    for (const auto &light : LIGHTS) {
        Box(163, light.y - 1, 14, 4, INK_STONE_DARK);
        Box(164, light.y, 12, 2, INK_SLOT);
        Letters(light.label, 188, light.y - 2, 1, INK_LABEL);
    }
}

void BuildSignonPicture()
{
    DrawSky();
    DrawMoor();
    DrawKeep();
    DrawTitle();
    DrawPanel();
    // The prompt line along the bottom takes the colour of the top-left pixel.
    Box(0, 189, SIGNON_WIDTH, 11, signon[0]);
}
