// Sprite and weapon scaling.
#include "render/sprites.h"

#include <climits>
#include <cstddef>
#include <cstring>

#include "platform/clock.h"
#include "render/projection.h"
#include "render/raycast.h"
#include "resources/pagefile.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world/trig.h"

seenrec seenlist[MAXVISIBLE];
int32_t seencount;

const int16_t WEAPONSHAPES[4] = {416, 421, 426, 431};

const staterec *replayCaptionState;

// Picked entries are set to this so that the minimum search passes over them.
constexpr int32_t DRAWNHEIGHT = INT32_MAX;

// Angle of each heading, DIR_NONE last.
static const int16_t headingAngles[9] = {0, 45, 90, 135, 180, 225, 270, 315, 360};

// The sprite stands this far in front of the actor's centre, and a static an eighth of a tile.
constexpr int32_t ACTORFRONT = 0x4000;
constexpr int32_t STATICFRONT = 0x2000;

static int16_t ProjectedColumn(int32_t side, int32_t depth)
{
    return static_cast<int16_t>(viewmidx + static_cast<int64_t>(projscale) * side / depth);
}

static int32_t ProjectedHeight(int32_t depth)
{
    return heightfactor / (depth >> 8);
}

// The projected height of an actor as DrawSprites sorts it; projHeight keeps its low 16 bits.
static int32_t actorheight;

// Where an actor's sprite stands before the eye: its depth and side, and, unless it is too near or
// behind the eye (height 0), its column and height.
struct actorview {
    int32_t depth, side;
    int16_t column;
    int32_t height;
};

static actorview ViewOf(const objrec *actor)
{
    int32_t gx = actor->posX - eyex;
    int32_t gy = actor->posY - eyey;
    actorview v{FixMul(gx, eyecos) - FixMul(gy, eyesin) - ACTORFRONT, FixMul(gy, eyecos) + FixMul(gx, eyesin), 0, 0};
    if (v.depth >= MINDIST) {
        v.column = ProjectedColumn(v.side, v.depth);
        v.height = ProjectedHeight(v.depth);
    }
    return v;
}

void ProjectActor(objrec *actor)
{
    const actorview v = ViewOf(actor);
    actor->viewDepth = v.depth;
    actor->viewSide = v.side;
    actorheight = v.height;
    actor->projHeight = static_cast<uint16_t>(v.height);
    if (v.height)
        actor->screenX = v.column;
}

bool ProjectStatic(int32_t tilex, int32_t tiley, int16_t *column, int32_t *height)
{
    int32_t gx = (tilex << 16) + 0x8000 - eyex;
    int32_t gy = (tiley << 16) + 0x8000 - eyey;
    int32_t nx = FixMul(gx, eyecos) - FixMul(gy, eyesin) - STATICFRONT;
    int32_t ny = FixMul(gy, eyecos) + FixMul(gx, eyesin);
    if (nx < MINDIST) {
        *height = 0;
    } else {
        *column = ProjectedColumn(ny, nx);
        *height = ProjectedHeight(nx);
    }
    return nx < 0x10000 && ny >= -0x7FFF && ny <= 0x7FFF;
}

// The rotation frame of an actor drawn at view column `column`.
static int32_t RotationAt(const objrec *actor, int16_t column)
{
    int32_t angle = player->facing + (viewmidx - column) / 8;
    // Kind 27, reserved and never created, would turn by its facing like a rocket.
    if (actor->kind == KIND_ROCKET || actor->kind == 27)
        angle -= actor->facing;
    else if (actor->heading >= 0 && actor->heading <= DIR_NONE)
        angle -= headingAngles[actor->heading];
    angle = ((angle - 180 + 22) % ANGLES + ANGLES) % ANGLES;
    if (actor->curState && actor->curState->viewMode == 2)
        return 0;
    return angle / 45;
}

int32_t SpriteRotation(const objrec *actor)
{
    return RotationAt(actor, actor->screenX);
}

// Takes the next entry of the seen list; once it is full the last entry is written over.
static seenrec *NextSeen()
{
    seenrec *entry = &seenlist[seencount < MAXVISIBLE ? seencount : MAXVISIBLE - 1];
    if (seencount < MAXVISIBLE)
        seencount++;
    return entry;
}

static bool TileSeen(const uint8_t (&grid)[MAPSIZE][MAPSIZE], int32_t x, int32_t y, bool mustBeFree)
{
    if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE || !grid[x][y])
        return false;
    return !mustBeFree || tilegrid[x][y] == 0;
}

// An actor is seen from its own tile or from a free neighbour, so that one standing just behind a
// door frame or a corner is drawn where it reaches into the view.
static bool ActorSeen(const uint8_t (&grid)[MAPSIZE][MAPSIZE], const objrec *actor)
{
    static const int8_t around[8][2] = {{0, -1}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}, {1, 1}, {1, 0}, {1, -1}};
    const int32_t x = actor->cellX, y = actor->cellY;
    if (TileSeen(grid, x, y, false))
        return true;
    for (const auto &d : around)
        if (TileSeen(grid, x + d[0], y + d[1], true))
            return true;
    return false;
}

// Objects seen only beside the sight window are drawn and nothing more: no item is picked up, no
// actor woken or marked on screen, no actor's view fields written.
static void CollectStatics()
{
    for (statrec *stat = statlist; stat < laststatobj; stat++) {
        int16_t sprite = stat->sprite;
        if (sprite == -1)
            continue;
        const bool seen = stat->visMark && *stat->visMark;
        if (!seen && !TileSeen(sidegrid, stat->cellX, stat->cellY, false))
            continue;
        int16_t column = 0;
        int32_t height = 0;
        if (ProjectStatic(stat->cellX, stat->cellY, &column, &height) && seen && (stat->staticFlags & PICKUP) &&
            itemReached) {
            itemReached(stat);
            if (stat->sprite == -1)
                continue;
        }
        if (height == 0)
            continue;
        seenrec *entry = NextSeen();
        *entry = {column, height, sprite, stat->staticFlags};
    }
}

static void KeepActor(const objrec *actor, int16_t column, int32_t height)
{
    int32_t sprite = actor->curState->sprite;
    if (sprite == -1)
        sprite = actor->aux;
    if (actor->curState->viewMode != 0)
        sprite += RotationAt(actor, column);
    seenrec *entry = NextSeen();
    *entry = {column, height, static_cast<int16_t>(sprite), actor->actorFlags};
}

static void CollectActors()
{
    for (objrec *actor = player->nextActor; actor; actor = actor->nextActor) {
        if (!actor->curState || actor->curState->sprite == 0)
            continue;
        if (!ActorSeen(visgrid, actor)) {
            actor->actorFlags &= ~ONSCREEN;
            if (ActorSeen(sidegrid, actor)) {
                const actorview v = ViewOf(actor);
                if (v.height)
                    KeepActor(actor, v.column, v.height);
            }
            continue;
        }
        actor->awake = 1;
        ProjectActor(actor);
        if (actorheight == 0)
            continue;
        KeepActor(actor, actor->screenX, actorheight);
        actor->actorFlags |= ONSCREEN;
    }
}

void DrawSprites()
{
    seencount = 0;
    CollectStatics();
    CollectActors();
    for (int32_t n = 0; n < seencount; n++) {
        seenrec *farthest = nullptr;
        int32_t least = DRAWNHEIGHT;
        for (int32_t i = 0; i < seencount; i++)
            if (seenlist[i].height < least) {
                least = seenlist[i].height;
                farthest = &seenlist[i];
            }
        if (!farthest)
            break;
        ScaleSprite(farthest->screenX, farthest->sprite, farthest->height);
        farthest->height = DRAWNHEIGHT;
    }
}

static uint16_t Word(const uint8_t *page, uint32_t offset)
{
    return static_cast<uint16_t>(page[offset] | page[offset + 1] << 8);
}

// Cuts the magnified span of screen pixels *from .. *to - 1 to 0 .. limit - 1; false when none of
// it shows. *last tells that it reached past the far edge, so that nothing after it shows.
static bool ClipSpan(int32_t *from, int32_t *to, int32_t limit, bool *last)
{
    if (*from == *to || *to <= 0)
        return false;
    if (*from < 0)
        *from = 0;
    *last = *to > limit;
    if (*last)
        *to = limit;
    return true;
}

// One image row of a sprite column as it lands on the screen: rows top .. bottom - 1 in a colour.
struct span {
    int32_t top, bottom;
    uint8_t colour;
};
// Spans gathered before they are drawn; an undamaged column has at most one per image row.
constexpr int SPANBATCH = 64;

static bool ColumnShows(const int32_t *clipHeights, int32_t height, int32_t x)
{
    return !clipHeights || clipHeights[x] <= height;
}

// Fills `rows` rows of `width` neighbouring columns from p. Up to 16 columns take two overlapping
// stores a row: a scaled sprite's texel is a few columns wide, and the library fill costs more
// than that just to start.
template <typename Word>
static inline void FillNarrow(uint8_t *p, ptrdiff_t pitch, int32_t rows, size_t width, uint8_t colour)
{
    const Word pattern = static_cast<Word>(colour * static_cast<Word>(0x0101010101010101ull));
    for (int32_t y = 0; y < rows; y++, p += pitch) {
        std::memcpy(p, &pattern, sizeof pattern);
        std::memcpy(p + width - sizeof pattern, &pattern, sizeof pattern);
    }
}

static void FillColumns(uint8_t *p, ptrdiff_t pitch, int32_t rows, size_t width, uint8_t colour)
{
    if (width == 1) {
        for (int32_t y = 0; y < rows; y++, p += pitch)
            *p = colour;
    } else if (width < 4) {
        FillNarrow<uint16_t>(p, pitch, rows, width, colour);
    } else if (width < 8) {
        FillNarrow<uint32_t>(p, pitch, rows, width, colour);
    } else if (width <= 16) {
        FillNarrow<uint64_t>(p, pitch, rows, width, colour);
    } else {
        for (int32_t y = 0; y < rows; y++, p += pitch)
            std::memset(p, colour, width);
    }
}

// Draws the spans, in order, into every screen column of from .. to - 1 that no nearer wall
// hides; neighbouring columns that show take each row of a span as one fill.
static void DrawSpans(const span *spans, int count, int32_t from, int32_t to, const int32_t *clipHeights,
                      int32_t height)
{
    const ptrdiff_t pitch = viewpitch;
    for (int32_t x = from; x < to;) {
        if (!ColumnShows(clipHeights, height, x)) {
            x++;
            continue;
        }
        int32_t end = x + 1;
        while (end < to && ColumnShows(clipHeights, height, end))
            end++;
        const size_t width = static_cast<size_t>(end - x);
        for (int i = 0; i < count; i++)
            FillColumns(viewbase + x + spans[i].top * pitch, pitch, spans[i].bottom - spans[i].top, width,
                        spans[i].colour);
        x = end;
    }
}

// Reads the run list of one image column once and draws it into the screen columns from .. to - 1.
// The screen rows T .. B - 1 of each image row are (r * size) >> 6 from the top of the square.
static void DrawRuns(const uint8_t *page, uint32_t pagesize, uint32_t runs, int32_t from, int32_t to, int32_t top,
                     int32_t size, const int32_t *clipHeights, int32_t height)
{
    span spans[SPANBATCH];
    int count = 0;
    for (;;) {
        if (runs + 2 > pagesize)
            break;
        int32_t end = Word(page, runs) >> 1;
        if (end == 0 || runs + 6 > pagesize)
            break;
        int32_t base = static_cast<int16_t>(Word(page, runs + 2));
        int32_t start = Word(page, runs + 4) >> 1;
        runs += 6;
        // A run whose pixels would lie outside the page is damaged: it is not drawn.
        if (start >= end || base + start < 0 || static_cast<uint32_t>(base + end) > pagesize)
            continue;
        for (int32_t r = start; r < end; r++) {
            int32_t t = top + ((r * size) >> 6);
            int32_t b = top + (((r + 1) * size) >> 6);
            bool last;
            if (!ClipSpan(&t, &b, viewrows, &last))
                continue;
            spans[count++] = span{t, b, page[base + r]};
            if (count == SPANBATCH) {
                DrawSpans(spans, count, from, to, clipHeights, height);
                count = 0;
            }
            if (last)
                break;
        }
    }
    DrawSpans(spans, count, from, to, clipHeights, height);
}

static void DrawScaled(int32_t centre, int32_t sprite, int32_t scale, const int32_t *clipHeights, int32_t height)
{
    const int32_t pagenum = static_cast<int32_t>(spritestartpage) + sprite;
    const uint8_t *page = PM_GetPage(pagenum);
    const uint32_t pagesize = PM_GetPageSize(pagenum);
    if (scale <= 0 || pagesize < 4)
        return;
    const int32_t leftcol = Word(page, 0), rightcol = Word(page, 2);
    if (leftcol > rightcol || rightcol > 63 || 4u + 2u * static_cast<uint32_t>(rightcol - leftcol + 1) > pagesize)
        return;
    const int32_t size = 2 * scale;
    const int32_t top = viewrows / 2 - scale;
    const int32_t left = centre - scale;
    for (int32_t c = leftcol; c <= rightcol; c++) {
        int32_t l = left + ((c * size) >> 6);
        int32_t r = left + (((c + 1) * size) >> 6);
        if (l >= viewcols)
            return;
        bool last;
        if (!ClipSpan(&l, &r, viewcols, &last))
            continue;
        int32_t x = l;
        while (x < r && !ColumnShows(clipHeights, height, x))
            x++;
        if (x < r)
            DrawRuns(page, pagesize, Word(page, 4 + 2 * static_cast<uint32_t>(c - leftcol)), x, r, top, size,
                     clipHeights, height);
        if (last)
            return;
    }
}

void ScaleSprite(int32_t centre, int32_t sprite, int32_t height)
{
    DrawScaled(centre, sprite, height >> 3, columnHeight, height);
}

void ScaleWeapon(int32_t centre, int32_t sprite, int32_t pixelheight)
{
    DrawScaled(centre, sprite, pixelheight >> 1, nullptr, 0);
}

// The caption is shown for 32 tics out of every 64.
constexpr uint32_t CAPTIONBLINK = 32;

void DrawWeapon()
{
    if (gamerec.inVictory) {
        if (replayCaptionState && player->curState == replayCaptionState && (TicClock() & CAPTIONBLINK))
            ScaleWeapon(viewcols / 2, 1, viewrows + 1);
        return;
    }
    if (gamerec.weapon >= 0 && gamerec.weapon < 4)
        ScaleWeapon(viewcols / 2, WEAPONSHAPES[gamerec.weapon] + gamerec.weaponPose, viewrows + 1);
    if (demoRecording || demoPlaying)
        ScaleWeapon(viewcols / 2, 0, viewrows + 1);
}
