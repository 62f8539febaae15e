// The cheat combinations, the debug keys, the map overview and screenshots, on the first level of
// the forged data set through the real start-up, under virtual time. The player holds keys as SDL
// events and types at the prompts and windows while the program polls or waits.
#include "menus/debug_keys.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game/player.h"
#include "game/sight_damage.h"
#include "input/input_manager.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "render/compose.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "support/fake_devices.h"
#include "support/forged_data.h"
#include "support/key_script.h"
#include "support/temp_dir.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// Pushes key events, calls the game's handlers directly and checks what changed: globals, a digest
// of the game state, pixels of the draw buffer and files in the working directory. The fixture
// gives each test virtual time, a scratch folder and a fresh level, and clears the globals
// afterwards. Prompts and windows wait for keys, so a test queues them with TypeKeys before it
// calls a handler, and KeysTyped then tells how many were used. Copies of the screen keep the
// buffer's pitch, so pixel x, y is at y * pitch + x.
std::vector<uint8_t> Screen()
{
    const uint8_t *pixels = static_cast<const uint8_t *>(drawBuffer->pixels);
    return std::vector<uint8_t>(pixels, pixels + drawBuffer->pitch * drawBuffer->h);
}

// A file that can't be opened gives an empty vector, not an error.
std::vector<char> FileBytes(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// lstat also finds a link whose target is missing, which stat would report as absent.
bool Exists(const char *name)
{
    struct stat st;
    return lstat(name, &st) == 0;
}

// Holds the keys down as the input manager sees them.
void Hold(const std::vector<int> &keys)
{
    // The keys count as held only after IN_PumpEvents has handled the events. Nothing here lets
    // them go again, so a test calls IN_ResetKeys before its next combination.
    for (int key : keys)
        PushKey(key, true);
    IN_PumpEvents();
}

// The first level of a new game on the play screen, in a scratch working directory.
class Cheats : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake devices and the virtual clock go in before start-up, so the program never
        // begins on real time.
        FakeDevicesInstall();
        PF_UseVirtualTime(5000);
        ASSERT_NO_FATAL_FAILURE(StartProgramOnce());
        // The folder is remembered after start-up and left only then, so TearDown can return to it
        // and files such as screenshots land in the scratch folder.
        ASSERT_TRUE(getcwd(previous, sizeof previous));
        ASSERT_EQ(chdir(MakeTempDir().c_str()), 0);
        ApplyViewSize(16);
        // These globals belong to the process and outlive a test, so they are set both here and in
        // TearDown.
        godMode = 0;
        walkThroughWalls = fpsshown = debugKeysUnlocked = debugMode = false;
        singleStepDelay = extraVbls = 0;
        bordercolor = 127;
        // Comes last because it draws the play screen, which needs the view size and the border
        // colour set above.
        NewLevel(0, 0);
    }
    void TearDown() override
    {
        godMode = 0;
        walkThroughWalls = fpsshown = debugKeysUnlocked = debugMode = false;
        singleStepDelay = extraVbls = 0;
        bordercolor = 127;
        inLevel = false;
        FakeDevicesInstall();
        usemouse = mousegrabbed = false;
        IN_ResetKeys();
        PF_UseRealTime();
        ASSERT_EQ(chdir(previous), 0);
    }

    // Both numbers count from 0. levelIndex is set between StartNewGame and SetupLevel so that the
    // level built is the one asked for. The keys are reset at the end so that none is still down
    // from an earlier case.
    static void NewLevel(int16_t episode, int16_t levelIndex)
    {
        StartNewGame(DIFF_NORMAL, episode);
        gamerec.levelIndex = levelIndex;
        newGameStarted = false;
        SetupLevel();
        levelend = LEVEL_PLAYING;
        inLevel = true;
        DrawGameScreen();
        IN_ResetKeys();
    }

    char previous[4096];
};

TEST_F(Cheats, EachCombinationWithItsEffects)
{
    const struct {
        const char *name;
        std::vector<int> held;
        bool goobers;
        void (*prepare)();
        int waits;            // messages shown, each closed by a key
        bool sameState;       // the game is left as it was
        void (*check)();
    } cases[] = {
        {"item cheat", {SDLK_j, SDLK_u, SDLK_y}, false, [] { gamerec.health = 40; gamerec.score = 5000; }, 1, false,
         [] {
             const int32_t tics = gamerec.levelTics;
             EXPECT_EQ(tics, 42000) << "the penalty on the level time";
             EXPECT_EQ(gamerec.health, 100);
             EXPECT_EQ(gamerec.ammo, 99);
             EXPECT_EQ(gamerec.keyMask, 3);
             EXPECT_EQ(gamerec.score, 0);
             EXPECT_EQ(gamerec.bestWeapon, WEAPON_CHAINGUN);
             EXPECT_EQ(gamerec.weapon, WEAPON_CHAINGUN);
             EXPECT_EQ(gamerec.selectedWeapon, WEAPON_CHAINGUN);
         }},
        {"item cheat leaves the knife in hand when the chain gun is there already", {SDLK_j, SDLK_u, SDLK_y}, false,
         [] {
             gamerec.bestWeapon = WEAPON_CHAINGUN;
             gamerec.weapon = gamerec.selectedWeapon = WEAPON_KNIFE;
         },
         1, false, [] { EXPECT_EQ(gamerec.weapon, WEAPON_KNIFE); }},
        {"two of the three keys", {SDLK_j, SDLK_u}, false, nullptr, 0, true, nullptr},
        {"debug unlock with --goobers", {SDLK_DELETE, SDLK_INSERT, SDLK_F11}, true, nullptr, 1, true,
         [] { EXPECT_TRUE(debugKeysUnlocked); }},
        {"debug unlock refused without --goobers", {SDLK_DELETE, SDLK_INSERT, SDLK_F11}, false, nullptr, 0, true,
         [] { EXPECT_FALSE(debugKeysUnlocked); }},
        {"joke", {SDLK_v, SDLK_e, SDLK_n}, false, nullptr, 1, true, nullptr},
        {"item cheat and joke together, both shown", {SDLK_j, SDLK_u, SDLK_y, SDLK_v, SDLK_e, SDLK_n}, false, nullptr,
         2, false, [] { EXPECT_EQ(gamerec.health, 100); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NewLevel(0, 0);
        debugKeysUnlocked = false;
        debugMode = c.goobers;
        if (c.prepare)
            c.prepare();
        // Taken after prepare, so the comparison shows only what the combination itself did.
        const uint64_t before = GameStateDigest();
        const std::vector<uint8_t> screenBefore = Screen();
        // Static because the hook below is a plain function pointer and its lambda can't capture.
        // It keeps its value from case to case and so has to be cleared.
        static std::vector<uint8_t> shown;
        shown.clear();
        TypeKeys(std::vector<int>(static_cast<size_t>(c.waits), SDLK_SPACE));
        static void (*type)(fakedevices *);
        // TypeKeys has set its own hook by now, so this must come after it. The new hook copies
        // the screen at the first wait, while the message is still up, and then passes on to the
        // saved one, which types the key that closes it.
        type = fake.onWait;
        fake.onWait = [](fakedevices *d) {
            if (shown.empty())
                shown = Screen();
            type(d);
        };
        for (int key : c.held)
            PushKey(key, true);
        IN_PumpEvents();
        CheckCheatCombos();
        EXPECT_EQ(KeysTyped(), static_cast<size_t>(c.waits));
        // Checked beside the count of keys: a message too many would wait without a key, and a
        // missing one would leave a key unused.
        EXPECT_EQ(fake.waits, c.waits);
        EXPECT_EQ(GameStateDigest() == before, c.sameState);
        if (c.waits) {
            // The message stands in the middle of the view.
            const size_t middle = static_cast<size_t>(80 * drawBuffer->pitch);
            // Row 80 is compared over 320 pixels, as it was before the combination and as it was
            // during the first wait.
            ASSERT_FALSE(shown.empty());
            EXPECT_NE(std::vector<uint8_t>(shown.begin() + middle, shown.begin() + middle + 320),
                      std::vector<uint8_t>(screenBefore.begin() + middle, screenBefore.begin() + middle + 320));
        }
        if (c.check)
            c.check();
        IN_ResetKeys();
    }
}

// Sets up a case of the debug key table: state before the key.
struct debugcase {
    const char *name;
    std::vector<int> held;    // besides Tab
    std::vector<int> typed;   // at the prompt, or the key that closes the window
    // prepare and check may both be null, for a case that needs no special state or has no further
    // effect to look at.
    void (*prepare)();
    int32_t result;
    bool sameState;           // the game record, grids and actors are left as they were
    void (*check)();
};

TEST_F(Cheats, EachDebugKeyDoesWhatItSays)
{
    const std::vector<int> close = {SDLK_SPACE};
    // Key n at the K prompt sets bit n - 1 of keyMask: key 2 turns 1 into 3, and key 4 gives 8.
    // Numbers out of range leave the old value, so 51 keeps a delay of 14 and 9 keeps 2 extra
    // VBLs; those cases start from a value other than 0 to show it.
    const debugcase cases[] = {
        {"C object counts", {SDLK_c}, close, nullptr, 1, true, nullptr},
        {"D frame-rate counter on", {SDLK_d}, close, nullptr, 1, true, [] { EXPECT_TRUE(fpsshown); }},
        {"D frame-rate counter off", {SDLK_d}, close, [] { fpsshown = true; }, 1, true,
         [] { EXPECT_FALSE(fpsshown); }},
        {"E level end", {SDLK_e}, {}, nullptr, 0, true, [] { EXPECT_EQ(levelend, LEVEL_COMPLETED); }},
        {"E with F: both act", {SDLK_e, SDLK_f}, close, nullptr, 1, true,
         [] { EXPECT_EQ(levelend, LEVEL_COMPLETED); }},
        {"F position", {SDLK_f}, close, nullptr, 1, true, nullptr},
        {"G god mode on", {SDLK_g}, close, nullptr, 1, true, [] { EXPECT_EQ(godMode, 1); }},
        {"G god mode without flash", {SDLK_g}, close, [] { godMode = 1; }, 1, true, [] { EXPECT_EQ(godMode, 2); }},
        {"G god mode off", {SDLK_g}, close, [] { godMode = 2; }, 1, true, [] { EXPECT_EQ(godMode, 0); }},
        {"H hurts", {SDLK_h}, {}, nullptr, 0, false, [] { EXPECT_EQ(gamerec.health, 84); }},
        {"H in god mode", {SDLK_h}, {}, [] { godMode = 1; }, 0, true, [] { EXPECT_EQ(gamerec.health, 100); }},
        {"I free items", {SDLK_i}, close, [] { gamerec.health = 30; }, 1, false,
         [] {
             EXPECT_EQ(gamerec.score, 100000);
             EXPECT_EQ(gamerec.lives, 3 + 2) << "the score passed two extra lives";
             EXPECT_EQ(gamerec.health, 100);
             EXPECT_EQ(gamerec.bestWeapon, WEAPON_MACHINEGUN);
             EXPECT_EQ(gamerec.ammo, 8 + 6 + 50) << "the new gun's rounds and fifty";
         }},
        {"I with the chain gun and full ammo", {SDLK_i}, close,
         [] {
             gamerec.bestWeapon = WEAPON_CHAINGUN;
             gamerec.ammo = 90;
         },
         1, false,
         [] {
             EXPECT_EQ(gamerec.bestWeapon, WEAPON_CHAINGUN);
             // 90 rounds and fifty more would be 140, so this shows the limit of 99.
             EXPECT_EQ(gamerec.ammo, 99);
         }},
        {"K key 2", {SDLK_k}, {SDLK_2, SDLK_RETURN}, [] { gamerec.keyMask = 1; }, 1, false,
         [] { EXPECT_EQ(gamerec.keyMask, 3); }},
        {"K key 4", {SDLK_k}, {SDLK_4, SDLK_RETURN}, nullptr, 1, false, [] { EXPECT_EQ(gamerec.keyMask, 8); }},
        {"K no key 5", {SDLK_k}, {SDLK_5, SDLK_RETURN}, nullptr, 1, true, [] { EXPECT_EQ(gamerec.keyMask, 0); }},
        {"K no key 0", {SDLK_k}, {SDLK_0, SDLK_RETURN}, nullptr, 1, true, nullptr},
        {"K cancelled", {SDLK_k}, {SDLK_ESCAPE}, nullptr, 1, true, nullptr},
        {"L level results", {SDLK_l}, close, [] { levelresults[2] = {50, 0, 100, 125}; }, 1, true, nullptr},
        {"N no clipping", {SDLK_n}, close, nullptr, 1, true, [] { EXPECT_TRUE(walkThroughWalls); }},
        {"N clipping again", {SDLK_n}, close, [] { walkThroughWalls = true; }, 1, true,
         [] { EXPECT_FALSE(walkThroughWalls); }},
        {"O map overview", {SDLK_o}, close, nullptr, 1, true, nullptr},
        {"P screenshot", {SDLK_p}, close, nullptr, 1, true, [] { EXPECT_TRUE(Exists("WSHOT000.BMP")); }},
        {"S slow motion", {SDLK_s}, {SDLK_2, SDLK_0, SDLK_RETURN}, nullptr, 1, true,
         [] { EXPECT_EQ(singleStepDelay, 20); }},
        {"S slow motion at most 50", {SDLK_s}, {SDLK_5, SDLK_1, SDLK_RETURN}, [] { singleStepDelay = 14; }, 1, true,
         [] { EXPECT_EQ(singleStepDelay, 14); }},
        {"S slow motion off", {SDLK_s}, {SDLK_0, SDLK_RETURN}, [] { singleStepDelay = 14; }, 1, true,
         [] { EXPECT_EQ(singleStepDelay, 0); }},
        {"T nothing", {SDLK_t}, {}, nullptr, 1, true, nullptr},
        {"V extra VBLs", {SDLK_v}, {SDLK_8, SDLK_RETURN}, nullptr, 1, true, [] { EXPECT_EQ(extraVbls, 8); }},
        {"V at most 8", {SDLK_v}, {SDLK_9, SDLK_RETURN}, [] { extraVbls = 2; }, 1, true,
         [] { EXPECT_EQ(extraVbls, 2); }},
        {"X extra stuff", {SDLK_x}, close, nullptr, 1, true, nullptr},
        {"a key without a use", {SDLK_z}, {}, nullptr, 0, true, nullptr},
        {"the first key of the list decides", {SDLK_g, SDLK_n}, close, nullptr, 1, true,
         [] {
             // G and N are both down, but only G may act.
             EXPECT_EQ(godMode, 1);
             EXPECT_FALSE(walkThroughWalls);
         }},
    };
    for (const debugcase &c : cases) {
        SCOPED_TRACE(c.name);
        NewLevel(0, 0);
        godMode = 0;
        walkThroughWalls = fpsshown = false;
        singleStepDelay = extraVbls = 0;
        if (c.prepare)
            c.prepare();
        const uint64_t before = GameStateDigest();
        // Must come before HandleDebugKey, which does not return until its prompt or window has
        // had its keys.
        TypeKeys(c.typed);
        PushKey(SDLK_TAB, true);
        // Tab was only queued above. Hold pumps the events, so Tab and the other keys are down
        // together when the handler looks.
        Hold(c.held);
        EXPECT_EQ(HandleDebugKey(), c.result);
        EXPECT_EQ(KeysTyped(), c.typed.size()) << "every key typed was read";
        // The digest does not take in globals such as godMode, singleStepDelay or levelend. A case
        // can therefore change one of them and still be marked as leaving the state the same.
        EXPECT_EQ(GameStateDigest() == before, c.sameState);
        if (c.check)
            c.check();
        IN_ResetKeys();
    }
    // The case for L filled this entry, and TearDown does not clear it.
    levelresults[2] = {};
}

TEST_F(Cheats, BorderColourFromTheNumberTyped)
{
    // The expected colours go up in steps of four. Number 0 gives 127 and 29 gives 127 + 4 * 29 =
    // 243; 30 starts again at 19, so 56 gives 19 + 4 * 26 = 123. From 57 on the table expects 127,
    // and without a number the colour stays at 60.
    const struct {
        std::vector<int> typed;
        uint8_t colour;
    } cases[] = {
        {{SDLK_0, SDLK_RETURN}, 127},       {{SDLK_2, SDLK_9, SDLK_RETURN}, 243}, {{SDLK_3, SDLK_0, SDLK_RETURN}, 19},
        {{SDLK_5, SDLK_6, SDLK_RETURN}, 123}, {{SDLK_5, SDLK_7, SDLK_RETURN}, 127}, {{SDLK_9, SDLK_9, SDLK_RETURN}, 127},
        {{SDLK_1, SDLK_ESCAPE}, 60},         {{SDLK_a, SDLK_RETURN}, 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        bordercolor = 60;
        // Draws the border in the old colour first, so the pixel read below can only have the new
        // one if the key drew it again.
        DrawViewBorder();
        TypeKeys(c.typed);
        Hold({SDLK_TAB, SDLK_b});
        EXPECT_EQ(HandleDebugKey(), 0);
        EXPECT_EQ(KeysTyped(), c.typed.size());
        EXPECT_EQ(bordercolor, c.colour);
        // The border around the view is drawn at once in the new colour.
        EXPECT_EQ(VL_GetPixel(1, 1), c.colour);
        IN_ResetKeys();
    }
}

TEST_F(Cheats, WarpGoesToALevelOfTheEpisodeAndRefusesOthers)
{
    const struct {
        const char *name;
        std::vector<int> typed;
        int16_t levelIndex;  // after the warp, or -1 for none
    } cases[] = {
        {"the secret level", {SDLK_1, SDLK_0, SDLK_RETURN}, 9},
        {"the first level", {SDLK_1, SDLK_RETURN}, 0},
        {"no level 0", {SDLK_0, SDLK_RETURN}, -1},
        {"no level 11", {SDLK_1, SDLK_1, SDLK_RETURN}, -1},
        {"no level 99", {SDLK_9, SDLK_9, SDLK_RETURN}, -1},
        {"not a number", {SDLK_x, SDLK_RETURN}, -1},
        {"nothing typed", {SDLK_RETURN}, -1},
        {"cancelled", {SDLK_5, SDLK_ESCAPE}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts on the third level of the second episode. Index 2 is the goal of no warp in the
        // table, so a refused warp can't be mistaken for one that worked.
        NewLevel(1, 2);
        TypeKeys(c.typed);
        Hold({SDLK_TAB, SDLK_w});
        EXPECT_EQ(HandleDebugKey(), 1);
        EXPECT_EQ(KeysTyped(), c.typed.size());
        EXPECT_EQ(gamerec.episode, 1);
        // The player types numbers from 1 and the record counts from 0, so 10 leads to index 9.
        // For a refused warp the index must still be 2.
        EXPECT_EQ(gamerec.levelIndex, c.levelIndex < 0 ? 2 : c.levelIndex);
        EXPECT_EQ(levelend, c.levelIndex < 0 ? LEVEL_PLAYING : LEVEL_WARPED);
        IN_ResetKeys();
    }
}

TEST_F(Cheats, QuitKeyEndsTheProgramNormally)
{
    // The statement runs in a child process. exit(3) is reached only if HandleDebugKey returns, so
    // status 0 proves that the key ended the program, and the pattern demands that nothing was
    // written to standard error.
    EXPECT_EXIT(
        {
            PrepareDeathTest();
            Hold({SDLK_TAB, SDLK_q});
            HandleDebugKey();
            exit(3);
        },
        ::testing::ExitedWithCode(0), "^$");
}

// In a fresh process, through the hooks start-up installs: the unlock, then Tab with G.
[[noreturn]] void UnlockThenGodMode(bool goobers)
{
    PrepareDeathTest();
    debugMode = goobers;
    // One key closes the message of the unlock, the other the window of god mode. When the unlock
    // is refused, neither is needed.
    TypeKeys({SDLK_SPACE, SDLK_SPACE});
    Hold({SDLK_DELETE, SDLK_INSERT, SDLK_F11});
    CheckPlayKeys();
    // The unlock's keys must be up again, or the second CheckPlayKeys would see them together with
    // Tab and G.
    IN_ResetKeys();
    Hold({SDLK_TAB, SDLK_g});
    CheckPlayKeys();
    // Goes to standard error because that is the stream EXPECT_EXIT matches its pattern against.
    fprintf(stderr, "unlocked %d god %d\n", debugKeysUnlocked, godMode);
    exit(0);
}

TEST_F(Cheats, DebugKeysNeedTheUnlockAndTheUnlockNeedsGoobers)
{
    // In this style the child runs the test program again from its start instead of going on from
    // a fork, so it goes through the whole start-up itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(UnlockThenGodMode(true), ::testing::ExitedWithCode(0), "unlocked 1 god 1\n");
    EXPECT_EXIT(UnlockThenGodMode(false), ::testing::ExitedWithCode(0), "unlocked 0 god 0\n");
}

TEST_F(Cheats, ScreenshotHoldsTheScreenInThePaletteShown)
{
    uint8_t *pixels = VL_LockDrawBuffer();
    // The values wrap at 256 and differ between neighbours in both directions, so a picture that
    // is shifted, mirrored or upside down does not match.
    for (int y = 0; y < drawBuffer->h; y++)
        for (int x = 0; x < drawBuffer->w; x++)
            pixels[y * drawPitch + x] = static_cast<uint8_t>(x * 7 + y * 3);
    VL_UnlockDrawBuffer();
    // A red flash is on: the picture is taken in the colours the player sees.
    SDL_Color shown[256];
    for (int i = 0; i < 256; i++)
        shown[i] = {static_cast<Uint8>(255 - i), static_cast<Uint8>(i / 2), static_cast<Uint8>(i), 0};
    VL_SetPalette(shown);
    const std::vector<uint8_t> screen = Screen();
    // A fixed umask makes the expected mode certain: 0666 without 022 is 0644. The umask and the
    // palette are put back before the first assertion, since a failed one leaves the test at once.
    const mode_t mask = umask(022);
    const bool written = TakeScreenshot();
    umask(mask);
    VL_SetPalette(basePalette);
    ASSERT_TRUE(written);

    struct stat st;
    ASSERT_EQ(stat("WSHOT000.BMP", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "readable as any file the player makes";
    const int w = drawBuffer->w, h = drawBuffer->h;
    // A file header of 14 bytes, an info header of 40, four bytes for each of 256 colours, then
    // one byte a pixel. A screen of 320 by 200 would make 14 + 40 + 1024 + 64000 = 65078.
    EXPECT_EQ(FileBytes("WSHOT000.BMP").size(), 14u + 40u + 256u * 4u + static_cast<size_t>(w * h));
    SDL_Surface *shot = SDL_LoadBMP("WSHOT000.BMP");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, w);
    EXPECT_EQ(shot->h, h);
    ASSERT_EQ(shot->format->BitsPerPixel, 8);
    ASSERT_NE(shot->format->palette, nullptr);
    ASSERT_EQ(shot->format->palette->ncolors, 256);
    for (int i = 0; i < 256; i++) {
        const SDL_Color &c = shot->format->palette->colors[i];
        EXPECT_TRUE(c.r == shown[i].r && c.g == shown[i].g && c.b == shown[i].b) << "colour " << i;
    }
    // Wrong pixels are counted, so a bad picture gives one message and not thousands. Each side
    // uses its own pitch, because rows in memory can be longer than the picture is wide.
    int wrong = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            wrong += static_cast<const uint8_t *>(shot->pixels)[y * shot->pitch + x] != screen[y * drawPitch + x];
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(shot);
}

TEST_F(Cheats, ScreenshotsNeverReplaceAFile)
{
    // The file sits between the two names the screenshots should get, so the second one has to
    // step over it from 000 to 002.
    WriteTextFile("WSHOT001.BMP", "the player's own file");
    VL_FillScreen(1);
    ASSERT_TRUE(TakeScreenshot());
    const std::vector<char> first = FileBytes("WSHOT000.BMP");
    // Another colour makes the second picture differ from the first, so the comparisons below can
    // tell them apart.
    VL_FillScreen(2);
    ASSERT_TRUE(TakeScreenshot());
    EXPECT_EQ(FileBytes("WSHOT000.BMP"), first) << "the first screenshot stays";
    const std::vector<char> own = FileBytes("WSHOT001.BMP");
    EXPECT_EQ(std::string(own.begin(), own.end()), "the player's own file");
    EXPECT_TRUE(Exists("WSHOT002.BMP")) << "the second goes to the next free name";
    EXPECT_NE(FileBytes("WSHOT002.BMP"), first);

    // With every name taken nothing is written, and nothing is left behind.
    char name[] = "WSHOT000.BMP";
    // Names 000 to 002 are in use already, so this fills the remaining 997 of the 1000. Each
    // number has three digits, so every name fits the buffer of the first.
    for (int i = 3; i < 1000; i++) {
        std::snprintf(name, sizeof name, "WSHOT%03d.BMP", i);
        WriteTextFile(name, "taken");
    }
    EXPECT_FALSE(TakeScreenshot());
    // Five bytes are the text "taken", so the last name was not overwritten.
    EXPECT_EQ(FileBytes("WSHOT999.BMP").size(), 5u);
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator("."))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1000) << "no temporary file stays";
}

TEST_F(Cheats, ScreenshotThatCannotBeWrittenSaysSo)
{
    // A working directory that is gone takes no file, whoever runs the test.
    const std::string dir = MakeTempDir();
    // The process can stay in a folder that has been removed, but no file can be made there.
    // TearDown leaves it through the saved path.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_EQ(rmdir(dir.c_str()), 0);
    EXPECT_FALSE(TakeScreenshot());

    // The window for the failure is wider than the one for "Screenshot taken" (18 cells wide,
    // from x 88 to 232 with its frame around it).
    static uint8_t beyond;
    TypeKeys({SDLK_SPACE});
    static void (*type)(fakedevices *);
    type = fake.onWait;
    fake.onWait = [](fakedevices *d) {
        // Read during the wait, before the key closes the window. x 76 is left of 88, where the
        // frame of the smaller window would begin, so that window could not have coloured this
        // pixel.
        beyond = VL_GetPixel(76, 80);
        type(d);
    };
    Hold({SDLK_TAB, SDLK_p});
    EXPECT_EQ(HandleDebugKey(), 1) << "the game goes on";
    EXPECT_EQ(KeysTyped(), 1u);
    EXPECT_EQ(beyond, 15) << "the failure is shown in its own window";
}

// The overview of a level built tile by tile.
TEST_F(Cheats, MapOverviewShowsWallsDoorsAndActorsWhereTheyAre)
{
    // The real level is wiped so that only the tiles set below can appear on the map.
    std::memset(tilegrid, 0, sizeof tilegrid);
    std::memset(actorgrid, 0, sizeof actorgrid);
    std::memset(visgrid, 0, sizeof visgrid);
    std::memset(mapplanes[1], 0, MAPSIZE * MAPSIZE * sizeof mapplanes[1][0]);
    objrec guard{}, corpse{};
    guard.actorFlags = TARGETABLE;
    // A cell of actorgrid holds either a small number for a wall, door or static, or the address
    // of an actor. Only guard carries TARGETABLE, so the two actors must be drawn differently.
    const uintptr_t guardCell = reinterpret_cast<uintptr_t>(&guard);
    const uintptr_t corpseCell = reinterpret_cast<uintptr_t>(&corpse);

    const struct {
        const char *name;
        int x, y;
        uintptr_t cell;   // actorgrid
        uint16_t object;  // plane 1
        bool seen;
        // Colours expected in the two halves of the overview. The left one shows what kind of tile
        // it is, and whether it was seen where nothing else is drawn; the right one shows the low
        // byte of the cell, hence the casts of the addresses.
        uint8_t left, right;
    } cases[] = {
        {"wall", 3, 4, 1, 0, false, 154, 1},
        {"wall seen", 4, 4, 12, 0, true, 154, 12},
        {"door", 5, 6, 0x85, 0, false, 146, 0x85},
        {"blocking static", 7, 8, 64, 0, false, 158, 64},
        {"pushwall", 9, 10, 3, 98, false, 171, 3},
        {"shootable actor", 11, 12, guardCell, 0, false, 72, static_cast<uint8_t>(guardCell)},
        {"actor that cannot be shot, on a tile seen", 13, 14, corpseCell, 0, true, 111,
         static_cast<uint8_t>(corpseCell)},
        {"floor seen", 15, 16, 0, 0, true, 111, 0},
        {"floor not seen", 17, 18, 0, 0, false, 0, 0},
        {"the last tile", 63, 63, 1, 0, false, 154, 1},
    };
    for (const auto &c : cases) {
        // The grids are indexed by x and then y, but the map plane is one array stored row by row:
        // tile 3, 4 is at 4 * 64 + 3 = 259.
        actorgrid[c.x][c.y] = c.cell;
        mapplanes[1][c.y * MAPSIZE + c.x] = c.object;
        visgrid[c.x][c.y] = c.seen;
    }
    // The player's tile is marked as seen as well, so the player's colour has to win over that of
    // seen floor.
    player->cellX = 20;
    player->cellY = 21;
    visgrid[20][21] = 1;
    // A colour that no case expects on the left, so pixels the overview did not touch can be
    // recognised around the map.
    VL_FillScreen(200);
    DrawMapOverview();

    // Gives the colour of a two by two block, or -1 when its four pixels differ. No expected
    // colour is negative, so a tile drawn at the wrong size or half a tile off fails.
    auto block = [](int x, int y) {
        const uint8_t c = VL_GetPixel(x, y);
        return VL_GetPixel(x + 1, y) == c && VL_GetPixel(x, y + 1) == c && VL_GetPixel(x + 1, y + 1) == c ? c : -1;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A tile takes two pixels each way, so 64 tiles make 128. The left map covers x 32 to 159,
        // the right one 160 to 287, and both y 16 to 143; the last tile, 63, 63, starts at 158,
        // 142 on the left.
        EXPECT_EQ(block(32 + 2 * c.x, 16 + 2 * c.y), c.left);
        EXPECT_EQ(block(160 + 2 * c.x, 16 + 2 * c.y), c.right);
    }
    EXPECT_EQ(block(32 + 40, 16 + 42), 15) << "the player";
    EXPECT_EQ(VL_GetPixel(31, 16), 200) << "nothing left of the map";
    EXPECT_EQ(VL_GetPixel(288, 16), 200) << "nothing right of it";
    EXPECT_EQ(VL_GetPixel(32, 144), 200) << "nothing below it";
    // guard and corpse live on this function's stack, so their addresses must be out of the grid
    // before it returns.
    std::memset(actorgrid, 0, sizeof actorgrid);
}

}  // namespace
