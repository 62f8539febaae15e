#include "render/raycast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "game/actors.h"
#include "game/level_setup.h"
#include "game/doors_statics.h"
#include "platform/clock.h"
#include "render/projection.h"
#include "resources/pagefile.h"
#include "support/testdata.h"
#include "support/status_screen.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world/trig.h"

namespace {

// Wall codes 1..6 use pages 0..11; the eight door pages follow, then the sprites.
constexpr int WALLPAGES = 12;
constexpr int SPRITESTART = WALLPAGES + 8;
constexpr uint8_t BACKGROUND = 1;
// The two middle columns both look straight along the view direction; the column after them is
// the first to look a tenth of a degree to the right.
constexpr int CENTRE_LEFT = 159;
constexpr int CENTRE_RIGHT = 160;
constexpr int FIRST_RIGHT = 161;

// Most pages are one colour, 100 + page. Three pages carry their coordinates instead: the plain
// door seen on a column crossing and wall code 6's east-west faces show 128 + texture column,
// wall code 4's north-south faces show 192 + texture row.
constexpr int COLUMN_CODED_DOOR = SPRITESTART - 7;
constexpr int COLUMN_CODED_WALL = 10;
constexpr int ROW_CODED_WALL = 7;

uint8_t Uniform(int page)
{
    return static_cast<uint8_t>(100 + page);
}

std::vector<TestWallPage> MakePages()
{
    std::vector<TestWallPage> pages;
    for (int p = 0; p < SPRITESTART; p++) {
        TestWallPage page(4096);
        for (int c = 0; c < 64; c++) {
            for (int r = 0; r < 64; r++) {
                uint8_t v = Uniform(p);
                if (p == COLUMN_CODED_DOOR || p == COLUMN_CODED_WALL)
                    v = static_cast<uint8_t>(128 + c);
                else if (p == ROW_CODED_WALL)
                    v = static_cast<uint8_t>(192 + r);
                page[c * 64 + r] = v;
            }
        }
        pages.push_back(page);
    }
    return pages;
}

int32_t Tiles(double t)
{
    return static_cast<int32_t>(std::lround(t * 65536));
}

struct PushCase {
    uint8_t dir;
    int dx, dy;
    int16_t facing;    // the angle of the motion
    uint8_t colour;    // east-west motion shows the block's vertical-line faces
};

class RayCastTest : public testing::Test {
protected:
    TestScreen screen{320, 200};
    std::vector<uint8_t> pixels;

    void SetUp() override
    {
        BuildTrigTables();
        BuildFacePageTables();
        SetViewWindow(320, 200);
        UseTestPages(MakePages(), 1);
        std::memset(tilegrid, 0, sizeof tilegrid);
        std::memset(dooropening, 0, sizeof dooropening);
        std::memset(doorlist, 0, sizeof doorlist);
        doorcount = 0;
        pushwallTimer = 0;
        pushwallOffset = 0;
        ResetActorList();
        pixels.assign(320 * 200, BACKGROUND);
        viewbase = pixels.data();
        viewpitch = 320;
    }

    void Border(uint8_t code)
    {
        for (int i = 0; i < MAPSIZE; i++)
            tilegrid[i][0] = tilegrid[i][MAPSIZE - 1] = tilegrid[0][i] = tilegrid[MAPSIZE - 1][i] = code;
    }

    // An empty bordered map but for the block moving from (x, y) as c says, p/64 of a tile on.
    void Pushwall(const PushCase &c, int x, int y, int p)
    {
        std::memset(tilegrid, 0, sizeof tilegrid);
        Border(1);
        tilegrid[x][y] = tilegrid[x + c.dx][y + c.dy] = PUSHMARK;
        pushwallX = x;
        pushwallY = y;
        pushwallDir = c.dir;
        pushwallTile = 3;
        pushwallOffset = static_cast<uint16_t>(p);
    }

    void Door(int x, int y, bool vertical, uint8_t lock, uint16_t opening)
    {
        int n = doorcount++;
        doorlist[n] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(vertical), lock,
                       DOOR_CLOSED, 0};
        dooropening[n] = opening;
        tilegrid[x][y] = static_cast<uint8_t>(0x80 | n);
    }

    // Puts the eye (not the player) at (x, y) looking along `facing` degrees, and draws.
    void RenderFrom(int32_t x, int32_t y, int16_t facing)
    {
        player->facing = facing;
        player->posX = x + FixMul(focaloffset, costab[facing]);
        player->posY = y - FixMul(focaloffset, sintab[facing]);
        SetViewPoint();
        ASSERT_EQ(eyex, x);
        ASSERT_EQ(eyey, y);
        std::memset(visgrid, 0, sizeof visgrid);
        pixels.assign(320 * 200, BACKGROUND);
        CastRays();
        DrawWallPost();
    }

    uint8_t At(int col, int row) const { return pixels[row * 320 + col]; }

    int Top(int col) const
    {
        for (int row = 0; row < 200; row++)
            if (At(col, row) != BACKGROUND)
                return row;
        return -1;
    }

    int Bottom(int col) const
    {
        for (int row = 199; row >= 0; row--)
            if (At(col, row) != BACKGROUND)
                return row;
        return -1;
    }

    int Rows(int col) const { return Top(col) < 0 ? 0 : Bottom(col) - Top(col) + 1; }

    // A wall one tile tall at distance d tiles along the view looks projscale / d pixels tall.
    static double ExpectedRows(double d) { return projscale / d; }

    // The colour of the post's middle row.
    uint8_t Middle(int col) const { return At(col, (Top(col) + Bottom(col)) / 2); }

    void ExpectPost(int col, double distance, uint8_t colour) const
    {
        SCOPED_TRACE(testing::Message() << "column " << col);
        EXPECT_NEAR(Rows(col), ExpectedRows(distance), 2.0);
        EXPECT_EQ(Top(col) + Bottom(col), viewrows - 1) << "posts are centred on the view";
        EXPECT_EQ(Middle(col), colour);
    }
};

TEST_F(RayCastTest, AxisAlignedRaysHitTheTileStraightAhead)
{
    // A box from 16 to 24 with one differently coded tile in the middle of each side.
    for (int i = 16; i <= 24; i++) {
        tilegrid[i][16] = tilegrid[i][24] = tilegrid[16][i] = tilegrid[24][i] = 1;
    }
    tilegrid[24][20] = tilegrid[20][16] = tilegrid[16][20] = tilegrid[20][24] = 2;
    struct {
        int16_t facing;
        int wallx, wally;
        int page;
    } cases[] = {
        {0, 24, 20, 3},     // vertical grid line: the second page of code 2
        {90, 20, 16, 2},    // horizontal grid line: the first page
        {180, 16, 20, 3},
        {270, 20, 24, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing);
        RenderFrom(Tiles(20.5), Tiles(20.5), c.facing);
        ExpectPost(CENTRE_LEFT, 3.5, Uniform(c.page));
        ExpectPost(CENTRE_RIGHT, 3.5, Uniform(c.page));
        EXPECT_EQ(columnHeight[CENTRE_LEFT], columnHeight[CENTRE_RIGHT]);
        // The tiles on the way are marked, the wall the ray stopped in is not.
        int dx = c.wallx > 20 ? 1 : c.wallx < 20 ? -1 : 0;
        int dy = c.wally > 20 ? 1 : c.wally < 20 ? -1 : 0;
        for (int k = 1; k <= 3; k++)
            EXPECT_EQ(visgrid[20 + k * dx][20 + k * dy], 1) << "step " << k;
        EXPECT_EQ(visgrid[c.wallx][c.wally], 0);
    }
}

TEST_F(RayCastTest, HalfOpenDoorShowsItsLeafSlidAside)
{
    for (int i = 16; i <= 26; i++) {
        tilegrid[i][16] = tilegrid[i][24] = tilegrid[16][i] = 1;
        tilegrid[26][i] = 3;
    }
    for (int y = 17; y <= 23; y++)
        tilegrid[24][y] = 1;
    tilegrid[24][19] = tilegrid[24][21] = 5 | 0x40;
    Door(24, 20, true, 0, 0);
    const uint8_t backWall = Uniform(5);

    // The view direction meets the leaf a hair north of the doorway's middle.
    RenderFrom(Tiles(20.5), Tiles(20.5), 0);
    ExpectPost(CENTRE_LEFT, 4.0, 128 + 31);
    ExpectPost(FIRST_RIGHT, 4.0, 128 + 32);

    dooropening[0] = 0x8000;
    RenderFrom(Tiles(20.5), Tiles(20.5), 0);
    // Half open: the northern half of the doorway is open, the far wall shows through it, and
    // the leaf's first texture column now stands at the doorway's middle.
    ExpectPost(CENTRE_LEFT, 5.5, backWall);
    ExpectPost(FIRST_RIGHT, 4.0, 128 + 0);
    int lastColumn = 0;
    int doorColumns = 0;
    for (int col = FIRST_RIGHT; col < 320 && Middle(col) >= 128; col++) {
        int texcol = Middle(col) - 128;
        EXPECT_GE(texcol, lastColumn) << "column " << col;
        EXPECT_LT(texcol, 32) << "column " << col;
        lastColumn = texcol;
        doorColumns++;
    }
    // Half a tile at four tiles: projscale / 8 columns.
    EXPECT_NEAR(doorColumns, projscale / 8.0, 2.0);
}

TEST_F(RayCastTest, DoorFrameFaceTurnedToTheDoor)
{
    Border(1);
    tilegrid[22][19] = tilegrid[22][21] = 5 | 0x40;
    Door(22, 20, true, 0, 0xFFFF);
    tilegrid[26][22] = tilegrid[24][22] = 5 | 0x40;
    Door(25, 22, false, 0, 0xFFFF);
    struct {
        double x, y;
        int16_t facing;
        double distance;
        int page;
    } cases[] = {
        {22.5, 20.5, 90, 0.5, SPRITESTART - 6},    // from inside the vertical door's tile
        {22.5, 20.5, 270, 0.5, SPRITESTART - 6},
        {25.5, 22.5, 0, 0.5, SPRITESTART - 5},     // from inside the horizontal door's tile
        {25.5, 22.5, 180, 0.5, SPRITESTART - 5},
        {22.5, 15.5, 270, 3.5, 8},                 // the frame's other faces show its own pages
        {19.5, 19.5, 0, 2.5, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "eye " << c.x << "," << c.y << " facing " << c.facing);
        RenderFrom(Tiles(c.x), Tiles(c.y), c.facing);
        EXPECT_EQ(At(CENTRE_LEFT, 100), Uniform(c.page));
        EXPECT_EQ(At(CENTRE_RIGHT, 100), Uniform(c.page));
        if (c.distance > 1)
            ExpectPost(CENTRE_LEFT, c.distance, Uniform(c.page));
    }
}

const PushCase pushCases[] = {
    {0, 0, -1, 90, 104},
    {1, 1, 0, 0, 105},
    {2, 0, 1, 270, 104},
    {3, -1, 0, 180, 105},
};

TEST_F(RayCastTest, PushwallSeenFromBothSides)
{
    const int bx = 24, by = 24;
    for (const PushCase &c : pushCases) {
        for (int p : {0, 32, 63}) {
            Pushwall(c, bx, by, p);
            SCOPED_TRACE(testing::Message() << "direction " << int(c.dir) << " offset " << p);

            // From behind: the trailing face, p/64 into the tile being left.
            RenderFrom(Tiles(bx + 0.5 - 4 * c.dx), Tiles(by + 0.5 - 4 * c.dy), c.facing);
            ExpectPost(CENTRE_LEFT, 3.5 + p / 64.0, c.colour);
            ExpectPost(CENTRE_RIGHT, 3.5 + p / 64.0, c.colour);

            // From ahead: the leading face, p/64 into the tile being entered.
            RenderFrom(Tiles(bx + 0.5 + 5 * c.dx), Tiles(by + 0.5 + 5 * c.dy), (c.facing + 180) % 360);
            ExpectPost(CENTRE_LEFT, 4.5 - p / 64.0, c.colour);
            ExpectPost(CENTRE_RIGHT, 4.5 - p / 64.0, c.colour);
        }
    }
}

// A reference for the whole frame: the first box each column's ray meets, found in floating point
// with the ray's exact angle, and the height a wall at that distance along the view direction must
// get. Columns whose ray passes within a sliver of a corner of the block are left out, since
// there the grid walk and the exact ray may fairly disagree.
struct Box {
    double x0, y0, w, h;
};

double ReferenceHit(double ex, double ey, double dx, double dy, const std::vector<Box> &boxes)
{
    double best = 1e9;
    for (const Box &b : boxes) {
        double tmin = -1e9, tmax = 1e9;
        const double o[2] = {ex, ey}, d[2] = {dx, dy}, lo[2] = {b.x0, b.y0}, size[2] = {b.w, b.h};
        for (int axis = 0; axis < 2; axis++) {
            if (std::fabs(d[axis]) < 1e-12) {
                if (o[axis] < lo[axis] || o[axis] > lo[axis] + size[axis])
                    tmin = 1e9;
                continue;
            }
            double t1 = (lo[axis] - o[axis]) / d[axis], t2 = (lo[axis] + size[axis] - o[axis]) / d[axis];
            tmin = std::max(tmin, std::min(t1, t2));
            tmax = std::min(tmax, std::max(t1, t2));
        }
        if (tmin <= tmax && tmin > 0)
            best = std::min(best, tmin);
    }
    return best;
}

bool GrazesCorner(double ex, double ey, double dx, double dy, const Box &b)
{
    for (double cx : {b.x0, b.x0 + b.w}) {
        for (double cy : {b.y0, b.y0 + b.h}) {
            double t = (cx - ex) * dx + (cy - ey) * dy;
            double side = std::fabs((cx - ex) * dy - (cy - ey) * dx);
            if (t > 0 && side < 0.03)
                return true;
        }
    }
    return false;
}

TEST_F(RayCastTest, PushwallFramesMatchAGeometricReference)
{
    const int bx = 30, by = 30;
    struct { double x, y; int16_t facing; } eyes[] = {
        {26.5, 30.5, 0}, {26.5, 28.2, 20}, {26.3, 33.7, 340}, {35.5, 30.5, 180}, {34.7, 27.1, 200},
        {30.5, 26.5, 270}, {28.9, 26.2, 300}, {30.5, 35.5, 90}, {32.2, 34.4, 120}, {27.4, 27.4, 315},
        {33.6, 33.6, 135}, {27.2, 33.9, 45}, {33.8, 26.6, 225},
    };
    for (const PushCase &c : pushCases) {
        for (int p : {0, 21, 32, 63}) {
            Pushwall(c, bx, by, p);
            const Box block = {bx + c.dx * p / 64.0, by + c.dy * p / 64.0, 1, 1};
            const std::vector<Box> boxes = {block, {0, 0, 64, 1}, {0, 63, 64, 1}, {0, 0, 1, 64}, {63, 0, 1, 64}};
            for (const auto &e : eyes) {
                const double ex = e.x, ey = e.y;
                SCOPED_TRACE(testing::Message() << "direction " << int(c.dir) << " offset " << p << " eye " << ex
                                                << "," << ey << " facing " << e.facing);
                RenderFrom(Tiles(ex), Tiles(ey), e.facing);
                const double view = e.facing * M_PI / 180;
                int checked = 0;
                for (int col = 0; col < 320; col++) {
                    double a = (eyefine + columnAngle[col]) * 2 * M_PI / 3600;
                    double dx = std::cos(a), dy = -std::sin(a);
                    if (GrazesCorner(eyex / 65536.0, eyey / 65536.0, dx, dy, block))
                        continue;
                    double t = ReferenceHit(eyex / 65536.0, eyey / 65536.0, dx, dy, boxes);
                    double along = t * (dx * std::cos(view) - dy * std::sin(view));
                    double expected = heightfactor / std::floor(std::max(along * 65536, double(MINDIST)) / 256);
                    EXPECT_NEAR(columnHeight[col], expected, expected * 0.04 + 2) << "column " << col;
                    checked++;
                }
                EXPECT_GT(checked, 280);
            }
        }
    }
}

TEST_F(RayCastTest, PushwallTrailingFaceFromInsideTheVacatedTile)
{
    for (const PushCase &c : pushCases) {
        Pushwall(c, 24, 24, 48);
        SCOPED_TRACE(testing::Message() << "direction " << int(c.dir));
        // The eye an eighth of a tile into the vacated tile; the face is three quarters in.
        double ex = 24.5 + c.dx * (0.125 - 0.5);
        double ey = 24.5 + c.dy * (0.125 - 0.5);
        RenderFrom(Tiles(ex), Tiles(ey), c.facing);
        EXPECT_NEAR(columnHeight[CENTRE_LEFT], heightfactor / (Tiles(0.625) >> 8), 2);
        EXPECT_EQ(At(CENTRE_LEFT, 100), c.colour);
    }
}

TEST_F(RayCastTest, PushwallSideFaceCarriesItsTexture)
{
    Border(1);
    tilegrid[24][24] = tilegrid[25][24] = PUSHMARK;
    pushwallX = 24;
    pushwallY = 24;
    pushwallDir = 1;
    pushwallTile = 6;
    struct { int offset; int left, right; } cases[] = {
        {0, 63, -1},     // the block is wholly in its own tile; the next tile is empty
        {32, 31, 32},    // half a tile east: the block's middle is at the grid line
    };
    for (const auto &c : cases) {
        pushwallOffset = static_cast<uint16_t>(c.offset);
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        RenderFrom(Tiles(25.0), Tiles(28.5), 90);
        EXPECT_EQ(At(CENTRE_LEFT, 100), 128 + c.left);
        if (c.right < 0) {
            EXPECT_LT(Rows(FIRST_RIGHT), Rows(CENTRE_LEFT)) << "the ray passes on to the far wall";
        } else {
            EXPECT_EQ(At(FIRST_RIGHT, 100), 128 + c.right);
        }
    }
}

TEST_F(RayCastTest, PostsContinueWithinGroupsOfFour)
{
    // A long wall of code 6 seen at a slant from close by: neighbouring columns often show the
    // same texture column while the wall's distance changes from column to column.
    Border(1);
    for (int x = 1; x < 63; x++)
        tilegrid[x][16] = 6;
    RenderFrom(Tiles(20.5), Tiles(17.7), 60);
    int copied = 0, recomputed = 0;
    for (int col = 1; col < 320; col++) {
        const uint8_t here = At(col, 100), before = At(col - 1, 100);
        if (here < 128 || here >= 192 || here != before)
            continue;
        if (col % 4 != 0) {
            EXPECT_EQ(columnHeight[col], columnHeight[col - 1]) << "column " << col;
            copied++;
        } else if (columnHeight[col] != columnHeight[col - 1]) {
            recomputed++;
        }
    }
    EXPECT_GT(copied, 20);
    EXPECT_GT(recomputed, 5) << "the first column of each group computes its own height";
}

// DrawWalls must leave the view as the fill of ceiling and floor, CastRays and the last post
// leave it, for any shape of view (widths that are no multiple of its tiles, odd heights), and
// touch nothing outside it.
TEST_F(RayCastTest, DrawWallsDrawsWhatTheFillAndThePostsDraw)
{
    constexpr uint8_t CEILING = 0x1D, FLOOR = 0x19, OUTSIDE = 0xEE;
    Border(1);
    for (int x = 20; x < 44; x++)
        tilegrid[x][12] = 6;
    for (int y = 30; y < 40; y++)
        tilegrid[24][y] = 4;
    tilegrid[30][20] = 2;
    tilegrid[29][20] = tilegrid[31][20] = 3 | 0x40;
    Door(30, 21, false, 0, 0x8000);
    tilegrid[36][26] = 5;
    pushwallX = 36;
    pushwallY = 26;
    pushwallDir = 1;
    pushwallTile = 5;
    pushwallOffset = 23;
    tilegrid[36][26] = tilegrid[37][26] = PUSHMARK;
    const struct {
        int32_t cols, rows;
    } VIEWS[] = {{320, 200}, {304, 152}, {100, 61}, {64, 33}, {17, 20}, {260, 199}};
    const struct {
        double x, y;
        int16_t facing;
    } EYES[] = {{30.5, 30.5, 90}, {25.2, 14.1, 10}, {30.5, 23.0, 90}, {33.0, 26.5, 0}, {40.7, 50.2, 135}};
    for (const auto &v : VIEWS) {
        viewcols = v.cols;
        viewrows = v.rows;
        viewmidx = static_cast<int16_t>(v.cols / 2);
        ComputeProjection();
        const uint32_t pitch = static_cast<uint32_t>(v.cols) + 24;
        for (const auto &e : EYES) {
            SCOPED_TRACE(testing::Message() << v.cols << "x" << v.rows << " from " << e.x << "," << e.y);
            player->facing = e.facing;
            player->posX = Tiles(e.x) + FixMul(focaloffset, costab[e.facing]);
            player->posY = Tiles(e.y) - FixMul(focaloffset, sintab[e.facing]);
            SetViewPoint();
            std::vector<uint8_t> reference(pitch * (v.rows + 2), OUTSIDE), tiled = reference;
            viewpitch = pitch;
            viewbase = reference.data() + pitch + 8;
            for (int32_t y = 0; y < v.rows; y++)
                std::memset(viewbase + y * pitch, y < v.rows / 2 ? CEILING : FLOOR, static_cast<size_t>(v.cols));
            prevkind = -1;
            CastRays();
            DrawWallPost();
            const std::vector<int32_t> heights(columnHeight, columnHeight + v.cols);
            viewbase = tiled.data() + pitch + 8;
            prevkind = -1;
            DrawWalls(CEILING, FLOOR);
            ASSERT_EQ(tiled, reference);
            ASSERT_EQ(std::vector<int32_t>(columnHeight, columnHeight + v.cols), heights);
        }
    }
}

TEST_F(RayCastTest, WallCloserThanTheNearestDistance)
{
    Border(1);
    tilegrid[24][20] = 4;
    RenderFrom(Tiles(24) - MINDIST, Tiles(20.5), 0);
    int32_t atLimit = columnHeight[CENTRE_LEFT];
    RenderFrom(Tiles(24) - 0x4000, Tiles(20.5), 0);
    EXPECT_EQ(columnHeight[CENTRE_LEFT], atLimit) << "drawn as if at the nearest distance";

    // The post is taller than the view: cut at both ends, the texture still anchored at the
    // bottom of the uncut post, so its middle texel is at the view's middle row.
    const int h = columnHeight[CENTRE_LEFT] >> 3;
    ASSERT_GT(h, 100);
    EXPECT_EQ(Top(CENTRE_LEFT), 0);
    EXPECT_EQ(Bottom(CENTRE_LEFT), 199);
    const int uncutBottom = 100 + h - 1;
    for (int row : {0, 50, 99, 100, 150, 199}) {
        double expected = 63 - 32.0 * (uncutBottom - row) / h;
        EXPECT_NEAR(At(CENTRE_LEFT, row) - 192, expected, 1.0) << "row " << row;
    }
}

TEST_F(RayCastTest, OpenMapEdgeDrawsPageZero)
{
    struct { double x, y; int16_t facing; } cases[] = {
        {60.5, 30.5, 0},
        {30.5, 3.5, 90},
        {3.5, 30.5, 180},
        {30.5, 60.5, 270},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing);
        RenderFrom(Tiles(c.x), Tiles(c.y), c.facing);
        ExpectPost(CENTRE_LEFT, 3.5, Uniform(0));
        ExpectPost(CENTRE_RIGHT, 3.5, Uniform(0));
        for (int col = 0; col < 320; col++)
            EXPECT_GT(Rows(col), 0) << "column " << col;
    }
}

TEST_F(RayCastTest, PageMissingFromThePageFileEndsTheProgram)
{
    Border(5);
    UseTestPages(std::vector<TestWallPage>(1, TestWallPage(4096)), 0);
    // ExitProgram prints on standard output, which the death test does not read, and waits
    // before it ends, which virtual time makes instant.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            PF_UseVirtualTime(0);
            RenderFrom(Tiles(30.5), Tiles(30.5), 0);
        },
        testing::ExitedWithCode(1), "PM_GetPage: Tried to access illegal page: 9");
}

// Arbitrary plane codes inside a border of walls (within the limits of doors, statics and actors,
// and objects only where set-up accepts them) and an arbitrary moving pushwall: set-up and every
// column's ray stay inside the grids and the page file. Run under the address checker this finds
// any read outside them.
TEST(ArbitraryLevels, SetUpAndCastWithoutLeavingTheGrids)
{
    TestScreen screen(320, 200);
    BuildTrigTables();
    BuildFacePageTables();
    SetViewWindow(320, 200);
    std::vector<TestWallPage> pages(2 * 63 + 8, TestWallPage(4096, 7));
    UseTestPages(pages, 1);
    std::vector<uint8_t> pixels(320 * 200);
    viewbase = pixels.data();
    viewpitch = 320;
    PF_UseVirtualTime(0);

    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int level = 0; level < 12; level++) {
        SCOPED_TRACE(level);
        uint16_t plane0[MAPSIZE * MAPSIZE], plane1[MAPSIZE * MAPSIZE];
        int doors = 0, objects = 0;
        for (int i = 0; i < MAPSIZE * MAPSIZE; i++) {
            uint32_t kind = next(100);
            if (kind < 55)
                plane0[i] = static_cast<uint16_t>(107 + next(120));       // floors, some beyond the areas
            else if (kind < 85)
                plane0[i] = static_cast<uint16_t>(1 + next(105));         // walls, doors, the ambush marker
            else
                plane0[i] = static_cast<uint16_t>(next(65536));
            if (plane0[i] >= 90 && plane0[i] <= 101 && ++doors > MAXDOORS)
                plane0[i] = 108;
            const int x = i % MAPSIZE, y = i / MAPSIZE;
            if (x == 0 || y == 0 || x == MAPSIZE - 1 || y == MAPSIZE - 1)
                plane0[i] = static_cast<uint16_t>(1 + next(63));
        }
        // Every object on an open tile among open tiles, so that patrollers too have room; the
        // player start is placed last.
        auto open = [&plane0](int x, int y) {
            const uint16_t code = plane0[y * MAPSIZE + x];
            return code == 0 || code >= AREATILE || code == AMBUSHTILE;
        };
        for (int i = 0; i < MAPSIZE * MAPSIZE; i++) {
            const int x = i % MAPSIZE, y = i / MAPSIZE;
            plane1[i] = 0;
            if (next(100) < 3 && objects < 120) {
                plane1[i] = static_cast<uint16_t>(next(300));
                objects++;
            }
            if (plane1[i] <= 22 || !open(x, y) || !open(x + 1, y) || !open(x - 1, y) || !open(x, y + 1) ||
                !open(x, y - 1))
                plane1[i] = 0;
        }
        plane0[32 * MAPSIZE + 32] = 108;
        plane1[32 * MAPSIZE + 32] = 19;
        StartNewGame(3, 0);
        loadingSavedGame = demoRecording = demoPlaying = false;
        UseTestMap(0, plane0, plane1);
        SetupLevel();
        for (objrec *a = player; a; a = a->nextActor)
            EXPECT_LT(a->cellX, MAPSIZE);

        for (int view = 0; view < 8; view++) {
            pushwallX = static_cast<uint16_t>(next(64));
            pushwallY = static_cast<uint16_t>(next(64));
            pushwallDir = static_cast<uint8_t>(next(4));
            pushwallOffset = static_cast<uint16_t>(next(64));
            pushwallTile = static_cast<uint8_t>(next(256));
            tilegrid[pushwallX][pushwallY] = PUSHMARK;
            for (int d = 0; d < MAXDOORS; d++)
                dooropening[d] = static_cast<uint16_t>(next(65536));
            player->posX = static_cast<int32_t>(next(64 << 16));
            player->posY = static_cast<int32_t>(next(64 << 16));
            player->facing = static_cast<int16_t>(next(360));
            SetViewPoint();
            CastRays();
            DrawWallPost();
            for (int col = 0; col < 320; col++)
                ASSERT_GT(columnHeight[col], 0) << "column " << col;
        }
    }
    PF_UseRealTime();
}

}  // namespace
