// The demos on the forged full data set, started headless through the real start-up under
// virtual time: recording one and playing it back, the built-in demos, damaged demos and the
// demo files.
#include "game/demos.h"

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

#include "game/doors_statics.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game_loop_fixture.h"
#include "input/input_manager.h"
#include "render/compose.h"
#include "render/projection.h"
#include "resources/graphics_chunks.h"
#include "resources/map_archive.h"
#include "support/fake_devices.h"
#include "support/key_script.h"
#include "support/play_legs.h"
#include "support/temp_dir.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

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

// The strafe keys reach a recording as the strafe button with a turn, which the three bytes of
// a pass carry, so that what was played is what plays back.
TEST_F(GameLoop, ADemoRecordedWithTheStrafeKeysReplaysTheSamePlay)
{
    keyBindings[BUTTON_STRAFELEFT] = SDLK_a;
    keyBindings[BUTTON_STRAFERIGHT] = SDLK_d;
    StartNewGame(DIFF_HARD, 0);
    newGameStarted = false;
    BeginDemoRecording(0);
    SetupLevel();
    const int32_t startY = player->posY;
    PlayLegs({{20, {SDLK_a, SDLK_UP}}, {15, {SDLK_d, SDLK_LEFT}}, {10, {SDLK_LEFT}}, {25, {SDLK_a, SDLK_LSHIFT}}},
             LEVEL_COMPLETED);
    keyBindings[BUTTON_STRAFELEFT] = keyBindings[BUTTON_STRAFERIGHT] = 0;
    const uint32_t length = EndDemoRecording();
    std::vector<uint8_t> demo(DemoBuffer(), DemoBuffer() + length);
    FreeDemoBuffer();
    ASSERT_EQ(length, 4u + 3u * 70u);
    EXPECT_EQ(demo[4], 0x02) << "strafe button";
    EXPECT_EQ(static_cast<int8_t>(demo[5]), -35) << "the step left as a turn";
    EXPECT_EQ(static_cast<int8_t>(demo[6]), -35) << "walking forward";
    EXPECT_EQ(static_cast<int8_t>(demo[4 + 3 * 20 + 1]), 35) << "the step right in place of the turn";
    EXPECT_NE(player->posY, startY);
    gamerec.levelIndex = 0;
    const uint64_t recorded = GameStateDigest();

    IN_ResetKeys();
    UseAsBuiltInDemo(0, demo);
    PlayDemoGame(0);
    EXPECT_EQ(levelend, LEVEL_COMPLETED);
    EXPECT_EQ(GameStateDigest(), recorded) << "the same play";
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
