// The game loop on the forged full data set, started headless through the real start-up under
// virtual time: the level sequence, death and game over, recording and playing back demos.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/options.h"
#include "frame/title.h"
#include "game/level_setup.h"
#include "game/game_loop.h"
#include "game/play_loop.h"
#include "game/doors_statics.h"
#include "input/input_manager.h"
#include "menus/intermission.h"
#include "platform/clock.h"
#include "render/compose.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "sound/sound_manager.h"
#include "support/child_run.h"
#include "support/fake_devices.h"
#include "support/forged_data.h"
#include "support/key_script.h"
#include "support/temp_dir.h"
#include "video/pictures.h"
#include "video/screen.h"

namespace {

class GameLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeDevicesInstall();
        PF_UseVirtualTime(5000);
        ASSERT_NO_FATAL_FAILURE(StartProgramOnce());
        ApplyViewSize(20);
        IN_ResetKeys();
        gamescreens = gamescreenhooks{};
    }
    void TearDown() override
    {
        playkeys.checkCombos = nullptr;
        gamescreens = gamescreenhooks{};
        fake.onWait = nullptr;
        demoRecording = demoPlaying = false;
        FreeDemoBuffer();
        IN_ResetKeys();
        PF_UseRealTime();
    }
};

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
    int32_t levelend;
    int32_t points;
    int16_t livesBefore;  // -1 leaves them
};
struct levelseen {
    int16_t levelIndex;
    int32_t score;
    int16_t lives, health, ammo, keyMask;
    int32_t weapon;
};

std::vector<levelplay> plays;
std::vector<levelseen> seen;
size_t playing;
int entries, results;
std::vector<std::pair<int32_t, int32_t>> highScores;
int redViewPixels;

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
    gamerec.ammo = 40;
    gamerec.keyMask = 3;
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
    gamescreens.enterHighScore = [](int32_t score, int32_t level) {
        highScores.push_back({score, level});
        for (int y = viewtop; y < viewtop + viewrows; y++)
            for (int x = viewleft; x < viewleft + viewcols; x++)
                redViewPixels += VL_GetPixel(x, y) == 4;
    };

    StartNewGame(DIFF_NORMAL, 2);
    gamerec.levelIndex = 7;
    RunGame();

    ASSERT_EQ(seen.size(), 5u);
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
    EXPECT_EQ(entries, 4) << "no loading screen after a death";
    EXPECT_EQ(results, 3) << "the results after each completed level";
    const int16_t lives = gamerec.lives;
    EXPECT_EQ(lives, -1);
    ASSERT_EQ(highScores.size(), 1u);
    EXPECT_EQ(highScores[0], std::make_pair(375, 9)) << "the score and the level of the game's end";
    EXPECT_EQ(redViewPixels, viewcols * viewrows) << "the view dissolved to red";
    EXPECT_FALSE(inLevel);
}

TEST_F(GameLoop, VictoryEndsTheGameWithTheVictoryScreen)
{
    plays = {{LEVEL_VICTORIOUS, 1000, -1}};
    seen.clear();
    playing = 0;
    static int victories, lastGamesResults;
    victories = lastGamesResults = 0;
    highScores.clear();
    playkeys.checkCombos = FirstPass;
    gamescreens.victory = [] {
        victories++;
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

// Keys held from the start, the turn released after `turnUntil` passes; the level ends after
// `passes`.
int demoPassCount, demoPassLimit, demoTurnUntil;
void DemoPass()
{
    if (++demoPassCount == demoTurnUntil) {
        PushKey(SDLK_LEFT, false);
        PushKey(SDLK_SPACE, true);
    }
    if (demoPassCount == demoPassLimit && levelend == LEVEL_PLAYING)
        levelend = LEVEL_COMPLETED;
}

// Puts demo bytes where PlayDemoGame finds built-in demo n.
void UseAsBuiltInDemo(int n, const std::vector<uint8_t> &bytes)
{
    CA_DropGrChunk(DEMOCHUNK + n);
    grchunks[DEMOCHUNK + n] = static_cast<uint8_t *>(std::malloc(bytes.size()));
    std::memcpy(grchunks[DEMOCHUNK + n], bytes.data(), bytes.size());
    grchunksizes[DEMOCHUNK + n] = static_cast<uint32_t>(bytes.size());
}

TEST_F(GameLoop, RecordedDemoHasItsLayoutAndReplaysTheSamePlay)
{
    const struct {
        const char *name;
        int16_t episode, levelIndex;
        int32_t passes;
    } cases[] = {
        {"level 1", 0, 0, 100},
        // Level 15 is stored as 14 and played as level index 14 of the first episode: the same map.
        {"level 15", 1, 4, 100},
        {"a short one", 0, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t level = c.episode * 10 + c.levelIndex;
        StartNewGame(DIFF_HARD, c.episode);
        gamerec.levelIndex = c.levelIndex;
        newGameStarted = false;
        BeginDemoRecording(level);
        SetupLevel();
        demoPassCount = 0;
        demoPassLimit = c.passes;
        demoTurnUntil = 30;
        playkeys.checkCombos = DemoPass;
        IN_ResetKeys();
        PushKey(SDLK_UP, true);
        PushKey(SDLK_LEFT, true);
        PushKey(SDLK_LCTRL, true);
        PlayLevel();
        playkeys.checkCombos = nullptr;
        const uint32_t length = EndDemoRecording();
        EXPECT_FALSE(demoRecording);
        ASSERT_EQ(length, static_cast<uint32_t>(4 + 3 * c.passes));
        std::vector<uint8_t> demo(DemoBuffer(), DemoBuffer() + length);
        FreeDemoBuffer();
        EXPECT_EQ(demo[0], level);
        EXPECT_EQ(demo[1] | demo[2] << 8, static_cast<int>(length));
        EXPECT_EQ(demo[3], 0);
        if (c.passes >= 30) {
            EXPECT_EQ(demo[4], 0x01) << "fire held";
            EXPECT_EQ(static_cast<int8_t>(demo[5]), -35) << "turning left, per tic";
            EXPECT_EQ(static_cast<int8_t>(demo[6]), -35) << "walking forward, per tic";
        }
        // What playback shows: the level as a level index of the first episode.
        gamerec.episode = 0;
        gamerec.levelIndex = static_cast<int16_t>(level);
        const uint64_t recorded = GameStateDigest();
        const int32_t recordedX = player->posX;

        IN_ResetKeys();
        UseAsBuiltInDemo(0, demo);
        PlayDemoGame(0);
        EXPECT_EQ(levelend, LEVEL_COMPLETED);
        EXPECT_FALSE(demoPlaying);
        EXPECT_EQ(grchunks[DEMOCHUNK], nullptr) << "the demo's chunk is released";
        const int16_t difficulty = gamerec.difficulty, episode = gamerec.episode, levelIndex = gamerec.levelIndex;
        EXPECT_EQ(difficulty, DIFF_HARD);
        EXPECT_EQ(episode, 0);
        EXPECT_EQ(levelIndex, level);
        EXPECT_EQ(player->posX, recordedX);
        EXPECT_EQ(GameStateDigest(), recorded) << "the same play";
    }
}

TEST_F(GameLoop, RecordingEndsEightBytesBeforeTheBufferEnds)
{
    StartNewGame(DIFF_HARD, 0);
    newGameStarted = false;
    BeginDemoRecording(0);
    SetupLevel();
    demoPassCount = 0;
    demoPassLimit = 1 << 30;
    demoTurnUntil = -1;
    playkeys.checkCombos = DemoPass;
    PlayLevel();
    const uint32_t length = EndDemoRecording();
    EXPECT_EQ(levelend, LEVEL_COMPLETED);
    // 2727 passes leave 7 bytes of the 8192; one pass fewer would leave 10.
    EXPECT_EQ(demoPassCount, 2727);
    EXPECT_EQ(length, 4u + 3u * 2727u);
    EXPECT_LE(DEMOBUFFERSIZE - length, 8u);
}

TEST_F(GameLoop, BuiltInDemosReplayAlikeAndAKeyStopsThem)
{
    for (int n = 0; n < 4; n++) {
        SCOPED_TRACE(n);
        uint64_t digests[2];
        int32_t tics[2];
        for (int run = 0; run < 2; run++) {
            PlayDemoGame(n);
            EXPECT_NE(levelend, LEVEL_ABORTED);
            digests[run] = GameStateDigest();
            tics[run] = gamerec.levelTics;
        }
        EXPECT_EQ(digests[0], digests[1]);
        EXPECT_EQ(tics[0], tics[1]);
        EXPECT_GT(tics[0], 4 * 100) << "a demo plays for a while";
        EXPECT_TRUE(player->cellX != 0 && player->cellY != 0);
    }

    // A click two seconds into the second demo.
    fake.clickFrom = PF_GetTicks() + 2000;
    fake.clickUntil = ~0u;
    fake.onWait = [](fakedevices *d) { d->clickUntil = 0; };
    PlayDemoGame(1);
    EXPECT_EQ(levelend, LEVEL_ABORTED);
    const int32_t levelTics = gamerec.levelTics;
    EXPECT_LT(levelTics, 4 * 100);
    EXPECT_FALSE(demoPlaying);
    fake.clickFrom = fake.clickUntil = 0;
}

TEST_F(GameLoop, BuiltInDemosMoveFightAndOpenDoors)
{
    int moved = 0, kills = 0, doorsOpened = 0;
    for (int n = 0; n < 4; n++) {
        StartNewGame(DIFF_HARD, 0);
        gamerec.levelIndex = static_cast<int16_t>(n);
        SetupLevel();
        const int32_t startX = player->cellX, startY = player->cellY;
        PlayDemoGame(n);
        moved += player->cellX != startX || player->cellY != startY;
        kills += gamerec.killsMade;
        for (int32_t d = 0; d < doorcount; d++)
            doorsOpened += doorlist[d].doorAction != DOOR_CLOSED;
    }
    EXPECT_EQ(moved, 4);
    EXPECT_GT(kills, 0);
    EXPECT_GT(doorsOpened, 0);
}

// The share of the view's area that the last frame's walls cover, from each column's wall height.
double WallShare()
{
    int64_t rows = 0;
    for (int32_t col = 0; col < viewcols; col++)
        rows += std::min<int64_t>(2 * (columnHeight[col] >> 3), viewrows);
    return static_cast<double>(rows) / (static_cast<double>(viewcols) * viewrows);
}

std::vector<double> wallShares;
void NoteWallShare() { wallShares.push_back(WallShare()); }

// The title loop shows the game through its demos: they look down corridors and into rooms
// rather than at the wall in front (a wall or a door fills three quarters of the view in at most
// one frame in three, opening doors included), and each of them fights an enemy and picks up
// something the level began with.
TEST_F(GameLoop, BuiltInDemosLookIntoTheLevelFightAndPickUpThings)
{
    int frames = 0, facingWall = 0;
    for (int n = 0; n < 4; n++) {
        SCOPED_TRACE(n);
        StartNewGame(DIFF_HARD, 0);
        gamerec.levelIndex = static_cast<int16_t>(n);
        SetupLevel();
        std::vector<statrec> items;
        for (const statrec *s = statlist; s < laststatobj; s++)
            if (s->sprite != -1 && (s->staticFlags & PICKUP))
                items.push_back(*s);
        wallShares.clear();
        frameShownHook = NoteWallShare;
        PlayDemoGame(n);
        frameShownHook = nullptr;
        // Items the level began with that are gone from their tiles (an enemy's drop may take a
        // freed slot).
        int taken = 0;
        for (const statrec &item : items) {
            bool still = false;
            for (const statrec *s = statlist; s < laststatobj; s++)
                still = still || (s->sprite != -1 && s->cellX == item.cellX && s->cellY == item.cellY &&
                                  s->itemType == item.itemType);
            taken += !still;
        }
        EXPECT_GT(gamerec.killsMade, 0) << "a fight";
        EXPECT_GT(taken, 0) << "things picked up";
        frames += static_cast<int>(wallShares.size());
        for (double share : wallShares)
            facingWall += share >= 0.75;
    }
    ASSERT_GT(frames, 0);
    EXPECT_LE(facingWall * 3, frames) << facingWall << " of " << frames << " frames face a wall";
}

TEST_F(GameLoop, DamagedDemoEndsWithAMessage)
{
    // The audio thread runs: the child starts afresh rather than forking it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"length beyond the chunk", {0, 0x40, 0, 0, 1, 2, 3}},
        {"no pass", {0, 4, 0, 0}},
        {"no level of the set", {200, 7, 0, 0, 1, 2, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UseAsBuiltInDemo(2, c.bytes);
        EXPECT_EXIT((PrepareDeathTest(), PlayDemoGame(2)), ::testing::ExitedWithCode(1), "Demo 2 is damaged");
    }
    CA_DropGrChunk(DEMOCHUNK + 2);
}

TEST_F(GameLoop, DemoFileIsWrittenWithoutCuttingALongerOne)
{
    const std::string dir = MakeTempDir();
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    {
        std::ofstream old("DEMO3.bk6", std::ios::binary);
        old << std::string(400, 'x');
    }
    BeginDemoRecording(5);
    for (int i = 0; i < 100 * 3; i++)
        *demoptr++ = static_cast<uint8_t>(i);
    const uint32_t length = EndDemoRecording();
    EXPECT_EQ(length, 304u);
    EXPECT_TRUE(WriteDemoFile(3, length));
    EXPECT_TRUE(WriteDemoFile(4, length));
    EXPECT_FALSE(WriteDemoFile(10, length));
    auto read = [](const char *name) {
        std::ifstream in(name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<uint8_t> fresh = read("DEMO4.bk6"), kept = read("DEMO3.bk6");
    ASSERT_EQ(fresh.size(), 304u);
    EXPECT_EQ(fresh[0], 5);
    EXPECT_EQ(fresh[1] | fresh[2] << 8, 304);
    EXPECT_EQ(fresh[4 + 299], static_cast<uint8_t>(299));
    ASSERT_EQ(kept.size(), 400u) << "the longer old file keeps its tail";
    EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), kept.begin()));
    EXPECT_EQ(kept[304], 'x');
    ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace

namespace {

TEST_F(GameLoop, DeathTurnsTheViewToTheKillerAndTakesALife)
{
    const struct {
        const char *name;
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
        newGameStarted = false;
        SetupLevel();
        gamerec.lives = c.lives;
        gamerec.health = 0;
        gamerec.ammo = 30;
        gamerec.keyMask = 1;
        player->facing = c.facing;
        objrec stand{};
        stand.posX = player->posX + (c.killerDX << 16);
        stand.posY = player->posY + (c.killerDY << 16);
        killer = c.killerDX || c.killerDY ? &stand : nullptr;
        PlayerDied();
        killer = nullptr;
        EXPECT_EQ(player->facing, c.faced);
        const int16_t lives = gamerec.lives, health = gamerec.health, ammo = gamerec.ammo, keys = gamerec.keyMask;
        EXPECT_EQ(lives, c.livesAfter);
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
    SD_SetSoundMode(effects);
}

// The direct start: --tedlevel 23 --hard plays episode 3, level index 3 at difficulty 3, and the
// program ends when that game is over.
TEST_F(GameLoop, DirectStartRunsTheGameAndEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PrepareDeathTest();
            startLevel = 23;
            startDifficulty = DIFF_HARD;
            playkeys.checkCombos = [] {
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

TEST_F(GameLoop, RecordingAsksForTheLevelAndTheDemoNumber)
{
    const struct {
        const char *name;
        std::vector<int> keys;
        bool recorded;
    } cases[] = {
        {"level 2 as demo 7", {'2', SDLK_RETURN, '7', SDLK_RETURN}, true},
        {"escape at the level", {'2', SDLK_ESCAPE}, false},
        {"no level 99", {'9', '9', SDLK_RETURN}, false},
        {"no level 0", {'0', SDLK_RETURN}, false},
        {"escape at the number", {'2', SDLK_RETURN, SDLK_ESCAPE}, false},
    };
    const std::string dir = MakeTempDir();
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::remove("DEMO7.bk6");
        // Typed at the prompts only, not into the recording.
        TypeKeys(c.keys);
        static void (*type)(fakedevices *);
        type = fake.onMouseRead;
        fake.onMouseRead = [](fakedevices *d) {
            if (!demoRecording)
                type(d);
        };
        demoPassCount = 0;
        demoPassLimit = 100;
        demoTurnUntil = -1;
        playkeys.checkCombos = DemoPass;
        RecordDemoGame();
        playkeys.checkCombos = nullptr;
        FakeDevicesInstall();
        mousegrabbed = false;
        EXPECT_EQ(KeysTyped(), c.keys.size()) << "every key was read";
        EXPECT_FALSE(demoRecording);
        EXPECT_EQ(DemoBuffer(), nullptr) << "the buffer is freed";
        std::ifstream in("DEMO7.bk6", std::ios::binary);
        const std::vector<uint8_t> demo{std::istreambuf_iterator<char>(in), {}};
        if (!c.recorded) {
            EXPECT_TRUE(demo.empty());
            continue;
        }
        ASSERT_EQ(demo.size(), 304u);
        EXPECT_EQ(demo[0], 1) << "level 2 is stored as 1";
        EXPECT_EQ(demo[1] | demo[2] << 8, 304);
        const int16_t difficulty = gamerec.difficulty;
        EXPECT_EQ(difficulty, DIFF_HARD);
        // The number was asked in a framed window of 24 x 3 cells centred above the status bar:
        // white inside from (64, 64), its top-left border tile at (56, 56).
        const int s = static_cast<int>(scaleFactor);
        EXPECT_EQ(VL_GetPixel(64 * s, 64 * s), 15);
        SDL_Surface *tiles = latchsurfaces[0];
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(VL_GetPixel(56 * s, 56 * s), static_cast<const uint8_t *>(tiles->pixels)[0]);
        EXPECT_EQ(VL_GetPixel((56 + 3) * s, (56 + 3) * s), static_cast<const uint8_t *>(tiles->pixels)[3 * tiles->pitch + 3]);
    }
    ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace

namespace {

TEST_F(GameLoop, GameStartedFromAMenuRestartsTheLoop)
{
    static std::vector<std::pair<int16_t, int16_t>> levels;
    static int restarted;
    levels.clear();
    restarted = 0;
    playkeys.checkCombos = [] {
        levels.push_back({gamerec.episode, gamerec.levelIndex});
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
    std::string kept;
    size_t at = 0;
    while (at < output.size()) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        kept += line.substr(0, line.find(" frames,")) + line.substr(line.find(" digest ")) + "\n";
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
    EXPECT_EQ(one.output.rfind("demo 2: ", 0), 0u) << one.output;
    EXPECT_NE(WithoutTimings(first.output).find(WithoutTimings(one.output)), std::string::npos)
        << "demo 2 alone plays as it does among the others";
}

TEST(Timedemo, WrongArgumentsAreRefused)
{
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
        EXPECT_EQ(result.output.find("demo "), std::string::npos);
    }
}

}  // namespace

namespace {

// Level after level of the first episode through their elevators: on each level the player is put
// beside the elevator switch, facing it, and presses the use key.
struct elevatorrun {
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

void RideTheElevator()
{
    if (ride.level != gamerec.levelIndex || ride.passInLevel == 0)
        ride = {0, gamerec.levelIndex, false};
    ride.passInLevel++;
    keydown[SDLK_SPACE] = 0;
    if (ride.passInLevel == 1) {
        const int32_t song = levelmusic[gamerec.episode * 10 + gamerec.levelIndex];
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
                for (int32_t side : {-1, 1}) {
                    const int32_t fx = x + side;
                    const uint16_t floor = mapplanes[0][y * MAPSIZE + fx];
                    // 107 marks the floor before a secret exit.
                    if (tilegrid[fx][y] || actorgrid[fx][y] || floor <= 107 || seen.beside)
                        continue;
                    player->posX = (fx << 16) + 0x8000;
                    player->posY = (y << 16) + 0x8000;
                    player->cellX = static_cast<uint16_t>(fx);
                    player->cellY = static_cast<uint16_t>(y);
                    player->zone = static_cast<uint8_t>(floor - 107);
                    player->facing = side < 0 ? 0 : 180;
                    seen.beside = true;
                }
            }
        ridden.push_back(seen);
    } else if (ride.passInLevel == 2) {
        keydown[SDLK_SPACE] = 1;
    } else if (ride.passInLevel > 20) {
        levelend = LEVEL_WARPED;  // the switch did nothing
    }
}

TEST_F(GameLoop, FirstEpisodeIsPlayedLevelAfterLevelWithTheirSongs)
{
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
        if (i < 8) {
            EXPECT_TRUE(ridden[i].beside) << "an elevator switch with a floor beside it to the east or west";
        }
    }
    EXPECT_EQ(results, 8);
    EXPECT_FALSE(musicplaying) << "the song stops with the game";
}

}  // namespace
