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
#include "world/seen_tiles.h"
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
static int32_t tileTop, tileBottom;  // the rows its posts cover, from the highest top to the lowest bottom
static int32_t postTop[TILE_COLUMNS], postBottom[TILE_COLUMNS];   // and each column's post
// The rows each tile turned, from and to: the others are plain ceiling and floor, filled across all
// tiles at the end.
static std::vector<int32_t> tileRows;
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
// One round of interleaving the first eight of 16 rows of 16 bytes with the last eight.
__attribute__((always_inline)) static inline void Interleave(__m128i r[16])
{
    const __m128i t0 = _mm_unpacklo_epi8(r[0], r[8]), t1 = _mm_unpackhi_epi8(r[0], r[8]);
    const __m128i t2 = _mm_unpacklo_epi8(r[1], r[9]), t3 = _mm_unpackhi_epi8(r[1], r[9]);
    const __m128i t4 = _mm_unpacklo_epi8(r[2], r[10]), t5 = _mm_unpackhi_epi8(r[2], r[10]);
    const __m128i t6 = _mm_unpacklo_epi8(r[3], r[11]), t7 = _mm_unpackhi_epi8(r[3], r[11]);
    const __m128i t8 = _mm_unpacklo_epi8(r[4], r[12]), t9 = _mm_unpackhi_epi8(r[4], r[12]);
    const __m128i t10 = _mm_unpacklo_epi8(r[5], r[13]), t11 = _mm_unpackhi_epi8(r[5], r[13]);
    const __m128i t12 = _mm_unpacklo_epi8(r[6], r[14]), t13 = _mm_unpackhi_epi8(r[6], r[14]);
    const __m128i t14 = _mm_unpacklo_epi8(r[7], r[15]), t15 = _mm_unpackhi_epi8(r[7], r[15]);
    r[0] = t0, r[1] = t1, r[2] = t2, r[3] = t3, r[4] = t4, r[5] = t5, r[6] = t6, r[7] = t7;
    r[8] = t8, r[9] = t9, r[10] = t10, r[11] = t11, r[12] = t12, r[13] = t13, r[14] = t14, r[15] = t15;
}

// The 16 x 16 bytes of tile columns c .. c + 15 from row y on, as rows of the view.
__attribute__((always_inline)) static inline void FlushBlock(uint8_t *out, int32_t c, int32_t y)
{
    const uint8_t *in = tile + c * tilePitch + y;
    const ptrdiff_t p = tilePitch;
    __m128i r[16] = {
        _mm_loadu_si128((const __m128i *)in), _mm_loadu_si128((const __m128i *)(in + p)),
        _mm_loadu_si128((const __m128i *)(in + 2 * p)), _mm_loadu_si128((const __m128i *)(in + 3 * p)),
        _mm_loadu_si128((const __m128i *)(in + 4 * p)), _mm_loadu_si128((const __m128i *)(in + 5 * p)),
        _mm_loadu_si128((const __m128i *)(in + 6 * p)), _mm_loadu_si128((const __m128i *)(in + 7 * p)),
        _mm_loadu_si128((const __m128i *)(in + 8 * p)), _mm_loadu_si128((const __m128i *)(in + 9 * p)),
        _mm_loadu_si128((const __m128i *)(in + 10 * p)), _mm_loadu_si128((const __m128i *)(in + 11 * p)),
        _mm_loadu_si128((const __m128i *)(in + 12 * p)), _mm_loadu_si128((const __m128i *)(in + 13 * p)),
        _mm_loadu_si128((const __m128i *)(in + 14 * p)), _mm_loadu_si128((const __m128i *)(in + 15 * p)),
    };
    // Four rounds turn the rows into their columns: r[k] then holds byte k of every row.
    Interleave(r);
    Interleave(r);
    Interleave(r);
    Interleave(r);
    uint8_t *o = out + static_cast<size_t>(y) * viewpitch + c;
    const size_t q = viewpitch;
    _mm_storeu_si128((__m128i *)o, r[0]);
    _mm_storeu_si128((__m128i *)(o + q), r[1]);
    _mm_storeu_si128((__m128i *)(o + 2 * q), r[2]);
    _mm_storeu_si128((__m128i *)(o + 3 * q), r[3]);
    _mm_storeu_si128((__m128i *)(o + 4 * q), r[4]);
    _mm_storeu_si128((__m128i *)(o + 5 * q), r[5]);
    _mm_storeu_si128((__m128i *)(o + 6 * q), r[6]);
    _mm_storeu_si128((__m128i *)(o + 7 * q), r[7]);
    _mm_storeu_si128((__m128i *)(o + 8 * q), r[8]);
    _mm_storeu_si128((__m128i *)(o + 9 * q), r[9]);
    _mm_storeu_si128((__m128i *)(o + 10 * q), r[10]);
    _mm_storeu_si128((__m128i *)(o + 11 * q), r[11]);
    _mm_storeu_si128((__m128i *)(o + 12 * q), r[12]);
    _mm_storeu_si128((__m128i *)(o + 13 * q), r[13]);
    _mm_storeu_si128((__m128i *)(o + 14 * q), r[14]);
    _mm_storeu_si128((__m128i *)(o + 15 * q), r[15]);
}
#endif

// Writes the tile's columns into the view as rows, each row's part of a whole tile in one go. Only
// the rows its posts reach are turned; above and below them the rows are plain ceiling and floor,
// which FillAroundTiles writes.
static void FlushTile()
{
    const int32_t columns = viewcols - tileFirst < TILE_COLUMNS ? viewcols - tileFirst : TILE_COLUMNS;
    const int32_t rows = viewrows;
    uint8_t *out = viewbase + tileFirst;
    const int32_t from = tileTop < tileBottom ? tileTop & ~15 : rows;
    const int32_t to = tileTop < tileBottom ? (tileBottom + 15 < rows ? (tileBottom + 15) & ~15 : rows) : rows;
    tileRows.push_back(from);
    tileRows.push_back(to);
    // Ceiling and floor around each post, as far as the rows turned reach.
    for (int32_t c = 0; c < columns && from < to; c++) {
        uint8_t *column = tile + c * tilePitch;
        if (postTop[c] > from)
            std::memset(column + from, tileCeiling, static_cast<size_t>(postTop[c] - from));
        if (postBottom[c] < to)
            std::memset(column + postBottom[c], tileFloor, static_cast<size_t>(to - postBottom[c]));
    }
    // The part done 16 x 16 bytes at a time: the first `whole` columns of the rows from .. banded - 1.
    int32_t whole = 0, banded = from;
#ifdef __SSE2__
    whole = columns & ~15;
    banded = from + ((to - from) & ~15);
    for (int32_t y = from; y < banded; y += 16)
        for (int32_t c = 0; c < whole; c += 16)
            FlushBlock(out, c, y);
#endif
    auto put = [out](int32_t row, int32_t first, int32_t last) {
        uint8_t *dest = out + static_cast<size_t>(row) * viewpitch;
        for (int32_t k = first; k < last; k++)
            dest[k] = tile[k * tilePitch + row];
    };
    for (int32_t row = from; row < banded; row++)
        put(row, whole, columns);
    for (int32_t row = banded; row < to; row++)
        put(row, 0, columns);
    tileTop = rows;
    tileBottom = 0;
}

void DrawWallPost()
{
    if (tile && postcol >= tileFirst + TILE_COLUMNS) {
        FlushTile();
        tileFirst += TILE_COLUMNS;
    }
    const int32_t h = columnHeight[postcol] >> 3;
    if (tile) {
        // The post, also in its other columns, which show the same pixels; the flush puts ceiling
        // and floor around it.
        const int32_t halfrows = viewrows / 2;
        const int32_t top = h <= 0 ? halfrows : halfrows - h > 0 ? halfrows - h : 0;
        const int32_t bottom = h <= 0 ? halfrows : halfrows + h < viewrows ? halfrows + h : viewrows;
        const int32_t c = postcol - tileFirst;
        if (h > 0) {
            DrawPostColumns<1, true>(h);
            tileTop = top < tileTop ? top : tileTop;
            tileBottom = bottom > tileBottom ? bottom : tileBottom;
        }
        for (int32_t k = c; k < c + postcols; k++) {
            postTop[k] = top;
            postBottom[k] = bottom;
            if (k > c)
                std::memcpy(tile + k * tilePitch + top, tile + c * tilePitch + top, static_cast<size_t>(bottom - top));
        }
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

// The rows of the view outside the rows each tile turned, in one fill for each run of tiles.
static void FillAroundTiles()
{
    const int32_t tiles = static_cast<int32_t>(tileRows.size() / 2);
    for (int32_t row = 0; row < viewrows; row++) {
        uint8_t *dest = viewbase + static_cast<size_t>(row) * viewpitch;
        const uint8_t colour = row < viewrows / 2 ? tileCeiling : tileFloor;
        for (int32_t t = 0; t < tiles;) {
            if (row >= tileRows[2 * t] && row < tileRows[2 * t + 1]) {
                t++;
                continue;
            }
            const int32_t first = t;
            while (t < tiles && !(row >= tileRows[2 * t] && row < tileRows[2 * t + 1]))
                t++;
            const int32_t end = t * TILE_COLUMNS < viewcols ? t * TILE_COLUMNS : viewcols;
            std::memset(dest + first * TILE_COLUMNS, colour, static_cast<size_t>(end - first * TILE_COLUMNS));
        }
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
    tileTop = viewrows;
    tileBottom = 0;
    tileCeiling = ceiling;
    tileFloor = floor;
    tileRows.clear();
    CastRays();
    DrawWallPost();
    FlushTile();
    FillAroundTiles();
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
        MarkSeenTile(raytx, rayty);
    }
    AddVisibleTiles();
}
