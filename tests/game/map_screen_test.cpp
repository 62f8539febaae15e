// The player's map on the first level of the forged data set, played headless under virtual time:
// the tiles a walk has seen against the tiles its frames drew, worked out again here by walking
// every view column's ray through the grid exactly; and the map screen that shows them and
// nothing else, over the play screen and away again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#include "game/doors_statics.h"
#include "game/level_setup.h"
#include "game/map_screen.h"
#include "game/play_loop.h"
#include "game_loop_fixture.h"
#include "input/input_manager.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "render/automap.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "support/fake_devices.h"
#include "support/play_legs.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world/seen_tiles.h"

namespace {

// Tiles a frame drew, by an exact walk of its rays: 1 surely drawn, 2 drawn or not as the ray
// caster's 16.16 rounding goes.
enum : uint8_t { NOTDRAWN, DRAWN, MAYBE };
using tileset = std::vector<uint8_t>;

int Cell(int x, int y)
{
    return x * MAPSIZE + y;
}

void Note(tileset &set, int x, int y, bool sure)
{
    uint8_t &t = set[Cell(x, y)];
    if (sure)
        t = DRAWN;
    else if (t == NOTDRAWN)
        t = MAYBE;
}

// How near a crossing may come to a corner, a door's middle or its open edge before the ray
// caster may see it the other way: its slopes are tangents cut to 16.16.
constexpr double NEAR = 2e-3;

bool Near(double a, double b)
{
    return std::fabs(a - b) < NEAR;
}

// Walks the ray of fine angle `fine` from the eye as the ray caster's rules have it: across empty
// tiles, through a door tile when it leaves the tile before the door's middle line or meets that
// line where the door is open, stopping in any other tile. Every tile crossed and the one stopped in
// go into `set`.
void WalkRay(int32_t fine, tileset &set)
{
    const double theta = (fine + 0.5) * 2 * std::numbers::pi / 3600;
    const double dx = std::cos(theta), dy = -std::sin(theta);
    const double ex = eyex / 65536.0, ey = eyey / 65536.0;
    int tx = static_cast<int>(std::floor(ex)), ty = static_cast<int>(std::floor(ey));
    const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    bool sure = true;
    for (int steps = 0; steps < 4 * MAPSIZE; steps++) {
        const double tx1 = ((sx > 0 ? tx + 1 : tx) - ex) / dx;
        const double ty1 = ((sy > 0 ? ty + 1 : ty) - ey) / dy;
        const bool column = tx1 < ty1;
        const double t = column ? tx1 : ty1;
        // Where the crossing meets the line it crosses, along that line.
        const double along = column ? ey + t * dy : ex + t * dx;
        if (Near(along, std::round(along)))
            sure = false;
        if (column)
            tx += sx;
        else
            ty += sy;
        if (tx < 0 || ty < 0 || tx >= MAPSIZE || ty >= MAPSIZE)
            return;
        const uint8_t code = tilegrid[tx][ty];
        if (code == 0) {
            Note(set, tx, ty, sure);
            continue;
        }
        if (code & 0x80) {
            // The door's plane runs through the tile's middle across the line just crossed.
            const double tm = column ? (tx + 0.5 - ex) / dx : (ty + 0.5 - ey) / dy;
            const double at = column ? ey + tm * dy : ex + tm * dx;
            const int own = column ? ty : tx;
            const double opening = dooropening[(code & 0x7F) % MAXDOORS] / 65536.0;
            if (Near(at, own) || Near(at, own + 1) || Near(at - own, opening))
                sure = false;
            if (std::floor(at) != own || at - own < opening) {
                Note(set, tx, ty, sure);
                continue;
            }
        } else if (code == PUSHMARK) {
            sure = false;
        }
        Note(set, tx, ty, sure);
        return;
    }
}

tileset drawn;

// Adds the frame just drawn: the player's tile, which every frame counts as seen, and each
// column's ray.
void AddFrame()
{
    Note(drawn, player->cellX, player->cellY, true);
    for (int32_t c = 0; c < viewcols; c++) {
        int32_t fine = static_cast<int16_t>(columnAngle[c] + eyefine);
        if (fine < 0)
            fine += 3600;
        if (fine >= 3600)
            fine -= 3600;
        WalkRay(fine, drawn);
    }
}

class PlayerMap : public GameLoop {
protected:
    void SetUp() override
    {
        GameLoop::SetUp();
        usemouse = false;
        StartNewGame(DIFF_NORMAL, 0);
        gamerec.levelIndex = 0;
        newGameStarted = false;
        SetupLevel();
    }
    // Plays the legs from the level's start and leaves in `drawn` what their frames drew.
    static void Walk(std::vector<leg> legs)
    {
        drawn.assign(MAPSIZE * MAPSIZE, NOTDRAWN);
        PlayLegs(std::move(legs), LEVEL_WARPED, AddFrame);
    }
};

TEST_F(PlayerMap, SeenTilesAreTheTilesTheFramesDrew)
{
    EXPECT_EQ(std::count(&seengrid[0][0], &seengrid[0][0] + MAPSIZE * MAPSIZE, 0), MAPSIZE * MAPSIZE)
        << "a level starts with nothing seen";
    // Round once on the spot in the first room, a step north to stand before the door in its east
    // wall, open it and go through into the room behind, then turn south down that room.
    Walk({{0, {SDLK_LEFT}, 0, 180},
          {0, {SDLK_LEFT}, 0, 0},
          {0, {SDLK_LEFT}, 0, 90},
          {12, {SDLK_UP}},
          {0, {SDLK_RIGHT}, 0, 0},
          {50, {SDLK_UP}},
          {10, {SDLK_SPACE}},
          {70, {}},
          {100, {SDLK_UP}},
          {0, {SDLK_RIGHT}, 0, 270},
          {60, {SDLK_UP}}});
    int missing = 0, extra = 0, seen = 0, maybe = 0;
    for (int x = 0; x < MAPSIZE; x++)
        for (int y = 0; y < MAPSIZE; y++) {
            const uint8_t d = drawn[Cell(x, y)];
            seen += seengrid[x][y];
            maybe += d == MAYBE;
            if (d == DRAWN && !seengrid[x][y]) {
                ADD_FAILURE() << "tile " << x << ", " << y << " was drawn but is not seen";
                missing++;
            }
            if (d == NOTDRAWN && seengrid[x][y]) {
                ADD_FAILURE() << "tile " << x << ", " << y << " is seen but was never drawn";
                extra++;
            }
        }
    EXPECT_GT(seen, 150) << "the walk sees two rooms and the door between them";
    EXPECT_LT(maybe, seen / 20) << "rounding leaves few tiles in doubt";
    EXPECT_EQ(missing + extra, 0);

    SetupLevel();
    EXPECT_EQ(std::count(&seengrid[0][0], &seengrid[0][0] + MAPSIZE * MAPSIZE, 0), MAPSIZE * MAPSIZE)
        << "the level set up again starts with nothing seen";
}

std::vector<uint8_t> Screen()
{
    const uint8_t *p = static_cast<const uint8_t *>(drawBuffer->pixels);
    return std::vector<uint8_t>(p, p + drawBuffer->pitch * drawBuffer->h);
}

// Every tile of the map area shows as unseen exactly when it is not seen: sampled at its middle,
// away from the caption strip and the player's arrow, in the colour most of the area has.
void ExpectMapShowsSeenTiles(const std::vector<uint8_t> &screen, int32_t zoom)
{
    const maparea a = AM_Area();
    const int pitch = drawBuffer->pitch;
    std::vector<int> counts(256);
    for (int y = a.y; y < a.y + a.height; y++)
        for (int x = a.x; x < a.x + a.width; x++)
            counts[screen[y * pitch + x]]++;
    const uint8_t unseen = static_cast<uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    const int strip = 10 * static_cast<int>(scaleFactor);
    int checked = 0;
    for (int x = 0; x < MAPSIZE; x++)
        for (int y = 0; y < MAPSIZE; y++) {
            int sx, sy, ex, ey;
            AM_TileCorner(zoom, x, y, &sx, &sy);
            AM_TileCorner(zoom, x + 1, y + 1, &ex, &ey);
            const int mx = (sx + ex) / 2, my = (sy + ey) / 2;
            if (mx < a.x || mx >= a.x + a.width || my < a.y + strip || my >= a.y + a.height)
                continue;
            if (std::abs(x - player->cellX) <= 1 && std::abs(y - player->cellY) <= 1)
                continue;
            checked++;
            EXPECT_EQ(screen[my * pitch + mx] != unseen, seengrid[x][y] != 0) << "tile " << x << ", " << y;
        }
    EXPECT_GT(checked, 150);
}

// What the map screen showed on each of its waits for a key, and what the play screen showed
// around it.
struct mapvisit {
    int openAt;
    int passes;
    std::vector<int> keys;           // pressed one at each wait of the map screen
    size_t keyAt;
    std::vector<std::vector<uint8_t>> shown;
    std::vector<int32_t> zooms;
    std::vector<uint8_t> before;     // the frame before the map opened
    std::vector<uint8_t> after;      // the frame after it closed
    int32_t ticsAfter;
};
mapvisit visit;

void MapPass()
{
    visit.passes++;
    if (visit.passes == visit.openAt) {
        visit.before = Screen();
        PushKeyTap(mapKey);
        IN_PumpEvents();
        fake.onWait = [](fakedevices *) {
            visit.shown.push_back(Screen());
            visit.zooms.push_back(mapzoom);
            // Ten seconds with each picture before the next key.
            PF_AdvanceVirtualTime(10000);
            if (visit.keyAt < visit.keys.size())
                PushKeyTap(visit.keys[visit.keyAt++]);
        };
    }
    if (visit.passes == visit.openAt + 1) {
        visit.after = Screen();
        visit.ticsAfter = frametics;
        levelend = LEVEL_WARPED;
    }
}

TEST_F(PlayerMap, TheMapScreenShowsTheSeenTilesAndGivesThePlayScreenBack)
{
    ApplyViewSize(16);
    DrawGameScreen();
    Walk({{0, {SDLK_LEFT}, 0, 180}, {0, {SDLK_LEFT}, 0, 0}});
    const struct {
        const char *name;
        std::vector<int> keys;
        int32_t zoomAfter;
    } cases[] = {
        {"zoomed in, closed with the map key", {SDLK_EQUALS, SDLK_m}, MAPZOOMSTART + 1},
        {"zoomed out twice, closed with escape", {SDLK_MINUS, SDLK_KP_MINUS, SDLK_ESCAPE}, MAPZOOMSTART - 2},
        {"the end of the zoom steps", {SDLK_KP_PLUS, SDLK_KP_PLUS, SDLK_KP_PLUS, SDLK_KP_PLUS, SDLK_m},
         MAPZOOMCOUNT - 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mapzoom = MAPZOOMSTART;
        visit = mapvisit{};
        visit.openAt = 3;
        visit.keys = c.keys;
        playkeys.checkCombos = MapPass;
        PlayLevel();
        playkeys.checkCombos = nullptr;
        fake.onWait = nullptr;

        ASSERT_EQ(visit.shown.size(), c.keys.size()) << "one picture for each key, the last one closing it";
        EXPECT_EQ(mapzoom, c.zoomAfter);
        for (size_t i = 0; i < visit.shown.size(); i++)
            ExpectMapShowsSeenTiles(visit.shown[i], visit.zooms[i]);
        // Below the map the status bar is as it was; around the view after it the border too.
        const maparea a = AM_Area();
        const int pitch = drawBuffer->pitch;
        const size_t barFrom = static_cast<size_t>(a.y + a.height) * pitch;
        EXPECT_TRUE(std::equal(visit.before.begin() + barFrom, visit.before.end(), visit.shown[0].begin() + barFrom));
        int changed = 0;
        for (int y = 0; y < a.height; y++)
            for (int x = 0; x < a.width; x++) {
                const bool inView = x >= viewleft && x < viewleft + viewcols && y >= viewtop && y < viewtop + viewrows;
                changed += !inView && visit.after[y * pitch + x] != visit.before[y * pitch + x];
            }
        EXPECT_EQ(changed, 0) << "the border is drawn again";
        EXPECT_EQ(visit.ticsAfter, 1) << "the time on the map is not played";
    }
    mapzoom = MAPZOOMSTART;
    ApplyViewSize(20);
}

// The colour at the middle of tile (x, y) and at its top-left pixel on the map at the largest
// zoom, with only the tiles in `seen` seen.
struct tilelook {
    uint8_t middle, corner;
};
tilelook Look(int x, int y, const std::vector<std::pair<int, int>> &seen)
{
    ClearSeenTiles();
    for (auto [sx, sy] : seen)
        seengrid[sx][sy] = 1;
    uint8_t marks[MAPSIZE][MAPSIZE];
    MarkMapItems(marks);
    const int32_t zoom = MAPZOOMCOUNT - 1;
    AM_DrawMap(zoom, marks, "", "");
    int sx, sy, ex, ey;
    AM_TileCorner(zoom, x, y, &sx, &sy);
    AM_TileCorner(zoom, x + 1, y + 1, &ex, &ey);
    return {VL_GetPixel((sx + ex) / 2, (sy + ey) / 2), VL_GetPixel(sx, sy)};
}

// What lies on a seen tile shows on the map in a colour of its own, and nothing of it while the
// tile is unseen: the keys, treasure, a closed door's leaf and the elevator switch's frame.
TEST_F(PlayerMap, KeysTreasureDoorsAndTheElevatorShowOnSeenTilesOnly)
{
    // A floor tile of the first room, south-west of the start, and the door in its east wall.
    constexpr int FX = 32, FY = 40, DX = 39, DY = 37;
    ASSERT_EQ(tilegrid[FX][FY], 0);
    ASSERT_TRUE(tilegrid[DX][DY] & 0x80);
    const uint8_t unseen = Look(FX, FY, {}).middle;
    const uint8_t floor = Look(FX, FY, {{FX, FY}}).middle;
    EXPECT_NE(floor, unseen);

    std::vector<uint8_t> colours;
    for (uint8_t item : {ITEM_KEY1, ITEM_KEY2, ITEM_TREASURE1}) {
        SCOPED_TRACE(static_cast<int>(item));
        SetupLevel();
        PlaceItemType(item, FX, FY);
        const tilelook seen = Look(FX, FY, {{FX, FY}});
        EXPECT_NE(seen.middle, floor);
        EXPECT_EQ(seen.corner, floor) << "the mark stands inside its tile";
        EXPECT_EQ(Look(FX, FY, {}).middle, unseen);
        colours.push_back(seen.middle);
    }
    EXPECT_NE(colours[0], colours[1]) << "the two keys";
    EXPECT_NE(colours[1], colours[2]);
    EXPECT_NE(colours[0], colours[2]);

    SetupLevel();
    const int32_t door = tilegrid[DX][DY] & 0x7F;
    const uint8_t closed = Look(DX, DY, {{DX, DY}}).middle;
    EXPECT_NE(closed, floor);
    EXPECT_NE(closed, unseen);
    dooropening[door] = 0xFFFF;
    EXPECT_EQ(Look(DX, DY, {{DX, DY}}).middle, floor) << "an open door leaves its floor free";
    EXPECT_EQ(Look(DX, DY, {}).middle, unseen);

    int ex = -1, ey = -1;
    for (int x = 0; x < MAPSIZE; x++)
        for (int y = 0; y < MAPSIZE; y++)
            if (tilegrid[x][y] == 21) {
                ex = x;
                ey = y;
            }
    ASSERT_GE(ex, 0) << "the first level has an elevator switch";
    player->posX = ex << 16;
    player->posY = (ey << 16) + 0x28000;
    const tilelook elevator = Look(ex, ey, {{ex, ey}});
    EXPECT_NE(elevator.corner, elevator.middle) << "a frame round the wall's colour";
    EXPECT_NE(elevator.corner, unseen);
    EXPECT_EQ(Look(ex, ey, {}).corner, unseen);
    SetupLevel();
}

}  // namespace
