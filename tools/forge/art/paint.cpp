// Drawing kit shared by the art generators (see paint.h).
#include "art/paint.h"

#include "art/art.h"
#include "data_dir.h"
#include "video/palette.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

struct RampDef {
    std::vector<uint8_t> c;
};

// Both ends are included: Span(34, 46, 2) yields 34, 36 and so on to 46, seven entries. A negative
// step counts down; step must not be zero.
std::vector<uint8_t> Span(int from, int to, int step = 1) {
    std::vector<uint8_t> v;
    for (int i = from; step > 0 ? i <= to : i >= to; i += step) v.push_back(uint8_t(i));
    return v;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> v;
    for (const auto &p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Rows stand in ArtRamp order, because the enum value is the index. A new ramp needs its enum name
// and its row at the same position; a row left out would be an empty vector, and the callers
// compute size() - 1 from it.
const std::vector<uint8_t> &Ramp(ArtRamp r) {
    static const std::vector<uint8_t> ramps[RAMP_COUNT] = {
        Join({{15}, Span(16, 31), {233}}),                            // grey
        Join({Span(48, 54), Span(32, 47)}),                           // red
        Join({{51, 52, 53}, Span(34, 46, 2), {47}}),                  // brick
        Span(200, 223),                                               // brown
        Span(193, 215, 2),                                            // skin
        Span(205, 223),                                               // wood
        Join({Span(136, 143), Span(145, 159, 2)}),                    // blue
        Join({{112, 113}, Span(128, 135)}),                           // sky
        Join({Span(88, 95), Span(97, 111, 2)}),                       // green
        Join({Span(84, 87), Span(101, 111, 2)}),                      // moss
        Join({Span(80, 87), Span(76, 79)}),                           // olive
        Span(64, 79),                                                 // gold
        Join({{64, 65}, Span(56, 63)}),                               // orange
        Span(112, 127),                                               // teal
        Span(166, 175),                                               // purple
        Span(176, 191),                                               // magenta
        Join({Span(16, 30, 2), {233}}),                               // steel
        Join({{68, 69, 70}, Span(72, 79)}),                           // khaki
        Join({{64, 65}, Span(192, 206, 2)}),                          // bone
        Span(239, 254),                                               // pale
    };
    return ramps[r];
}

// Ordered-dither thresholds for a 4 x 4 tile, row by row. Each of 0..15 occurs once, so a fraction
// of n/16 turns on n cells of the tile, spread apart.
const uint8_t BAYER4[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

// Weighted squared distance, with green counting most. No root is needed since results are only
// compared, and the largest value, 9 * 255 * 255 = 585225, stays far below the starting bound in
// NearestColour.
int Dist(const uint8_t *p, int r, int g, int b) {
    int dr = p[0] - r, dg = p[1] - g, db = p[2] - b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Holding the folder in a function-local static sets it up on first use, whatever order other
// globals are initialised in. The reference lets ART_SetDataDir replace it.
std::string &DataDir() {
    static std::string dir = FG_DataDir() + "/art";
    return dir;
}

}  // namespace

// Nothing is reloaded here. FindSketch and CachedGlyphs compare the folder with the one they
// loaded from and read again on their next call, so sketch pointers obtained earlier must not be
// kept across a change.
void ART_SetDataDir(const std::string &dir) { DataDir() = dir; }

// Rounds to the nearest entry: RAMP_BROWN has 24 entries, so t = 0.5 gives 0.5 * 23 + 0.5 = 12,
// which is colour 212. Out-of-range t is clamped, so callers may add shading offsets freely.
uint8_t RampColour(ArtRamp ramp, float t) {
    const auto &c = Ramp(ramp);
    t = std::clamp(t, 0.0f, 1.0f);
    return c[std::min(size_t(t * (c.size() - 1) + 0.5f), c.size() - 1)];
}

uint8_t RampDither(ArtRamp ramp, float t, int x, int y) {
    const auto &c = Ramp(ramp);
    float f = std::clamp(t, 0.0f, 1.0f) * (c.size() - 1);
    int i = int(f);
    float frac = f - i;
    // The half step puts the thresholds between 1/32 and 31/32, so a t that falls exactly on an
    // entry stays flat. With a fraction of 0.5, cells 0..7 pass (7.5/16 is below it) and half the
    // tile takes the darker entry.
    if (frac > (BAYER4[(y & 3) * 4 + (x & 3)] + 0.5f) / 16.0f) i++;
    return c[std::min(size_t(i), c.size() - 1)];
}

uint8_t NearestColour(int r, int g, int b) {
    int best = 0, bestD = 1 << 30;
    // Entries 0-15 repeat colours found in the ramps; skipping them keeps shading on the ramps.
    for (int i = 16; i < 256; i++) {
        int d = Dist(BASE_PALETTE[i], r, g, b);
        if (d < bestD) { bestD = d; best = i; }
    }
    // Entry 0 is the one low index still offered, and it must be strictly closer to win. The
    // result is therefore 0 or 16..255, never 1..15.
    if (Dist(BASE_PALETTE[0], r, g, b) < bestD) best = 0;
    return uint8_t(best);
}

// Scales each channel to three quarters and snaps to the palette. The first call fills a table for
// all 256 colours, since a palette search per pixel would be slow; Face in pictures.cpp applies it
// twice for a darker rim.
uint8_t DarkerColour(uint8_t c) {
    static uint8_t table[256];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 256; i++) {
            const uint8_t *p = BASE_PALETTE[i];
            table[i] = NearestColour(p[0] * 3 / 4, p[1] * 3 / 4, p[2] * 3 / 4);
        }
        made = true;
    }
    return table[c];
}

// t = 0 gives a and t = 1 gives b, but the blend still passes through NearestColour, so even at
// the ends the index returned can differ from the one passed in.
uint8_t MixColour(uint8_t a, uint8_t b, float t) {
    const uint8_t *p = BASE_PALETTE[a], *q = BASE_PALETTE[b];
    return NearestColour(int(p[0] + (q[0] - p[0]) * t), int(p[1] + (q[1] - p[1]) * t),
                         int(p[2] + (q[2] - p[2]) * t));
}

Canvas::Canvas(int width, int height, uint8_t fill, bool opaque)
    : w(width), h(height), px(size_t(width) * height, fill), solid(size_t(width) * height, opaque) {}

// Painting through Set clips every pixel to the canvas and marks it solid, so callers may pass
// rectangles that hang over an edge. A zero or negative size paints nothing.
void FillRect(Canvas *c, int x, int y, int w, int h, uint8_t colour) {
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) c->Set(i, j, colour);
}

void FrameRect(Canvas *c, int x, int y, int w, int h, uint8_t colour) {
    FillRect(c, x, y, w, 1, colour);
    FillRect(c, x, y + h - 1, w, 1, colour);
    FillRect(c, x, y, 1, h, colour);
    FillRect(c, x + w - 1, y, 1, h, colour);
}

// Bresenham's line for any direction, both end points included. dy is kept negative so that one
// error term serves both axes.
void DrawLine(Canvas *c, int x0, int y0, int x1, int y1, uint8_t colour) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        c->Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // Both tests need the error from before this step, so it is saved first; when both pass,
        // the step is diagonal. From (0, 0) to (2, 1) the pixels are (0, 0), (1, 1) and (2, 1).
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void FillEllipse(Canvas *c, float cx, float cy, float rx, float ry, uint8_t colour) {
    for (int y = int(cy - ry - 1); y <= int(cy + ry + 1); y++)
        for (int x = int(cx - rx - 1); x <= int(cx + rx + 1); x++) {
            // Tests the pixel's centre, hence the half. With cx = 40 and rx = 2 the middle row
            // covers x 38 to 41, four pixels placed evenly about 40. The radii must not be zero.
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) c->Set(x, y, colour);
        }
}

void Bevel(Canvas *c, int x, int y, int w, int h, uint8_t light, uint8_t face, uint8_t dark) {
    FillRect(c, x, y, w, h, face);
    FillRect(c, x, y, w, 1, light);
    FillRect(c, x, y, 1, h, light);
    FillRect(c, x, y + h - 1, w, 1, dark);
    // Starting one row down leaves the top right corner light, while the bottom left corner is
    // dark because the bottom edge was painted after the left one.
    FillRect(c, x + w - 1, y + 1, 1, h - 1, dark);
}

// Clear source pixels leave dst as it was; copied ones also become solid there. Set does the
// clipping, so x and y may be negative.
void Blit(Canvas *dst, const Canvas &src, int x, int y) {
    for (int j = 0; j < src.h; j++)
        for (int i = 0; i < src.w; i++)
            if (src.solid[j * src.w + i]) dst->Set(x + i, y + j, src.px[j * src.w + i]);
}

// Each argument gets its own odd multiplier, so swapping coordinates gives another value, and the
// shifts and multiplies then spread the bits. Unsigned wrap-around is intended and lets negative
// coordinates be passed. Changing any constant changes every noise texture and scattered detail
// drawn from it.
uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result can reach 0 but stays below 1.
float HashUnit(uint32_t a, uint32_t b, uint32_t c) { return (Hash3(a, b, c) >> 8) / 16777216.0f; }

float ValueNoise(uint32_t seed, float x, float y) {
    // Floor rather than a plain cast, so that cells left of or above zero are numbered properly
    // and fx, fy stay within 0..1.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // Smoothstep: the slope is zero at the cell borders, which hides the lattice. 0.25 becomes
    // 0.15625, 0.5 stays 0.5.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = HashUnit(seed, ix, iy), b = HashUnit(seed, ix + 1, iy);
    float c = HashUnit(seed, ix, iy + 1), d = HashUnit(seed, ix + 1, iy + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Each octave doubles the frequency, halves the weight and takes another seed so that the layers
// don't line up. Dividing by the total weight, 1.75 for three octaves, keeps the result in the
// range of ValueNoise. octaves must be at least 1.
float FractalNoise(uint32_t seed, float x, float y, int octaves) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; o++) {
        sum += amp * ValueNoise(seed + o * 131, x, y);
        norm += amp;
        amp *= 0.5f;
        x *= 2;
        y *= 2;
    }
    return sum / norm;
}

bool LoadSketches(const std::string &file, std::map<std::string, Sketch> *out, std::string *error) {
    std::string path = DataDir() + "/" + file;
    std::ifstream in(path);
    if (!in) {
        *error = "can't open art sketches " + path;
        return false;
    }
    std::string line, name;
    Sketch cur;
    int lineNo = 0;
    // Closes the open sketch, if there is one; an empty name means none is open. It stores the
    // sketch under its name, replacing an earlier one of that name, and resets the state for the
    // next.
    auto finish = [&]() -> bool {
        if (name.empty()) return true;
        if (cur.rows.empty()) {
            *error = path + ": sketch '" + name + "' has no rows";
            return false;
        }
        cur.h = int(cur.rows.size());
        (*out)[name] = cur;
        name.clear();
        cur = Sketch();
        return true;
    };
    while (std::getline(in, line)) {
        lineNo++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A blank line or a '#' line ends the current sketch, so no row of a sketch can begin with
        // '#'.
        if (line.empty() || line[0] == '#') {
            if (!finish()) return false;
            continue;
        }
        std::istringstream ls(line);
        std::string word;
        ls >> word;
        if (word == "sketch") {
            if (!finish()) return false;
            ls >> name;
            if (name.empty()) {
                *error = path + ":" + std::to_string(lineNo) + ": sketch without a name";
                return false;
            }
        } else if (name.empty()) {
            *error = path + ":" + std::to_string(lineNo) + ": row outside a sketch";
            return false;
        } else if (word == "colour") {
            std::string pair;
            while (ls >> pair) {
                size_t eq = pair.find('=');
                // The key is exactly one character, so '=' has to be at index 1; the size test
                // below rejects a pair with no number after it.
                int v = eq == 1 ? std::atoi(pair.c_str() + 2) : -1;
                if (eq != 1 || v < 0 || v > 255 || pair.size() < 3) {
                    *error = path + ":" + std::to_string(lineNo) + ": bad colour '" + pair + "'";
                    return false;
                }
                cur.legend[pair[0]] = uint8_t(v);
            }
        } else {
            // The first row fixes the width and later rows must match it. DrawSketch relies on
            // this when it indexes every row up to w.
            if (!cur.rows.empty() && int(line.size()) != cur.w) {
                *error = path + ":" + std::to_string(lineNo) + ": row width differs in sketch '" + name + "'";
                return false;
            }
            cur.w = int(line.size());
            cur.rows.push_back(line);
        }
    }
    // The last sketch may end at the end of the file without a blank line, so it is closed here.
    return finish();
}

// The pointer handed out points into the static map: it stays good while the art folder is
// unchanged, and the caller must not free it.
bool FindSketch(const std::string &name, const Sketch **out, std::string *error) {
    static std::map<std::string, Sketch> sketches;
    static std::string loadedFrom;
    if (loadedFrom != DataDir()) {
        sketches.clear();
        if (!LoadSketches("sketches.txt", &sketches, error)) return false;
        loadedFrom = DataDir();
    }
    auto it = sketches.find(name);
    if (it == sketches.end()) {
        *error = DataDir() + "/sketches.txt: no sketch '" + name + "'";
        return false;
    }
    *out = &it->second;
    return true;
}

void DrawSketch(Canvas *c, const Sketch &s, int x, int y, int scale) {
    for (int j = 0; j < s.h; j++)
        for (int i = 0; i < s.w; i++) {
            auto it = s.legend.find(s.rows[j][i]);
            if (it == s.legend.end()) continue;
            FillRect(c, x + i * scale, y + j * scale, scale, scale, it->second);
        }
}

namespace {

// Reads a glyph file of `rowCount` rows per character, `capRows` of them above the baseline,
// into *g.
bool ReadGlyphFile(const std::string &path, int rowCount, int capRows, GlyphSet *g, std::string *error) {
    // The format is ';' for comments, ':' and a key to open a glyph, then its rows of '#' and '.'.
    // Unlike in the sketch file, blank lines are skipped and don't end a glyph.
    g->rowCount = rowCount;
    g->capRows = capRows;
    std::ifstream in(path);
    if (!in) {
        *error = "can't open glyph shapes " + path;
        return false;
    }
    std::string line;
    int lineNo = 0, cur = -1;
    // A glyph's row count is final only when the next header or the end of the file arrives, so
    // this runs at both points. The starting value -1 passes.
    auto check = [&](int ch) -> bool {
        if (ch >= 0 && int(g->rows[ch].size()) != rowCount) {
            *error = path + ": glyph " + std::to_string(ch) + " needs " + std::to_string(rowCount) + " rows";
            return false;
        }
        return true;
    };
    while (std::getline(in, line)) {
        lineNo++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == ':') {
            if (!check(cur)) return false;
            std::string key = line.substr(1);
            // A single character stands for itself, so ':5' opens the glyph for the digit 5, while
            // a longer key such as ':53' is read as a character code and opens the same glyph.
            if (key.size() == 1) cur = (unsigned char)key[0];
            else if (key == "space") cur = ' ';
            else cur = std::atoi(key.c_str());
            // Unknown words come out of atoi as 0 and fail the range test, which must come first
            // because it guards the index into rows.
            if (cur < 32 || cur > 127 || !g->rows[cur].empty()) {
                *error = path + ":" + std::to_string(lineNo) + ": bad or repeated glyph '" + key + "'";
                return false;
            }
            continue;
        }
        bool ok = cur >= 0 && line.find_first_not_of("#.") == std::string::npos &&
                  (g->rows[cur].empty() || int(line.size()) == g->width[cur]) &&
                  int(g->rows[cur].size()) < rowCount;
        if (!ok) {
            *error = path + ":" + std::to_string(lineNo) + ": bad glyph row";
            return false;
        }
        g->width[cur] = int(line.size());
        g->rows[cur].push_back(line);
    }
    if (!check(cur)) return false;
    // Code 127 may be given in the file but isn't required; 32 to 126 all are.
    for (int ch = 32; ch < 127; ch++)
        if (g->rows[ch].empty()) {
            *error = path + ": glyph " + std::to_string(ch) + " is missing";
            return false;
        }
    return true;
}

// A glyph file read once per art folder.
struct GlyphCache {
    GlyphSet set;
    bool loaded = false;
    std::string loadedFrom;
};

bool CachedGlyphs(GlyphCache *cache, const char *file, int rowCount, int capRows, const GlyphSet **out,
                  std::string *error) {
    if (!cache->loaded || cache->loadedFrom != DataDir()) {
        // Read into a local set first, so a failed read leaves the cached glyphs and their folder
        // name as they were, and the next call tries again.
        GlyphSet g;
        if (!ReadGlyphFile(DataDir() + "/" + file, rowCount, capRows, &g, error)) return false;
        cache->set = g;
        cache->loaded = true;
        cache->loadedFrom = DataDir();
    }
    *out = &cache->set;
    return true;
}

}  // namespace

bool LoadGlyphs(const GlyphSet **out, std::string *error) {
    static GlyphCache cache;
    return CachedGlyphs(&cache, "glyphs.txt", GLYPH_ROWS, 7, out, error);
}

bool LoadBoldGlyphs(const GlyphSet **out, std::string *error) {
    static GlyphCache cache;
    return CachedGlyphs(&cache, "glyphs-bold.txt", BOLD_GLYPH_ROWS, 10, out, error);
}

int TextWidth(const GlyphSet &g, const std::string &text, int scale, int spacing) {
    int w = 0;
    // Taken as unsigned char so that bytes from 128 up are skipped rather than becoming negative
    // indexes. DrawText skips the same bytes, which keeps measured and drawn widths equal.
    for (unsigned char ch : text)
        if (ch < 128) w += g.width[ch] * scale + spacing;
    // Spacing goes between characters only: two glyphs 5 wide at scale 2 and spacing 2 measure 12
    // + 12 - 2 = 22.
    return text.empty() ? 0 : w - spacing;
}

void DrawText(Canvas *c, const GlyphSet &g, const std::string &text, int x, int y, int scale,
              int spacing, uint8_t colour) {
    for (unsigned char ch : text) {
        if (ch >= 128) continue;
        for (int j = 0; j < int(g.rows[ch].size()); j++)
            for (int i = 0; i < g.width[ch]; i++)
                if (g.rows[ch][j][i] == '#') FillRect(c, x + i * scale, y + j * scale, scale, scale, colour);
        x += g.width[ch] * scale + spacing;
    }
}

void DrawShadedText(Canvas *c, const GlyphSet &g, const std::string &text, int x, int y,
                    int scale, ArtRamp ramp, uint8_t outline) {
    // One clear pixel on each side lets the rim tests look past the strokes, and out below adds
    // another. With the final shift the outline starts at (x, y) and the letter faces one pixel
    // further in.
    int w = TextWidth(g, text, scale, scale) + 2, h = g.rowCount * scale + 2;
    Canvas ink(w, h, 0, false);
    DrawText(&ink, g, text, 1, 1, scale, scale, 1);
    Canvas out(w + 2, h + 2, 0, false);
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            if (!ink.Solid(i, j)) continue;
            // Light falls from the upper left: the lower-right rim of each stroke is darkest.
            bool rim = !ink.Solid(i + 1, j) || !ink.Solid(i, j + 1);
            bool top = !ink.Solid(i - 1, j) || !ink.Solid(i, j - 1);
            // The face darkens from top to baseline: at scale 2 with 7 cap rows, j = 14 gives
            // 0.65, or 0.95 on a rim. Rows below the baseline start again from the light end.
            float t = 0.15f + 0.5f * float(j % (scale * g.capRows + 1)) / (scale * g.capRows);
            if (rim) t += 0.3f;
            if (top) t -= 0.15f;
            out.Set(i + 1, j + 1, RampDither(ramp, t, i, j));
        }
    // The outline runs round the outside only; the counters of letters like O keep the
    // background, found as the clear pixels not reachable from the edge.
    std::vector<uint8_t> outside(out.px.size(), 0);
    std::vector<int> stack;
    // Seeds the fill from all four edges. The margins keep the edges clear of ink, so the fill can
    // run right round the text.
    for (int i = 0; i < out.w; i++) stack.insert(stack.end(), {i, (out.h - 1) * out.w + i});
    for (int j = 0; j < out.h; j++) stack.insert(stack.end(), {j * out.w, j * out.w + out.w - 1});
    while (!stack.empty()) {
        int k = stack.back();
        stack.pop_back();
        // A pixel can be pushed by several neighbours, so marked ones are dropped here; ink stops
        // the fill.
        if (outside[k] || out.solid[k]) continue;
        outside[k] = 1;
        int i = k % out.w, j = k / out.w;
        if (i > 0) stack.push_back(k - 1);
        if (i + 1 < out.w) stack.push_back(k + 1);
        if (j > 0) stack.push_back(k - out.w);
        if (j + 1 < out.h) stack.push_back(k + out.w);
    }
    // The outline goes to c, not to out, so it can't feed its own neighbour tests and grow. The
    // one diagonal tested, up and to the left, thickens the outline at lower right corners.
    for (int j = 0; j < out.h; j++)
        for (int i = 0; i < out.w; i++)
            if (outside[j * out.w + i] && (out.Solid(i - 1, j) || out.Solid(i + 1, j) || out.Solid(i, j - 1) ||
                                           out.Solid(i, j + 1) || out.Solid(i - 1, j - 1)))
                c->Set(x + i - 1, y + j - 1, outline);
    Blit(c, out, x - 1, y - 1);
}
