/*
 * Draws made-up sprites into a memory buffer and checks which pixels change, which objects are
 * collected as visible, and which items are handed over for pick-up. Sprite pages are built from
 * small image functions and put in place of the page file's globals, so a pixel's colour tells
 * which sprite, and for two of them which image column or row, it came from. The fixture gives
 * every test an empty map, a player at the centre of tile (32, 32) looking east, and walls of
 * height 0. Tests then place statics and actors, mark tiles visible in visgrid, and call
 * ScaleSprite, DrawSprites or DrawWeapon. Nearly all of this state is global, so it is reset for
 * each test.
 */
#include "render/sprites.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "game/actors.h"
#include "game/doors_statics.h"
#include "game/items.h"
#include "render/projection.h"
#include "render/raycast.h"
#include "resources/pagefile.h"
#include "support/status_screen.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world/trig.h"

namespace {

constexpr uint8_t BACKGROUND = 1;
constexpr int VIEWW = 320, VIEWH = 200;
// Spare rows below the view catch any write past its bottom.
constexpr int GUARDROWS = 8;

// Colour of image pixel (column, row); 0 leaves the pixel transparent.
using imagefn = std::function<uint8_t(int, int)>;

// A sprite page in the page file's layout: one run per column over the rows that are opaque in a
// row, pixels stored column by column after the run lists.
std::vector<uint8_t> SpritePage(const imagefn &image)
{
    // These start crossed over, so an image without opaque pixels ends with left 64 and right -1
    // and is returned as the four header bytes alone.
    int left = 64, right = -1;
    for (int c = 0; c < 64; c++)
        for (int r = 0; r < 64; r++)
            if (image(c, r)) {
                left = std::min(left, c);
                right = std::max(right, c);
            }
    std::vector<uint8_t> page(4);
    // Writes a 16-bit value, low byte first. It takes an offset and not a pointer because the page
    // is resized between calls, which may move its storage.
    auto put = [&](size_t at, int v) {
        page[at] = static_cast<uint8_t>(v);
        page[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put(0, left);
    put(2, right);
    if (right < 0)
        return page;
    const size_t table = page.size();
    page.resize(table + 2 * static_cast<size_t>(right - left + 1));
    for (int c = left; c <= right; c++) {
        // The column's run list starts at the present end of the page, so this entry must be
        // written before the list is added. A column between left and right with no opaque pixel
        // still gets a list, holding just the closing zero.
        put(table + 2 * static_cast<size_t>(c - left), static_cast<int>(page.size()));
        std::vector<std::pair<int, int>> runs;
        for (int r = 0; r < 64; r++) {
            if (!image(c, r))
                continue;
            // A run's end is the row after its last pixel, so row r extends the run when that end
            // equals r. Rows 3, 4 and 7 give the runs 3..5 and 7..8.
            if (!runs.empty() && runs.back().second == r)
                runs.back().second = r + 1;
            else
                runs.push_back({r, r + 1});
        }
        const size_t list = page.size();
        page.resize(list + 6 * runs.size() + 2);
        size_t pixels = page.size();
        for (size_t i = 0; i < runs.size(); i++) {
            // Each run is stored as twice its end, a pixel base, and twice its start. The base is
            // the offset of the run's first pixel minus its first row, so that base + row finds
            // the pixel directly. If rows 10..19 begin at offset 500, the three words are 40, 490
            // and 20.
            put(list + 6 * i, 2 * runs[i].second);
            put(list + 6 * i + 2, static_cast<int>(pixels + page.size() - pixels) - runs[i].first);
            put(list + 6 * i + 4, 2 * runs[i].first);
            for (int r = runs[i].first; r < runs[i].second; r++)
                page.push_back(image(c, r));
        }
        put(list + 6 * runs.size(), 0);
    }
    return page;
}

// The page file in use during a test: sprite pages only, sprite n at page n.
class SpritePages {
public:
    // Saves the page globals before replacing them and restores them on destruction. Objects may
    // be nested, as when a test puts damaged pages over the fixture's, because the inner one is
    // destroyed first and brings the outer one's pages back.
    explicit SpritePages(const std::vector<std::vector<uint8_t>> &sprites)
        : savedCount(pagecount), savedStart(spritestartpage), savedPtrs(pageptrs)
    {
        size_t total = 0;
        for (const auto &s : sprites)
            total += s.size();
        data.reserve(total);
        for (const auto &s : sprites) {
            offsets.push_back(data.size());
            data.insert(data.end(), s.begin(), s.end());
        }
        // One more offset marks the end of the last sprite, so the difference between neighbouring
        // pointers is a sprite's size for the last one too. The pointers are taken only now, when
        // data has stopped growing and can no longer move.
        offsets.push_back(data.size());
        for (size_t o : offsets)
            ptrs.push_back(data.data() + o);
        pagecount = static_cast<uint32_t>(sprites.size());
        spritestartpage = 0;
        pageptrs = ptrs.data();
    }
    ~SpritePages()
    {
        pagecount = savedCount;
        spritestartpage = savedStart;
        pageptrs = savedPtrs;
    }

private:
    std::vector<uint8_t> data;
    std::vector<size_t> offsets;
    std::vector<uint8_t *> ptrs;
    uint32_t savedCount, savedStart;
    uint8_t **savedPtrs;
};

uint8_t SolidColour(int sprite)
{
    // The result lies in 2..251, so it is neither 0, which is transparent, nor BACKGROUND. Sprites
    // 250 apart share a colour: 9 and 259 both give 11.
    return static_cast<uint8_t>(2 + sprite % 250);
}

// Sprites 0..count-1 filled with their own colour; sprite 5 colours each pixel by its image
// column, sprite 6 by its image row.
std::vector<std::vector<uint8_t>> MakeSprites(int count)
{
    std::vector<std::vector<uint8_t>> sprites;
    for (int s = 0; s < count; s++) {
        if (s == 5)
            sprites.push_back(SpritePage([](int c, int) { return static_cast<uint8_t>(64 + c); }));
        else if (s == 6)
            sprites.push_back(SpritePage([](int, int r) { return static_cast<uint8_t>(128 + r); }));
        else
            sprites.push_back(SpritePage([s](int, int) { return SolidColour(s); }));
    }
    return sprites;
}

class SpritePass : public testing::Test {
protected:
    TestScreen screen{VIEWW, VIEWH};
    // The legal sprite numbers in these tests are 0..439.
    SpritePages pages{MakeSprites(440)};
    std::vector<uint8_t> pixels;

    void SetUp() override
    {
        BuildTrigTables();
        SetViewWindow(VIEWW, VIEWH);
        std::memset(tilegrid, 0, sizeof tilegrid);
        std::memset(visgrid, 0, sizeof visgrid);
        ResetActorList();
        laststatobj = statlist;
        // The game's pick-up, as the level set-up installs it.
        itemReached = CollectItem;
        gamerec = {};
        gamerec.weapon = -1;
        demoRecording = demoPlaying = false;
        pixels.assign(static_cast<size_t>(VIEWW) * (VIEWH + GUARDROWS), BACKGROUND);
        viewbase = pixels.data();
        viewpitch = VIEWW;
        // With height 0 each wall counts as farther away than any sprite, so nothing is hidden
        // until a test raises columnHeight.
        Walls(0);
        // Eye writes through player, so it has to follow ResetActorList.
        Eye(32 * 0x10000 + 0x8000, 32 * 0x10000 + 0x8000, 0);
    }
    void TearDown() override
    {
        // The pixel buffer dies with the fixture, so the global pointer to it is cleared here.
        viewbase = nullptr;
        laststatobj = statlist;
        itemReached = nullptr;
    }

    void Walls(int32_t height)
    {
        for (int x = 0; x < VIEWW; x++)
            columnHeight[x] = height;
    }
    void Eye(int32_t x, int32_t y, int16_t facing)
    {
        player->posX = x;
        player->posY = y;
        player->facing = facing;
        SetViewPoint();
    }
    // Appends a static and marks its tile visible, since the record points at that visgrid cell.
    // There is no check against the end of statlist.
    statrec *Static(int x, int y, int16_t sprite, uint32_t flags = 0, uint8_t type = STATIC_PLAIN)
    {
        statrec *s = laststatobj++;
        *s = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), sprite, &visgrid[x][y], flags, type};
        visgrid[x][y] = 1;
        return s;
    }
    // Places a guard at the centre of a tile, heading west and so towards the viewer. Unlike
    // Static it does not mark the tile visible; the test has to do that.
    objrec *Actor(int x, int y, staterec *state)
    {
        objrec *a = GetNewActor();
        a->posX = x * 0x10000 + 0x8000;
        a->posY = y * 0x10000 + 0x8000;
        a->cellX = static_cast<uint16_t>(x);
        a->cellY = static_cast<uint16_t>(y);
        a->curState = state;
        a->heading = DIR_WEST;
        a->kind = KIND_GUARD;
        return a;
    }
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * VIEWW + x]; }
    // Counts the guard rows as well, so an exact count also fails when something is written below
    // the view.
    int Drawn() const
    {
        int n = 0;
        for (int y = 0; y < VIEWH + GUARDROWS; y++)
            for (int x = 0; x < VIEWW; x++)
                n += At(x, y) != BACKGROUND;
        return n;
    }
    bool GuardRowsUntouched() const
    {
        for (int y = VIEWH; y < VIEWH + GUARDROWS; y++)
            for (int x = 0; x < VIEWW; x++)
                if (At(x, y) != BACKGROUND)
                    return false;
        return true;
    }
};

TEST_F(SpritePass, ScaledSpriteFillsItsSquareOnTheHorizon)
{
    // Height 512 is scale 64: a 128-pixel square around column 160 and the horizon.
    ScaleSprite(160, 2, 512);
    EXPECT_EQ(Drawn(), 128 * 128);
    EXPECT_EQ(At(96, 36), SolidColour(2));
    EXPECT_EQ(At(223, 163), SolidColour(2));
    EXPECT_EQ(At(95, 100), BACKGROUND);
    EXPECT_EQ(At(224, 100), BACKGROUND);
    EXPECT_EQ(At(160, 35), BACKGROUND);
    EXPECT_EQ(At(160, 164), BACKGROUND);
}

TEST_F(SpritePass, WallsHideColumnsOnlyWhenNearer)
{
    // Left of 160 the wall is exactly as near as the sprite, right of it nearer.
    for (int x = 0; x < VIEWW; x++)
        columnHeight[x] = x < 160 ? 512 : 513;
    ScaleSprite(160, 2, 512);
    EXPECT_EQ(At(159, 100), SolidColour(2));
    EXPECT_EQ(At(96, 100), SolidColour(2));
    EXPECT_EQ(At(160, 100), BACKGROUND);
    EXPECT_EQ(Drawn(), 64 * 128);
}

TEST_F(SpritePass, SpriteAcrossTheLeftEdgeStartsAtColumnZero)
{
    // The square spans -54 .. 73: image column c starts at -54 + 2c, so column 0 of the screen
    // shows image column 27 and nothing of columns 0..26.
    ScaleSprite(10, 5, 512);
    EXPECT_EQ(At(0, 100), 64 + 27);
    EXPECT_EQ(At(1, 100), 64 + 27);
    EXPECT_EQ(At(2, 100), 64 + 28);
    EXPECT_EQ(At(73, 100), 64 + 63);
    EXPECT_EQ(At(74, 100), BACKGROUND);
    EXPECT_EQ(Drawn(), 74 * 128);
}

TEST_F(SpritePass, SpriteTallerThanTheViewIsCutAtItsEdges)
{
    // Scale 150: the square's rows run from -50 to 250, 300 / 64 pixels per image row.
    ScaleSprite(160, 6, 1200);
    EXPECT_TRUE(GuardRowsUntouched());
    // Screen row 0 is 50 rows into the 300-row square, so it shows image row 50 * 64 / 300 = 10.
    // The last row, 199, shows 249 * 64 / 300 = 53.
    EXPECT_EQ(At(160, 0), 128 + (50 * 64) / 300);
    EXPECT_EQ(At(160, VIEWH - 1), 128 + ((50 + VIEWH - 1) * 64) / 300);
    EXPECT_EQ(At(9, 100), BACKGROUND);
    EXPECT_EQ(At(10, 100), 128 + (150 * 64) / 300);
    EXPECT_EQ(At(309, 100), 128 + (150 * 64) / 300);
    EXPECT_EQ(At(310, 100), BACKGROUND);
}

TEST_F(SpritePass, TooSmallOrDamagedSpritesDrawNothing)
{
    // Height 7 is less than one unit of scale, as 7 / 8 rounds down to 0.
    ScaleSprite(160, 2, 7);
    EXPECT_EQ(Drawn(), 0);

    // Pages whose column offsets, or whose pixel bases, point past their end.
    std::vector<uint8_t> badColumns = SpritePage([](int, int) { return 9; });
    std::vector<uint8_t> badPixels = badColumns;
    for (int c = 0; c < 64; c++) {
        // The image is opaque everywhere, so its first column is 0 and entry c of the offset table
        // sits at 4 + 2c. Each column has a single run, so spoiling one base per column spoils all
        // its pixels.
        const size_t entry = 4 + 2 * static_cast<size_t>(c);
        const size_t runs = badPixels[entry] | badPixels[entry + 1] << 8;
        badPixels[runs + 2] = 0xF0;
        badPixels[runs + 3] = 0x7F;
        badColumns[entry] = 0xF0;
        badColumns[entry + 1] = 0xFF;
    }
    SpritePages damaged({badColumns, badPixels});
    ScaleSprite(160, 0, 512);
    EXPECT_EQ(Drawn(), 0);
    ScaleSprite(160, 1, 512);
    EXPECT_EQ(Drawn(), 0);
}

TEST_F(SpritePass, SpriteOutsideThePageFileEndsTheProgram)
{
    // 440 is the first number past the fixture's sprites. Its slot in pageptrs holds the end of
    // the data, not a page.
    EXPECT_EXIT(ScaleSprite(160, 440, 512), testing::ExitedWithCode(1), "");
}

TEST_F(SpritePass, NearerSpritesAreDrawnOverFartherOnes)
{
    // The nearest static is placed second, so neither the order of placement nor its reverse would
    // leave sprite 4 on top; drawing by distance does.
    Static(36, 32, 3);
    Static(34, 32, 4);
    Static(38, 32, 7);
    DrawSprites();
    EXPECT_EQ(seencount, 3);
    EXPECT_EQ(At(VIEWW / 2, VIEWH / 2), SolidColour(4));
}

TEST_F(SpritePass, EqualHeightsDrawInCollectionOrderStaticsBeforeActors)
{
    staterec standing = {0, 9, 0, nullptr, nullptr, &standing};
    Static(35, 32, 3);
    Static(35, 32, 4);
    DrawSprites();
    EXPECT_EQ(At(VIEWW / 2, VIEWH / 2), SolidColour(4));

    // The actor's sprite stands a quarter tile in front of its centre, an eighth further back than
    // a static's, so an actor one eighth of a tile further east has the same height.
    objrec *actor = Actor(35, 32, &standing);
    actor->posX += 0x2000;
    visgrid[35][32] = 1;
    DrawSprites();
    ASSERT_EQ(seencount, 3);
    EXPECT_EQ(seenlist[2].height, seenlist[0].height);
    EXPECT_EQ(At(VIEWW / 2, VIEWH / 2), SolidColour(9));
}

TEST_F(SpritePass, The250thSpriteTakesTheLastSlot)
{
    for (int i = 0; i < 250; i++)
        Static(40, 32, static_cast<int16_t>(10 + i));
    DrawSprites();
    EXPECT_EQ(seencount, MAXVISIBLE);
    // The statics carry sprites 10..259. The slot before the last holds 257 and the last holds
    // 259, so 258 has lost its place: once the list is full, a newcomer replaces the last entry.
    EXPECT_EQ(seenlist[MAXVISIBLE - 2].sprite, 10 + 247);
    EXPECT_EQ(seenlist[MAXVISIBLE - 1].sprite, 10 + 249);
    EXPECT_EQ(At(VIEWW / 2, VIEWH / 2), SolidColour(10 + 249));
}

TEST_F(SpritePass, ActorsAreSeenFromTheirTileOrAFreeNeighbour)
{
    staterec standing = {0, 9, 0, nullptr, nullptr, &standing};
    static const int around[8][2] = {{0, -1}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}, {1, 1}, {1, 0}, {1, -1}};
    for (const auto &d : around) {
        for (bool wall : {false, true}) {
            SCOPED_TRACE(testing::Message() << "neighbour " << d[0] << "," << d[1] << (wall ? " wall" : " free"));
            ResetActorList();
            std::memset(visgrid, 0, sizeof visgrid);
            std::memset(tilegrid, 0, sizeof tilegrid);
            objrec *actor = Actor(36, 32, &standing);
            // The mark is set beforehand so that the wall case shows it being cleared, not merely
            // left unset.
            actor->actorFlags = ONSCREEN;
            visgrid[36 + d[0]][32 + d[1]] = 1;
            tilegrid[36 + d[0]][32 + d[1]] = wall ? 1 : 0;
            DrawSprites();
            EXPECT_EQ((actor->actorFlags & ONSCREEN) != 0, !wall);
            EXPECT_EQ(actor->awake, wall ? 0 : 1);
            EXPECT_EQ(seencount, wall ? 0 : 1);
        }
    }
    // Its own tile counts even when it is a wall's (a door, a pushwall).
    ResetActorList();
    std::memset(visgrid, 0, sizeof visgrid);
    objrec *actor = Actor(36, 32, &standing);
    tilegrid[36][32] = 0x80;
    visgrid[36][32] = 1;
    DrawSprites();
    EXPECT_NE(actor->actorFlags & ONSCREEN, 0u);
}

TEST_F(SpritePass, ActorTooCloseIsNotDrawnAndKeepsItsOnScreenMark)
{
    staterec standing = {0, 9, 0, nullptr, nullptr, &standing};
    objrec *actor = Actor(32, 32, &standing);
    actor->actorFlags = ONSCREEN;
    visgrid[32][32] = 1;
    DrawSprites();
    EXPECT_EQ(seencount, 0);
    // The unary plus hands the macro a plain value in place of a reference to the member.
    EXPECT_EQ(+actor->projHeight, 0);
    EXPECT_NE(actor->actorFlags & ONSCREEN, 0u);
    EXPECT_EQ(actor->awake, 1);
}

TEST_F(SpritePass, StaticsWithinReachAreGrabbedEvenWhenTooCloseToDraw)
{
    struct reachcase {
        int32_t playerX;   // 16.16, the player on row 32 looking east at tile (33, 32)
        bool reach;
        bool drawn;
    };
    const reachcase cases[] = {
        {32 * 0x10000 + 0x8000, false, true},
        {32 * 0x10000 + 0xF000, true, true},
        {33 * 0x10000 + 0x8000, true, false},
    };
    for (const reachcase &c : cases) {
        SCOPED_TRACE(c.playerX);
        Eye(c.playerX, 32 * 0x10000 + 0x8000, 0);
        int16_t column = 0;
        // Starting at -1 means that the 0 expected in the last case must have been written by the
        // call.
        int32_t height = -1;
        EXPECT_EQ(ProjectStatic(33, 32, &column, &height), c.reach);
        EXPECT_EQ(height != 0, c.drawn);
    }

    // Sideways the reach ends half a tile from the view line.
    Eye(32 * 0x10000 + 0xF000, 32 * 0x10000 + 0x8000 + 0x8001, 0);
    int16_t column = 0;
    int32_t height = 0;
    EXPECT_FALSE(ProjectStatic(33, 32, &column, &height));

    Eye(33 * 0x10000 + 0x8000, 32 * 0x10000 + 0x8000, 0);
    statrec *gold = Static(33, 32, 3, PICKUP, ITEM_TREASURE1);
    const int32_t score = gamerec.score;
    DrawSprites();
    EXPECT_EQ(gold->sprite, -1);
    EXPECT_GT(gamerec.score, score);
    EXPECT_EQ(seencount, 0);
}

// What the sprite pass handed to itemReached, and whether the hook takes the item.
std::vector<statrec *> reached;
bool takeReached;

// The hook is a plain function pointer and can't carry state, so it works through the two globals
// above. Setting sprite to -1 is what marks an item as taken, and DrawSprites then leaves it out.
void NoteReached(statrec *item)
{
    reached.push_back(item);
    if (takeReached)
        item->sprite = -1;
}

TEST_F(SpritePass, ItemsWithinReachAreHandedToTheInstalledHookOnly)
{
    const int32_t withinReach = 32 * 0x10000 + 0xF000, outOfReach = 32 * 0x10000 + 0x8000;
    const struct {
        const char *name;
        int32_t playerX;  // the player on row 32 looking east at tile (33, 32)
        uint32_t flags;
        void (*hook)(statrec *);
        bool take;
        bool handed, drawn;
    } cases[] = {
        {"a pickup the hook takes", withinReach, PICKUP, NoteReached, true, true, false},
        {"a pickup the hook leaves", withinReach, PICKUP, NoteReached, false, true, true},
        {"a static that is no pickup", withinReach, 0, NoteReached, true, false, true},
        {"a pickup out of reach", outOfReach, PICKUP, NoteReached, true, false, true},
        {"no hook installed", withinReach, PICKUP, nullptr, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        laststatobj = statlist;
        statrec *item = Static(33, 32, 3, c.flags, ITEM_TREASURE1);
        Eye(c.playerX, 32 * 0x10000 + 0x8000, 0);
        reached.clear();
        takeReached = c.take;
        itemReached = c.hook;
        DrawSprites();
        // This is an ASSERT because reached[0] is read below and must exist.
        ASSERT_EQ(reached.size(), c.handed ? 1u : 0u);
        if (c.handed) {
            EXPECT_EQ(reached[0], item);
        }
        EXPECT_EQ(seencount, c.drawn ? 1 : 0);
        EXPECT_EQ(item->sprite, c.drawn ? 3 : -1);
    }
}

TEST_F(SpritePass, RotationFollowsTheAngleBetweenViewerAndHeading)
{
    staterec eight = {1, 50, 0, nullptr, nullptr, &eight};
    staterec pain = {2, 90, 0, nullptr, nullptr, &pain};
    struct rotcase {
        int32_t heading;
        int16_t screenX;   // offset from viewmidx
        staterec *state;
        int32_t frame;
    };
    // Frames are 45 degrees apart, and 8 pixels from the middle count as one degree. Half a frame
    // is 22.5 degrees, so an offset of 176 pixels (22 degrees) keeps frame 0 while 184 (23
    // degrees) moves to 1 or 7. The state with 2 in its first field gives 0 even from behind,
    // where the one with 1 gives 4.
    const rotcase cases[] = {
        {DIR_WEST, 0, &eight, 0},        // facing the viewer
        {DIR_EAST, 0, &eight, 4},        // its back
        {DIR_NORTH, 0, &eight, 2},
        {DIR_SOUTH, 0, &eight, 6},
        {DIR_SOUTHWEST, 0, &eight, 7},
        {DIR_WEST, -184, &eight, 1},     // 23 degrees to the left of the view line
        {DIR_WEST, 184, &eight, 7},      // 23 degrees to the right
        {DIR_WEST, -176, &eight, 0},     // 22 degrees: still the front
        {DIR_EAST, 0, &pain, 0},
    };
    for (const rotcase &c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " offset " << c.screenX);
        objrec actor{};
        actor.kind = KIND_GUARD;
        actor.heading = c.heading;
        actor.screenX = static_cast<int16_t>(viewmidx + c.screenX);
        actor.curState = c.state;
        EXPECT_EQ(SpriteRotation(&actor), c.frame);
    }
    // A rocket is turned by its facing and not by its heading: west alone would give frame 0, but
    // facing 0 is east and shows its back.
    objrec rocket{};
    rocket.kind = KIND_ROCKET;
    rocket.heading = DIR_WEST;
    rocket.facing = 0;
    rocket.screenX = viewmidx;
    rocket.curState = &eight;
    EXPECT_EQ(SpriteRotation(&rocket), 4);
}

TEST_F(SpritePass, WeaponAndDemoCaptionSpanTheView)
{
    gamerec.weapon = 1;
    gamerec.weaponPose = 2;
    DrawWeapon();
    EXPECT_EQ(At(160, 0), SolidColour(WEAPONSHAPES[1] + 2));
    EXPECT_EQ(At(160, VIEWH - 1), SolidColour(WEAPONSHAPES[1] + 2));
    // The weapon fills a square as high as the view, 200 by 200, not the full width of 320.
    EXPECT_EQ(Drawn(), 200 * 200);

    // Assigning the same size keeps the vector's storage, so viewbase stays valid.
    pixels.assign(pixels.size(), BACKGROUND);
    gamerec.weapon = -1;
    DrawWeapon();
    EXPECT_EQ(Drawn(), 0);
    demoPlaying = true;
    DrawWeapon();
    // Switched off before the last check, where the caption would otherwise be able to hide what
    // inVictory does.
    demoPlaying = false;
    EXPECT_EQ(At(160, 100), SolidColour(0));

    pixels.assign(pixels.size(), BACKGROUND);
    gamerec.weapon = 2;
    gamerec.inVictory = 1;
    DrawWeapon();
    EXPECT_EQ(Drawn(), 0);
}

}  // namespace
