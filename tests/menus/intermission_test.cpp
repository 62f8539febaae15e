// The screens between levels and the high-score table on the forged full data set, started
// headless through the real start-up under virtual time with sound effects off, so that no count
// waits for the audio device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/level_setup.h"
#include "input/input_manager.h"
#include "menus/intermission.h"
#include "menus/high_scores.h"
#include "platform/clock.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "sound/sound_manager.h"
#include "support/fake_devices.h"
#include "support/forged_data.h"
#include "support/key_script.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"

namespace {

// One step of the fake devices' event wait: time moves on, so a held button is let go.
void TimePasses(fakedevices *)
{
    // Virtual time stands still unless something advances it, so a wait loop that moved no clock
    // would never reach `clickUntil` or a deadline. Each wait step counts as 10 ms.
    PF_AdvanceVirtualTime(10);
}

// Every test runs the screens' real code against global state, so SetUp puts clock, devices, score
// table and level results into a known state, and TearDown undoes what a test may have left in the
// shared fake devices.
class InterScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeDevicesInstall();
        PF_UseVirtualTime(5000);
        StartProgramOnce();
        SD_SetSoundMode(EFFECT_OFF);
        mouseavailable = true;
        // Tests that need more than the passing of time replace this hook with their own, and
        // TearDown clears it.
        fake.onWait = TimePasses;
        // The full-screen view keeps the screens' pictures above the status bar when they close.
        ApplyViewSize(21);
        inLevel = false;
        IN_ResetKeys();
        // Both tables are globals that the screens write to, so without these two resets a test
        // would see the scores and ratios of the one before it.
        std::memcpy(scoretable, defaultscores, sizeof scoretable);
        std::memset(levelresults, 0, sizeof levelresults);
        // The screens are entered dark and fade up themselves. The tests that time them count on
        // that fade.
        VL_FadeDown(0, 30);
    }
    void TearDown() override
    {
        // The hooks live in the global `fake` and would go on firing in later tests, so they are
        // cleared even when an assertion has ended a test early.
        fake.onWait = nullptr;
        fake.onMouseRead = nullptr;
        mousegrabbed = false;
        fake.clickFrom = fake.clickUntil = 0;
        IN_ResetKeys();
        PF_UseRealTime();
    }

    // The left button goes down `from` ms from now and up `length` ms later.
    static void ClickAt(uint32_t from, uint32_t length = 50)
    {
        // Both ends are absolute times on the virtual clock: called at 5000 with (100, 200), the
        // button is down from 5100 to 5300. A new call replaces a click still to come.
        fake.clickFrom = PF_GetTicks() + from;
        fake.clickUntil = fake.clickFrom + length;
    }

    // True when the design rectangle from (8 * column, 8 * row), `columns` columns wide and 16
    // rows high, shows `text` in big letters on the results' background.
    static bool ShowsBigText(int column, int row, int columns, const char *text)
    {
        // One design column is 8 pixels, so (28, 7, 8) covers x 224 to 287 and y 56 to 71.
        const int x0 = 8 * column, y0 = 8 * row, w = 8 * columns;
        // The shown pixels must be read first, because the expected text is then drawn over the
        // same rectangle. The screen is left holding the expected text, whatever the result.
        std::vector<uint8_t> shown;
        for (int y = y0; y < y0 + 16; y++)
            for (int x = x0; x < x0 + w; x++)
                shown.push_back(VL_GetPixel(x, y));
        // The big letters' pictures are loaded just for this drawing and dropped again below, so
        // the check does not depend on the tested screen having kept them.
        for (int chunk = INTERMISSION1PIC; chunk <= VICTORYFIGUREPIC; chunk++)
            CA_LoadGrChunk(chunk);
        // Clearing to the background colour first makes the comparison cover the gaps too: a stray
        // pixel or a leftover digit beside the text fails it.
        VH_Bar(x0, y0, w, 16, 127);
        IntermissionWrite(column, row, text);
        std::vector<uint8_t> expected;
        for (int y = y0; y < y0 + 16; y++)
            for (int x = x0; x < x0 + w; x++)
                expected.push_back(VL_GetPixel(x, y));
        for (int chunk = INTERMISSION1PIC; chunk <= VICTORYFIGUREPIC; chunk++)
            CA_DropGrChunk(chunk);
        return shown == expected;
    }
};

// The case tables fill this by position, so the order of the fields matters. Episode and level
// count from 0, times are in tics of 1/70 second, and a total of 0 is allowed.
struct levelsetup {
    int16_t episode, levelIndex;
    int32_t levelTics;
    int16_t kills, killsTotal, secrets, secretsTotal, treasure, treasureTotal;
};

// Starts from an empty record, so the score is 0 afterwards and a test that wants another one must
// set it after this call.
void PlayedLevel(const levelsetup &l)
{
    gamerec = gamestate{};
    gamerec.difficulty = DIFF_NORMAL;
    gamerec.lives = 3;
    // 1 << 30 is far above any score reached here, so no bonus earns an extra life along the way.
    gamerec.nextLifeScore = 1 << 30;
    gamerec.episode = l.episode;
    gamerec.levelIndex = l.levelIndex;
    gamerec.levelTics = l.levelTics;
    gamerec.killsMade = l.kills;
    gamerec.killsTotal = l.killsTotal;
    gamerec.secretsFound = l.secrets;
    gamerec.secretsTotal = l.secretsTotal;
    gamerec.treasureFound = l.treasure;
    gamerec.treasureTotal = l.treasureTotal;
}

// Each second under par is worth 500 and each ratio of 100 % 10000. 5600 tics are 80 seconds, 10
// under the par of 90, which gives 5000; three full ratios make it 35000. Part seconds are
// dropped: 6299 tics are 89 seconds, so a single tic under par already earns 500. Nothing to find
// counts as 0 %, not 100 %, and 6000 seconds are cut to 99 * 60 = 5940.
TEST(LevelScore, TimeAndRatioBonuses)
{
    const struct {
        const char *name;
        levelsetup level;
        levelscore expected;
    } cases[] = {
        // Episode 1 level 1 has a par of 1.5 minutes: 6300 tics.
        {"exactly par", {0, 0, 6300, 1, 2, 1, 2, 1, 2}, {90, 0, 50, 50, 50, 0}},
        {"ten seconds under par", {0, 0, 5600, 1, 2, 1, 2, 1, 2}, {80, 10, 50, 50, 50, 5000}},
        {"a tic under par", {0, 0, 6299, 0, 1, 0, 1, 0, 1}, {89, 1, 0, 0, 0, 500}},
        {"all three at 100 %", {0, 0, 5600, 7, 7, 3, 3, 20, 20}, {80, 10, 100, 100, 100, 35000}},
        {"nothing to find", {0, 0, 9000, 0, 0, 0, 0, 0, 0}, {128, 0, 0, 0, 0, 0}},
        {"ratios truncate", {0, 0, 9000, 2, 3, 1, 3, 5, 6}, {128, 0, 66, 33, 83, 0}},
        {"100 minutes count as 99", {5, 7, 420000, 1, 1, 0, 1, 0, 1}, {5940, 0, 100, 0, 0, 10000}},
        // Episode 6 level 8 has a par of 8.5 minutes.
        {"last level of episode 6", {5, 7, 35000, 0, 1, 0, 1, 0, 1}, {500, 10, 0, 0, 0, 5000}},
        {"secret level has no par", {2, 9, 100, 0, 1, 0, 1, 0, 1}, {1, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayedLevel(c.level);
        const levelscore s = LevelScore();
        EXPECT_EQ(s.seconds, c.expected.seconds);
        EXPECT_EQ(s.timeleft, c.expected.timeleft);
        EXPECT_EQ(s.kill, c.expected.kill);
        EXPECT_EQ(s.secret, c.expected.secret);
        EXPECT_EQ(s.treasure, c.expected.treasure);
        EXPECT_EQ(s.bonus, c.expected.bonus);
    }
}

// The table holds ten entries for each of six episodes, and the last two of every ten have no par.
// Elsewhere the text must say the same as the number: 1.5 minutes are 90 seconds, "01:30".
TEST(LevelScore, ParTextsMatchTheirMinutes)
{
    for (int i = 0; i < 60; i++) {
        SCOPED_TRACE(i);
        const partime &p = partimes[i];
        if (i % 10 >= 8) {
            EXPECT_EQ(p.minutes, 0.0f);
            EXPECT_STREQ(p.text, "??:??");
            continue;
        }
        const int seconds = static_cast<int>(p.minutes * 60);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
        EXPECT_GT(p.minutes, 0.0f);
        EXPECT_STREQ(p.text, text);
    }
    // The loop only proves that texts and numbers agree with each other, so these fixed values
    // catch a table that is shifted as a whole. Index 57 is episode 6, level 8.
    EXPECT_EQ(partimes[0].minutes, 1.5f);
    EXPECT_EQ(partimes[16].minutes, 1.0f);
    EXPECT_EQ(partimes[57].minutes, 8.5f);
}

// The two editions number these pictures 12 apart throughout. A wrong number would still load some
// picture, so the values are pinned here one by one.
TEST(Pictures, BothEditionsNumberTheScreensPictures)
{
    const struct {
        int full, share, expectedFull, expectedShare;
    } cases[] = {
        {gfx_full::TIMECODEPIC, gfx_share::TIMECODEPIC, 37, 49},
        {gfx_full::SCORELEVELHEADPIC, gfx_share::SCORELEVELHEADPIC, 38, 50},
        {gfx_full::SCORENAMEHEADPIC, gfx_share::SCORENAMEHEADPIC, 39, 51},
        {gfx_full::SCOREPOINTSHEADPIC, gfx_share::SCOREPOINTSHEADPIC, 40, 52},
        {gfx_full::INTERMISSION1PIC, gfx_share::INTERMISSION1PIC, 43, 55},
        {gfx_full::BIGCOLONPIC, gfx_share::BIGCOLONPIC, 44, 56},
        {gfx_full::BIGDIGIT0PIC, gfx_share::BIGDIGIT0PIC, 45, 57},
        {gfx_full::BIGPERCENTPIC, gfx_share::BIGPERCENTPIC, 55, 67},
        {gfx_full::BIGLETTERAPIC, gfx_share::BIGLETTERAPIC, 56, 68},
        {gfx_full::BIGEXCLAIMPIC, gfx_share::BIGEXCLAIMPIC, 82, 94},
        {gfx_full::BIGAPOSTROPHEPIC, gfx_share::BIGAPOSTROPHEPIC, 83, 95},
        {gfx_full::INTERMISSION2PIC, gfx_share::INTERMISSION2PIC, 84, 96},
        {gfx_full::VICTORYFIGUREPIC, gfx_share::VICTORYFIGUREPIC, 85, 97},
        {gfx_full::RATINGPIC, gfx_share::RATINGPIC, 88, 100},
        {gfx_full::SCORETITLEPIC, gfx_share::SCORETITLEPIC, 90, 102},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.full, c.expectedFull);
        EXPECT_EQ(c.share, c.expectedShare);
    }
    // The big letters run without a gap from 'A' to 'Z' just before '!'.
    EXPECT_EQ(gfx_full::BIGLETTERAPIC + 26, gfx_full::BIGEXCLAIMPIC);
    // Ten digits fill 45 to 54 and '%' follows at 55, so a digit's picture is the first one plus
    // its value.
    EXPECT_EQ(gfx_full::BIGDIGIT0PIC + 10, gfx_full::BIGPERCENTPIC);
}

// In the second case the ratios give 30000 and the other 65000 are 130 seconds at 500 each, from a
// par of 210 seconds. 30000 tics are 428 seconds, shown as "07:08", and the capped time reads
// "99:00".
TEST_F(InterScreens, LevelResultsGiveTheBonusAndKeepTheResults)
{
    const struct {
        const char *name;
        levelsetup level;
        int32_t bonus;
        const char *time;
    } cases[] = {
        {"ten seconds under par", {0, 0, 5600, 1, 2, 1, 2, 1, 2}, 5000, "01:20"},
        {"three perfect ratios", {0, 3, 5600, 5, 5, 2, 2, 9, 9}, 95000, "01:20"},
        {"no ratio at all", {1, 2, 30000, 0, 4, 0, 2, 0, 9}, 0, "07:08"},
        {"100 minutes", {0, 1, 420000, 0, 4, 0, 2, 0, 9}, 0, "99:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayedLevel(c.level);
        gamerec.score = 1234;
        const levelscore s = LevelScore();
        // Pins the computed bonus to the table first, so that the later comparisons with `s` do
        // not merely check the code against itself.
        ASSERT_EQ(s.bonus, c.bonus);
        // A click during the count would cut it short. One minute ahead, it comes after the count
        // has run out and only answers the final wait.
        ClickAt(60000);
        VL_FadeDown(0, 30);
        ShowLevelResults();
        EXPECT_EQ(gamerec.score, 1234 + c.bonus);
        const levelresult &r = levelresults[c.level.levelIndex];
        EXPECT_EQ(r.killratio, s.kill);
        EXPECT_EQ(r.secretratio, s.secret);
        EXPECT_EQ(r.treasureratio, s.treasure);
        EXPECT_EQ(r.time, s.seconds);
        char number[16];
        std::snprintf(number, sizeof number, "%d", c.bonus);
        const int digits = static_cast<int>(std::strlen(number));
        // Numbers are right-aligned and a big digit is two columns wide: "5000" starts at column
        // 36 - 8 = 28 and "0" at 34. The kill ratio below ends at column 37 in the same way.
        EXPECT_TRUE(ShowsBigText(36 - 2 * digits, 7, 2 * digits, number)) << number;
        std::snprintf(number, sizeof number, "%d", s.kill);
        EXPECT_TRUE(ShowsBigText(37 - 2 * static_cast<int>(std::strlen(number)), 14,
                                 2 * static_cast<int>(std::strlen(number)), number));
        // Four digits of two columns and a colon of one make the nine columns of a time.
        EXPECT_TRUE(ShowsBigText(26, 10, 9, c.time));
    }
}

// Level index 9 pays a flat 15000 although all three ratios are full, so 100 becomes 15100. The
// times zeroed in SetUp must stay zero, since this floor stores no result.
TEST_F(InterScreens, SecretFloorGivesItsBonusAndNoResults)
{
    PlayedLevel({0, 9, 700, 1, 1, 1, 1, 1, 1});
    gamerec.score = 100;
    ClickAt(60000);
    ShowLevelResults();
    EXPECT_EQ(gamerec.score, 15100);
    for (const levelresult &r : levelresults)
        EXPECT_EQ(r.time, 0);
    EXPECT_TRUE(ShowsBigText(10, 16, 24, "15000 bonus!"));
}

TEST_F(InterScreens, AClickDuringTheCountJumpsToTheFinalValues)
{
    // Without sound only the fade-up and the pause after each 0 % ratio take time: the count
    // starts one fade-up after the screen opens, the secret ratio is counted 240 ms later and the
    // screen waits for its last acknowledgement 720 ms later unless the count is cut short.
    uint32_t before = PF_GetTicks();
    // The length of a fade is measured by running one, so the click times below stay right if
    // fades change. The screen is then darkened again for the real run.
    VL_FadeUp(30);
    const uint32_t fadeUp = PF_GetTicks() - before;
    VL_FadeDown(0, 30);

    // All three ratios are 0 %, so every one of them pauses and there is time for a click in
    // between. The only bonus is 5000 for ten seconds under par.
    PlayedLevel({0, 0, 5600, 0, 4, 0, 2, 0, 9});
    gamerec.score = 0;
    // The hook is a plain function pointer, so its lambda cannot capture and has to reach these
    // values as statics.
    static uint32_t firstWait;
    static uint32_t secondClick;
    const uint32_t start = PF_GetTicks() + fadeUp;
    firstWait = 0;
    secondClick = start + 400;
    // The click falls at 100 to 300 ms into the count, with the first press inside the 240 ms
    // pause after the kill ratio.
    ClickAt(fadeUp + 100, 200);
    // The release of the first click is waited for; then comes a second click for the last wait.
    fake.onWait = [](fakedevices *d) {
        // Zero stands for "not yet", which works because the virtual clock starts at 5000.
        if (!firstWait)
            firstWait = PF_GetTicks();
        PF_AdvanceVirtualTime(10);
        // Arms the second click once: afterwards `clickUntil` is `secondClick` + 50, no longer
        // below `secondClick`, so the condition stays false.
        if (PF_GetTicks() >= d->clickUntil && d->clickUntil < secondClick) {
            d->clickFrom = secondClick;
            d->clickUntil = secondClick + 50;
        }
    };
    // Should the count miss the click, the screen would wait for ever: a key ends it then.
    std::atomic<bool> done{false};
    // Runs on real time, because a stuck screen may never move the virtual clock as hoped: it
    // sleeps about 3 seconds, then presses a key every 50 ms. It holds `done` by reference, so it
    // must be joined before `done` goes out of scope.
    std::thread rescue([&done] {
        for (int i = 0; i < 300 && !done; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!done) {
            PushKeyTap(SDLK_SPACE);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    ShowLevelResults();
    done = true;
    rescue.join();
    EXPECT_NE(firstWait, 0u);
    // An uncut count would reach its first wait only at 720 ms, so an earlier one shows that the
    // click was noticed.
    EXPECT_LT(firstWait, start + 720);
    EXPECT_EQ(gamerec.score, 5000);
    EXPECT_EQ(levelresults[0].time, 80);
    EXPECT_TRUE(ShowsBigText(28, 7, 8, "5000"));
}

// What the victory screen showed when it waited for the player, who then leaves it and the
// end-text pages after it (with the right mouse button).
std::vector<uint8_t> victoryScreen;

// Runs as the event-wait hook. The buffer is emptied first, so a further call replaces the picture
// instead of appending to it. The mouse button stays down until the test releases it.
void SeeVictoryAndLeave(fakedevices *devices)
{
    victoryScreen.clear();
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            victoryScreen.push_back(VL_GetPixel(x, y));
    PushKeyTap(SDLK_SPACE);
    devices->mouseButtons = SDL_BUTTON(SDL_BUTTON_RIGHT);
}

// Eight levels of 95 seconds are 760, or 12:40. Eight of 800 are 6400 seconds, over 99 minutes,
// and show as "99:99".
TEST_F(InterScreens, VictoryShowsTheSummedTimeAndAverages)
{
    const struct {
        const char *name;
        int32_t seconds;  // of each of the eight levels
        int32_t kill;
        const char *time;
    } cases[] = {
        {"under 99 minutes", 95, 50, "12:40"},
        {"over 99 minutes", 800, 100, "99:99"},
    };
    usemouse = mousegrabbed = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayedLevel({0, 7, 0, 0, 0, 0, 0, 0, 0});
        for (levelresult &r : levelresults)
            r = {c.kill, 0, 0, c.seconds};
        // Makes the average uneven to prove that it truncates: (8 * 50 + 7) / 8 is 50.875 and must
        // show as 50.
        levelresults[0].killratio += 7;
        fake.onWait = SeeVictoryAndLeave;
        ShowVictory();
        fake.mouseButtons = 0;
        ASSERT_EQ(victoryScreen.size(), 320u * 200u);
        // The end-text pages have replaced the victory screen by now, so the saved picture is
        // painted back for ShowsBigText, which reads the screen.
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                VH_Bar(x, y, 1, 1, victoryScreen[static_cast<size_t>(y * 320 + x)]);
        EXPECT_TRUE(ShowsBigText(14, 8, 9, c.time));
        char average[8];
        std::snprintf(average, sizeof average, "%d", c.kill);
        const int digits = static_cast<int>(std::strlen(average));
        EXPECT_TRUE(ShowsBigText(30 - 2 * digits, 14, 2 * digits, average));
    }
    usemouse = mousegrabbed = false;
}

// The code is three capital letters and a terminator, the same for the same time. Changing only
// the last digit of the seconds leaves the first letter alone. 99 for the seconds is included
// because the capped time is 99:99.
TEST(VictoryTimeCode, LettersFromTheDigits)
{
    char a[4], b[4], c[4];
    VictoryTimeCode(12, 40, a);
    VictoryTimeCode(12, 40, b);
    VictoryTimeCode(12, 41, c);
    EXPECT_STREQ(a, b);
    EXPECT_STRNE(a, c);
    EXPECT_EQ(a[0], c[0]);
    for (int m : {0, 9, 55, 99})
        for (int s : {0, 7, 59, 99}) {
            VictoryTimeCode(m, s, a);
            ASSERT_EQ(std::strlen(a), 3u);
            for (char ch : std::string(a))
                EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << a;
        }
}

// The names carry each row's original index, so a test can tell where a row went after an
// insertion. The array reference makes a table of the wrong length fail to compile.
void FillTable(const int32_t (&scores)[MAXSCORES][2])
{
    for (int i = 0; i < MAXSCORES; i++) {
        scoretable[i] = scorerec{};
        std::snprintf(scoretable[i].scorename, sizeof scoretable[i].scorename, "entry %d", i);
        scoretable[i].scorevalue = scores[i][0];
        scoretable[i].scorelevel = static_cast<uint16_t>(scores[i][1]);
    }
}

// Scores must fall from row to row, as the rank is the first row that is beaten.
const int32_t kTable[MAXSCORES][2] = {{70000, 8}, {60000, 7}, {50000, 5}, {40000, 4},
                                       {30000, 3}, {20000, 2}, {10000, 1}};

// On equal scores only a higher level wins: 70000 on level 9 takes row 0, on level 8 it goes below
// to row 1. 10000 on level 1 merely ties the last row and gets -1, and a high level does not help
// a score of 500.
TEST(ScoreRank, FirstPlaceBeatenOrTiedOnAHigherLevel)
{
    const struct {
        int32_t score, level, rank;
    } cases[] = {
        {99999, 1, 0}, {70000, 9, 0}, {70000, 8, 1}, {65000, 1, 1},
        {10000, 2, 6}, {10001, 1, 6}, {10000, 1, -1}, {500, 10, -1},
    };
    FillTable(kTable);
    for (const auto &c : cases)
        EXPECT_EQ(ScoreRank(c.score, c.level), c.rank) << c.score << " on " << c.level;
}

// Backspace removes the 'x', which leaves "ada". Escape drops the typed name but not the entry:
// 25000 still takes row 5 with its score and level.
TEST_F(InterScreens, HighScoreEntryTakesTheTypedName)
{
    const struct {
        const char *name;
        int32_t score, level;
        std::vector<int> keys;
        int rank;
        const char *entered;
    } cases[] = {
        {"new best", 80000, 9, {'a', 'd', 'x', SDLK_BACKSPACE, 'a', SDLK_RETURN}, 0, "ada"},
        {"tied on the same level goes below", 40000, 4, {'z', SDLK_RETURN}, 4, "z"},
        {"cancelled name stays empty", 25000, 3, {'q', SDLK_ESCAPE}, 5, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FillTable(kTable);
        // EnterHighScore is given only score and level; the episode stored in the row comes from
        // here.
        gamerec.episode = 2;
        TypeKeys(c.keys);
        EnterHighScore(c.score, c.level);
        EXPECT_EQ(KeysTyped(), c.keys.size());
        for (int i = 0; i < MAXSCORES; i++) {
            SCOPED_TRACE(i);
            // Rows from the rank down move by one and the last falls off. With rank 4, row 5 holds
            // the former "entry 4" and "entry 6" is gone. At rank 0 this yields -1, which is never
            // used as an index because that row is handled first.
            const int from = i < c.rank ? i : i - 1;
            if (i == c.rank) {
                EXPECT_STREQ(scoretable[i].scorename, c.entered);
                EXPECT_EQ(scoretable[i].scorevalue, c.score);
                EXPECT_EQ(scoretable[i].scorelevel, c.level);
                EXPECT_EQ(scoretable[i].scoreepisode, 2);
                continue;
            }
            char name[16];
            std::snprintf(name, sizeof name, "entry %d", from);
            EXPECT_STREQ(scoretable[i].scorename, name);
            EXPECT_EQ(scoretable[i].scorevalue, kTable[from][0]);
        }
    }
}

// A score of 10000 on level 1 only ties the last row, so nothing is entered. A tic is 100/7 ms, so
// 500 tics are about 7143 ms; the extra 100 tics leave room for the fades.
TEST_F(InterScreens, ScoreOffTheTableShowsItForFiveHundredTics)
{
    FillTable(kTable);
    scorerec before[MAXSCORES];
    std::memcpy(before, scoretable, sizeof before);
    const uint32_t start = PF_GetTicks();
    EnterHighScore(10000, 1);
    const uint32_t waited = PF_GetTicks() - start;
    EXPECT_EQ(std::memcmp(before, scoretable, sizeof before), 0);
    EXPECT_GE(waited, 500u * 100 / 7);
    EXPECT_LT(waited, 600u * 100 / 7);
}

TEST_F(InterScreens, ScoreTableDrawsLongNamesAndBigNumbers)
{
    FillTable(kTable);
    // Fills the whole array and leaves no terminator, so the drawing has to stop at the array's
    // size. The values below are the largest their fields can hold.
    std::memset(scoretable[0].scorename, 'W', sizeof scoretable[0].scorename);
    scoretable[1].scorevalue = 2147483647;
    scoretable[2].scorelevel = 65535;
    scoretable[3].scoreepisode = 65535;
    DrawScoreTable();
    // Sample points of the screen around the rows, which the oversized entries must leave as they
    // are.
    EXPECT_EQ(VL_GetPixel(0, 0), 41);
    EXPECT_EQ(VL_GetPixel(0, 20), 0);
    EXPECT_EQ(VL_GetPixel(5, 32), 44);
}

// The rating screen fades the old picture out before it fades in, while the level entry only fades
// in, hence the different `upAfter`. 490 tics are 7000 ms and 70 are 1000 ms, with 2000 ms allowed
// for fades.
TEST_F(InterScreens, RatingScreenAndLevelEntryWaitTheirTimeOrAKey)
{
    uint32_t before = PF_GetTicks();
    VL_FadeUp(30);
    const uint32_t fadeUp = PF_GetTicks() - before;
    before = PF_GetTicks();
    VL_FadeDown(0, 30);
    const uint32_t fadeDown = PF_GetTicks() - before;
    const struct {
        const char *name;
        void (*screen)();
        uint32_t tics;
        uint32_t upAfter;  // ms from the call until the screen is up
    } cases[] = {
        {"rating", ShowRatingScreen, 490, fadeDown + fadeUp},
        {"level entry", ShowLevelEntry, 70, fadeUp},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t start = PF_GetTicks();
        c.screen();
        const uint32_t unclicked = PF_GetTicks() - start;
        EXPECT_GE(unclicked, c.tics * 100 / 7);
        EXPECT_LT(unclicked, c.tics * 100 / 7 + 2000);
        // A click just after the screen has come up ends the wait early.
        ClickAt(c.upAfter + 100);
        start = PF_GetTicks();
        c.screen();
        // The level entry's wait is only 1000 ms and the click comes about 100 ms into it, so some
        // 900 ms are saved; asking for 500 leaves a margin.
        EXPECT_LT(PF_GetTicks() - start, unclicked - 500);
    }
}

// Before a boss's death is replayed the area above the status bar takes the border's colour and
// the caption is held about four seconds: on the usual border in the big letters of these
// screens, on another in the second font, which is let go again when it was not loaded before.
TEST_F(InterScreens, ReplayCaptionIsWrittenOnTheBorderAndHeld)
{
    const char *const CAPTION = "Let's see that again!";
    bordercolor = 127;
    uint32_t start = PF_GetTicks();
    ShowReplayCaption();
    const uint32_t held = PF_GetTicks() - start;
    EXPECT_GE(held, 300u * 100 / 7);
    EXPECT_LT(held, 300u * 100 / 7 + 2000);
    // Compares the full width of 40 columns, so the border beside the caption is checked as well.
    EXPECT_TRUE(ShowsBigText(0, 7, 40, CAPTION));

    bordercolor = 29;
    // The font must be absent beforehand, or the check after the call would say nothing about its
    // being let go.
    ASSERT_EQ(grchunks[FONTCHUNK + 1], nullptr);
    ShowReplayCaption();
    EXPECT_EQ(grchunks[FONTCHUNK + 1], nullptr);
    int ink = 0, other = 0;
    for (int y = 0; y < 160; y++) {
        for (int x = 0; x < 320; x++) {
            const uint8_t c = VL_GetPixel(x, y);
            ink += c == 15;
            // Counts what is neither ink (15) nor border (29): anything left from the caption
            // before would show up here.
            other += c != 15 && c != 29;
        }
    }
    EXPECT_GT(ink, 0) << "the caption in the font's ink";
    EXPECT_EQ(other, 0) << "nothing but the border and the caption above the status bar";
    // The border colour is a global, so the usual one is put back for the tests that follow.
    bordercolor = 127;
}

} // namespace
