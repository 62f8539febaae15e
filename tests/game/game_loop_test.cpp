// The game loop on the forged full data set, started headless through the real start-up under
// virtual time: the level sequence, death and game over, the timedemo.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "frame/options.h"
#include "frame/title.h"
#include "game/level_setup.h"
#include "game/game_loop.h"
#include "game/play_loop.h"
#include "game_loop_fixture.h"
#include "input/input_manager.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "sound/sound_manager.h"
#include "support/child_run.h"
#include "support/fake_devices.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// Episodes and level indices count from 0, with index 9 as the secret level. In the cases a plain
// completion adds one, so 7 becomes 8, and a secret exit gives 9 from index 2 as from index 0. The
// way back from index 9 depends on the episode alone: episode index 2 returns to 7, episode index
// 3 to 3.
TEST(LevelSequence, NextLevelAfterEachEnd)
{
    const struct {
        int32_t episode, levelIndex, levelend, next;
    } cases[] = {
        {0, 0, LEVEL_COMPLETED, 1},
        {3, 7, LEVEL_COMPLETED, 8},
        {0, 2, LEVEL_SECRET, 9},
        {5, 0, LEVEL_SECRET, 9},
        // After the secret level, whichever way it was left: the return table.
        {0, 9, LEVEL_COMPLETED, 1},
        {1, 9, LEVEL_COMPLETED, 1},
        {2, 9, LEVEL_COMPLETED, 7},
        {3, 9, LEVEL_COMPLETED, 3},
        {4, 9, LEVEL_COMPLETED, 5},
        {5, 9, LEVEL_SECRET, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextLevelIndex(c.episode, c.levelIndex, c.levelend), c.next)
            << "episode " << c.episode + 1 << ", level index " << c.levelIndex << ", levelend " << c.levelend;
}

// One entry per level start: how the level ends and what happens in it first.
struct levelplay {
    // Written to the global levelend once the level's start has been recorded, which ends the
    // level on its first pass.
    int32_t levelend;
    // Added to the score the level started with, so a death must take these points off again.
    int32_t points;
    int16_t livesBefore;  // -1 leaves them
};
// The record as the level set-up left it, copied before FirstPass changes anything; the checks on
// it run after the whole game is over.
struct levelseen {
    int16_t levelIndex;
    int32_t score;
    int16_t lives, health, ammo, keyMask;
    int32_t weapon;
};

// The script, the records and the counters stand at namespace scope because the hooks capture
// nothing. Each test must reset those it uses before RunGame, since the fixture does not.
std::vector<levelplay> plays;
std::vector<levelseen> seen;
size_t playing;
int entries, results;
std::vector<std::pair<int32_t, int32_t>> highScores;
int redViewPixels;

// Runs as the checkCombos hook and plays one scripted entry for each level start: it records the
// state, changes it, then sets the level's end. A call after the script has run out, or once the
// level has an end, sets LEVEL_WARPED and records nothing, so seen never grows past plays.
void FirstPass()
{
    if (playing >= plays.size() || levelend != LEVEL_PLAYING) {
        levelend = LEVEL_WARPED;
        return;
    }
    const int32_t score = gamerec.score;
    seen.push_back({gamerec.levelIndex, score, gamerec.lives, gamerec.health, gamerec.ammo, gamerec.keyMask,
                    gamerec.weapon});
    const levelplay &p = plays[playing++];
    gamerec.score = score + p.points;
    // Ammunition and keys get values that differ from those of a new life (8 and 0), so the next
    // start shows whether they were reset or carried over.
    gamerec.ammo = 40;
    gamerec.keyMask = 3;
    // Lives are set before the level's end, so a 0 here makes the death that follows the last one.
    if (p.livesBefore >= 0)
        gamerec.lives = p.livesBefore;
    levelend = p.levelend;
}

TEST_F(GameLoop, LevelsFollowWithSecretLevelDeathAndGameOver)
{
    plays = {
        {LEVEL_SECRET, 100, -1},     // level 8 of episode 3, out through the secret exit
        {LEVEL_COMPLETED, 200, -1},  // the secret level, back to level 8
        {LEVEL_DIED, 50, -1},        // died: the same level again, its points gone
        {LEVEL_COMPLETED, 0, -1},
        {LEVEL_DIED, 75, 0},         // the last life: game over
    };
    seen.clear();
    playing = 0;
    entries = results = 0;
    highScores.clear();
    redViewPixels = 0;
    playkeys.checkCombos = FirstPass;
    gamescreens.levelEntry = [] { entries++; };
    gamescreens.levelResults = [] { results++; };
    // The pixels are counted inside the hook, while the view still shows what the death left
    // there. Each pixel of colour 4 adds one, so a fully red view gives viewcols * viewrows.
    gamescreens.enterHighScore = [](int32_t score, int32_t level) {
        highScores.push_back({score, level});
        for (int y = viewtop; y < viewtop + viewrows; y++)
            for (int x = viewleft; x < viewleft + viewcols; x++)
                redViewPixels += VL_GetPixel(x, y) == 4;
    };

    // Episode index 2 is the third episode, and level index 7 below is its level 8. The index is
    // set after StartNewGame and before RunGame sets the level up.
    StartNewGame(DIFF_NORMAL, 2);
    gamerec.levelIndex = 7;
    RunGame();

    ASSERT_EQ(seen.size(), 5u);
    // The score runs 0, then 0 + 100 = 100, then 100 + 200 = 300. The death's 50 points are
    // dropped, so the fourth start has 300 again with one life fewer, and the fifth has 300 + 0 on
    // the next level, index 8.
    const struct {
        int16_t levelIndex;
        int32_t score;
        int16_t lives;
    } expected[] = {{7, 0, 3}, {9, 100, 3}, {7, 300, 3}, {7, 300, 2}, {8, 300, 2}};
    for (size_t i = 0; i < seen.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].levelIndex, expected[i].levelIndex);
        EXPECT_EQ(seen[i].score, expected[i].score) << "each level starts with the score it was entered with";
        EXPECT_EQ(seen[i].lives, expected[i].lives);
        EXPECT_EQ(seen[i].keyMask, 0) << "keys are kept within a level only";
    }
    EXPECT_EQ(seen[3].health, 100) << "a new life";
    EXPECT_EQ(seen[3].ammo, 8);
    EXPECT_EQ(seen[3].weapon, 1);
    // Of the five level starts, the fourth follows a death and shows no entry screen.
    EXPECT_EQ(entries, 4) << "no loading screen after a death";
    // The first, second and fourth entries count here: leaving by the secret exit is a completion
    // too, while the two deaths show no results.
    EXPECT_EQ(results, 3) << "the results after each completed level";
    const int16_t lives = gamerec.lives;
    // The last entry set the lives to 0, and the death took one more; a count below 0 is game
    // over.
    EXPECT_EQ(lives, -1);
    ASSERT_EQ(highScores.size(), 1u);
    // The points of the last level stay at game over: 300 + 75 = 375. The hook gets the level
    // counted from 1, so index 8 arrives as 9.
    EXPECT_EQ(highScores[0], std::make_pair(375, 9)) << "the score and the level of the game's end";
    EXPECT_EQ(redViewPixels, viewcols * viewrows) << "the view dissolved to red";
    EXPECT_FALSE(inLevel);
}

TEST_F(GameLoop, VictoryEndsTheGameWithTheVictoryScreen)
{
    plays = {{LEVEL_VICTORIOUS, 1000, -1}};
    seen.clear();
    playing = 0;
    // Static, so that the lambda can reach them without a capture; they are set to 0 separately
    // because a static's initialiser runs only once.
    static int victories, lastGamesResults;
    victories = lastGamesResults = 0;
    highScores.clear();
    playkeys.checkCombos = FirstPass;
    gamescreens.victory = [] {
        victories++;
        // A result adds one when any of its four fields is not zero, so a total of 0 means that
        // every entry was cleared before the victory screen.
        for (const levelresult &r : levelresults)
            lastGamesResults += r.killratio || r.secretratio || r.treasureratio || r.time;
    };
    gamescreens.enterHighScore = [](int32_t score, int32_t level) { highScores.push_back({score, level}); };
    // The last game's results must not count in this one's averages.
    for (levelresult &r : levelresults)
        r = {100, 100, 100, 600};
    StartNewGame(DIFF_EASY, 0);
    gamerec.levelIndex = 8;
    RunGame();
    EXPECT_EQ(victories, 1);
    EXPECT_EQ(lastGamesResults, 0);
    ASSERT_EQ(highScores.size(), 1u);
    EXPECT_EQ(highScores[0], std::make_pair(1000, 9));
}

}  // namespace

namespace {

TEST_F(GameLoop, DeathTurnsTheViewToTheKillerAndTakesALife)
{
    const struct {
        const char *name;
        // Offsets grow to the east and to the south, while angles run anticlockwise from east at
        // 0. So (0, 2) lies at 270 and (-2, -2) at 135. Without a killer the player turns by 180
        // degrees: 90 becomes 270, and 180 becomes 0.
        int32_t killerDX, killerDY;  // tiles from the player; 0, 0: no killer
        int16_t facing;
        int16_t faced;
        int16_t lives, livesAfter;
    } cases[] = {
        {"killer to the east", 3, 0, 90, 0, 2, 1},
        {"killer to the south", 0, 2, 0, 270, 1, 0},
        {"killer to the north-west", -2, -2, 300, 135, 0, -1},
        {"no killer: turns round", 0, 0, 90, 270, 3, 2},
        {"no killer, facing west", 0, 0, 180, 0, 3, 2},
    };
    // Without effects the death does not wait for its sound to end in real time.
    const int32_t effects = effectmode;
    SD_SetSoundMode(EFFECT_OFF);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartNewGame(DIFF_NORMAL, 0);
        // Cleared by hand, because this test calls SetupLevel and PlayerDied itself and never
        // enters RunGame.
        newGameStarted = false;
        SetupLevel();
        gamerec.lives = c.lives;
        gamerec.health = 0;
        gamerec.ammo = 30;
        gamerec.keyMask = 1;
        player->facing = c.facing;
        // A bare object outside the level's actor list, with only its position filled in. Shifting
        // by 16 turns whole tiles into 16.16 units, so 3 tiles east adds 0x30000.
        objrec stand{};
        stand.posX = player->posX + (c.killerDX << 16);
        stand.posY = player->posY + (c.killerDY << 16);
        killer = c.killerDX || c.killerDY ? &stand : nullptr;
        PlayerDied();
        // stand ends with this pass of the loop, so killer must not keep pointing to it.
        killer = nullptr;
        EXPECT_EQ(player->facing, c.faced);
        const int16_t lives = gamerec.lives, health = gamerec.health, ammo = gamerec.ammo, keys = gamerec.keyMask;
        EXPECT_EQ(lives, c.livesAfter);
        // Lives of 0 or more mean a new life with its starting health, ammunition and weapon. At
        // -1 the game is over and nothing is refilled.
        if (c.livesAfter >= 0) {
            EXPECT_EQ(health, 100);
            EXPECT_EQ(ammo, 8);
            EXPECT_EQ(keys, 0);
            const int32_t weapon = gamerec.weapon;
            EXPECT_EQ(weapon, 1);
        } else {
            EXPECT_EQ(health, 0) << "game over leaves the record as it was";
            const int32_t weapon = gamerec.weapon;
            EXPECT_EQ(weapon, -1);
        }
    }
    // The fixture does not restore the effect mode, so later tests would otherwise run without
    // effects.
    SD_SetSoundMode(effects);
}

// The direct start: --tedlevel 23 --hard plays episode 3, level index 3 at difficulty 3, and the
// program ends when that game is over.
TEST_F(GameLoop, DirectStartRunsTheGameAndEndsTheProgram)
{
    // The threadsafe style runs the test program afresh for the child instead of only forking, so
    // the child does its own start-up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PrepareDeathTest();
            startLevel = 23;
            startDifficulty = DIFF_HARD;
            playkeys.checkCombos = [] {
                // EXPECT_EXIT matches its pattern against what the child writes to stderr, so the
                // hooks report there.
                fprintf(stderr, "episode %d level %d difficulty %d\n", gamerec.episode, gamerec.levelIndex,
                        gamerec.difficulty);
                gamerec.lives = 0;
                levelend = LEVEL_DIED;
            };
            gamescreens.enterHighScore = [](int32_t, int32_t level) { fprintf(stderr, "game over on %d\n", level); };
            TitleLoop();
        },
        ::testing::ExitedWithCode(0), "episode 2 level 3 difficulty 3\ngame over on 4\n");
}

}  // namespace

namespace {

// The first hook call starts another game in mid-level and returns with levelend untouched, so
// RunGame has to notice the new game and set its level up. The second call records that level and
// ends the game by a death with no lives left.
TEST_F(GameLoop, GameStartedFromAMenuRestartsTheLoop)
{
    static std::vector<std::pair<int16_t, int16_t>> levels;
    static int restarted;
    levels.clear();
    restarted = 0;
    playkeys.checkCombos = [] {
        levels.push_back({gamerec.episode, gamerec.levelIndex});
        // The entry was just added, so a size of 1 marks the first call.
        if (levels.size() == 1) {
            // What the new-game menu does in the middle of a level.
            StartNewGame(DIFF_EASY, 1);
            gamerec.levelIndex = 2;
            gamerec.levelStartScore = 0;
            return;
        }
        gamerec.lives = 0;
        levelend = LEVEL_DIED;
    };
    gamescreens.enterHighScore = [](int32_t, int32_t) { restarted++; };
    StartNewGame(DIFF_HARD, 0);
    gamerec.levelIndex = 4;
    gamerec.levelStartScore = 5000;
    RunGame();
    ASSERT_EQ(levels.size(), 2u);
    using level = std::pair<int16_t, int16_t>;
    EXPECT_EQ(levels[0], level(0, 4));
    EXPECT_EQ(levels[1], level(1, 2)) << "the new game's level";
    EXPECT_EQ(restarted, 1) << "one game over, for the new game";
    EXPECT_FALSE(newGameStarted);
    const int16_t difficulty = gamerec.difficulty;
    EXPECT_EQ(difficulty, DIFF_EASY);
}

}  // namespace

namespace {

ChildResult Timedemo(std::vector<std::string> args)
{
    return RunBuiltProgram("brakmoor-timedemo", std::move(args));
}

// The lines without their timings: "demo N: F frames, ... digest HEX" keeps N, F and HEX.
std::string WithoutTimings(const std::string &output)
{
    // A line must hold " digest ", since substr throws when find gives npos. For example, "demo 2:
    // 900 frames, ... digest ab" becomes "demo 2: 900 digest ab".
    std::string kept;
    size_t at = 0;
    while (at < output.size()) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        kept += line.substr(0, line.find(" frames,")) + line.substr(line.find(" digest ")) + "\n";
        // A last line without a line break has end at npos; moving to the output's size ends the
        // loop.
        at = end == std::string::npos ? output.size() : end + 1;
    }
    return kept;
}

TEST(Timedemo, ReplaysEveryDemoAlikeInSeparateRuns)
{
    ChildResult first = Timedemo({BRAKMOOR_BUILD_DIR "/data/bk6"});
    ChildResult second = Timedemo({BRAKMOOR_BUILD_DIR "/data/bk6"});
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    int lines = 0;
    for (size_t at = first.output.find("demo "); at != std::string::npos; at = first.output.find("demo ", at + 1))
        lines++;
    EXPECT_EQ(lines, 4) << first.output;
    EXPECT_NE(first.output.find(" fps, digest "), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(" ms, 99th "), std::string::npos) << "the median and 99th-percentile frame times";
    EXPECT_EQ(WithoutTimings(first.output), WithoutTimings(second.output));

    ChildResult one = Timedemo({BRAKMOOR_BUILD_DIR "/data/bk6", "--demo", "2"});
    ASSERT_EQ(one.status, 0) << one.output;
    // rfind from position 0 can match only at the very start, so this checks how the output
    // begins.
    EXPECT_EQ(one.output.rfind("demo 2: ", 0), 0u) << one.output;
    // The frame count and digest must be the same as in the full run, so nothing may carry over
    // from one demo to the next.
    EXPECT_NE(WithoutTimings(first.output).find(WithoutTimings(one.output)), std::string::npos)
        << "demo 2 alone plays as it does among the others";
}

TEST(Timedemo, WrongArgumentsAreRefused)
{
    // Four demos numbered from 0 make 4 the first number out of range. The second --bits case
    // lacks its value.
    const std::vector<std::string> cases[] = {
        {},
        {BRAKMOOR_BUILD_DIR "/data/bk6", "--demo", "4"},
        {BRAKMOOR_BUILD_DIR "/data/bk6", "--res", "100", "100"},
        {BRAKMOOR_BUILD_DIR "/data/bk6", "--fast"},
        {BRAKMOOR_BUILD_DIR "/data/bk6", "--bits", "12"},
        {BRAKMOOR_BUILD_DIR "/data/bk6", "--bits"},
        {"/nonexistent-data"},
    };
    for (const auto &args : cases) {
        ChildResult result = Timedemo(args);
        EXPECT_EQ(result.status, 1) << result.output;
        // A refused run must stop before it prints any demo's result line.
        EXPECT_EQ(result.output.find("demo "), std::string::npos);
    }
}

}  // namespace

namespace {

// Level after level of the first episode through their elevators: on each level the player is put
// beside the elevator switch, facing it, and presses the use key.
struct elevatorrun {
    // Counts from 1 within a level; 0 stands for a ride that has not begun.
    int32_t passInLevel;
    int16_t level;
    bool found;
};
elevatorrun ride;
struct levelsong {
    int16_t levelIndex;
    bool songLoaded, playing, beside;
};
std::vector<levelsong> ridden;

// Called on each pass, it works by the pass number: the first records the song and places the
// player, the second presses the use key, and the later ones wait with the key released for the
// level to end.
void RideTheElevator()
{
    // The level alone cannot show a new ride: a cleared ride has level 0, the same as the first
    // level's index, so the zero pass count is tested too.
    if (ride.level != gamerec.levelIndex || ride.passInLevel == 0)
        ride = {0, gamerec.levelIndex, false};
    ride.passInLevel++;
    // Released on every pass, so the press made on the second lasts for that one only.
    keydown[SDLK_SPACE] = 0;
    if (ride.passInLevel == 1) {
        const int32_t song = levelmusic[gamerec.episode * 10 + gamerec.levelIndex];
        // This local hides the vector of the same name used by the earlier tests.
        levelsong seen{gamerec.levelIndex, audiochunks[MUSICCHUNK + song] != nullptr, musicplaying, false};
        if (gamerec.levelIndex == 8) {
            // The boss level: the game ends here.
            ridden.push_back(seen);
            gamerec.lives = 0;
            levelend = LEVEL_DIED;
            return;
        }
        for (int32_t x = 1; x < MAPSIZE - 1 && !seen.beside; x++)
            for (int32_t y = 1; y < MAPSIZE - 1 && !seen.beside; y++) {
                if (tilegrid[x][y] != 21)
                    continue;
                // Only the tiles to the west and east are tried, and the first free one wins:
                // seen.beside then stops both outer loops and skips the other side.
                for (int32_t side : {-1, 1}) {
                    const int32_t fx = x + side;
                    const uint16_t floor = mapplanes[0][y * MAPSIZE + fx];
                    // 107 marks the floor before a secret exit.
                    if (tilegrid[fx][y] || actorgrid[fx][y] || floor <= 107 || seen.beside)
                        continue;
                    // The half tile 0x8000 puts him in the middle: column 5 gives 0x58000. Cell
                    // and zone are separate fields and must be set to agree with the position, as
                    // no move of his own updates them.
                    player->posX = (fx << 16) + 0x8000;
                    player->posY = (y << 16) + 0x8000;
                    player->cellX = static_cast<uint16_t>(fx);
                    player->cellY = static_cast<uint16_t>(y);
                    player->zone = static_cast<uint8_t>(floor - 107);
                    // West of the switch he must look east, at 0; on its other side he looks west,
                    // at 180.
                    player->facing = side < 0 ? 0 : 180;
                    seen.beside = true;
                }
            }
        // Added even when no place was found, so the test can report which level failed.
        ridden.push_back(seen);
    } else if (ride.passInLevel == 2) {
        keydown[SDLK_SPACE] = 1;
    } else if (ride.passInLevel > 20) {
        levelend = LEVEL_WARPED;  // the switch did nothing
    }
}

TEST_F(GameLoop, FirstEpisodeIsPlayedLevelAfterLevelWithTheirSongs)
{
    // Without music the checks on the playing song below would fail for a reason that has nothing
    // to do with the levels.
    ASSERT_EQ(musicmode, MUSIC_ADLIB) << "start-up chose the AdLib for music";
    ridden.clear();
    ride = {};
    results = 0;
    playkeys.checkCombos = RideTheElevator;
    gamescreens.levelResults = [] { results++; };
    StartNewGame(DIFF_HARD, 0);
    gamerec.levelIndex = 0;
    RunGame();
    ASSERT_EQ(ridden.size(), 9u);
    for (size_t i = 0; i < ridden.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ridden[i].levelIndex, static_cast<int16_t>(i));
        EXPECT_TRUE(ridden[i].songLoaded) << "the level's own song";
        EXPECT_TRUE(ridden[i].playing);
        // The last level is left by a death before any search for a switch, so beside stays false
        // there.
        if (i < 8) {
            EXPECT_TRUE(ridden[i].beside) << "an elevator switch with a floor beside it to the east or west";
        }
    }
    // Eight elevator rides give eight results; the death on the ninth level gives none.
    EXPECT_EQ(results, 8);
    EXPECT_FALSE(musicplaying) << "the song stops with the game";
}

}  // namespace
