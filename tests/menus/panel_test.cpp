// The control panel and the title loop on the forged full data set, started headless through the
// real start-up under virtual time. The player is a script of key presses spaced out in virtual
// time, played while the program polls the mouse (every menu and acknowledgement wait does).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/options.h"
#include "menus/savegame.h"
#include "frame/title.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/game_menus.h"
#include "menus/panel.h"
#include "platform/clock.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"
#include "sound/sound_manager.h"
#include "support/fake_devices.h"
#include "support/forged_data.h"
#include "support/key_script.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "support/panel_fixture.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

TEST_F(Panel, MainMenuCursor)
{
    const struct {
        const char *name;
        int16_t from;
        std::vector<keystep> steps;
    } cases[] = {
        // Save Game is inactive outside a game and skipped.
        {"down skips the inactive entry", MAIN_LOADGAME, Taps({SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN})},
        {"up wraps from the first entry to the last", 0, Taps({SDLK_UP, SDLK_UP, SDLK_RETURN})},
        {"a letter jumps to its entry", 0, Taps({SDLK_b, SDLK_RETURN})},
        {"a letter no active entry starts with changes nothing", 0, Taps({SDLK_x, SDLK_b, SDLK_RETURN})},
        // From Sound the only other entry with an S is Save Game, which cannot be chosen.
        {"a letter skips an inactive entry", MAIN_SOUND, Taps({SDLK_s, SDLK_b, SDLK_RETURN})},
        {"declining to quit returns to the menu", 0, Taps({SDLK_ESCAPE, SDLK_n, SDLK_b, SDLK_RETURN})},
        {"left alt does not back out", 0, Taps({SDLK_LALT, SDLK_b, SDLK_RETURN})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mainmenuinfo.position = c.from;
        UseScript(c.steps);
        MN_Open(0);
        // Every case leaves through "Back to Demo", which starts the title song again.
        EXPECT_EQ(mainmenuinfo.position, MAIN_BACK);
        EXPECT_EQ(menusong, 7);
        EXPECT_TRUE(ScriptDone()) << "the menu closed before the script ended";
        EXPECT_FALSE(newGameStarted);
        EXPECT_TRUE(paletteDimmed) << "back to the demo fades out";
    }
}

TEST_F(Panel, LetterOnlyMovesTheCursor)
{
    // q moves to Quit without choosing it: the menu goes on, and b then Return leaves.
    std::vector<keystep> steps = Taps({SDLK_q});
    steps.push_back({0, false, [] { EXPECT_EQ(lastchar, 0) << "the jump resets the keys"; }, false, 400});
    for (const keystep &s : Taps({SDLK_b, SDLK_RETURN}))
        steps.push_back(s);
    UseScript(steps);
    MN_Open(0);
    EXPECT_EQ(mainmenuinfo.position, MAIN_BACK);
}

TEST_F(Panel, NewGameByEpisodeAndDifficulty)
{
    const struct {
        const char *name;
        std::vector<keystep> steps;
        bool started;
        int16_t difficulty, episode;
    } cases[] = {
        {"first episode, offered difficulty", Taps({SDLK_RETURN, SDLK_RETURN, SDLK_RETURN}), true, DIFF_NORMAL, 0},
        // The episode menu's entries are two rows apart, with spacers skipped by the cursor.
        {"third episode, hardest", Taps({SDLK_RETURN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN, SDLK_DOWN, SDLK_RETURN}),
         true, DIFF_HARD, 2},
        {"backing out of the difficulty goes back to the episodes",
         Taps({SDLK_RETURN, SDLK_RETURN, SDLK_ESCAPE, SDLK_UP, SDLK_RETURN, SDLK_UP, SDLK_RETURN}), true, DIFF_EASY,
         5},
        {"backing out of the episodes goes back to the main menu",
         Taps({SDLK_RETURN, SDLK_ESCAPE, SDLK_b, SDLK_RETURN}), false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        episodeinfo.position = 0;
        skillinfo.position = 2;
        mainmenuinfo.position = 0;
        newGameStarted = false;
        MN_SetGameInProgress(false);
        UseScript(c.steps);
        MN_Open(0);
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(newGameStarted, c.started);
        EXPECT_EQ(std::string(mainmenu[MAIN_SCORES].text), c.started ? "End Game" : "View Scores");
        if (c.started) {
            EXPECT_EQ(gamerec.difficulty, c.difficulty);
            EXPECT_EQ(gamerec.episode, c.episode);
            EXPECT_EQ(gamerec.levelIndex, 0);
            EXPECT_EQ(skillinfo.position, c.difficulty) << "the difficulty is offered next time";
        }
    }
    MN_SetGameInProgress(false);
}

TEST_F(Panel, AnUnavailableEpisodeShowsTheOrderMessage)
{
    episodeavailable[3] = 0;
    episodeinfo.position = 6;
    std::vector<keystep> steps = Taps({SDLK_RETURN, SDLK_RETURN});
    // The message is up: a key takes it away and the episode menu returns with the cursor there.
    steps.push_back({0, false, [] { EXPECT_FALSE(newGameStarted); }, false});
    for (const keystep &s : Taps({SDLK_SPACE, SDLK_ESCAPE, SDLK_b, SDLK_RETURN}))
        steps.push_back(s);
    UseScript(steps);
    MN_Open(0);
    episodeavailable[3] = 1;
    EXPECT_TRUE(ScriptDone());
    EXPECT_FALSE(newGameStarted);
    EXPECT_EQ(episodeinfo.position, 6);
    EXPECT_EQ(episodemenu[6].state, MENU_UNAVAILABLE);
}

TEST_F(Panel, EndGameAsksAndEndsTheGame)
{
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        MN_SetGameInProgress(true);
        inLevel = true;
        gamerec.lives = 3;
        levelend = LEVEL_PLAYING;
        mainmenuinfo.position = MAIN_SCORES;
        // "Back to Game" is reached by its letter once the question is answered no.
        UseScript(Taps({SDLK_RETURN, yes ? SDLK_y : SDLK_n, SDLK_b, SDLK_RETURN}));
        MN_Open(SDLK_ESCAPE);
        inLevel = false;
        EXPECT_EQ(levelend, yes ? LEVEL_DIED : LEVEL_PLAYING);
        EXPECT_EQ(gamerec.lives, yes ? 0 : 3);
        EXPECT_EQ(std::string(mainmenu[MAIN_SCORES].text), yes ? "View Scores" : "End Game");
        EXPECT_EQ(nextstep + 1, yes ? script.size() - 4 : script.size()) << "yes closes the panel at once";
    }
    MN_SetGameInProgress(false);
}

TEST_F(Panel, QuitAsksAndEnds)
{
    const struct {
        const char *name;
        std::vector<keystep> steps;
    } cases[] = {
        {"quit entry", Taps({SDLK_q, SDLK_RETURN, SDLK_y})},
        {"backing out of the main menu", Taps({SDLK_ESCAPE, SDLK_y})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                PrepareDeathTest();
                fake.onMouseRead = PlayScript;
            fake.onWait = WaitAndPlay;
                fake.onWait = WaitAndPlay;
                UseScript(c.steps);
                MN_Open(0);
                exit(3);
            },
            ::testing::ExitedWithCode(0), "^$");
    }
}

TEST_F(Panel, QuitMessageByTheRandomBytes)
{
    // The message index is the first byte masked by 7 for an even second byte, by 8 for an odd
    // one: so an odd second byte gives only the first or the ninth message.
    std::vector<int> seen(QUITMESSAGES);
    for (int i = 0; i < 256; i++) {
        const char *m = MN_QuitMessage();
        seen[(m - quitmessages[0]) / sizeof quitmessages[0]]++;
    }
    for (int i = 0; i < QUITMESSAGES; i++)
        EXPECT_GT(seen[i], 0) << "message " << i;
    EXPECT_STREQ(quitmessages[0], "Dost thou wish to\nleave with such hasty\nabandon?");
}

TEST_F(Panel, MessageBoxWidth)
{
    // A last line gets 10 pixels for the yes/no cursor unless an earlier line is wider still.
    MN_Begin();
    curfont = 1;
    uint16_t wide, narrow, h;
    VH_MeasurePropString("WWWWWWWW", &wide, &h);
    VH_MeasurePropString("W", &narrow, &h);
    const struct {
        const char *text;
        int width;
    } cases[] = {
        {"WWWWWWWW\nW", wide},
        {"W\nWWWWWWWW", wide + 10},
        {"WWWWWWWW", wide + 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        winh = 200;
        // A colour of neither the box nor its frame, whatever an earlier test or case left there.
        VL_FillScreen(5);
        MN_MessageBox(c.text);
        // The box is 10 larger than the text and centred on x = 160; its inside is colour 23.
        const int left = 160 - c.width / 2 - 5;
        EXPECT_EQ(VL_GetPixel(left + 1, 100), 23);
        EXPECT_NE(VL_GetPixel(left - 1, 100), 23);
        EXPECT_EQ(VL_GetPixel(left + c.width + 9, 100), 23);
        EXPECT_EQ(VL_GetPixel(left + c.width + 10, 100), 0) << "the right frame line";
    }
    MN_End();
}

TEST_F(Panel, MusicTestScreenPlaysTheChosenSong)
{
    if (!adlibavailable)
        GTEST_SKIP() << "no AdLib: the screen does nothing";
    // The page comes from the clock after the 80 ms fade-out: 5080 ms gives page 508 % 3 = 1,
    // whose second song is 18.
    PF_UseVirtualTime(5000);
    UseScript(Taps({SDLK_RETURN, SDLK_DOWN, SDLK_RETURN, SDLK_ESCAPE}));
    MusicTestScreen();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(jukeboxmenu[0].state, MENU_NORMAL) << "the song chosen before is no longer marked";
    EXPECT_EQ(jukeboxmenu[1].state, MENU_MARKED);
    EXPECT_EQ(std::string(jukeboxmenu[1].text), "Rusted Hinges");
    EXPECT_TRUE(musicplaying);
    EXPECT_NE(audiochunks[MUSICCHUNK + 18], nullptr);
    EXPECT_EQ(curfont, 0);
    SD_StopMusic();
}

TEST_F(Panel, MusicTestScreenRunsWithEitherSoundDevice)
{
    const bool adlib = adlibavailable, digi = digiavailable;
    const struct {
        const char *name;
        bool adlib, digi, shown;
    } cases[] = {
        {"AdLib and digitized", true, true, true},
        {"digitized only", false, true, true},
        {"no device", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        adlibavailable = c.adlib;
        digiavailable = c.digi;
        for (menuitem &song : jukeboxmenu)
            song.state = MENU_NORMAL;
        UseScript(Taps({SDLK_RETURN, SDLK_ESCAPE}));
        MusicTestScreen();
        EXPECT_EQ(nextstep > 0, c.shown);
        bool marked = false;
        for (const menuitem &song : jukeboxmenu)
            marked = marked || song.state == MENU_MARKED;
        EXPECT_EQ(marked, c.shown) << "the song chosen is marked as playing";
    }
    adlibavailable = adlib;
    digiavailable = digi;
    SD_StopMusic();
}

TEST_F(Slots, SaveGameIsChoosableOnlyDuringAGame)
{
    MN_SetGameInProgress(false);
    EXPECT_EQ(mainmenu[MAIN_SAVEGAME].state, MENU_INACTIVE);
    EXPECT_EQ(mainmenu[MAIN_LOADGAME].state, MENU_NORMAL) << "Load Game is always offered";
    MN_SetGameInProgress(true);
    EXPECT_EQ(mainmenu[MAIN_SAVEGAME].state, MENU_NORMAL);
}

TEST_F(Slots, SaveGameIsChoosableAgainAfterDecliningToEndTheGame)
{
    StartGame();
    UseScript(Taps({SDLK_n}));
    MN_Open(SDLK_F7);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(levelend, LEVEL_PLAYING) << "the game goes on";

    // The panel opened next during the same game offers Save Game again.
    IN_ResetKeys();
    mainmenuinfo.position = MAIN_SAVEGAME;
    slotinfo.position = 2;
    std::vector<keystep> steps = {Check([] { EXPECT_EQ(mainmenu[MAIN_SAVEGAME].state, MENU_NORMAL); })};
    Then(steps, Taps({SDLK_RETURN, SDLK_RETURN, SDLK_z, SDLK_RETURN, SDLK_b, SDLK_RETURN}));
    UseScript(steps);
    MN_Open(SDLK_ESCAPE);
    EXPECT_TRUE(ScriptDone());
    EXPECT_TRUE(saveSlotAvailable[2]);
    EXPECT_STREQ(saveSlotNames[2], "z");
}

TEST_F(Slots, SavedInAGameLoadsBackFromTheTitleMenu)
{
    StartGame();
    gamerec.score = 4321;
    const uint64_t saved = GameStateDigest();
    const int32_t savedRandom = randomindex;

    // Save Game, slot 3, the name "ab", then back to the game.
    mainmenuinfo.position = MAIN_SAVEGAME;
    slotinfo.position = 3;
    UseScript(Taps({SDLK_RETURN, SDLK_RETURN, SDLK_a, SDLK_b, SDLK_RETURN, SDLK_b, SDLK_RETURN}));
    MN_Open(SDLK_ESCAPE);
    EXPECT_TRUE(ScriptDone());
    ASSERT_TRUE(saveSlotAvailable[3]);
    EXPECT_STREQ(saveSlotNames[3], "ab");

    // Saving again in the same slot asks first; no keeps the file and its name.
    mainmenuinfo.position = MAIN_SAVEGAME;
    slotinfo.position = 3;
    UseScript(Taps({SDLK_RETURN, SDLK_RETURN, SDLK_n, SDLK_ESCAPE, SDLK_b, SDLK_RETURN}));
    MN_Open(SDLK_ESCAPE);
    EXPECT_TRUE(ScriptDone());
    EXPECT_STREQ(saveSlotNames[3], "ab");

    // The game goes on and ends; the slot table is read afresh as at start-up.
    gamerec.score = 9;
    RandomByte();
    inLevel = false;
    MN_SetGameInProgress(false);
    ScanSavedGames();
    EXPECT_STREQ(saveSlotNames[3], "ab");
    ASSERT_NE(GameStateDigest(), saved);

    // Load Game from the title's menu: an empty slot does nothing, slot 3 loads and closes the panel.
    mainmenuinfo.position = MAIN_LOADGAME;
    slotinfo.position = 2;
    UseScript(Taps({SDLK_RETURN, SDLK_RETURN, SDLK_DOWN, SDLK_RETURN}));
    MN_Open(0);
    EXPECT_TRUE(ScriptDone());
    EXPECT_TRUE(loadingSavedGame);
    EXPECT_TRUE(leavepanel);
    EXPECT_EQ(std::string(mainmenu[MAIN_SCORES].text), "End Game");
    // The random source is not part of a saved game.
    randomindex = savedRandom;
    EXPECT_EQ(GameStateDigest(), saved);
}

TEST_F(Slots, F2SavesAndF3LoadsDuringAGame)
{
    StartGame();
    slotinfo.position = 7;
    UseScript(Taps({SDLK_RETURN, SDLK_q, SDLK_RETURN}));
    MN_Open(SDLK_F2);
    EXPECT_TRUE(ScriptDone());
    ASSERT_TRUE(saveSlotAvailable[7]);
    EXPECT_STREQ(saveSlotNames[7], "q");
    EXPECT_FALSE(loadingSavedGame);

    UseScript(Taps({SDLK_RETURN}));
    MN_Open(SDLK_F3);
    EXPECT_TRUE(ScriptDone());
    EXPECT_TRUE(loadingSavedGame) << "the play loop ends the level and goes on with the loaded one";
}

TEST_F(Slots, CancelledNameLeavesAnEmptySlotEmpty)
{
    StartGame();
    mainmenuinfo.position = MAIN_SAVEGAME;
    slotinfo.position = 1;
    UseScript(Taps({SDLK_RETURN, SDLK_RETURN, SDLK_x, SDLK_ESCAPE, SDLK_ESCAPE, SDLK_b, SDLK_RETURN}));
    MN_Open(SDLK_ESCAPE);
    EXPECT_TRUE(ScriptDone());
    EXPECT_FALSE(saveSlotAvailable[1]);
    char path[300];
    SaveSlotPath(1, path, sizeof path);
    EXPECT_EQ(access(path, F_OK), -1) << "no file was written";
}

TEST_F(Slots, ADamagedSlotShowsTheMessageAndThePanelStaysUp)
{
    char path[300];
    SaveSlotPath(5, path, sizeof path);
    FILE *file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    char name[SAVENAMESIZE] = "broken";
    std::fwrite(name, 1, sizeof name, file);
    std::fputs("not a saved game", file);
    std::fclose(file);
    ScanSavedGames();
    ASSERT_TRUE(saveSlotAvailable[5]);

    inLevel = false;
    MN_SetGameInProgress(false);
    mainmenuinfo.position = MAIN_LOADGAME;
    slotinfo.position = 5;
    std::vector<keystep> steps = Taps({SDLK_RETURN, SDLK_RETURN});
    // The message waits for a key; after it the slots are up again.
    for (const keystep &s : Taps({SDLK_SPACE}))
        steps.push_back(s);
    steps.push_back({0, false, [] {
                         EXPECT_TRUE(ShowsBackdrop(2, 100));
                         EXPECT_FALSE(loadingSavedGame);
                     }, false, 400});
    for (const keystep &s : Taps({SDLK_ESCAPE, SDLK_b, SDLK_RETURN}))
        steps.push_back(s);
    UseScript(steps);
    MN_Open(0);
    EXPECT_TRUE(ScriptDone());
    EXPECT_FALSE(loadingSavedGame);
    EXPECT_FALSE(newGameStarted);
    EXPECT_EQ(std::string(mainmenu[MAIN_SCORES].text), "View Scores");
    FILE *again = std::fopen(path, "rb");
    ASSERT_NE(again, nullptr) << "the damaged file is left alone";
    std::fclose(again);
}

// The draw buffer over the bottom bar's place, in design pixels, as the script last saw it.
std::vector<uint8_t> barShown;

uint8_t DesignPixel(int x, int y)
{
    return VL_GetPixel(x * static_cast<int>(scaleFactor), y * static_cast<int>(scaleFactor));
}

void GrabBottomBar()
{
    const pictabletype bar = picsizes[MENUBOTTOMBARPIC - FIRSTPICCHUNK];
    barShown.clear();
    for (int y = 0; y < bar.height; y++)
        for (int x = 0; x < bar.width; x++)
            barShown.push_back(DesignPixel(112 + x, 184 + y));
}

// The load screen draws "ESC BACK" under the slots: no part of the bottom bar's lettering may be
// painted over by the slot box.
TEST_F(Slots, TheSlotBoxLeavesTheBottomBarWhole)
{
    const pictabletype bar = picsizes[MENUBOTTOMBARPIC - FIRSTPICCHUNK];
    mainmenuinfo.position = MAIN_SAVEGAME - 1;
    std::vector<keystep> steps = Taps({SDLK_RETURN});
    steps.push_back({0, false, GrabBottomBar, false, 400});
    for (const keystep &s : Taps({SDLK_ESCAPE, SDLK_b, SDLK_RETURN}))
        steps.push_back(s);
    UseScript(steps);
    MN_Open(0);
    ASSERT_TRUE(ScriptDone());
    ASSERT_EQ(barShown.size(), static_cast<size_t>(bar.width * bar.height));

    // The picture alone: its lettering is whatever differs from its own background.
    CA_LoadGrChunk(MENUBOTTOMBARPIC);
    VH_DrawPic(112, 184, MENUBOTTOMBARPIC);
    CA_DropGrChunk(MENUBOTTOMBARPIC);
    const uint8_t back = DesignPixel(112, 184);
    int letters = 0, covered = 0;
    for (int y = 0; y < bar.height; y++)
        for (int x = 0; x < bar.width; x++) {
            const uint8_t ink = DesignPixel(112 + x, 184 + y);
            if (ink == back)
                continue;
            letters++;
            covered += barShown[y * bar.width + x] != ink;
        }
    EXPECT_GT(letters, 0);
    EXPECT_EQ(covered, 0) << "of " << letters << " lettering pixels";
}

class Title : public Panel {};

TEST_F(Title, NoWaitGoesStraightToTheControlPanel)
{
    EXPECT_EXIT(
        {
            PrepareDeathTest();
            fake.onMouseRead = PlayScript;
            fake.onWait = WaitAndPlay;
            skipIntro = true;
            democounter = 0;
            std::vector<keystep> steps;
            steps.push_back({0, false, [] {
                                 if (!ShowsBackdrop(2, 100) || democounter != 0)
                                     exit(4);
                             }, false, 1000});
            for (const keystep &s : Taps({SDLK_ESCAPE, SDLK_y}))
                steps.push_back(s);
            UseScript(steps);
            TitleLoop();
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST_F(Title, AKeyDuringTheThirdDemoEndsTheSequence)
{
    // The title waits 15 s, credits and scores 10 s each; 40 s in, the third demo is playing.
    democounter = 2;
    UseScript({{SDLK_SPACE, true, nullptr, false, 40000}, {SDLK_SPACE, false, nullptr, false}});
    EXPECT_TRUE(AttractSequence());
    EXPECT_EQ(levelend, LEVEL_ABORTED);
    EXPECT_EQ(democounter, 3);
    EXPECT_TRUE(ScriptDone());

    // The next sequence starts with the title picture again and then plays the fourth demo to
    // its end.
    UseScript({});
    const uint32_t start = PF_GetTicks();
    EXPECT_FALSE(AttractSequence());
    EXPECT_EQ(democounter, 4);
    EXPECT_GE(PF_GetTicks() - start, 35000u) << "title, credits and scores were shown in full";
    EXPECT_NE(levelend, LEVEL_ABORTED);
}

TEST_F(Title, TedLevelStartsThatLevelAndEndsAfterTheGame)
{
    EXPECT_EXIT(
        {
            PrepareDeathTest();
            fake.onMouseRead = PlayScript;
            fake.onWait = WaitAndPlay;
            startLevel = 23;
            startDifficulty = DIFF_HARD;
            // Ended with F7 at once: game over, and the program ends.
            playkeys.checkCombos = [] { PlayScript(&fake); };
            std::vector<keystep> steps;
            steps.push_back({0, false, [] {
                                 if (!inLevel || gamerec.episode != 2 || gamerec.levelIndex != 3 ||
                                     gamerec.difficulty != DIFF_HARD || !skipIntro)
                                     exit(4);
                             }, false, 500});
            for (const keystep &s : Taps({SDLK_F7, SDLK_y}))
                steps.push_back(s);
            UseScript(steps);
            TitleLoop();
        },
        ::testing::ExitedWithCode(0), "^$");
}

// Tab held while a key leaves the title picture (after the 7 s rating screen): with --goobers the demo recorder asks for its
// level instead of the control panel opening; then the window is closed.
[[noreturn]] void LeaveTheTitleWithTab(bool goobers)
{
    PrepareDeathTest();
    fake.onMouseRead = PlayScript;
    fake.onWait = WaitAndPlay;
    debugMode = goobers;
    void (*check)() = goobers ? +[] {
        if (ShowsBackdrop(2, 100))
            exit(4);
    } : +[] {
        if (!ShowsBackdrop(2, 100))
            exit(5);
    };
    UseScript({
        {SDLK_TAB, true, nullptr, false, 9000},
        {SDLK_SPACE, true, nullptr, false},
        {SDLK_SPACE, false, nullptr, false},
        {0, false, check, false, 2000},
        {0, false, nullptr, true},
    });
    TitleLoop();
}

TEST_F(Title, TabRecordsADemoOnlyWithGoobers)
{
    for (bool goobers : {false, true}) {
        SCOPED_TRACE(goobers ? "with --goobers" : "without");
        EXPECT_EXIT(LeaveTheTitleWithTab(goobers), ::testing::ExitedWithCode(0), "^$");
    }
}

}  // namespace
