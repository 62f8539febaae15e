// The player's map.
//
// Tiles are laid out from the player's position: tile x's left edge lies (x - posX) tiles from
// the middle of the area, rounded down to a pixel, and a tile reaches the next one's edge, so
// neighbours never leave a gap or overlap whatever the position's fraction. Every rectangle and
// the player's arrow are clipped to the area, which is all a map ever writes.
#include "render/automap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <numbers>

#include "platform/options.h"
#include "render/projection.h"
#include "resources/graphics_archive.h"
#include "resources/pagefile.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/level.h"
#include "world/seen_tiles.h"

namespace {

// The plain door's page, counted back from the first sprite page as the ray caster draws it
// across a row; locked and elevator doors take the colours of their keys and of the elevator.
constexpr int32_t PLAINDOORPAGE = 8;
constexpr int32_t GOLDLOCK = 1;
constexpr int32_t ELEVATORLOCK = 5;

struct rgb {
    int r, g, b;
};

// The colours the map asks the palette for.
constexpr rgb UNSEENRGB = {0, 0, 0};
constexpr rgb FLOORRGB = {52, 52, 60};
constexpr rgb STRIPRGB = {20, 20, 28};
constexpr rgb TEXTRGB = {220, 220, 220};
constexpr rgb PLAYERRGB = {255, 255, 255};
constexpr rgb GOLDRGB = {255, 208, 32};
constexpr rgb SILVERRGB = {168, 216, 255};
constexpr rgb TREASURERGB = {255, 144, 0};
constexpr rgb ELEVATORRGB = {64, 255, 64};
constexpr rgb OUTLINERGB = {0, 0, 0};

// The area of the map being drawn and the locked draw buffer.
maparea area;
uint8_t *pixels;

uint8_t unseen;

// The palette entry nearest to c, never the unseen colour unless c is that colour.
uint8_t Nearest(rgb c)
{
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    for (int i = 0; i < 256; i++) {
        if (i == unseen && (c.r | c.g | c.b))
            continue;
        const SDL_Color &p = basePalette[i];
        const int64_t dr = p.r - c.r, dg = p.g - c.g, db = p.b - c.b;
        const int64_t distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

// Adds the mean colour of wall page `page` to *sum and counts it; a page that is no wall page, or
// an empty one, adds nothing.
void AddPageColour(int32_t page, rgb *sum, int *count)
{
    if (page < 0 || static_cast<uint32_t>(page) >= spritestartpage || PM_GetPageSize(page) == 0)
        return;
    const uint8_t *texels = PM_GetPage(page);
    const uint32_t size = PM_GetPageSize(page);
    int64_t r = 0, g = 0, b = 0;
    for (uint32_t i = 0; i < size; i++) {
        const SDL_Color &p = basePalette[texels[i]];
        r += p.r;
        g += p.g;
        b += p.b;
    }
    sum->r += static_cast<int>(r / size);
    sum->g += static_cast<int>(g / size);
    sum->b += static_cast<int>(b / size);
    ++*count;
}

// The mean colour of the wall pages given; a middle grey when none of them is one.
uint8_t PagesColour(std::initializer_list<int32_t> pages)
{
    rgb sum = {0, 0, 0};
    int count = 0;
    for (int32_t page : pages)
        AddPageColour(page, &sum, &count);
    if (!count)
        return Nearest({128, 128, 128});
    return Nearest({sum.r / count, sum.g / count, sum.b / count});
}

// Wall code t's colour, worked out the first time a frame of the map needs it.
struct wallcolours {
    uint8_t colour[64];
    bool known[64];
    uint8_t Of(int32_t t)
    {
        t &= 63;
        if (!known[t]) {
            colour[t] = PagesColour({facePageEW[t], facePageNS[t]});
            known[t] = true;
        }
        return colour[t];
    }
};

int FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        q--;
    return static_cast<int>(q);
}

int TileSide(int32_t zoom)
{
    if (zoom < 0)
        zoom = 0;
    if (zoom >= MAPZOOMCOUNT)
        zoom = MAPZOOMCOUNT - 1;
    return MAPZOOMS[zoom] * static_cast<int>(scaleFactor);
}

// A rectangle of screen pixels, the part of it inside the area.
void Fill(int x, int y, int width, int height, uint8_t colour)
{
    const int x0 = std::max(x, area.x), x1 = std::min(x + width, area.x + area.width);
    const int y0 = std::max(y, area.y), y1 = std::min(y + height, area.y + area.height);
    for (int row = y0; row < y1 && x0 < x1; row++)
        std::memset(pixels + static_cast<size_t>(row) * drawPitch + x0, colour, static_cast<size_t>(x1 - x0));
}

// A filled triangle: every pixel whose centre lies inside it.
void FillTriangle(const double (&px)[3], const double (&py)[3], uint8_t colour)
{
    const double top = std::fmin(py[0], std::fmin(py[1], py[2]));
    const double bottom = std::fmax(py[0], std::fmax(py[1], py[2]));
    for (int row = static_cast<int>(std::floor(top)); row <= static_cast<int>(std::ceil(bottom)); row++) {
        const double y = row + 0.5;
        double left = 1e30, right = -1e30;
        for (int e = 0; e < 3; e++) {
            const double ax = px[e], ay = py[e], bx = px[(e + 1) % 3], by = py[(e + 1) % 3];
            if ((ay <= y && by > y) || (by <= y && ay > y)) {
                const double x = ax + (y - ay) * (bx - ax) / (by - ay);
                left = std::fmin(left, x);
                right = std::fmax(right, x);
            }
        }
        if (left > right)
            continue;
        const int x0 = static_cast<int>(std::ceil(left - 0.5));
        const int x1 = static_cast<int>(std::floor(right - 0.5));
        Fill(x0, row, x1 - x0 + 1, 1, colour);
    }
}

// A door's leaf across the middle of its tile, as long as the door is closed.
void DrawDoorLeaf(int sx, int sy, int side, const doorrec &door, uint16_t opening, uint8_t colour)
{
    const int thick = side / 4 > 0 ? side / 4 : 1;
    const int length = side - static_cast<int>(static_cast<int64_t>(side) * opening / 0x10000);
    if (door.vertical)
        Fill(sx + (side - thick) / 2, sy + side - length, thick, length, colour);
    else
        Fill(sx + side - length, sy + (side - thick) / 2, length, thick, colour);
}

void DrawMark(int sx, int sy, int side, uint8_t mark, const uint8_t (&colours)[MAPMARKCOUNT], uint8_t outline)
{
    const int s = static_cast<int>(scaleFactor);
    switch (mark) {
    case MAPMARK_GOLDKEY:
    case MAPMARK_SILVERKEY: {
        const int k = side / 2 > 2 ? side / 2 : 2;
        Fill(sx + (side - k) / 2 - s, sy + (side - k) / 2 - s, k + 2 * s, k + 2 * s, outline);
        Fill(sx + (side - k) / 2, sy + (side - k) / 2, k, k, colours[mark]);
        break;
    }
    case MAPMARK_TREASURE: {
        const int k = side / 3 > 1 ? side / 3 : 1;
        Fill(sx + (side - k) / 2, sy + (side - k) / 2, k, k, colours[mark]);
        break;
    }
    case MAPMARK_ELEVATOR: {
        const int frame = side / 6 > 0 ? side / 6 : 1;
        Fill(sx, sy, side, frame, colours[mark]);
        Fill(sx, sy + side - frame, side, frame, colours[mark]);
        Fill(sx, sy, frame, side, colours[mark]);
        Fill(sx + side - frame, sy, frame, side, colours[mark]);
        break;
    }
    default:
        break;
    }
}

// The player as an arrow along his facing (0 east, counter-clockwise, the screen's y running
// south), never shorter than a few design pixels, in an outline a design pixel wide.
void DrawPlayer(int side, uint8_t colour, uint8_t outline)
{
    const double s = scaleFactor;
    const double length = side * 1.5 > 8 * s ? side * 1.5 : 8 * s;
    const double x = area.x + area.width / 2, y = area.y + area.height / 2;
    const double angle = player->facing * std::numbers::pi / 180.0;
    const double dx = std::cos(angle), dy = -std::sin(angle);
    const double half = length * 0.4;
    const double tipx = x + dx * length * 0.6, tipy = y + dy * length * 0.6;
    const double backx = x - dx * length * 0.4, backy = y - dy * length * 0.4;
    double px[3] = {tipx, backx - dy * half, backx + dy * half};
    double py[3] = {tipy, backy + dx * half, backy - dx * half};
    // The outline: the arrow grown from its centre by a design pixel on every side.
    const double gx = (px[0] + px[1] + px[2]) / 3, gy = (py[0] + py[1] + py[2]) / 3;
    double ox[3], oy[3];
    for (int i = 0; i < 3; i++) {
        const double vx = px[i] - gx, vy = py[i] - gy;
        const double grow = 1 + 2 * s / std::sqrt(vx * vx + vy * vy);
        ox[i] = gx + vx * grow;
        oy[i] = gy + vy * grow;
    }
    FillTriangle(ox, oy, outline);
    FillTriangle(px, py, colour);
}

void Print(int x, int y, const char *text)
{
    penx = static_cast<uint16_t>(x);
    peny = static_cast<uint16_t>(y);
    VH_DrawPropString(text);
}

}  // namespace

maparea AM_Area()
{
    const int bar = viewsizenum == 21 ? 0 : 40 * static_cast<int>(scaleFactor);
    return {0, 0, static_cast<int>(screenWidth), static_cast<int>(screenHeight) - bar};
}

void AM_TileCorner(int32_t zoom, int32_t x, int32_t y, int *sx, int *sy)
{
    const maparea a = AM_Area();
    const int side = TileSide(zoom);
    *sx = a.x + a.width / 2 + FloorDiv(((static_cast<int64_t>(x) << 16) - player->posX) * side, 0x10000);
    *sy = a.y + a.height / 2 + FloorDiv(((static_cast<int64_t>(y) << 16) - player->posY) * side, 0x10000);
}

void AM_DrawMap(int32_t zoom, const uint8_t marks[MAPSIZE][MAPSIZE], const char *caption, const char *hint)
{
    area = AM_Area();
    unseen = Nearest(UNSEENRGB);
    const uint8_t floor = Nearest(FLOORRGB);
    const uint8_t outline = Nearest(OUTLINERGB);
    const uint8_t markcolours[MAPMARKCOUNT] = {0, Nearest(GOLDRGB), Nearest(SILVERRGB), Nearest(TREASURERGB),
                                    Nearest(ELEVATORRGB)};
    const uint8_t plaindoor = PagesColour({static_cast<int32_t>(spritestartpage) - PLAINDOORPAGE});
    wallcolours walls{};

    pixels = VL_LockDrawBuffer();
    Fill(area.x, area.y, area.width, area.height, unseen);
    const int side = TileSide(zoom);
    for (int32_t x = 0; x < MAPSIZE; x++)
        for (int32_t y = 0; y < MAPSIZE; y++) {
            if (!seengrid[x][y])
                continue;
            int sx, sy, ex, ey;
            AM_TileCorner(zoom, x, y, &sx, &sy);
            AM_TileCorner(zoom, x + 1, y + 1, &ex, &ey);
            const uint8_t code = tilegrid[x][y];
            if (code & 0x80) {
                Fill(sx, sy, ex - sx, ey - sy, floor);
                const int32_t n = (code & 0x7F) % MAXDOORS;
                const doorrec &door = doorlist[n];
                const uint8_t leaf = door.lockType == 0              ? plaindoor
                                     : door.lockType == GOLDLOCK     ? markcolours[MAPMARK_GOLDKEY]
                                     : door.lockType == ELEVATORLOCK ? markcolours[MAPMARK_ELEVATOR]
                                                                     : markcolours[MAPMARK_SILVERKEY];
                DrawDoorLeaf(sx, sy, ex - sx, door, dooropening[n], leaf);
            } else if (code == PUSHMARK) {
                Fill(sx, sy, ex - sx, ey - sy, walls.Of(pushwallTile));
            } else if (code) {
                Fill(sx, sy, ex - sx, ey - sy, walls.Of(code));
            } else {
                Fill(sx, sy, ex - sx, ey - sy, floor);
            }
            DrawMark(sx, sy, ex - sx, marks[x][y], markcolours, outline);
        }
    DrawPlayer(side, Nearest(PLAYERRGB), outline);

    const int s = static_cast<int>(scaleFactor);
    Fill(area.x, area.y, area.width, 10 * s, Nearest(STRIPRGB));
    VL_UnlockDrawBuffer();
    pixels = nullptr;

    if (!grchunks[FONTCHUNK])
        return;
    curfont = 0;
    inkcolour = Nearest(TEXTRGB);
    // The texts stand in the design's width, as the status bar under them does on a widescreen.
    Print(4, area.y / s + 1, caption);
    uint16_t width, height;
    VH_MeasurePropString(hint, &width, &height);
    Print(320 - width - 4, area.y / s + 1, hint);
}
