// Drawing kit shared by the art generators: palette ramps, a canvas with a transparency mask,
// 2-D primitives, value noise and the reader of the text sketches in data/art/.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Colour ramps of the base palette, light to dark.
enum ArtRamp {
    RAMP_GREY, RAMP_RED, RAMP_BRICK, RAMP_BROWN, RAMP_SKIN, RAMP_WOOD, RAMP_BLUE, RAMP_SKY,
    RAMP_GREEN, RAMP_MOSS, RAMP_OLIVE, RAMP_GOLD, RAMP_ORANGE, RAMP_TEAL, RAMP_PURPLE,
    RAMP_MAGENTA, RAMP_STEEL, RAMP_KHAKI, RAMP_BONE, RAMP_PALE, RAMP_COUNT
};

// Colour of a ramp at t (0 = lightest, 1 = darkest).
uint8_t RampColour(ArtRamp ramp, float t);
// The same with ordered dithering by pixel position, for smooth gradients.
uint8_t RampDither(ArtRamp ramp, float t, int x, int y);
// The palette colour closest to a 0..255 RGB triple.
uint8_t NearestColour(int r, int g, int b);
// The same colour a shade darker (used for the second face of a wall).
uint8_t DarkerColour(uint8_t c);
// Colour index blended part way towards another in RGB, snapped to the palette.
uint8_t MixColour(uint8_t a, uint8_t b, float t);

struct Canvas {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    std::vector<uint8_t> solid;

    Canvas() = default;
    Canvas(int width, int height, uint8_t fill, bool opaque);
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void Set(int x, int y, uint8_t c) {
        if (In(x, y)) { px[y * w + x] = c; solid[y * w + x] = 1; }
    }
    uint8_t At(int x, int y) const { return In(x, y) ? px[y * w + x] : 0; }
    bool Solid(int x, int y) const { return In(x, y) && solid[y * w + x]; }
};

void FillRect(Canvas *c, int x, int y, int w, int h, uint8_t colour);
void FrameRect(Canvas *c, int x, int y, int w, int h, uint8_t colour);
void DrawLine(Canvas *c, int x0, int y0, int x1, int y1, uint8_t colour);
void FillEllipse(Canvas *c, float cx, float cy, float rx, float ry, uint8_t colour);
// A raised rectangle: light top and left edges, dark bottom and right.
void Bevel(Canvas *c, int x, int y, int w, int h, uint8_t light, uint8_t face, uint8_t dark);
// Copies the solid pixels of src with its top-left at (x, y).
void Blit(Canvas *dst, const Canvas &src, int x, int y);

// Deterministic hashing and smooth value noise in 0..1.
uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c);
float HashUnit(uint32_t a, uint32_t b, uint32_t c);
float ValueNoise(uint32_t seed, float x, float y);
float FractalNoise(uint32_t seed, float x, float y, int octaves);

// Text sketches: a named grid of characters with a legend of palette colours; '.' is clear.
struct Sketch {
    int w = 0, h = 0;
    std::vector<std::string> rows;
    std::map<char, uint8_t> legend;
};

// Reads every sketch of data/art/<file>; false with a message naming the file and line.
bool LoadSketches(const std::string &file, std::map<std::string, Sketch> *out, std::string *error);
// The sketch of that name in data/art/sketches.txt (read once); false with a message when the
// file cannot be read or holds no such sketch.
bool FindSketch(const std::string &name, const Sketch **out, std::string *error);
// Paints a sketch scaled by an integer factor; characters missing from the legend are clear.
void DrawSketch(Canvas *c, const Sketch &s, int x, int y, int scale);

// Glyph shapes of the project's own pixel font, read from data/art/glyphs.txt: rows of '#'
// (ink) and '.', GLYPH_ROWS rows per character, the cap height being rows 0..6.
inline constexpr int GLYPH_ROWS = 9;
struct GlyphSet {
    int width[128] = {};
    std::vector<std::string> rows[128];
    int rowCount = GLYPH_ROWS;   // rows per character
    int capRows = 7;             // rows from the top to the baseline
};
bool LoadGlyphs(const GlyphSet **out, std::string *error);
// The menu font's bold shapes, read from data/art/glyphs-bold.txt in the same layout with
// BOLD_GLYPH_ROWS rows per character: the cap height is rows 0..9, descenders rows 10..11.
inline constexpr int BOLD_GLYPH_ROWS = 12;
bool LoadBoldGlyphs(const GlyphSet **out, std::string *error);
// Width in pixels of text drawn with the glyph set at the given scale and spacing.
int TextWidth(const GlyphSet &g, const std::string &text, int scale, int spacing);
// Draws text with its top-left at (x, y); each ink pixel becomes a scale x scale block.
void DrawText(Canvas *c, const GlyphSet &g, const std::string &text, int x, int y, int scale,
              int spacing, uint8_t colour);
// Text drawn large with a light face, a dark lower edge and a one-pixel outline.
void DrawShadedText(Canvas *c, const GlyphSet &g, const std::string &text, int x, int y,
                    int scale, ArtRamp ramp, uint8_t outline);
