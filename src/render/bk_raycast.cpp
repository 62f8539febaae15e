// Wall ray casting.
//
// Each ray alternates between two crossings: the next horizontal grid line it meets (a row
// crossing, entering a new row at x = xcross) and the next vertical grid line (a column crossing,
// entering a new column at y = ycross). Posts are drawn one column late so that a column showing
// the same texture column of the same face as the one before can reuse its texture pointer and,
// within a group of four, its height.
#include "render/bk_raycast.h"

#include "game/bk_game.h"
#include "game/bk_world.h"
#include "render/bk_geom.h"
#include "resources/ox_pm.h"
#include "video/ox_vl.h"

uint8_t *viewbase;
uint32_t viewpitch;
int32_t prevkind = -1;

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

// The pending post and the face it was taken from.
static int32_t postcol;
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
        DrawWallPost();
        if ((raycol & 3) != 0 && tex == prevtex) {
            postcol = raycol;
            columnHeight[raycol] = columnHeight[raycol - 1];
            return;
        }
        postcol = raycol;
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

void DrawWallPost()
{
    int32_t h = columnHeight[postcol] >> 3;
    int32_t s = h > 0 ? h : 100;
    int32_t halfrows = viewrows / 2;
    int32_t top = halfrows - h;
    if (top < 0)
        top = 0;
    int32_t bottom = halfrows + h - 1;
    int32_t r = 63;
    int32_t n = h;
    // Rows below the view still consume texture, so the texture stays anchored at the bottom of
    // the uncut post.
    if (bottom > viewrows - 1) {
        for (int32_t skip = bottom - (viewrows - 1); skip > 0; skip--) {
            n -= 32;
            while (n <= 0) {
                n += s;
                r--;
            }
        }
        if (r < 0)
            return;
        bottom = viewrows - 1;
    }
    uint8_t *dest = viewbase + postcol;
    for (int32_t row = bottom; row >= top; row--) {
        dest[static_cast<size_t>(row) * viewpitch] = postsrc[r];
        n -= 32;
        while (n <= 0) {
            n += s;
            r--;
        }
        if (r < 0)
            return;
    }
}

// A ray that leaves the map is drawn as wall code 0 at the edge.
static void EdgeHitFromRow()
{
    hitx = xcross;
    hity = ycross;
    if (rowenter < 0) {
        hity = 0;
        rayty = 0;
    } else if (rowenter >= MAPSIZE) {
        hity = 0x400000;
        rayty = 63;
    } else {
        rayty = ycross >> 16;
    }
    raytx = colenter;
    if (xcross < 0) {
        hitx = 0;
        raytx = 0;
    } else if (xcross >= 0x400000) {
        hitx = 0x400000;
        raytx = 63;
    }
    hitcode = 0;
    WallHitX();
}

static void EdgeHitFromColumn()
{
    hitx = xcross;
    hity = ycross;
    if (colenter < 0) {
        hitx = 0;
        raytx = 0;
    } else if (colenter >= MAPSIZE) {
        hitx = 0x400000;
        raytx = 63;
    } else {
        raytx = xcross >> 16;
    }
    rayty = rowenter;
    if (ycross < 0) {
        hity = 0;
        rayty = 0;
    } else if (ycross >= 0x400000) {
        hity = 0x400000;
        rayty = 63;
    }
    hitcode = 0;
    WallHitY();
}

enum { PUSH_NORTH, PUSH_EAST, PUSH_SOUTH, PUSH_WEST };

// The moving block seen through a row crossing into tile (x, y); false when the ray passes.
static bool PushwallFromRow(int32_t x, int32_t y)
{
    const int32_t p = pushwallOffset;
    const bool leaving = x == pushwallX && y == pushwallY;
    const int32_t f = xcross & 0xFFFF;
    hitcode = pushwallTile;

    if (pushwallDir == PUSH_NORTH || pushwallDir == PUSH_SOUTH) {
        int32_t k;
        int32_t face;
        if (pushwallDir == PUSH_NORTH) {
            k = leaving ? p : 64 - p;
            face = leaving ? (y << 16) - (p << 10) : ((y + 1) << 16) - (p << 10);
        } else {
            k = leaving ? p : 64 - p;
            face = leaving ? ((y + 1) << 16) - ((64 - p) << 10) : (y << 16) - ((64 - p) << 10);
        }
        int32_t xhit = xcross + Shifted(k, slopex);
        if ((xhit >> 16) != (xcross >> 16))
            return false;
        hitx = xhit;
        hity = face;
        raytx = hitx >> 16;
        WallHitY();
        return true;
    }

    // The block moves east or west: the crossing either meets its side on the grid line or looks
    // for its leading or trailing face inside the tile.
    const bool east = pushwallDir == PUSH_EAST;
    const int32_t edge = east ? p << 10 : (64 - p) << 10;
    const bool inBlock = east ? (leaving ? f >= edge : f < edge) : (leaving ? f <= edge : f > edge);
    if (inBlock) {
        faceshift = east ? -(p << 10) : -((64 - p) << 10);
        hity = y << 16;
        hitx = xcross;
        raytx = hitx >> 16;
        WallHitY();
        return true;
    }
    bool reaches;
    if (east)
        reaches = leaving ? f + slopex >= edge : f + slopex <= edge;
    else
        reaches = leaving ? f + slopex <= edge : f + slopex >= edge;
    if (!reaches)
        return false;
    if (east) {
        hitx = leaving ? (x << 16) + (p << 10) : (x << 16) + ((p - 64) << 10);
    } else {
        hitx = leaving ? (x << 16) - (p << 10) : (x << 16) + ((64 - p) << 10);
    }
    hity = ycross - (leaving ? Shifted(64 - p, slopey) : Shifted(p, slopey));
    rayty = hity >> 16;
    WallHitX();
    return true;
}

// The moving block seen through a column crossing into tile (x, y); false when the ray passes.
static bool PushwallFromColumn(int32_t x, int32_t y)
{
    const int32_t p = pushwallOffset;
    const bool leaving = x == pushwallX && y == pushwallY;
    const int32_t g = ycross & 0xFFFF;
    hitcode = pushwallTile;

    if (pushwallDir == PUSH_EAST || pushwallDir == PUSH_WEST) {
        int32_t k = leaving ? p : 64 - p;
        int32_t face;
        if (pushwallDir == PUSH_EAST)
            face = leaving ? ((x + 1) << 16) - ((64 - p) << 10) : (x << 16) - ((64 - p) << 10);
        else
            face = leaving ? (x << 16) - (p << 10) : ((x + 1) << 16) - (p << 10);
        int32_t yhit = ycross + Shifted(k, slopey);
        if ((yhit >> 16) != (ycross >> 16))
            return false;
        hity = yhit;
        hitx = face;
        rayty = hity >> 16;
        WallHitX();
        return true;
    }

    const bool south = pushwallDir == PUSH_SOUTH;
    const int32_t edge = south ? p << 10 : (64 - p) << 10;
    const bool inBlock = south ? (leaving ? g >= edge : g < edge) : (leaving ? g <= edge : g > edge);
    if (inBlock) {
        faceshift = south ? -(p << 10) : -((64 - p) << 10);
        hitx = x << 16;
        hity = ycross;
        rayty = hity >> 16;
        WallHitX();
        return true;
    }
    bool reaches;
    if (south)
        reaches = leaving ? g + slopey >= edge : g + slopey <= edge;
    else
        reaches = leaving ? g + slopey <= edge : g + slopey >= edge;
    if (!reaches)
        return false;
    if (south)
        hity = leaving ? (y << 16) + (p << 10) : (y << 16) + ((p - 64) << 10);
    else
        hity = leaving ? (y << 16) - (p << 10) : (y << 16) + ((64 - p) << 10);
    hitx = xcross - (leaving ? Shifted(64 - p, slopex) : Shifted(p, slopex));
    raytx = hitx >> 16;
    WallHitY();
    return true;
}

// The eye stands in one of the pushwall's tiles and the ray goes the way the block moves: the
// block's trailing face may be inside the eye's own tile.
static bool PushwallAroundEye()
{
    if (eyetilex < 0 || eyetiley < 0 || eyetilex >= MAPSIZE || eyetiley >= MAPSIZE ||
        tilegrid[eyetilex][eyetiley] != PUSHMARK)
        return false;
    const int32_t p = pushwallOffset;
    const bool alongX = (pushwallDir == PUSH_EAST && stepdx == 1) || (pushwallDir == PUSH_WEST && stepdx == -1);
    const bool alongY = (pushwallDir == PUSH_SOUTH && stepdy == 1) || (pushwallDir == PUSH_NORTH && stepdy == -1);
    if (alongX) {
        int32_t yhit = ycross - Shifted(64 - p, slopey);
        if ((yhit >> 16) != eyetiley)
            return false;
        hitx = (pushwallDir == PUSH_EAST ? eyetilex * 64 + p : eyetilex * 64 - p) << 10;
        hity = yhit;
        raytx = eyetilex;
        rayty = yhit >> 16;
        hitcode = pushwallTile;
        WallHitX();
        return true;
    }
    if (alongY) {
        int32_t xhit = xcross - Shifted(64 - p, slopex);
        if ((xhit >> 16) != eyetilex)
            return false;
        hitx = xhit;
        hity = (pushwallDir == PUSH_SOUTH ? eyetiley * 64 + p : eyetiley * 64 - p) << 10;
        raytx = xhit >> 16;
        rayty = eyetiley;
        hitcode = pushwallTile;
        WallHitY();
        return true;
    }
    return false;
}

// Row crossing into (xcross >> 16, rowenter); true when the ray stopped.
static bool CrossRow()
{
    if (static_cast<uint32_t>(xcross) > 0x3FFFFF || rowenter < 0 || rowenter >= MAPSIZE) {
        EdgeHitFromRow();
        return true;
    }
    const int32_t x = xcross >> 16;
    const int32_t y = rowenter;
    const int32_t code = tilegrid[x][y];
    raytx = x;
    rayty = y;
    if (code & 0x80) {
        int32_t xm = xcross + (slopex >> 1);
        if ((xm >> 16) == (xcross >> 16) && (xm & 0xFFFF) >= dooropening[DoorNumber(code)]) {
            hitx = xm;
            hity = (y << 16) + 0x8000;
            raytx = xm >> 16;
            hitcode = code;
            DoorHitY();
            return true;
        }
    } else if (code == PUSHMARK) {
        if (PushwallFromRow(x, y))
            return true;
    } else if (code != 0) {
        hity = y << 16;
        hitx = xcross;
        hitcode = code;
        WallHitY();
        return true;
    }
    visgrid[x][y] = 1;
    xcross += slopex;
    rowenter += stepdy;
    return false;
}

// Column crossing into (colenter, ycross >> 16); true when the ray stopped.
static bool CrossColumn()
{
    if (static_cast<uint32_t>(ycross) > 0x3FFFFF || colenter < 0 || colenter >= MAPSIZE) {
        EdgeHitFromColumn();
        return true;
    }
    const int32_t x = colenter;
    const int32_t y = ycross >> 16;
    const int32_t code = tilegrid[x][y];
    raytx = x;
    rayty = y;
    if (code & 0x80) {
        int32_t ym = ycross + (slopey >> 1);
        if ((ym >> 16) == (ycross >> 16) && (ym & 0xFFFF) >= dooropening[DoorNumber(code)]) {
            hity = ym;
            hitx = (x << 16) | 0x8000;
            rayty = ym >> 16;
            hitcode = code;
            DoorHitX();
            return true;
        }
    } else if (code == PUSHMARK) {
        if (PushwallFromColumn(x, y))
            return true;
    } else if (code != 0) {
        hitx = x << 16;
        hity = ycross;
        hitcode = code;
        WallHitX();
        return true;
    }
    visgrid[x][y] = 1;
    ycross += slopey;
    colenter += stepdx;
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
            if (CrossRow())
                return;
            row = RowStillShort();
        } else {
            if (CrossColumn())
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
        int32_t angle = static_cast<int16_t>(columnAngle[raycol] + eyefine);
        if (angle < 0)
            angle += FINEANGLES;
        if (angle >= FINEANGLES)
            angle -= FINEANGLES;
        CastRay(angle);
    }
}
