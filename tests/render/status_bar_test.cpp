/*
 * Checks the status bar and the game rules behind it by calling the drawing and pickup functions,
 * then reading pixels and global game state back. The test pictures are flat colours numbered by
 * latch, so a single pixel tells which picture was drawn there. Each test starts from the
 * fixture's fresh game on a black screen, and table loops black the screen again wherever an
 * earlier case's picture could be mistaken for a new one. The functions share globals such as
 * gamerec, viewsizenum, faceTimer and randomindex, so a case must set its inputs before the call
 * it tests.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game/items.h"
#include "game/doors_statics.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "support/status_screen.h"
#include "support/child_run.h"
#include "support/screen.h"
#include "support/test_status.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// Puts the shared globals into a known state around each test. Tests change them freely, so a
// global that a new test depends on should be set here or in the test itself.
class StatusBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenTestScreen(640, 400, 8);  // scaleFactor 2
        InstallTestStatusBar();
        VL_FillScreen(0);
        StartNewGame(DIFF_NORMAL, 0);
        newGameStarted = false;
        // Together with inLevel this keeps the bar visible. Size 21 during a level would suppress
        // the drawing that most tests look for.
        viewsizenum = 19;
        inLevel = true;
        demoPlaying = demoRecording = false;
        lastAttacker = nullptr;
        faceTimer = grinTimer = 0;
        bonusflash = 0;
    }
    // Resets the flags and view size that tests change, because they are globals and would
    // otherwise outlive the fixture object.
    void TearDown() override
    {
        inLevel = false;
        demoPlaying = false;
        viewsizenum = 19;
    }

    // The latch picture shown at bar position (x, y), or -1 when the pixel there is no latch's.
    static int LatchAt(int x, int y)
    {
        // The colour is the latch number plus TEST_LATCH_COLOUR, so subtracting the base gives the
        // latch back. The background colour 0 must stay outside that range for -1 to mean that
        // nothing was drawn.
        const int colour = VL_GetPixel(StatusScreenX(x), StatusScreenY(y));
        return colour >= TEST_LATCH_COLOUR && colour < TEST_LATCH_COLOUR + LATCHPICCOUNT ? colour - TEST_LATCH_COLOUR
                                                                                        : -1;
    }
};

// The expected values follow from a bar 320 by 40 units in size, magnified and set at the bottom
// centre. At 640 x 480 the scale is 2, so y 16 lands at 480 - 80 + 32 = 432 and x 48 at 96.
TEST_F(StatusBar, ElementsArePlacedOnTheCentredBar)
{
    const struct {
        uint32_t width, height;
        int x, y;
        int screenX, screenY;
    } CASES[] = {
        {320, 200, 136, 4, 136, 164},
        {320, 200, 240, 20, 240, 180},
        {640, 400, 136, 4, 272, 328},
        {640, 400, 256, 8, 512, 336},
        {640, 480, 48, 16, 96, 432},
        // The margin of 20 pixels is rounded down to 16, and x 139 to its cell at 136.
        {360, 200, 139, 4, 152, 164},
        {1000, 600, 0, 0, 16, 480},  // scale 3: the margin of 20 becomes 16
    };
    for (const auto &c : CASES) {
        // Positions depend on the current screen size and scale, so the screen for the case must
        // be open before either function is called.
        TestScreen screen(c.width, c.height);
        EXPECT_EQ(StatusScreenX(c.x), c.screenX) << c.width << "x" << c.height << " at " << c.x;
        EXPECT_EQ(StatusScreenY(c.y), c.screenY) << c.width << "x" << c.height << " at " << c.y;
    }
}

TEST_F(StatusBar, PicturesAreCopiedMagnifiedToTheirPlace)
{
    const struct {
        uint32_t width, height;
    } SCREENS[] = {{320, 200}, {640, 400}};
    for (const auto &screen : SCREENS) {
        OpenTestScreen(screen.width, screen.height, 8);
        VL_FillScreen(0);
        // The face is 24 by 32 bar units. At scale 2 it covers 48 by 64 pixels, from (272, 328) to
        // (319, 391).
        const int s = (int)scaleFactor;
        StatusPicture(136, 4, LATCH_GRIN);
        const int x = StatusScreenX(136), y = StatusScreenY(4);
        EXPECT_EQ(VL_GetPixel(x, y), TEST_LATCH_COLOUR + LATCH_GRIN);
        // The two opposite corners must have the face colour and the pixels just outside all four
        // edges must stay black, which catches a picture that is shifted, cut or magnified
        // wrongly.
        EXPECT_EQ(VL_GetPixel(x + 24 * s - 1, y + 32 * s - 1), TEST_LATCH_COLOUR + LATCH_GRIN);
        EXPECT_EQ(VL_GetPixel(x - 1, y), 0);
        EXPECT_EQ(VL_GetPixel(x + 24 * s, y), 0);
        EXPECT_EQ(VL_GetPixel(x, y - 1), 0);
        EXPECT_EQ(VL_GetPixel(x, y + 32 * s), 0);
    }
}

// These failures are expected to end the process with status 1, so each case runs in a child and
// the test compares the exit status and the whole output. The count of 44 makes 43 the last valid
// latch.
TEST_F(StatusBar, PicturesThatCannotBeDrawnEndWithAClearMessage)
{
    const struct {
        const char *name;
        // A plain function pointer, so the lambdas below cannot capture anything and must work
        // from globals and constants.
        void (*run)();
        const char *message;
    } CASES[] = {
        {"no such latch", [] { StatusPicture(136, 4, LATCHPICCOUNT); },
         "StatusPicture: latch picture 44 does not exist\n"},
        {"a face taller than the bar",
         [] {
             // Latch surfaces sit two places further on in latchsurfaces, hence the 2 +. The
             // replacement is 100 high, and from y 4 it would reach 104 on a bar only 40 high.
             SDL_FreeSurface(latchsurfaces[2 + LATCH_GRIN]);
             latchsurfaces[2 + LATCH_GRIN] = SDL_CreateRGBSurface(SDL_SWSURFACE, 24, 100, 8, 0, 0, 0, 0);
             StatusPicture(136, 4, LATCH_GRIN);
         },
         "Status-bar picture 40 (24 x 100) does not fit at bar position 136, 4!\n"},
    };
    for (const auto &c : CASES) {
        ChildResult r = RunInChild(c.run);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.output, c.message) << c.name;
    }
}

// Field positions count cells of 8 bar pixels, so x 6 with width 6 covers bar pixels 48 to 95. A
// value too long loses its leading digits: 1234567 in six cells shows 234567.
TEST_F(StatusBar, NumbersArePaddedWithBlanksOrCutToTheirLastDigits)
{
    const struct {
        int32_t x, width, value;
        // Only the first width entries are compared. The rest are zero from initialisation and
        // carry no meaning.
        int cells[6];  // latch per cell from x on: 7 blank, 8 + d digit d
    } CASES[] = {
        {6, 6, 0, {7, 7, 7, 7, 7, 8}},
        {6, 6, 1234567, {8 + 2, 8 + 3, 8 + 4, 8 + 5, 8 + 6, 8 + 7}},
        {6, 6, 40100, {7, 8 + 4, 8 + 0, 8 + 1, 8 + 0, 8 + 0}},
        {21, 3, 100, {8 + 1, 8 + 0, 8 + 0}},
        {21, 3, 7, {7, 7, 8 + 7}},
        {14, 1, 12, {8 + 2}},
        {27, 2, 99, {8 + 9, 8 + 9}},
    };
    for (const auto &c : CASES) {
        VL_FillScreen(0);
        StatusNumber(c.x, c.width, c.value);
        for (int i = 0; i < c.width; i++)
            EXPECT_EQ(LatchAt(8 * (c.x + i), 16), c.cells[i]) << c.value << " cell " << i;
        EXPECT_EQ(LatchAt(8 * (c.x + c.width), 16), -1) << c.value << ": nothing past the field";
        if (c.x > 0) {
            EXPECT_EQ(LatchAt(8 * c.x - 1, 16), -1) << c.value << ": nothing before the field";
        }
    }
}

// For living players the expected latch is 18 + 3 * row + frame, with a new row for each 16 points
// of health lost. Health 85 has lost 15 and stays in row 0, 84 starts row 1 at latch 21, and 50
// gives row 3. At zero or below the frame is ignored and the attacker's kind picks the picture.
TEST_F(StatusBar, TheFaceShowsHealthAndTheLastAttacker)
{
    objrec dart{};
    dart.kind = KIND_DART;
    objrec guard{};
    guard.kind = KIND_GUARD;
    const struct {
        int16_t health, faceIndex;
        // lastAttacker keeps this raw pointer, so the objects must outlive the loop. The table
        // ends with null cases, which leaves no pointer to these locals behind.
        objrec *attacker;
        int32_t latch;
    } CASES[] = {
        {100, 0, nullptr, 18},      {100, 2, nullptr, 20},  {85, 1, nullptr, 19},
        {84, 0, nullptr, 21},       {50, 1, nullptr, 18 + 9 + 1}, {1, 2, nullptr, 18 + 18 + 2},
        {0, 1, nullptr, LATCH_DEAD}, {0, 0, &guard, LATCH_DEAD}, {0, 0, &dart, LATCH_DARTDEAD},
        {-20, 0, &dart, LATCH_DARTDEAD},
        {150, 0, nullptr, 18},  // more than full health still shows the healthy row
        {60, 7, nullptr, 18 + 6},  // a glance out of range shows frame 0
    };
    for (const auto &c : CASES) {
        gamerec.health = c.health;
        gamerec.faceIndex = c.faceIndex;
        lastAttacker = c.attacker;
        EXPECT_EQ(FaceLatch(), c.latch) << c.health << " " << c.faceIndex;
        ShowFace();
        EXPECT_EQ(LatchAt(136, 4), c.latch) << c.health << " " << c.faceIndex;
    }
}

// Bit 1 of the mask shows the first key and bit 2 the second. A mask of 15 gives the same two
// pictures as 3 would. The weapon number equals its latch, and weapon -1 leaves the spot black,
// which LatchAt also reports as -1.
TEST_F(StatusBar, KeysAndWeaponShowTheirPictures)
{
    const struct {
        int16_t keyMask;
        int32_t weapon;
        int key1, key2, weaponLatch;
    } CASES[] = {
        {0, 0, LATCH_KEYEMPTY, LATCH_KEYEMPTY, 0},
        {1, 1, LATCH_KEY1, LATCH_KEYEMPTY, 1},
        {2, 2, LATCH_KEYEMPTY, LATCH_KEY2, 2},
        {15, 3, LATCH_KEY1, LATCH_KEY2, 3},
        {0, -1, LATCH_KEYEMPTY, LATCH_KEYEMPTY, -1},  // no weapon in hand while dying
    };
    for (const auto &c : CASES) {
        VL_FillScreen(0);
        gamerec.keyMask = c.keyMask;
        gamerec.weapon = c.weapon;
        ShowKeys();
        ShowWeapon();
        EXPECT_EQ(LatchAt(240, 4), c.key1) << c.keyMask;
        EXPECT_EQ(LatchAt(240, 20), c.key2) << c.keyMask;
        EXPECT_EQ(LatchAt(256, 8), c.weaponLatch) << c.weapon;
    }
}

// Both conditions are needed to hide the bar: size 21 outside a level still draws, and so does
// size 20 inside one.
TEST_F(StatusBar, NothingIsDrawnDuringAFullScreenLevel)
{
    const struct {
        int32_t size;
        bool inLevel;
        bool drawn;
    } CASES[] = {{21, true, false}, {21, false, true}, {20, true, true}, {4, true, true}};
    for (const auto &c : CASES) {
        VL_FillScreen(0);
        viewsizenum = c.size;
        inLevel = c.inLevel;
        ShowFace();
        ShowScore();
        ShowKeys();
        EXPECT_EQ(LatchAt(136, 4) != -1, c.drawn) << c.size;
        // Bar x 88 is cell 11, the last digit of the six-cell score field, so it holds a digit
        // even when the score is 0.
        EXPECT_EQ(LatchAt(88, 16) != -1, c.drawn) << c.size;
        EXPECT_EQ(LatchAt(240, 4) != -1, c.drawn) << c.size;
    }
}

// Reaching the threshold exactly counts, and every threshold passed moves the next one on by
// 40000. From 100 points, adding 119900 reaches 40000, 80000 and 120000, so the next is 160000,
// while the lives go from 8 to 9 and stop.
TEST_F(StatusBar, ScoreGivesALifeEvery40000Points)
{
    const struct {
        int32_t score, next;
        int16_t lives;
        int32_t points;
        int32_t wantScore, wantNext;
        int16_t wantLives;
    } CASES[] = {
        {39990, 40000, 3, 100, 40090, 80000, 4},
        {0, 40000, 3, 80000, 80000, 120000, 5},  // two lives at once
        {0, 40000, 3, 39999, 39999, 40000, 3},
        {79000, 80000, 9, 5000, 84000, 120000, 9},  // never more than 9 lives
        {100, 40000, 8, 119900, 120000, 160000, 9},
    };
    for (const auto &c : CASES) {
        gamerec.score = c.score;
        gamerec.nextLifeScore = c.next;
        gamerec.lives = c.lives;
        VL_FillScreen(0);
        AddScore(c.points);
        EXPECT_EQ(gamerec.score, c.wantScore) << c.score << "+" << c.points;
        EXPECT_EQ(gamerec.nextLifeScore, c.wantNext) << c.score << "+" << c.points;
        EXPECT_EQ(gamerec.lives, c.wantLives) << c.score << "+" << c.points;
        EXPECT_EQ(LatchAt(8 * 11, 16), LATCH_DIGIT0 + c.wantScore % 10) << "the score is shown";
        // The test follows the threshold and not the life count, because at 9 lives the number is
        // drawn again although it does not change.
        EXPECT_EQ(LatchAt(8 * 14, 16), c.wantNext != c.next ? LATCH_DIGIT0 + c.wantLives : -1)
            << "the lives are shown when a life is earned";
    }
}

// One pickup: the state before, then the state expected after. The table fills it by position, so
// a field added or moved here means changing every row to match.
struct itemcase {
    const char *name;
    uint8_t type;
    int16_t health, ammo;
    int32_t weapon, selected, best;
    // Nonzero means an attack is under way. A clip then still adds ammunition but leaves the knife
    // in hand, where phase 0 would switch back to the selected gun.
    int16_t attackPhase;
    // After
    bool taken;
    int16_t wantHealth, wantAmmo;
    int32_t wantWeapon, wantBest;
    int32_t wantScore;
    int16_t wantKeys, wantTreasure, wantLives;
};

// The rows are chosen at the limits: health stops at 100 and ammunition at 99, and an item that
// could add nothing stays on the floor. A weapon is taken even when a better one is owned, since
// it still brings 6 rounds. Key n sets bit n - 1, so key 4 gives mask 8.
TEST_F(StatusBar, ItemsAreTakenOnlyWhenTheyHelp)
{
    const itemcase CASES[] = {
        {"medkit at 95", ITEM_MEDKIT, 95, 8, 1, 1, 1, 0, true, 100, 8, 1, 1, 0, 0, 0, 3},
        {"medkit at 100 stays", ITEM_MEDKIT, 100, 8, 1, 1, 1, 0, false, 100, 8, 1, 1, 0, 0, 0, 3},
        {"meal at 99", ITEM_MEAL, 99, 8, 1, 1, 1, 0, true, 100, 8, 1, 1, 0, 0, 0, 3},
        {"meal at 50", ITEM_MEAL, 50, 8, 1, 1, 1, 0, true, 60, 8, 1, 1, 0, 0, 0, 3},
        {"scraps at 20", ITEM_SCRAPS, 20, 8, 1, 1, 1, 0, true, 24, 8, 1, 1, 0, 0, 0, 3},
        {"gore at 10", ITEM_GORE, 10, 8, 1, 1, 1, 0, true, 11, 8, 1, 1, 0, 0, 0, 3},
        {"gore at 11 stays", ITEM_GORE, 11, 8, 1, 1, 1, 0, false, 11, 8, 1, 1, 0, 0, 0, 3},
        {"clip at 98", ITEM_CLIP, 100, 98, 1, 1, 1, 0, true, 100, 99, 1, 1, 0, 0, 0, 3},
        {"clip at 99 stays", ITEM_CLIP, 100, 99, 1, 1, 1, 0, false, 100, 99, 1, 1, 0, 0, 0, 3},
        {"dropped clip", ITEM_DROPCLIP, 100, 10, 1, 1, 1, 0, true, 100, 14, 1, 1, 0, 0, 0, 3},
        // With no ammunition the knife is in hand; a clip puts the selected gun back.
        {"clip with the knife out", ITEM_CLIP, 100, 0, 0, 1, 1, 0, true, 100, 8, 1, 1, 0, 0, 0, 3},
        {"clip during an attack", ITEM_CLIP, 100, 0, 0, 1, 1, 2, true, 100, 8, 0, 1, 0, 0, 0, 3},
        {"machine gun", ITEM_MACHINEGUN, 100, 8, 1, 1, 1, 0, true, 100, 14, 2, 2, 0, 0, 0, 3},
        {"machine gun below the chain gun", ITEM_MACHINEGUN, 100, 8, 3, 3, 3, 0, true, 100, 14, 3, 3, 0, 0, 0, 3},
        {"chain gun", ITEM_CHAINGUN, 100, 95, 1, 1, 1, 0, true, 100, 99, 3, 3, 0, 0, 0, 3},
        {"key 1", ITEM_KEY1, 100, 8, 1, 1, 1, 0, true, 100, 8, 1, 1, 0, 1, 0, 3},
        {"key 4", ITEM_KEY4, 100, 8, 1, 1, 1, 0, true, 100, 8, 1, 1, 0, 8, 0, 3},
        {"treasure 1", ITEM_TREASURE1, 100, 8, 1, 1, 1, 0, true, 100, 8, 1, 1, 100, 0, 1, 3},
        {"treasure 2", ITEM_TREASURE2, 100, 8, 1, 1, 1, 0, true, 100, 8, 1, 1, 500, 0, 1, 3},
        {"treasure 3", ITEM_TREASURE3, 100, 8, 1, 1, 1, 0, true, 100, 8, 1, 1, 1000, 0, 1, 3},
        {"treasure 4", ITEM_TREASURE4, 100, 8, 1, 1, 1, 0, true, 100, 8, 1, 1, 5000, 0, 1, 3},
        {"extra life", ITEM_EXTRALIFE, 5, 80, 1, 1, 1, 0, true, 100, 99, 1, 1, 0, 0, 1, 4},
        {"a plain static", STATIC_PLAIN, 50, 8, 1, 1, 1, 0, false, 50, 8, 1, 1, 0, 0, 0, 3},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.name);
        // Starts each row with score, keys and treasure at zero and 3 lives, so the expected
        // totals do not build up from row to row.
        StartNewGame(DIFF_NORMAL, 0);
        gamerec.health = c.health;
        gamerec.ammo = c.ammo;
        gamerec.weapon = c.weapon;
        gamerec.selectedWeapon = c.selected;
        gamerec.bestWeapon = c.best;
        gamerec.attackPhase = c.attackPhase;
        bonusflash = 0;
        grinTimer = 0;
        // A nonzero start makes the reset visible: the chain gun must bring it to 0 and other
        // items must leave it at 5.
        faceTimer = 5;
        statrec item{};
        item.sprite = 30;
        item.itemType = c.type;
        // The plain static carries this flag too and is still refused, so the item type decides
        // what happens.
        item.staticFlags = PICKUP;
        VL_FillScreen(0);
        CollectItem(&item);
        // Sprite -1 marks the item as gone from the level, while a refused item keeps its sprite
        // and causes no bonus flash.
        EXPECT_EQ(item.sprite, c.taken ? -1 : 30);
        EXPECT_EQ(bonusflash, c.taken ? 18 : 0);
        EXPECT_EQ(gamerec.health, c.wantHealth);
        EXPECT_EQ(gamerec.ammo, c.wantAmmo);
        EXPECT_EQ(gamerec.weapon, c.wantWeapon);
        EXPECT_EQ(gamerec.bestWeapon, c.wantBest);
        EXPECT_EQ(gamerec.score, c.wantScore);
        EXPECT_EQ(gamerec.keyMask, c.wantKeys);
        EXPECT_EQ(gamerec.treasureFound, c.wantTreasure);
        EXPECT_EQ(gamerec.lives, c.wantLives);
        EXPECT_EQ(grinTimer, c.type == ITEM_CHAINGUN ? 38 : 0);
        EXPECT_EQ(faceTimer, c.type == ITEM_CHAINGUN ? 0 : 5);
        // The screen was blacked before the pickup, so a digit here proves that the number was
        // redrawn. Cell 23 is the last of the health field and cell 28 the last of the ammunition
        // field.
        if (c.taken && c.wantHealth != c.health) {
            EXPECT_EQ(LatchAt(8 * 23, 16), LATCH_DIGIT0 + c.wantHealth % 10) << "the health is shown";
        }
        if (c.taken && c.wantAmmo != c.ammo) {
            EXPECT_EQ(LatchAt(8 * 28, 16), LATCH_DIGIT0 + c.wantAmmo % 10) << "the ammunition is shown";
        }
        if (c.type == ITEM_CHAINGUN) {
            EXPECT_EQ(LatchAt(136, 4), LATCH_GRIN);
            EXPECT_EQ(LatchAt(256, 8), 3);
        }
    }
}

// The pickup itself must still work when the bar is hidden. Only the drawing is left out.
TEST_F(StatusBar, TheChainGunGrinIsNotDrawnOverAFullScreenView)
{
    viewsizenum = 21;
    statrec item{};
    item.sprite = 30;
    item.itemType = ITEM_CHAINGUN;
    CollectItem(&item);
    EXPECT_EQ(item.sprite, -1);
    EXPECT_EQ(LatchAt(136, 4), -1);
}

TEST_F(StatusBar, DuringADemoTheGrinLastsExactly38Passes)
{
    demoPlaying = true;
    // Ten tics a pass would use up the 38 in four passes if the grin were timed by tics. Lasting
    // all 38 shows that a demo counts passes instead.
    frametics = 10;
    statrec item{};
    item.itemType = ITEM_CHAINGUN;
    CollectItem(&item);
    gamerec.faceIndex = 0;
    // Taking a random byte moves this index, so a value still at 0 shows that the face did not try
    // to glance during the grin.
    randomindex = 0;
    for (int pass = 0; pass < 38; pass++) {
        AnimateFace();
        ASSERT_EQ(randomindex, 0) << "pass " << pass << " still grins";
    }
    EXPECT_EQ(grinTimer, 0);
    AnimateFace();
    EXPECT_NE(randomindex, 0) << "the 39th pass looks around again";
}

// The index is stepped before the table is read, so start index 0 compares the timer with 8 and
// picks the frame from 109. The top two bits of that second byte give 0 to 3. A glance sets the
// timer back to 0, otherwise the tics stay added for the next pass.
TEST_F(StatusBar, TheFaceGlancesWhenItsTimerPassesARandomByte)
{
    // The random table starts 0, 8, 109, 220, 222, 241, ...
    const struct {
        int32_t startIndex, timer, tics;
        bool glances;
        int16_t faceIndex;
        int32_t wantTimer;
    } CASES[] = {
        {0, 0, 9, true, 1, 0},    // 9 > 8; then 109 >> 6 = 1
        {0, 0, 8, false, 0, 8},   // 8 is not above 8
        {2, 200, 21, true, 1, 0},  // 221 > 220; 222 >> 6 = 3 becomes 1
        {3, 0, 1, false, 0, 1},   // 1 is not above 222
    };
    for (const auto &c : CASES) {
        randomindex = c.startIndex;
        faceTimer = c.timer;
        frametics = c.tics;
        gamerec.faceIndex = 0;
        VL_FillScreen(0);
        AnimateFace();
        EXPECT_EQ(gamerec.faceIndex, c.faceIndex) << c.startIndex << " " << c.tics;
        EXPECT_EQ(faceTimer, c.wantTimer) << c.startIndex << " " << c.tics;
        // The face is drawn only on a glance, so the black screen must remain when the timer has
        // not passed the byte.
        EXPECT_EQ(LatchAt(136, 4) != -1, c.glances) << c.startIndex << " " << c.tics;
    }
}

}  // namespace
