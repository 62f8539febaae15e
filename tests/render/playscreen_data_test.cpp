// The play screen of the forged full data set at 640 x 400: the latches as built from the graphics
// archive, the status bar at the view sizes with a bar, the Tab overlay over a full-screen view,
// and the bar following a hit, a kill and pickups. The frames are saved as BMP beside the test programs for a look.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>

#include "frame/options.h"
#include "game/level_setup.h"
#include "game/sight_damage.h"
#include "game/items.h"
#include "game/doors_statics.h"
#include "input/input_manager.h"
#include "platform/clock.h"
#include "render/compose.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "resources/graphics_chunks.h"
#include "resources/pagefile.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "support/forged_data.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world/trig.h"

namespace {

// Reads a pixel of a picture stored as four planes, one after the other, where plane x % 4 holds
// every fourth column. In an 8 x 8 tile the pixel (5, 2) is in plane 1: 1 * 2 * 8 + 2 * 2 + 5 / 4
// = byte 21. The width must be a multiple of 4.
uint8_t PlanarPixel(const uint8_t *picture, int width, int height, int x, int y)
{
    return picture[(x % 4) * (width / 4) * height + y * (width / 4) + x / 4];
}

// Rows are stepped by the surface's pitch, which may be larger than its width. The surface must
// hold one byte a pixel.
uint8_t SurfacePixel(SDL_Surface *surface, int x, int y)
{
    return static_cast<const uint8_t *>(surface->pixels)[y * surface->pitch + x];
}

// Brings the game up to the first level on the forged data set, at twice the 320 x 200 design, so
// that the tests can compare the screen with the latches pixel by pixel.
class ForgedPlayScreen : public ForgedDataSetTest {
protected:
    void SetUp() override
    {
        ForgedDataSetTest::SetUp();
        // When the base fixture has not entered, everything below is skipped, virtual time
        // included, and TearDown returns on the same check.
        if (!Entered())
            return;
        PF_UseVirtualTime(10000);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        screenWidth = 640;
        screenHeight = 400;
        screenDepth = 8;
        runFullScreen = false;
        flipBuffered = false;
        DetectDataSet();
        VL_OpenScreen();
        VH_SetupDissolve();
        PM_Load();
        CA_OpenMaps();
        CA_OpenGraphics();
        CA_OpenAudio();
        CA_LoadGrChunk(FONTCHUNK);
        // The status bar picture has to stay loaded: the Tab test reads its pixels straight from
        // grchunks.
        CA_LoadGrChunk(STATUSBARPIC);
        VH_LoadLatches();
        BuildTrigTables();
        BuildFacePageTables();
        StartNewGame(DIFF_NORMAL, 0);
        newGameStarted = false;
        SetupLevel();
        ASSERT_EQ(player->kind, KIND_PLAYER);
        IN_ResetKeys();
    }

    void TearDown() override
    {
        if (!Entered())
            return;
        // The tests leave inLevel set, Tab held or the view at size 21, and these globals would
        // carry over into the next test.
        inLevel = false;
        IN_ResetKeys();
        ApplyViewSize(19);
        ForgedDataSetTest::TearDown();
        PF_UseRealTime();
    }

    // How many pixels of latch k, magnified, differ from the screen at bar position (x, y).
    static int LatchMismatches(int x, int y, int k)
    {
        // Surface 0 holds the tiles and surface 1 stays empty, so the pictures start at 2.
        SDL_Surface *latch = latchsurfaces[2 + k];
        int wrong = 0;
        // A latch pixel covers two by two screen pixels, and the added 1 picks the lower right of
        // the four: pixel i = 3 is read 7 columns right of the latch's left edge.
        for (int j = 0; j < latch->h; j++)
            for (int i = 0; i < latch->w; i++)
                wrong += VL_GetPixel(StatusScreenX(x) + 2 * i + 1, StatusScreenY(y) + 2 * j + 1) !=
                         SurfacePixel(latch, i, j);
        return wrong;
    }

    // Face, numbers, keys and weapon of the game as it stands.
    static void ExpectStatusBar(const char *when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(LatchMismatches(136, 4, FaceLatch()), 0) << "face";
        // Only the last digit is compared, and the level shown is one more than its index: index 9
        // would show as level 10 and end in digit 0.
        EXPECT_EQ(LatchMismatches(24, 16, LATCH_DIGIT0 + (gamerec.levelIndex + 1) % 10), 0) << "level";
        EXPECT_EQ(LatchMismatches(88, 16, LATCH_DIGIT0 + gamerec.score % 10), 0) << "score";
        // Below 10 the tens place is blank, not zero. A score of 600 has the digit 0 there, since
        // 600 / 10 % 10 is 0.
        EXPECT_EQ(LatchMismatches(80, 16, gamerec.score >= 10 ? LATCH_DIGIT0 + gamerec.score / 10 % 10 : LATCH_BLANK),
                  0)
            << "score tens";
        EXPECT_EQ(LatchMismatches(112, 16, LATCH_DIGIT0 + gamerec.lives), 0) << "lives";
        EXPECT_EQ(LatchMismatches(184, 16, LATCH_DIGIT0 + gamerec.health % 10), 0) << "health";
        EXPECT_EQ(LatchMismatches(224, 16, LATCH_DIGIT0 + gamerec.ammo % 10), 0) << "ammunition";
        EXPECT_EQ(LatchMismatches(240, 4, gamerec.keyMask & 1 ? LATCH_KEY1 : LATCH_KEYEMPTY), 0) << "key 1";
        // The weapon number is passed as the latch number itself, which holds only while
        // LATCH_KNIFE is 0.
        EXPECT_EQ(LatchMismatches(256, 8, gamerec.weapon), 0) << "weapon";
    }
};

TEST_F(ForgedPlayScreen, LatchesHoldTheTilesAndTheLatchPictures)
{
    ASSERT_NE(latchsurfaces[0], nullptr);
    // Eight tiles of 8 pixels across and nine down, which is room for 72.
    EXPECT_EQ(latchsurfaces[0]->w, 64);
    EXPECT_EQ(latchsurfaces[0]->h, 72);
    EXPECT_EQ(latchsurfaces[1], nullptr);
    CA_LoadGrChunk(TILE8CHUNK);
    // A tile takes 64 bytes in the chunk and is laid out eight to a row on the surface: tile 10
    // has its top left corner at (16, 8).
    int wrong = 0;
    for (int tile = 0; tile < TILE8COUNT; tile++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                wrong += SurfacePixel(latchsurfaces[0], 8 * (tile % 8) + x, 8 * (tile / 8) + y) !=
                         PlanarPixel(grchunks[TILE8CHUNK] + 64 * tile, 8, 8, x, y);
    EXPECT_EQ(wrong, 0) << "tile pixels";
    CA_DropGrChunk(TILE8CHUNK);

    for (int k = 0; k < LATCHPICCOUNT; k++) {
        SCOPED_TRACE(k);
        const int chunk = LATCHPICSTART + k;
        EXPECT_EQ(grchunks[chunk], nullptr) << "converted pictures are dropped";
        // picsizes counts from the first picture chunk, while grchunks counts from the start of
        // the archive.
        const pictabletype size = picsizes[chunk - FIRSTPICCHUNK];
        SDL_Surface *latch = latchsurfaces[2 + k];
        ASSERT_NE(latch, nullptr);
        EXPECT_EQ(latch->w, size.width);
        EXPECT_EQ(latch->h, size.height);
        // The chunk is loaded again only for the comparison and dropped afterwards, so that the
        // archive's cache is left as it was found.
        CA_LoadGrChunk(chunk);
        wrong = 0;
        for (int y = 0; y < size.height; y++)
            for (int x = 0; x < size.width; x++)
                wrong += SurfacePixel(latch, x, y) != PlanarPixel(grchunks[chunk], size.width, size.height, x, y);
        EXPECT_EQ(wrong, 0);
        CA_DropGrChunk(chunk);
    }
}

TEST_F(ForgedPlayScreen, TheBarShowsAtEveryViewSizeAndFollowsTheGame)
{
    for (int32_t size : {4, 19, 20}) {
        SCOPED_TRACE(size);
        ApplyViewSize(size);
        inLevel = false;
        DrawGameScreen();
        inLevel = true;
        RenderFrame();
        ExpectStatusBar("after the first frame");
        Save("playscreen-" + std::to_string(size) + ".bmp");
    }

    statrec treasure{};
    treasure.sprite = 31;
    treasure.itemType = ITEM_TREASURE2;
    statrec clip{};
    clip.sprite = 28;
    clip.itemType = ITEM_CLIP;
    // The player heads the list of actors, so the search begins with the one after, and it stops
    // at the first guard.
    objrec *guard = nullptr;
    for (objrec *actor = player->nextActor; actor && !guard; actor = actor->nextActor)
        if (actor->kind == KIND_GUARD)
            guard = actor;
    ASSERT_NE(guard, nullptr) << "the first level has a guard";
    HurtPlayer(60, guard);
    KillEnemy(guard);
    CollectItem(&treasure);
    CollectItem(&clip);
    RenderFrame();
    // The guard's hit of 60 leaves 40 health, the kill and the treasure together make 600 points,
    // and the clip raises the ammunition from the 8 of a new game to 16.
    EXPECT_EQ(gamerec.health, 40);
    EXPECT_EQ(gamerec.score, 600);
    EXPECT_EQ(gamerec.ammo, 16);
    ExpectStatusBar("after a hit, a kill and two pickups");
}

// The keys and the weapon are separate pictures in separate wells: with both keys held and each
// weapon in hand, every element lies inside the bar, keeps a clear pixel between itself and
// every other, and shows whole.
TEST_F(ForgedPlayScreen, TheBarsElementsStandApartWithBothKeysAndEveryWeapon)
{
    ApplyViewSize(19);
    inLevel = false;
    DrawGameScreen();
    inLevel = true;
    // One bit for each key: 1 is the first, 2 the second.
    gamerec.keyMask = 3;
    struct element {
        const char *what;
        int32_t x, y, latch;
    };
    for (int32_t weapon = 0; weapon < 4; weapon++) {
        SCOPED_TRACE(weapon);
        gamerec.weapon = gamerec.selectedWeapon = gamerec.bestWeapon = weapon;
        // The fields are written directly and not through a pickup, so the bar has to be told to
        // redraw both.
        ShowKeys();
        ShowWeapon();
        RenderFrame();
        const element elements[] = {{"face", 136, 4, FaceLatch()},  {"key 1", 240, 4, LATCH_KEY1},
                                    {"key 2", 240, 20, LATCH_KEY2}, {"weapon", 256, 8, LATCH_KNIFE + weapon}};
        for (const element &e : elements) {
            const pictabletype size = picsizes[LATCHPICSTART + e.latch - FIRSTPICCHUNK];
            EXPECT_EQ(LatchMismatches(e.x, e.y, e.latch), 0) << e.what;
            EXPECT_TRUE(e.x >= 0 && e.y >= 0 && e.x + size.width <= 320 && e.y + size.height <= 40) << e.what;
            for (const element &o : elements) {
                if (&o == &e)
                    continue;
                const pictabletype other = picsizes[LATCHPICSTART + o.latch - FIRSTPICCHUNK];
                // One axis is enough to keep two pictures apart. The sum is the first column or
                // row after a picture, and the strict comparison leaves it free: at x 240 a
                // picture 15 wide clears one at 256, while one 16 wide touches it.
                const bool apart = e.x + size.width < o.x || o.x + other.width < e.x ||
                                   e.y + size.height < o.y || o.y + other.height < e.y;
                EXPECT_TRUE(apart) << e.what << " touches " << o.what;
            }
        }
        Save("playscreen-keys-weapon-" + std::to_string(weapon) + ".bmp");
    }
}

TEST_F(ForgedPlayScreen, TabShowsTheBarOverAFullScreenView)
{
    // At size 21 the view takes the whole screen, the bar's place included.
    ApplyViewSize(21);
    inLevel = false;
    DrawGameScreen();
    inLevel = true;
    RenderFrame();
    EXPECT_NE(LatchMismatches(136, 4, FaceLatch()), 0) << "without Tab the view covers the bar";

    // Set directly in the key table, so Tab counts as held for each frame until it is cleared.
    keydown[SDLK_TAB] = 1;
    RenderFrame();
    EXPECT_TRUE(inLevel);
    ExpectStatusBar("with Tab held");
    // The picture's inside, away from every element.
    const pictabletype bar = picsizes[STATUSBARPIC - FIRSTPICCHUNK];
    // Design row 36 is four rows above the bar's bottom, so the screen pixel is (201, 393). It is
    // the last row the overlay draws; the bar's frame begins below it.
    EXPECT_EQ(VL_GetPixel(2 * 100 + 1, 400 - 2 * 4 + 1), PlanarPixel(grchunks[STATUSBARPIC], bar.width, bar.height, 100, 36));
    Save("playscreen-21-tab.bmp");

    // Tab is still held here, so the weapon of -1 alone must be what takes the overlay away.
    gamerec.weapon = -1;
    RenderFrame();
    EXPECT_NE(LatchMismatches(136, 4, FaceLatch()), 0) << "no overlay while the player dies";
}

}  // namespace
