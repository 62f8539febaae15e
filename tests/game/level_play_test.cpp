// A level of the forged data set played headless through the real start-up, under virtual time,
// with input arriving as SDL events.
#include <gtest/gtest.h>

#include <cstring>

#include <vector>

#include "game/enemies.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game/player.h"
#include "game/sight_damage.h"
#include "game/doors_statics.h"
#include "input/input_manager.h"
#include "platform/clock.h"
#include "render/compose.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/map_archive.h"
#include "support/fake_devices.h"
#include "support/forged_data.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// What the pass hook saw and what it does on which pass.
struct script {
    int passes;
    int endAt;
    int pauseAt;
    int32_t firstTicsAfterPause;
    std::vector<uint8_t> firstFrame;
    int repaints;
    std::vector<uint8_t> lastFrame;
    std::vector<uint8_t> pausedFrame;
};
script run;

std::vector<uint8_t> DrawBufferCopy()
{
    const uint8_t *pixels = static_cast<const uint8_t *>(drawBuffer->pixels);
    return std::vector<uint8_t>(pixels, pixels + drawBuffer->pitch * drawBuffer->h);
}

// Whether two copies of the draw buffer show the same 3-D view (the status bar beside it has a
// face that glances around at random).
bool SameView(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
{
    const int pitch = drawBuffer->pitch;
    for (int y = viewtop; y < viewtop + viewrows; y++)
        if (std::memcmp(&a[y * pitch + viewleft], &b[y * pitch + viewleft], static_cast<size_t>(viewcols)))
            return false;
    return true;
}

// Runs at the start of every pass's key checks, after the frame was shown.
void PassHook()
{
    run.passes++;
    if (run.passes == 1)
        run.firstFrame = DrawBufferCopy();
    if (run.passes == run.pauseAt) {
        PushKey(SDLK_PAUSE, true);
        PushKey(SDLK_PAUSE, false);
        IN_PumpEvents();
        // Ten seconds pass while the game stands paused, then a key resumes it.
        fake.onWait = [](fakedevices *) {
            run.pausedFrame = DrawBufferCopy();
            PF_AdvanceVirtualTime(10000);
            PushKey(SDLK_SPACE, true);
        };
    }
    if (run.passes == run.pauseAt + 1)
        run.firstTicsAfterPause = frametics;
    // The player only holds the run key, so nothing moves and every frame must look like the
    // first; a scribble over the view is gone by the next pass only if the view was drawn again.
    if (run.passes > 1) {
        std::vector<uint8_t> frame = DrawBufferCopy();
        run.repaints += SameView(frame, run.firstFrame);
        run.lastFrame = frame;
        uint8_t *pixels = static_cast<uint8_t *>(drawBuffer->pixels);
        for (int y = viewtop; y < viewtop + viewrows; y++)
            std::memset(pixels + y * drawBuffer->pitch + viewleft, 0xEE, static_cast<size_t>(viewcols));
    }
    if (run.passes == run.endAt)
        levelend = LEVEL_WARPED;
}

// Starts the program once per test process, then sets up the first level afresh for each test.
class PlayLevelHeadless : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeDevicesInstall();
        PF_UseVirtualTime(5000);
        ASSERT_NO_FATAL_FAILURE(StartProgramOnce());
        StartNewGame(DIFF_NORMAL, 0);
        gamerec.levelIndex = 0;
        newGameStarted = false;
        SetupLevel();
        ApplyViewSize(20);
        IN_ResetKeys();
    }
    void TearDown() override
    {
        playkeys.checkCombos = nullptr;
        fake.onWait = nullptr;
        demoRecording = demoPlaying = false;
        IN_ResetKeys();
        PF_UseRealTime();
    }
};

TEST_F(PlayLevelHeadless, FirstLevelRunsPassesPausesAndEnds)
{
    run = script{};
    run.endAt = 300;
    run.pauseAt = 150;
    playkeys.checkCombos = PassHook;
    PushKey(SDLK_LSHIFT, true);
    const uint32_t startTic = TicClock();
    PlayLevel();
    playkeys.checkCombos = nullptr;
    fake.onWait = nullptr;

    EXPECT_EQ(levelend, LEVEL_WARPED);
    EXPECT_EQ(run.passes, 300);
    EXPECT_EQ(fake.waits, 1) << "the pause waited for one key";
    EXPECT_FALSE(pausepressed);
    EXPECT_EQ(run.firstTicsAfterPause, 1) << "the paused time is not handed to the level";
    const int32_t levelTics = gamerec.levelTics;  // a packed field binds to no reference
    EXPECT_EQ(levelTics, 300) << "one tic per pass when passes take no time";
    EXPECT_NEAR(static_cast<int>(TicClock() - startTic), 300 + 700, 1)
        << "passes wait for their tics, the pause adds its ten seconds";

    // The view: the first level's ceiling above the middle row, floor below, all the width.
    ASSERT_FALSE(run.firstFrame.empty());
    const int pitch = drawBuffer->pitch;
    const uint8_t ceiling = ceilingcolours[0];
    int ceilingSeen = 0, floorSeen = 0;
    for (int x = viewleft; x < viewleft + viewcols; x++) {
        ceilingSeen += run.firstFrame[viewtop * pitch + x] == ceiling;
        floorSeen += run.firstFrame[(viewtop + viewrows - 1) * pitch + x] == FLOORCOLOUR;
    }
    EXPECT_GT(ceilingSeen, 0);
    EXPECT_GT(floorSeen, 0);
    EXPECT_EQ(run.repaints, 299) << "the view is drawn again on every pass";

    // While paused the picture of the pause stands at (128, 64) over the view.
    SDL_Surface *paused = latchsurfaces[2 + 42];
    ASSERT_NE(paused, nullptr);
    ASSERT_FALSE(run.pausedFrame.empty());
    int differing = 0;
    for (int y = 0; y < paused->h; y++)
        for (int x = 0; x < paused->w; x++)
            differing += run.pausedFrame[(64 + y) * pitch + 128 + x] !=
                         static_cast<const uint8_t *>(paused->pixels)[y * paused->pitch + x];
    EXPECT_EQ(differing, 0);

    // A frame revealed by the dissolve hands the time it took to nobody.
    dissolvenext = true;
    lasttic = 0;
    PF_AdvanceVirtualTime(700);
    RenderFrame();
    EXPECT_FALSE(dissolvenext);
    EXPECT_EQ(lasttic, static_cast<int32_t>(TicClock()));

    // Again with the frame-rate counter: one tic per pass shows 70 in its box at the top left.
    fpsshown = true;
    fpscount = fpscounter{};
    run = script{};
    run.endAt = 80;
    run.pauseAt = -1;
    playkeys.checkCombos = PassHook;
    PlayLevel();
    playkeys.checkCombos = nullptr;
    fpsshown = false;
    EXPECT_EQ(fpscount.result, 70);
    const uint8_t *pixels = run.lastFrame.data();
    int box = 0, ink = 0;
    for (int y = 0; y < 10 * static_cast<int>(scaleFactor); y++)
        for (int x = 0; x < 50 * static_cast<int>(scaleFactor); x++) {
            box += pixels[y * pitch + x] == bordercolor;
            ink += pixels[y * pitch + x] == 7;
        }
    EXPECT_GT(ink, 0) << "the digits are printed";
    EXPECT_EQ(box + ink, 500 * static_cast<int>(scaleFactor * scaleFactor)) << "on a box of the border colour";
}

int demoPasses;
void CountPass()
{
    demoPasses++;
}

TEST_F(PlayLevelHeadless, RecordedDemoReplaysToItsEndOrUntilAClick)
{
    // Recording: the level ends when the buffer is full, eight bytes before its end.
    std::vector<uint8_t> buffer(4 + 3 * 50 + 8);
    demoRecording = true;
    demoptr = buffer.data() + 4;
    lastdemoptr = buffer.data() + buffer.size();
    demoPasses = 0;
    playkeys.checkCombos = CountPass;
    PushKey(SDLK_UP, true);
    PushKey(SDLK_LCTRL, true);
    PlayLevel();
    demoRecording = false;
    EXPECT_EQ(levelend, LEVEL_COMPLETED);
    EXPECT_EQ(demoPasses, 50);
    int32_t levelTics = gamerec.levelTics;
    EXPECT_EQ(levelTics, 50 * 4) << "every demo pass is four tics";
    const uint8_t firstPass[] = {0x01, 0, static_cast<uint8_t>(-35)};
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 4, buffer.begin() + 7),
              std::vector<uint8_t>(firstPass, firstPass + 3));
    const uint8_t *end = demoptr;

    // Playback, to the end or until a mouse click after the 20th pass. The key checks are off
    // while a demo plays, so the level tics count the passes.
    const struct {
        const char *name;
        int clickAfter;
        int32_t levelend;
        int32_t tics;
    } cases[] = {
        {"to the end", 0, LEVEL_COMPLETED, 50 * 4},
        {"a click stops it", 20, LEVEL_ABORTED, 20 * 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetupLevel();
        IN_ResetKeys();
        demoPlaying = true;
        demoptr = buffer.data() + 4;
        lastdemoptr = const_cast<uint8_t *>(end);
        playkeys.checkCombos = nullptr;
        fake.clickFrom = c.clickAfter ? static_cast<uint32_t>(TicStartMs(TicClock() + 4 * c.clickAfter)) : ~0u;
        fake.clickUntil = ~0u;
        fake.onWait = [](fakedevices *d) { d->clickUntil = 0; };
        PlayLevel();
        demoPlaying = false;
        EXPECT_EQ(levelend, c.levelend);
        levelTics = gamerec.levelTics;
        EXPECT_EQ(levelTics, c.tics);
        EXPECT_EQ(lastkey, 0) << "the key that stopped the demo is forgotten";
    }
}

// The player's part of the first level, driven by keys through the play loop: a script of key
// presses by pass, ending the level after the last step unless the level ends first.
struct keystep {
    int pass;
    int sym;
    bool down;
};
std::vector<keystep> keyscript;
int scriptPasses;

void ScriptHook()
{
    scriptPasses++;
    for (const keystep &k : keyscript)
        if (k.pass == scriptPasses)
            PushKey(k.sym, k.down);
    if (scriptPasses >= keyscript.back().pass)
        levelend = LEVEL_WARPED;
}

void RunScript(const std::vector<keystep> &steps)
{
    keyscript = steps;
    scriptPasses = 0;
    playkeys.checkCombos = ScriptHook;
    PlayLevel();
    playkeys.checkCombos = nullptr;
    IN_ResetKeys();
}

// Puts the player in the middle of tile (x, y) facing `facing` degrees.
void PlacePlayer(int x, int y, int16_t facing)
{
    player->posX = x * 0x10000 + 0x8000;
    player->posY = y * 0x10000 + 0x8000;
    player->facing = facing;
    PushPlayer(0, 0);
    RebuildPlayerAreas();
}

bool OpenFloor(int x, int y)
{
    return x > 0 && y > 0 && x < MAPSIZE - 1 && y < MAPSIZE - 1 && !tilegrid[x][y] && !actorgrid[x][y];
}

TEST_F(PlayLevelHeadless, FirstLevelDoorsOpenAndLetThePlayerThrough)
{
    ASSERT_GT(doorcount, 0);
    const doorrec door = doorlist[0];
    // Stand two tiles before the door on the side facing into it, along its passage.
    const int dx = door.vertical ? 1 : 0, dy = door.vertical ? 0 : 1;
    int sx = door.cellX - 2 * dx, sy = door.cellY - 2 * dy;
    int16_t facing = door.vertical ? 0 : 270;
    if (!OpenFloor(sx, sy) || !OpenFloor(door.cellX - dx, door.cellY - dy)) {
        sx = door.cellX + 2 * dx;
        sy = door.cellY + 2 * dy;
        facing = door.vertical ? 180 : 90;
    }
    ASSERT_TRUE(OpenFloor(sx, sy));
    PlacePlayer(sx, sy, facing);
    RunScript({{1, SDLK_UP, true}, {12, SDLK_UP, false}, {13, SDLK_SPACE, true}, {14, SDLK_SPACE, false},
               {90, SDLK_UP, true}, {120, SDLK_UP, false}, {121, 0, false}});
    EXPECT_NE(doorlist[0].doorAction, DOOR_CLOSED);
    EXPECT_TRUE(player->cellX != sx || player->cellY != sy);
    const int past = door.vertical ? (player->cellX - door.cellX) * (sx < door.cellX ? 1 : -1)
                                   : (player->cellY - door.cellY) * (sy < door.cellY ? 1 : -1);
    EXPECT_GT(past, 0) << "he walked through the open door";
}

// A shot is heard on the pass it is fired in only: every pass starts by forgetting the one of the
// pass before, so that a guard the player never alarmed stays at its post.
TEST_F(PlayLevelHeadless, APassForgetsTheShotOfThePassBefore)
{
    int gx = 0, gy = 0;
    for (int y = 1; y < MAPSIZE - 1 && !gx; y++)
        for (int x = 1; x + 3 < MAPSIZE - 1 && !gx; x++)
            if (OpenFloor(x, y) && OpenFloor(x + 3, y)
                && mapplanes[0][y * MAPSIZE + x] == mapplanes[0][y * MAPSIZE + x + 3]) {
                PlacePlayer(x, y, 0);
                gx = x + 3;
                gy = y;
            }
    ASSERT_NE(gx, 0) << "two open tiles of one area three apart";
    // Three tiles east of the player and looking further east, the guard can only hear him.
    objrec *guard = PlaceActor(gx, gy, StandState(KIND_GUARD));
    guard->kind = KIND_GUARD;
    guard->heading = DIR_EAST;
    ASSERT_TRUE(playerareas[guard->zone]);

    shotHeard = true;
    PlayPass();
    EXPECT_FALSE(shotHeard);
    EXPECT_EQ(guard->reactTimer, 0) << "it heard the shot of the pass before";

    shotHeard = true;
    SightPlayer(guard);
    EXPECT_GT(guard->reactTimer, 0) << "a shot of its own pass is heard";
}

TEST_F(PlayLevelHeadless, FirstLevelElevatorEndsItAndEveryWeaponFires)
{
    // Every weapon first: the gun keys choose, the fire key fires.
    gamerec.bestWeapon = WEAPON_CHAINGUN;
    gamerec.ammo = 50;
    std::vector<keystep> steps;
    int pass = 1;
    for (int w = 0; w < 4; w++) {
        steps.push_back({pass, SDLK_1 + w, true});
        steps.push_back({pass + 1, SDLK_1 + w, false});
        steps.push_back({pass + 2, SDLK_LCTRL, true});
        steps.push_back({pass + 4, SDLK_LCTRL, false});
        pass += 40;
    }
    steps.push_back({pass, 0, false});
    RunScript(steps);
    EXPECT_EQ(gamerec.weapon, WEAPON_CHAINGUN);
    EXPECT_EQ(50 - gamerec.ammo, 0 + 1 + 1 + 2) << "knife, pistol, machine gun, a chain-gun burst";

    // The switch: find it, stand beside it facing it, use it. A level may also hold the secret
    // exit's switch, whose standing tile is the secret elevator's floor (code 107).
    constexpr uint16_t SECRETFLOOR = 107;
    auto standing = [](int x, int y) { return OpenFloor(x, y) && mapplanes[0][y * MAPSIZE + x] != SECRETFLOOR; };
    int fx = -1, fy = -1;
    int16_t facing = 0;
    for (int x = 1; x < MAPSIZE - 1 && fx < 0; x++)
        for (int y = 1; y < MAPSIZE - 1 && fx < 0; y++) {
            if (tilegrid[x][y] != 21)
                continue;
            if (standing(x - 1, y)) {
                fx = x - 1, fy = y, facing = 0;
            } else if (standing(x + 1, y)) {
                fx = x + 1, fy = y, facing = 180;
            }
        }
    ASSERT_GE(fx, 0) << "the level has an elevator switch on an east or west wall";
    PlacePlayer(fx, fy, facing);
    RunScript({{2, SDLK_SPACE, true}, {3, SDLK_SPACE, false}, {60, 0, false}});
    EXPECT_EQ(levelend, LEVEL_COMPLETED);
    EXPECT_EQ(scriptPasses, 3) << "the level ends on the pass that reads the use key";
}

TEST_F(PlayLevelHeadless, FirstLevelPushwallMovesTwoTiles)
{
    int px = -1, py = -1, wx = -1, wy = -1;
    int16_t facing = 0;
    static const struct { int dx, dy; int16_t facing; } sides[] = {{1, 0, 0}, {-1, 0, 180}, {0, -1, 90}, {0, 1, 270}};
    for (int x = 1; x < MAPSIZE - 1 && px < 0; x++)
        for (int y = 1; y < MAPSIZE - 1 && px < 0; y++) {
            if (mapplanes[1][y * MAPSIZE + x] != 98)
                continue;
            for (const auto &s : sides)
                if (OpenFloor(x - s.dx, y - s.dy) && OpenFloor(x + s.dx, y + s.dy)) {
                    px = x - s.dx, py = y - s.dy, wx = x, wy = y, facing = s.facing;
                    break;
                }
        }
    if (px < 0)
        GTEST_SKIP() << "the first level holds no pushwall";
    const uint8_t wall = tilegrid[wx][wy];
    PlacePlayer(px, py, facing);
    RunScript({{2, SDLK_SPACE, true}, {3, SDLK_SPACE, false}, {300, 0, false}});
    EXPECT_EQ(gamerec.secretsFound, 1);
    EXPECT_EQ(tilegrid[wx][wy], 0);
    EXPECT_EQ(pushwallTimer, 0);
    const int mx = wx + (wx - px), my = wy + (wy - py);
    EXPECT_EQ(tilegrid[mx][my] == wall || tilegrid[mx + (wx - px)][my + (wy - py)] == wall, true);
}

TEST_F(PlayLevelHeadless, FirstLevelItemsArePickedUpByWalkingOntoThem)
{
    // An item the player can always take (treasure, a key, a weapon), with open floor west of it.
    statrec *item = nullptr;
    for (statrec *s = statlist; s < laststatobj && !item; s++) {
        const bool always = (s->itemType >= ITEM_KEY1 && s->itemType <= ITEM_TREASURE4) ||
                            s->itemType == ITEM_MACHINEGUN || s->itemType == ITEM_CHAINGUN;
        if (s->sprite != -1 && (s->staticFlags & PICKUP) && always && OpenFloor(s->cellX - 2, s->cellY) &&
            !tilegrid[s->cellX - 1][s->cellY] && !actorgrid[s->cellX - 1][s->cellY])
            item = s;
    }
    ASSERT_NE(item, nullptr) << "the first level holds treasure, a key or a weapon in the open";
    const int32_t score = gamerec.score;
    const int16_t keys = gamerec.keyMask;
    const int32_t best = gamerec.bestWeapon;
    PlacePlayer(item->cellX - 2, item->cellY, 0);
    RunScript({{1, SDLK_UP, true}, {40, SDLK_UP, false}, {41, 0, false}});
    EXPECT_EQ(item->sprite, -1) << "taken";
    EXPECT_TRUE(gamerec.score > score || gamerec.keyMask != keys || gamerec.bestWeapon > best);
}

}  // namespace
