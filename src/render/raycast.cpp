// Wall ray casting.
//
// Each ray alternates between two crossings: the next horizontal grid line it meets (a row
// crossing, entering a new row at x = xcross) and the next vertical grid line (a column crossing,
// entering a new column at y = ycross). Posts are drawn one column late so that a column showing
// the same texture column of the same face as the one before can reuse its texture pointer and,
// within a group of four, its height. A frame's walls are drawn with DrawWalls: a post down a
// column of the screen touches one cache line per row, so the view is drawn a tile of columns at a
// time into a buffer held column by column, ceiling and floor included, and each tile is turned
// into rows of the draw buffer when the rays have passed it.
#include "render/raycast.h"

#include <cstddef>
#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "render/projection.h"
#include "resources/pagefile.h"
#include "video/screen.h"
#include "world/level.h"
#include "world/trig.h"

uint8_t *viewbase;
uint32_t viewpitch;
int32_t prevkind = -1;
uint8_t sidegrid[MAPSIZE][MAPSIZE];

// Where the ray being cast marks the tiles it passes: visgrid inside the sight window, sidegrid
// beside it.
static uint8_t (*markgrid)[MAPSIZE][MAPSIZE] = &visgrid;

// Per ray.
static int32_t raycol;
static int32_t stepdx;
static int32_t stepdy;
static int32_t slopex;
static int32_t slopey;
static int32_t hitx;
static int32_t hity;
static int32_t raytx;
static int32_t rayty;
static int32_t hitcode;
static int32_t faceshift;
static int32_t xcross;     // x of the next row crossing
static int32_t rowenter;   // the row that crossing enters
static int32_t ycross;     // y of the next column crossing
static int32_t colenter;   // the column that crossing enters

// The pending post and the face it was taken from. A post spans postcols columns from postcol
// when the columns after the first show the same texture column at the same height.
static int32_t postcol;
static int32_t postcols = 1;
static const uint8_t *postsrc;
static int32_t prevline;
static int32_t prevcode;
static int32_t prevtex;

// Partial distances from the eye to the grid lines around it.
static int32_t xback;
static int32_t xahead;
static int32_t yback;
static int32_t yahead;

enum { POST_HORIZONTAL = 0, POST_VERTICAL = 1, POST_DOOR = 2 };

// The door pages are the last eight wall pages, counted back from the first sprite page.
enum : int32_t {
    DOORPAGE_PLAIN_ROW = 8,
    DOORPAGE_PLAIN_COLUMN = 7,
    DOORPAGE_FRAME_HORIZONTAL = 6,
    DOORPAGE_FRAME_VERTICAL = 5,
    DOORPAGE_ELEVATOR_ROW = 4,
    DOORPAGE_ELEVATOR_COLUMN = 3,
    DOORPAGE_LOCKED_ROW = 2,
    DOORPAGE_LOCKED_COLUMN = 1,
};

static int32_t Shifted(int32_t k, int32_t slope)
{
    return static_cast<int32_t>((static_cast<int64_t>(k) * slope) >> 6);
}

static int32_t DoorNumber(int32_t code)
{
    return (code & 0x7F) % MAXDOORS;
}

static bool DoorAt(int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < MAPSIZE && y < MAPSIZE && (tilegrid[x][y] & 0x80);
}

static int32_t PostHeight()
{
    int32_t nx = FixMul(hitx - eyex, eyecos) - FixMul(hity - eyey, eyesin);
    if (nx < MINDIST)
        nx = MINDIST;
    return heightfactor / (nx >> 8);
}

// The shared frame of the four post set-ups: continues the pending post when `continues`, else
// starts a new one on the page chosen by `PickPage`.
template <typename PickPage>
static void SetUpPost(int32_t kind, int32_t line, int32_t tex, bool continues, PickPage pickPage)
{
    if (continues) {
        if ((raycol & 3) != 0 && tex == prevtex) {
            // The same pixels as the column before: the pending post takes this column in.
            postcols++;
            columnHeight[raycol] = columnHeight[raycol - 1];
            return;
        }
        DrawWallPost();
        postcol = raycol;
        postcols = 1;
        columnHeight[raycol] = PostHeight();
        postsrc += tex - prevtex;
        prevtex = tex;
        return;
    }
    if (prevkind != -1)
        DrawWallPost();
    prevkind = kind;
    prevline = line;
    prevcode = hitcode;
    prevtex = tex;
    postcol = raycol;
    postcols = 1;
    columnHeight[raycol] = PostHeight();
    postsrc = PM_GetPage(pickPage()) + tex;
}

static void WallHitX()
{
    int32_t tex = ((hity + faceshift) >> 4) & 0xFC0;
    if (stepdx == -1) {
        tex = 0xFC0 - tex;
        hitx += 0x10000;
    }
    bool continues = prevkind == POST_VERTICAL && prevline == raytx && prevcode == hitcode && !(hitcode & 0x40);
    SetUpPost(POST_VERTICAL, raytx, tex, continues, [] {
        if (hitcode & 0x40) {
            rayty = hity >> 16;
            if (DoorAt(raytx - stepdx, rayty))
                return static_cast<int32_t>(spritestartpage) - DOORPAGE_FRAME_VERTICAL;
            return static_cast<int32_t>(facePageNS[hitcode & ~0x40 & 63]);
        }
        return static_cast<int32_t>(facePageNS[hitcode & 63]);
    });
}

static void WallHitY()
{
    int32_t tex = ((hitx + faceshift) >> 4) & 0xFC0;
    if (stepdy == -1)
        hity += 0x10000;
    else
        tex = 0xFC0 - tex;
    bool continues = prevkind == POST_HORIZONTAL && prevline == rayty && prevcode == hitcode && !(hitcode & 0x40);
    SetUpPost(POST_HORIZONTAL, rayty, tex, continues, [] {
        if (hitcode & 0x40) {
            raytx = hitx >> 16;
            if (DoorAt(raytx, rayty - stepdy))
                return static_cast<int32_t>(spritestartpage) - DOORPAGE_FRAME_HORIZONTAL;
            return static_cast<int32_t>(facePageEW[hitcode & ~0x40 & 63]);
        }
        return static_cast<int32_t>(facePageEW[hitcode & 63]);
    });
}

static int32_t DoorPage(int32_t plain, int32_t locked, int32_t elevator)
{
    uint8_t lock = doorlist[DoorNumber(hitcode)].lockType;
    int32_t back = lock == 0 ? plain : lock == 5 ? elevator : locked;
    return static_cast<int32_t>(spritestartpage) - back;
}

static void DoorHitX()
{
    int32_t tex = ((hity - dooropening[DoorNumber(hitcode)]) >> 4) & 0xFC0;
    SetUpPost(POST_DOOR, 0, tex, prevcode == hitcode && prevkind != -1, [] {
        return DoorPage(DOORPAGE_PLAIN_COLUMN, DOORPAGE_LOCKED_COLUMN, DOORPAGE_ELEVATOR_COLUMN);
    });
}

static void DoorHitY()
{
    int32_t tex = ((hitx - dooropening[DoorNumber(hitcode)]) >> 4) & 0xFC0;
    SetUpPost(POST_DOOR, 0, tex, prevcode == hitcode && prevkind != -1, [] {
        return DoorPage(DOORPAGE_PLAIN_ROW, DOORPAGE_LOCKED_ROW, DOORPAGE_ELEVATOR_ROW);
    });
}

// Stores one pixel of a post in each of its W columns.
template <int W>
static inline void PutPixels(uint8_t *dest, uint8_t colour)
{
    if constexpr (W == 1) {
        *dest = colour;
    } else {
        const uint32_t four = colour * 0x01010101u;
        std::memcpy(dest, &four, W);
    }
}

// DrawWalls draws the view a few columns at a time into a tile held column by column, so that a
// post is one run of consecutive bytes rather than one byte in every row of the screen, and then
// turns the tile into rows of the view, a whole cache line of each row at once. TILE_COLUMNS is a
// multiple of 4: a post never crosses a group of four columns, so never a tile. Each column of the
// tile has TILE_GUARD bytes before it, which the wide stores of a post may overrun.
constexpr int32_t TILE_COLUMNS = 64;
constexpr ptrdiff_t TILE_GUARD = 16;
static std::vector<uint8_t> tileStore;
static uint8_t *tile;                // null outside DrawWalls: posts go straight to the view
static ptrdiff_t tilePitch;          // bytes from one column of the tile to the next
static int32_t tileFirst;            // the view column of the tile's first column
static uint8_t tileCeiling, tileFloor;

// Fills the rows from..to - 1 of a tile column with colour, from the bottom up, in 16-byte stores
// of which the last may reach up to 15 bytes above `from`.
static inline void FillUp(uint8_t *column, int32_t from, int32_t to, uint8_t colour)
{
#ifdef __SSE2__
    const __m128i sixteen = _mm_set1_epi8(static_cast<char>(colour));
    for (uint8_t *p = column + to - 16; p > column + from - 16; p -= 16)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), sixteen);
#else
    std::memset(column + from, colour, static_cast<size_t>(to - from));
#endif
}

// A post of half-height h covers the 2h rows that end at halfrows + h - 1; the row k rows above
// that uncut bottom shows texel 63 - floor(32k / h), so that the texture stays anchored at the
// bottom of the uncut post however much of it the view cuts off. The quotient is kept as a 32.32
// fixed-point position stepped by 32 / h rounded up: over at most 2h rows the rounding adds less
// than 1 / h, too little to reach the next whole texel, so every row gets exactly its texel.
// In the tile (TILED) the post is drawn in its first column only, rows one byte apart.
template <int W, bool TILED>
static void DrawPostColumns(int32_t h)
{
    const int32_t halfrows = viewrows / 2;
    const int32_t uncutBottom = halfrows + h - 1;
    const int32_t first = uncutBottom > viewrows - 1 ? uncutBottom - (viewrows - 1) : 0;
    const int32_t end = halfrows < h ? halfrows + h : 2 * h;   // rows up to the top or the view's edge
    const ptrdiff_t pitch = TILED ? 1 : static_cast<ptrdiff_t>(viewpitch);
    const uint8_t *src = postsrc;
    uint8_t *dest = (TILED ? tile + (postcol - tileFirst) * tilePitch : viewbase + postcol) +
                    static_cast<ptrdiff_t>(uncutBottom - first) * pitch;
    if (h >= 64) {
        // Two rows or more to a texel: each texel is one run of stores.
        for (int32_t k = first, texel = 32 * first / h; k < end; texel++) {
            int32_t stop = ((texel + 1) * h + 31) >> 5;
            if (stop > end)
                stop = end;
            const uint8_t colour = src[63 - texel];
            if constexpr (TILED) {
                FillUp(dest - (stop - k) + 1, 0, stop - k, colour);
                dest -= stop - k;
            } else {
                for (const uint8_t *runEnd = dest - (stop - k) * pitch; dest != runEnd; dest -= pitch)
                    PutPixels<W>(dest, colour);
            }
            k = stop;
        }
        return;
    }
    const uint64_t step = ((uint64_t{32} << 32) + static_cast<uint64_t>(h) - 1) / static_cast<uint64_t>(h);
    uint64_t position = step * static_cast<uint64_t>(first);
    const uint8_t *bottomTexel = src + 63;
    for (const uint8_t *stop = dest - (end - first) * pitch; dest != stop; dest -= pitch, position += step)
        PutPixels<W>(dest, bottomTexel[-static_cast<ptrdiff_t>(position >> 32)]);
}

#ifdef __SSE2__
// Turns 16 rows of 16 bytes, r[k] row k, into their 16 columns, r[k] then column k: four rounds of
// interleaving the first eight with the last eight.
static inline void Transpose16(__m128i r[16])
{
    for (int round = 0; round < 4; round++) {
        __m128i t[16];
        for (int k = 0; k < 8; k++) {
            t[2 * k] = _mm_unpacklo_epi8(r[k], r[k + 8]);
            t[2 * k + 1] = _mm_unpackhi_epi8(r[k], r[k + 8]);
        }
        for (int k = 0; k < 16; k++)
            r[k] = t[k];
    }
}
#endif

// Writes the tile's columns into the view as rows, each row's part of a whole tile in one go.
static void FlushTile()
{
    const int32_t columns = viewcols - tileFirst < TILE_COLUMNS ? viewcols - tileFirst : TILE_COLUMNS;
    uint8_t *out = viewbase + tileFirst;
    int32_t whole = 0, y = 0;
#ifdef __SSE2__
    whole = columns & ~15;
    for (; y + 16 <= viewrows; y += 16) {
        for (int32_t c = 0; c < whole; c += 16) {
            __m128i r[16];
            for (int k = 0; k < 16; k++)
                r[k] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(tile + (c + k) * tilePitch + y));
            Transpose16(r);
            for (int k = 0; k < 16; k++)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + static_cast<size_t>(y + k) * viewpitch + c), r[k]);
        }
    }
#endif
    // What the 16 x 16 blocks leave: the rows below them and the columns right of them.
    for (int32_t row = 0; row < viewrows; row++)
        for (int32_t k = row < y ? whole : 0; k < columns; k++)
            out[static_cast<size_t>(row) * viewpitch + k] = tile[k * tilePitch + row];
}

void DrawWallPost()
{
    if (tile && postcol >= tileFirst + TILE_COLUMNS) {
        FlushTile();
        tileFirst += TILE_COLUMNS;
    }
    const int32_t h = columnHeight[postcol] >> 3;
    if (tile) {
        // The post, then the ceiling and the floor around it; the post's other columns show the
        // same pixels.
        const int32_t halfrows = viewrows / 2;
        const int32_t top = h <= 0 ? halfrows : halfrows - h > 0 ? halfrows - h : 0;
        const int32_t bottom = h <= 0 ? halfrows : halfrows + h < viewrows ? halfrows + h : viewrows;
        uint8_t *column = tile + (postcol - tileFirst) * tilePitch;
        if (h > 0)
            DrawPostColumns<1, true>(h);
        std::memset(column, tileCeiling, static_cast<size_t>(top));
        std::memset(column + bottom, tileFloor, static_cast<size_t>(viewrows - bottom));
        for (int32_t c = 1; c < postcols; c++)
            std::memcpy(column + c * tilePitch, column, static_cast<size_t>(viewrows));
        return;
    }
    if (h <= 0)
        return;
    switch (postcols) {
    case 1:
        DrawPostColumns<1, false>(h);
        break;
    case 2:
        DrawPostColumns<2, false>(h);
        break;
    case 3:
        DrawPostColumns<3, false>(h);
        break;
    default:
        DrawPostColumns<4, false>(h);
        break;
    }
}

void DrawWalls(uint8_t ceiling, uint8_t floor)
{
    // Columns a multiple of 16 bytes apart, but not of 256, which would put the same row of every
    // column into a few of the cache's sets.
    tilePitch = TILE_GUARD + ((viewrows + 15) & ~15);
    if (tilePitch % 256 == 0)
        tilePitch += 16;
    tileStore.resize(static_cast<size_t>(TILE_COLUMNS * tilePitch));
    tile = tileStore.data() + TILE_GUARD;
    tileFirst = 0;
    tileCeiling = ceiling;
    tileFloor = floor;
    CastRays();
    DrawWallPost();
    FlushTile();
    tile = nullptr;
}

// One axis of the grid and the ray's state along it. A row crossing walks along x and enters the
// next row of y; a column crossing is the same walk with the axes swapped. The routines below take
// the walk's axis `A` and the axis it crosses `C`, so that one body serves both.
struct Axis {
    int32_t &cross;          // on this axis, where the ray next crosses a line of the other axis
    int32_t &enter;          // the line of this axis the ray next crosses
    int32_t &slope;
    int32_t &step;
    int32_t &hit;
    int32_t &ray;
    const int16_t &eyetile;
    int32_t pushPlus;        // the pushwall direction towards growing coordinates
    int32_t pushMinus;
    void (*wallHit)();       // a wall face lying across this axis
    void (*doorHit)();       // a door face lying across this axis
    bool isX;
};

enum { PUSH_NORTH, PUSH_EAST, PUSH_SOUTH, PUSH_WEST };

static constexpr Axis AXIS_X{xcross, colenter, slopex, stepdx, hitx, raytx, eyetilex, PUSH_EAST, PUSH_WEST,
                             WallHitX, DoorHitX, true};
static constexpr Axis AXIS_Y{ycross, rowenter, slopey, stepdy, hity, rayty, eyetiley, PUSH_SOUTH, PUSH_NORTH,
                             WallHitY, DoorHitY, false};

// The grid cell at a along A and c along C.
template <const Axis &A>
static uint8_t &Cell(uint8_t (&grid)[MAPSIZE][MAPSIZE], int32_t a, int32_t c)
{
    return A.isX ? grid[a][c] : grid[c][a];
}

// A ray that leaves the map is drawn as wall code 0 at the edge.
template <const Axis &A, const Axis &C>
static void EdgeHit()
{
    A.hit = A.cross;
    C.hit = C.cross;
    if (C.enter < 0) {
        C.hit = 0;
        C.ray = 0;
    } else if (C.enter >= MAPSIZE) {
        C.hit = 0x400000;
        C.ray = 63;
    } else {
        C.ray = C.cross >> 16;
    }
    A.ray = A.enter;
    if (A.cross < 0) {
        A.hit = 0;
        A.ray = 0;
    } else if (A.cross >= 0x400000) {
        A.hit = 0x400000;
        A.ray = 63;
    }
    hitcode = 0;
    A.wallHit();
}

// The moving block seen through a crossing into tile a along A, c along C; false when the ray
// passes.
template <const Axis &A, const Axis &C>
static bool PushwallFrom(int32_t a, int32_t c)
{
    const int32_t p = pushwallOffset;
    const bool leaving = A.isX ? a == pushwallX && c == pushwallY : c == pushwallX && a == pushwallY;
    const int32_t f = A.cross & 0xFFFF;
    hitcode = pushwallTile;

    if (pushwallDir == C.pushMinus || pushwallDir == C.pushPlus) {
        const int32_t k = leaving ? p : 64 - p;
        int32_t face;
        if (pushwallDir == C.pushMinus)
            face = leaving ? (c << 16) - (p << 10) : ((c + 1) << 16) - (p << 10);
        else
            face = leaving ? ((c + 1) << 16) - ((64 - p) << 10) : (c << 16) - ((64 - p) << 10);
        const int32_t ahit = A.cross + Shifted(k, A.slope);
        if ((ahit >> 16) != (A.cross >> 16))
            return false;
        A.hit = ahit;
        C.hit = face;
        A.ray = A.hit >> 16;
        C.wallHit();
        return true;
    }

    // The block moves along A: the crossing either meets its side on the grid line or looks for
    // its leading or trailing face inside the tile.
    const bool plus = pushwallDir == A.pushPlus;
    const int32_t edge = plus ? p << 10 : (64 - p) << 10;
    const bool inBlock = plus ? (leaving ? f >= edge : f < edge) : (leaving ? f <= edge : f > edge);
    if (inBlock) {
        faceshift = plus ? -(p << 10) : -((64 - p) << 10);
        C.hit = c << 16;
        A.hit = A.cross;
        A.ray = A.hit >> 16;
        C.wallHit();
        return true;
    }
    bool reaches;
    if (plus)
        reaches = leaving ? f + A.slope >= edge : f + A.slope <= edge;
    else
        reaches = leaving ? f + A.slope <= edge : f + A.slope >= edge;
    if (!reaches)
        return false;
    if (plus)
        A.hit = leaving ? (a << 16) + (p << 10) : (a << 16) + ((p - 64) << 10);
    else
        A.hit = leaving ? (a << 16) - (p << 10) : (a << 16) + ((64 - p) << 10);
    C.hit = C.cross - (leaving ? Shifted(64 - p, C.slope) : Shifted(p, C.slope));
    C.ray = C.hit >> 16;
    A.wallHit();
    return true;
}

// The eye stands in one of the pushwall's tiles and the ray goes the way the block moves, along
// M: the block's trailing face may be inside the eye's own tile.
template <const Axis &M, const Axis &O>
static bool PushwallAlong()
{
    const bool plus = pushwallDir == M.pushPlus && M.step == 1;
    if (!plus && !(pushwallDir == M.pushMinus && M.step == -1))
        return false;
    const int32_t p = pushwallOffset;
    const int32_t ohit = O.cross - Shifted(64 - p, O.slope);
    if ((ohit >> 16) != O.eyetile)
        return false;
    M.hit = (plus ? M.eyetile * 64 + p : M.eyetile * 64 - p) << 10;
    O.hit = ohit;
    M.ray = M.eyetile;
    O.ray = ohit >> 16;
    hitcode = pushwallTile;
    M.wallHit();
    return true;
}

static bool PushwallAroundEye()
{
    if (eyetilex < 0 || eyetiley < 0 || eyetilex >= MAPSIZE || eyetiley >= MAPSIZE ||
        tilegrid[eyetilex][eyetiley] != PUSHMARK)
        return false;
    return PushwallAlong<AXIS_X, AXIS_Y>() || PushwallAlong<AXIS_Y, AXIS_X>();
}

// A crossing into tile (A.cross >> 16, C.enter), walking along A; true when the ray stopped.
template <const Axis &A, const Axis &C>
static bool Cross()
{
    if (static_cast<uint32_t>(A.cross) > 0x3FFFFF || C.enter < 0 || C.enter >= MAPSIZE) {
        EdgeHit<A, C>();
        return true;
    }
    const int32_t a = A.cross >> 16;
    const int32_t c = C.enter;
    const int32_t code = Cell<A>(tilegrid, a, c);
    A.ray = a;
    C.ray = c;
    if (code & 0x80) {
        const int32_t am = A.cross + (A.slope >> 1);
        if ((am >> 16) == (A.cross >> 16) && (am & 0xFFFF) >= dooropening[DoorNumber(code)]) {
            A.hit = am;
            C.hit = (c << 16) + 0x8000;
            A.ray = am >> 16;
            hitcode = code;
            C.doorHit();
            return true;
        }
    } else if (code == PUSHMARK) {
        if (PushwallFrom<A, C>(a, c))
            return true;
    } else if (code != 0) {
        C.hit = c << 16;
        A.hit = A.cross;
        hitcode = code;
        C.wallHit();
        return true;
    }
    Cell<A>(*markgrid, a, c) = 1;
    A.cross += A.slope;
    C.enter += C.step;
    return false;
}

// The row crossing comes first while the ray reaches the next row before the next column.
static bool RowComesFirst()
{
    return stepdy == -1 ? (ycross >> 16) <= rowenter : (ycross >> 16) >= rowenter;
}

static bool RowStillShort()
{
    return stepdx == -1 ? (xcross >> 16) > colenter : (xcross >> 16) < colenter;
}

static void CastRay(int32_t angle)
{
    const int32_t *t = tantab;
    int32_t xpartial;
    int32_t ypartial;
    if (angle < 900) {
        stepdx = 1;
        stepdy = -1;
        slopex = t[899 - angle];
        slopey = -t[angle];
        xpartial = xahead;
        ypartial = yback;
    } else if (angle < 1800) {
        stepdx = -1;
        stepdy = -1;
        slopex = -t[angle - 900];
        slopey = -t[1799 - angle];
        xpartial = xback;
        ypartial = yback;
    } else if (angle < 2700) {
        stepdx = -1;
        stepdy = 1;
        slopex = -t[2699 - angle];
        slopey = t[angle - 1800];
        xpartial = xback;
        ypartial = yahead;
    } else {
        stepdx = 1;
        stepdy = 1;
        slopex = t[angle - 2700];
        slopey = t[3599 - angle];
        xpartial = xahead;
        ypartial = yahead;
    }

    faceshift = 0;
    ycross = FixMul(slopey, xpartial) + eyey;
    colenter = eyetilex + stepdx;
    xcross = FixMul(slopex, ypartial) + eyex;
    rowenter = eyetiley + stepdy;

    if (PushwallAroundEye())
        return;

    bool row = RowComesFirst();
    for (;;) {
        if (row) {
            if (Cross<AXIS_X, AXIS_Y>())
                return;
            row = RowStillShort();
        } else {
            if (Cross<AXIS_Y, AXIS_X>())
                return;
            row = RowComesFirst();
        }
    }
}

void CastRays()
{
    xback = eyex & 0xFFFF;
    xahead = 0x10000 - xback;
    yback = eyey & 0xFFFF;
    yahead = 0x10000 - yback;
    prevkind = -1;
    for (raycol = 0; raycol < viewcols; raycol++) {
        markgrid = raycol >= sightleft && raycol < sightleft + sightcols ? &visgrid : &sidegrid;
        int32_t angle = static_cast<int16_t>(columnAngle[raycol] + eyefine);
        if (angle < 0)
            angle += FINEANGLES;
        if (angle >= FINEANGLES)
            angle -= FINEANGLES;
        CastRay(angle);
    }
}
