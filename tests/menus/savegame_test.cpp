// Saved games on the forged full data set, started headless under virtual time: a level in play
// saved and loaded plays on as it would have, damaged files are refused with the game and the file
// left as they were, the checksum's penalty, and where the slot files live.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/actors.h"
#include "game/bosses.h"
#include "game/doors_statics.h"
#include "game/enemies.h"
#include "game/game_loop.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game/player.h"
#include "input/input_manager.h"
#include "menus/savegame.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "render/compose.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "resources/map_archive.h"
#include "sound/sound_manager.h"
#include "support/fake_devices.h"
#include "support/forged_data.h"
#include "support/temp_dir.h"
#include "support/testdata.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "video/text_window.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// Builds one small two-area level, plays it with scripted controls, saves it, and compares digests
// of the game state to tell whether a load restored everything. The fixture supplies the level,
// the fixed-length passes and a hook that counts and dismisses message boxes. Tests of damaged
// files patch the saved bytes through fixed offsets, write them back to the slot and load them
// over a different running game. The random index is not covered by a save, so each test that
// compares digests across a load notes it when saving and puts it back before comparing.
constexpr uint16_t WALL = 1;
constexpr uint16_t WESTFLOOR = 108;  // area 1
constexpr uint16_t EASTFLOOR = 109;  // area 2
constexpr uint16_t DOOR = 90;
constexpr uint16_t GUARD_PATROL_EAST = 112, GUARD_PATROL_NORTH = 113;
constexpr uint16_t CLIP = 23 + 26, TREASURE = 23 + 29;
constexpr uint16_t PUSHWALL = 98;
constexpr int DOORX = 20, DOORY = 30;
constexpr int PUSHX = 14, PUSHY = 33;
// The fixture empties configDir, so the file of this slot lies in the working directory and is
// overwritten by the next test that saves.
constexpr int SLOT = 3;

// Offsets after the name (the file offset less 32).
constexpr size_t TILEGRID = 231 - 32;
// The spacing of the offsets follows the grids: tiles take one byte a cell, 231 + 64 * 64 = 4327,
// and actor entries take two, 4327 + 2 * 4096 = 12519. A change to either grid's layout moves
// everything after it.
constexpr size_t ACTORGRID = 4327 - 32;
constexpr size_t AREALINKS = 12519 - 32;
constexpr size_t ACTORS = 13925 - 32;
// Field offsets count from the start of a 73-byte actor record, so a guard's field is at GUARD
// plus the field and the player's at ACTORS plus the field.
constexpr size_t STATEFIELD = 10;  // within an actor record
constexpr size_t KINDFIELD = 6;
constexpr size_t FACINGFIELD = 51;
// A negative step names the door waited for, as -(door + 1): -100 stands for door 99 and -2 for
// door 1. Positions are 16.16 fixed point, so 0x8000 is the middle of tile 0.
constexpr size_t TICSFIELD = 4, FLAGSFIELD = 14, STEPFIELD = 18, POSXFIELD = 26, CELLXFIELD = 34, ZONEFIELD = 38,
                 PACEFIELD = 55;
// Actor records are written in list order, and the second one is the guard that Guard(0) returns.
constexpr size_t GUARD = ACTORS + 73;  // the first actor after the player

// Stores the low `width` bytes of value in little-endian order; 0x8000 with width 4 becomes 00 80
// 00 00. `at` counts from the end of the 32-byte name, and the vector must already reach past the
// last byte written.
void Put(std::vector<uint8_t> &bytes, size_t at, uint32_t value, int width)
{
    for (int i = 0; i < width; i++)
        bytes[32 + at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The six pushwall fields lie before the checksum and the song position.
void MovingPushwall(std::vector<uint8_t> &b, uint32_t x, uint32_t y, uint32_t dir)
{
    // Put adds the 32 back, so this is the file's 18th byte from the end: ten bytes of pushwall
    // fields, four of checksum and four of song position.
    const size_t at = b.size() - 32 - 18;
    // A timer other than zero is what makes the file claim a wall in motion. The fields set here
    // take 2 + 1 + 2 + 2 + 1 = 8 bytes; the sixth field, the last two of the ten, keeps its saved
    // value.
    Put(b, at, 1, 2);
    Put(b, at + 2, WALL, 1);
    Put(b, at + 3, x, 2);
    Put(b, at + 5, y, 2);
    Put(b, at + 7, dir, 1);
}

// Counts message boxes since it was last set to zero. SetUp clears it for each test, and loops
// over cases clear it again for each case.
int messages;

// Runs as the fake devices' wait hook. The tapped Return answers the box, as nobody is at the
// keyboard in a headless run.
void CountMessage(fakedevices *)
{
    messages++;
    PushKeyTap(SDLK_RETURN);
}

// A file that is missing or cannot be opened gives an empty vector, so a caller that indexes the
// result has to know that the file exists.
std::vector<uint8_t> ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    // Truncating matters for the cases that shorten a file: without it the tail of the longer good
    // save would remain behind the new bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Asks the program for the path at each call, so the result follows whatever configDir holds at
// that moment.
std::string SlotPath(int slot)
{
    char path[300];
    SaveSlotPath(slot, path, sizeof path);
    return path;
}

// Each test starts in a freshly set up level with virtual time, cleared keys and no configuration
// directory. BuildLevel may be called again within a test to replace the running game by a
// different one before a load.
class SavedGame : public ::testing::Test {
protected:
    uint16_t plane0[MAPSIZE * MAPSIZE];
    uint16_t plane1[MAPSIZE * MAPSIZE];

    void SetUp() override
    {
        FakeDevicesInstall();
        // Virtual time comes before the program starts, so that nothing in the start or the tests
        // depends on the real clock.
        PF_UseVirtualTime(5000);
        ASSERT_NO_FATAL_FAILURE(StartProgramOnce());
        configDir[0] = 0;
        messages = 0;
        // The message boxes open in the control panel's window.
        winx = winy = 0;
        winw = 320;
        winh = 200;
        fake.onWait = CountMessage;
        IN_ResetKeys();
        BuildLevel();
    }
    void TearDown() override
    {
        // The hook and the clock are global, so they are put back for the tests of other fixtures
        // in the same process.
        fake.onWait = nullptr;
        configDir[0] = 0;
        loadingSavedGame = false;
        IN_ResetKeys();
        PF_UseRealTime();
    }

    // Map planes are stored row by row, y * MAPSIZE + x, whereas tilegrid and actorgrid are
    // indexed [x][y]. Mixing the two orders swaps the axes.
    uint16_t &Floor(int x, int y) { return plane0[y * MAPSIZE + x]; }
    uint16_t &Object(int x, int y) { return plane1[y * MAPSIZE + x]; }

    // Two areas joined by a door at (20, 30): the player in the west with a clip and a treasure
    // ahead of him and a pushwall to his south-east, two patrolling guards in the east.
    void BuildLevel()
    {
        for (int y = 0; y < MAPSIZE; y++)
            for (int x = 0; x < MAPSIZE; x++) {
                const bool border = x == 0 || y == 0 || x == MAPSIZE - 1 || y == MAPSIZE - 1;
                // The || binds tighter than the ?:, so this reads (border or door column) ? wall :
                // side. Column 20 is solid from top to bottom, which leaves the door set below as
                // the way between the areas.
                Floor(x, y) = border || x == DOORX ? WALL : x < DOORX ? WESTFLOOR : EASTFLOOR;
                Object(x, y) = 0;
            }
        // The special tiles come after the loop because it overwrites both planes in full.
        Floor(DOORX, DOORY) = DOOR;
        // A pushwall needs both entries: a wall in the first plane and the pushwall code in the
        // second.
        Floor(PUSHX, PUSHY) = WALL;
        Object(PUSHX, PUSHY) = PUSHWALL;
        Object(6, DOORY) = 19 + 1;  // the player, facing east
        Object(8, DOORY) = CLIP;
        Object(10, DOORY) = TREASURE;
        Object(30, 10) = GUARD_PATROL_EAST;
        Object(50, 50) = GUARD_PATROL_NORTH;
        // Resets the game record before SetupLevel fills the level, so a rebuilt level carries
        // over no ammunition, treasure or score from the one before.
        StartNewGame(DIFF_NORMAL, 0);
        newGameStarted = loadingSavedGame = demoRecording = demoPlaying = false;
        // Static, so the archives are replaced once per process. Later calls fill the planes with
        // the same contents and rely on the map installed the first time. The flag is set last, so
        // a failed assertion above it lets the next call try again.
        static bool mapWritten;
        if (!mapWritten) {
            // The test map replaces the archives of maps and sounds; the pictures of the message
            // box come from the forged set as before.
            UseTestMap(0, plane0, plane1);
            char scratch[4096];
            ASSERT_TRUE(getcwd(scratch, sizeof scratch));
            // The extension and the working directory are switched together while the graphics are
            // opened from the forged set, and both are put back afterwards. Slot paths are
            // relative to the working directory, so staying in the data directory would send the
            // saves there.
            char testExt[sizeof dataExt];
            std::memcpy(testExt, dataExt, sizeof testExt);
            std::memcpy(dataExt, "bk6", sizeof dataExt);
            ASSERT_EQ(chdir(BRAKMOOR_BUILD_DIR "/data/bk6"), 0);
            CA_OpenGraphics();
            ASSERT_EQ(chdir(scratch), 0);
            std::memcpy(dataExt, testExt, sizeof dataExt);
            mapWritten = true;
        }
        SetupLevel();
        // A fixed starting point makes the guards' random choices the same in each run of the
        // level.
        randomindex = 0;
        std::memset(buttonsNow, 0, sizeof buttonsNow);
        std::memset(buttonsBefore, 0, sizeof buttonsBefore);
        controlDX = controlDY = 0;
        levelend = LEVEL_PLAYING;
    }

    // One pass of the play loop's simulation: the player walks east for the first passes of the
    // level, then turns slowly.
    static void Pass()
    {
        // A fixed step of two tics makes a pass repeatable: 30 passes are 60 tics and 300 are 600,
        // whatever the speed of the machine.
        frametics = 2;
        const int32_t tics = gamerec.levelTics;
        // Steering depends on the level's own time, not on a count of passes. That time is part of
        // the game record, so a loaded game receives the same input as the one that was saved. At
        // two tics a pass the walk lasts 30 passes, for tics 0 to 58.
        controlDY = tics < 60 ? -60 * frametics : 0;
        controlDX = tics >= 60 ? 15 * frametics : 0;
        UpdateDoors();
        UpdatePushwall();
        AdvanceActors(AdvanceActor);
        // Items are picked up as the frame is drawn.
        RenderFrame();
        // Advanced after the controls were derived from it, so the first pass of a level sees time
        // 0.
        gamerec.levelTics += frametics;
        std::memcpy(buttonsBefore, buttonsNow, sizeof buttonsBefore);
    }
    static void Passes(int n)
    {
        for (int i = 0; i < n; i++)
            Pass();
    }

    // Plays into the level until the clip and the treasure are taken, the door opens, the
    // pushwall moves and the guards are between tiles; saves it into SLOT.
    void PlayAndSave()
    {
        // The door starts first and the wall 30 passes later, so that both are in progress when
        // the save comes after 70 passes, at tic 140. Changing these counts can let one of them
        // finish and weaken the tests that need them moving.
        StartDoorOpening(0);
        Passes(30);
        StartPushwall(PUSHX, PUSHY, 1);
        Passes(40);
        // The last two arguments place the disk animation.
        ASSERT_TRUE(SaveTheGame(SLOT, "mid-level", 0, 0));
    }

    // Guards are counted from 0 in list order behind the player; the result is null when the list
    // holds fewer.
    objrec *Guard(int n)
    {
        objrec *a = player->nextActor;
        for (int i = 0; a && i < n; i++)
            a = a->nextActor;
        return a;
    }
};

TEST_F(SavedGame, LevelInPlayLoadsAndPlaysOnAlike)
{
    const int32_t ammoBefore = gamerec.ammo;
    PlayAndSave();
    // What the save caught: items taken, a door on its way, a moving pushwall, guards mid-step.
    const int16_t ammo = gamerec.ammo, treasure = gamerec.treasureFound;
    EXPECT_GT(ammo, ammoBefore);
    EXPECT_EQ(treasure, 1);
    EXPECT_NE(doorlist[0].doorAction, DOOR_CLOSED);
    EXPECT_NE(pushwallTimer, 0);
    ASSERT_NE(Guard(1), nullptr);
    for (int n = 0; n < 2; n++)
        EXPECT_NE(Guard(n)->stepLeft, 0) << "guard " << n << " between tile centres";

    const uint64_t saved = GameStateDigest();
    // Noted at the same moment as the digest. Restoring it later is what allows the 300 passes
    // after the load to repeat the 300 played here.
    const int32_t savedRandom = randomindex;
    Passes(300);
    const uint64_t played = GameStateDigest();
    const uint16_t pushX = pushwallX;
    EXPECT_EQ(pushwallTimer, 0) << "the pushwall came to rest";

    // Something else in between: a fresh level.
    BuildLevel();
    Passes(5);
    // Guards against an empty proof: if the fresh level had the saved digest, the comparison after
    // the load would pass even if nothing had been loaded.
    ASSERT_NE(GameStateDigest(), saved);

    ASSERT_TRUE(LoadTheGame(SLOT, 0, 0));
    EXPECT_EQ(messages, 0);
    // The random source is not part of a saved game.
    randomindex = savedRandom;
    EXPECT_EQ(GameStateDigest(), saved);
    // The player and his two guards; actors of the level in between must not remain beside the
    // loaded ones.
    EXPECT_EQ(actorcount, 3);
    Passes(300);
    EXPECT_EQ(GameStateDigest(), played) << "plays on as the saved game would have";
    EXPECT_EQ(pushwallX, pushX);
    // The wall moved once; the tile it left is not a pushwall again.
    const uint16_t secrets = gamerec.secretsFound;
    // Pushes the wall again from where it rests. Neither the timer nor the count of secrets may
    // react.
    StartPushwall(pushwallX, pushwallY, 1);
    EXPECT_EQ(pushwallTimer, 0);
    EXPECT_EQ(gamerec.secretsFound, secrets);
}

TEST_F(SavedGame, PushwallAtRestLeavesAnOpenPassageAfterLoading)
{
    StartPushwall(PUSHX, PUSHY, 1);
    // 400 tics are enough for the wall to finish its slide, which the next assertion confirms
    // before the save.
    Passes(200);
    ASSERT_EQ(pushwallTimer, 0);
    const uint16_t secrets = gamerec.secretsFound;
    ASSERT_EQ(secrets, 1);
    gamemusicpos = 4321;
    ASSERT_TRUE(SaveTheGame(SLOT, "passage", 0, 0));
    const int32_t savedRandom = randomindex;
    const uint64_t saved = GameStateDigest();

    BuildLevel();
    // Cleared so that the 4321 checked below can come from the file alone.
    gamemusicpos = 0;
    ASSERT_TRUE(LoadTheGame(SLOT, 0, 0));
    randomindex = savedRandom;
    EXPECT_EQ(GameStateDigest(), saved);
    EXPECT_EQ(gamemusicpos, 4321) << "the song goes on where it stopped";
    // The map set up afresh had the pushwall's code and a wall there again.
    EXPECT_EQ(mapplanes[1][PUSHY * MAPSIZE + PUSHX], 0);
    EXPECT_EQ(mapplanes[0][PUSHY * MAPSIZE + PUSHX], WESTFLOOR);
    EXPECT_EQ(tilegrid[PUSHX][PUSHY], 0);
    StartPushwall(PUSHX, PUSHY, 1);
    EXPECT_EQ(pushwallTimer, 0) << "nothing left to push";
    EXPECT_EQ(gamerec.secretsFound, secrets);

    // A negative song position in the file (outside the checksum) starts the song afresh.
    std::vector<uint8_t> file = ReadFile(SlotPath(SLOT));
    // The song position is the last four bytes; all 0xFF reads as -1 in a signed 32-bit field.
    for (size_t i = file.size() - 4; i < file.size(); i++)
        file[i] = 0xFF;
    WriteFile(SlotPath(SLOT), file);
    ASSERT_TRUE(LoadTheGame(SLOT, 0, 0));
    EXPECT_EQ(gamemusicpos, 0);
    EXPECT_EQ(messages, 0);
}

TEST_F(SavedGame, DiskAnimationAlternatesItsTwoPicturesWhereAsked)
{
    // 157 is chosen because it is not a multiple of 8: the picture lands at 157 & ~7 = 152, so the
    // test also covers the rounding.
    const int x = 157, y = 60;
    CA_LoadGrChunk(DISK1PIC);
    const pictabletype size = VH_PictureSize(DISK1PIC);
    // Copies the picture's rectangle out of the draw buffer, scaled from design to screen pixels.
    // Rows are stepped by the pitch, which may be larger than the visible width.
    const auto corner = [size] {
        // Design (152, 60): x with its three low bits cleared.
        std::vector<uint8_t> pixels;
        for (uint32_t row = 60 * scaleFactor; row < (60 + size.height) * scaleFactor; row++) {
            const uint8_t *p = static_cast<const uint8_t *>(drawBuffer->pixels) + row * drawBuffer->pitch;
            pixels.insert(pixels.end(), p + 152 * scaleFactor, p + (152 + size.width) * scaleFactor);
        }
        return pixels;
    };
    VH_Bar(0, 0, 320, 200, 0x11);
    const std::vector<uint8_t> blank = corner();
    std::vector<std::vector<uint8_t>> shown;
    // Four calls give the sequence A, B, A, B. The test compares the shots with each other and not
    // with a given picture, so it doesn't matter which of the two comes first.
    for (int i = 0; i < 4; i++) {
        AnimateDiskIcon(x, y);
        shown.push_back(corner());
    }
    EXPECT_NE(shown[0], blank);
    EXPECT_NE(shown[0], shown[1]) << "the pictures alternate";
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_EQ(shown[1], shown[3]);
    // (0, 0) draws nothing, which the quick save relies on.
    VH_Bar(0, 0, 320, 200, 0x11);
    AnimateDiskIcon(0, 0);
    EXPECT_EQ(corner(), blank);
    // A save with an animation writes the same file as one without.
    ASSERT_TRUE(SaveTheGame(SLOT, "quiet", 0, 0));
    const std::vector<uint8_t> quiet = ReadFile(SlotPath(SLOT));
    // The same name is used and no pass runs in between, so any difference in the files could come
    // only from the animation.
    ASSERT_TRUE(SaveTheGame(SLOT, "quiet", x, y));
    EXPECT_EQ(ReadFile(SlotPath(SLOT)), quiet);
}

TEST_F(SavedGame, AGameThatCouldNotBeReadBackIsNotWritten)
{
    ASSERT_TRUE(SaveTheGame(SLOT, "kept", 0, 0));
    const std::vector<uint8_t> kept = ReadFile(SlotPath(SLOT));
    // A state that belongs to none of the game's tables, so the save has no code for it. It is its
    // own successor and static, which keeps the pointer valid for as long as an actor holds it.
    static staterec unnumbered = {0, 0, 0, nullptr, nullptr, &unnumbered};
    staterec *was = player->nextActor->curState;
    player->nextActor->curState = &unnumbered;
    EXPECT_FALSE(SaveTheGame(SLOT, "lost", 0, 0));
    // Put back at once, before anything advances or draws the guard with the stand-alone state.
    player->nextActor->curState = was;
    EXPECT_EQ(ReadFile(SlotPath(SLOT)), kept) << "the slot's file keeps the last good save";
    EXPECT_STREQ(saveSlotNames[SLOT], "kept");
}

TEST_F(SavedGame, OnlyThePlayerWritesHisRecordAndTheTerminator)
{
    for (objrec *a = player->nextActor; a;) {
        // The successor is read before the removal, since the links of a removed actor can't be
        // relied on.
        objrec *next = a->nextActor;
        actorgrid[a->cellX][a->cellY] = 0;
        RemoveObj(a);
        a = next;
    }
    ASSERT_TRUE(SaveTheGame(SLOT, "alone", 0, 0));
    const std::vector<uint8_t> file = ReadFile(SlotPath(SLOT));
    // The statics, doors, pushwall, checksum and song position take 5988 bytes.
    ASSERT_EQ(file.size(), 13925 + 2 * 73 + 5988u);
    const uint64_t saved = GameStateDigest();
    const int32_t savedRandom = randomindex;
    // Brings the two guards back, so the load has to clear them away and not merely leave the list
    // as it finds it.
    BuildLevel();
    ASSERT_TRUE(LoadTheGame(SLOT, 0, 0));
    EXPECT_EQ(player->nextActor, nullptr);
    EXPECT_EQ(actorcount, 1);
    // The random source is not part of a saved game.
    randomindex = savedRandom;
    EXPECT_EQ(GameStateDigest(), saved);
}

TEST_F(SavedGame, DamagedFilesAreRefusedAndKept)
{
    // The damage starts from a save with a moving pushwall, an opening door and guards between
    // tiles, so each refusal is tested against an otherwise full and valid file.
    PlayAndSave();
    const std::string path = SlotPath(SLOT);
    const std::vector<uint8_t> good = ReadFile(path);
    ASSERT_GT(good.size(), 32 + ACTORS + 73u);

    const struct {
        const char *name;
        void (*damage)(std::vector<uint8_t> &bytes);
    } cases[] = {
        {"name only", [](std::vector<uint8_t> &b) { b.resize(32); }},
        {"cut in the grids", [](std::vector<uint8_t> &b) { b.resize(32 + ACTORGRID + 100); }},
        {"one byte short", [](std::vector<uint8_t> &b) { b.pop_back(); }},
        {"one byte more", [](std::vector<uint8_t> &b) { b.push_back(0); }},
        {"no terminator", [](std::vector<uint8_t> &b) { b.resize(32 + ACTORS + 3 * 73); }},
        {"player's state not a state",
         [](std::vector<uint8_t> &b) { b[32 + ACTORS + STATEFIELD] = 7; }},
        {"guard's state a whole number of states beyond the last",
         [](std::vector<uint8_t> &b) {
             // A whole multiple of the stride passes any test for a misaligned code, which leaves
             // the range as the reason to refuse; the case before it covers the misaligned code.
             const uint32_t code = 5000 * STATESTRIDE;
             for (int i = 0; i < 4; i++)
                 b[32 + ACTORS + 73 + STATEFIELD + i] = static_cast<uint8_t>(code >> (8 * i));
         }},
        {"a dart flying beyond a whole turn",
         [](std::vector<uint8_t> &b) {
             // The kind is changed as well, because the facing is judged as a dart's angle. 400 is
             // 0x190, stored as 0x90 and 0x01.
             b[32 + ACTORS + 73 + KINDFIELD] = KIND_DART;
             b[32 + ACTORS + 73 + FACINGFIELD] = 400 & 0xFF;
             b[32 + ACTORS + 73 + FACINGFIELD + 1] = 400 >> 8;
         }},
        {"actor grid names a record not in the file",
         [](std::vector<uint8_t> &b) {
             // The bytes 20 and 0x80 form the entry 0x8014, a reference to record 20, while the
             // file holds the player, two guards and a terminator. Cell (40, 40) is open floor in
             // the east.
             b[32 + ACTORGRID + 2 * (40 * 64 + 40)] = 20;
             b[32 + ACTORGRID + 2 * (40 * 64 + 40) + 1] = 0x80;
         }},
        {"actor grid holds a value no marker has",
         [](std::vector<uint8_t> &b) { b[32 + ACTORGRID + 2 * (40 * 64 + 40) + 1] = 0x12; }},
        // After the player, two guards and the terminator: the second static, the treasure.
        {"a static showing a page beyond the sprites",
         [](std::vector<uint8_t> &b) {
             // Past the four actor records and a two-byte field, statics take 13 bytes each. Bytes
             // 2 and 3 of the second become 0x7FFF.
             b[32 + ACTORS + 4 * 73 + 2 + 13 + 2] = 0xFF;
             b[32 + ACTORS + 4 * 73 + 2 + 13 + 3] = 0x7F;
         }},
        {"episode beyond the maps", [](std::vector<uint8_t> &b) { b[32 + 44] = 9; }},
        {"weapon beyond the weapons", [](std::vector<uint8_t> &b) { b[32 + 28] = 7; }},
        {"all zero", [](std::vector<uint8_t> &b) { std::fill(b.begin() + 32, b.end(), 0); }},
        {"a moving pushwall at the map edge", [](std::vector<uint8_t> &b) { MovingPushwall(b, 63, 10, 1); }},
        {"a door marker above 63 in the actor grid",
         [](std::vector<uint8_t> &b) { Put(b, ACTORGRID + 2 * (40 * 64 + 40), 0x80 | 70, 2); }},
        {"a door tile above 63", [](std::vector<uint8_t> &b) { Put(b, TILEGRID + 40 * 64 + 40, 0x80 | 70, 1); }},
        {"a pushwall mark with no pushwall moving",
         [](std::vector<uint8_t> &b) {
             // 64 is the mark of a moving pushwall. The saved game really has one moving, so the
             // timer must also be zeroed to leave the mark without an owner.
             Put(b, TILEGRID + 40 * 64 + 40, 64, 1);
             Put(b, b.size() - 32 - 18, 0, 2);
         }},
        {"a patrolling guard flagged as attacking", [](std::vector<uint8_t> &b) { Put(b, GUARD + FLAGSFIELD, ATTACKMODE, 4); }},
        {"a guard in the player's control state",
         [](std::vector<uint8_t> &b) { Put(b, GUARD + STATEFIELD, StateCode(&playerControlState, false), 4); }},
        {"a player whose state would run out", [](std::vector<uint8_t> &b) { Put(b, ACTORS + TICSFIELD, 5, 2); }},
        {"a guard's pace near 2^30", [](std::vector<uint8_t> &b) { Put(b, GUARD + PACEFIELD, 1u << 30, 4); }},
        {"a guard's area beyond the areas", [](std::vector<uint8_t> &b) { Put(b, GUARD + ZONEFIELD, 40, 1); }},
        {"a guard waiting for door 99", [](std::vector<uint8_t> &b) { Put(b, GUARD + STEPFIELD, static_cast<uint32_t>(-100), 4); }},
        {"a guard on the map's border",
         [](std::vector<uint8_t> &b) {
             // Tile and position are moved together, to the middle of column 0, so that the two
             // agree and the border itself is what is wrong.
             Put(b, GUARD + CELLXFIELD, 0, 2);
             Put(b, GUARD + POSXFIELD, 0x8000, 4);
         }},
        {"a guard far from its tile", [](std::vector<uint8_t> &b) { Put(b, GUARD + POSXFIELD, 50 << 16, 4); }},
        // States of another kind, whose routines read that kind's tables.
        {"a guard hunting as the dart boss hunts",
         [](std::vector<uint8_t> &b) { Put(b, GUARD + STATEFIELD, StateCode(BossOf(KIND_DARTBOSS)->hunt, false), 4); }},
        {"a guard throwing as the rocket boss throws",
         [](std::vector<uint8_t> &b) { Put(b, GUARD + STATEFIELD, StateCode(BossOf(KIND_ROCKETBOSS)->shoot, false), 4); }},
        {"a guard dying as the dart boss dies",
         [](std::vector<uint8_t> &b) { Put(b, GUARD + STATEFIELD, StateCode(DeathWaitState(KIND_DARTBOSS), false), 4); }},
        {"a guard in the final boss's death replay",
         [](std::vector<uint8_t> &b) { Put(b, GUARD + STATEFIELD, StateCode(BossOf(KIND_FINALBOSS)->replay, false), 4); }},
        {"a guard flying as a dart",
         [](std::vector<uint8_t> &b) { Put(b, GUARD + STATEFIELD, StateCode(LaunchedStates(KIND_DART)[0], false), 4); }},
        {"a decoy waiting for the final boss's dying cry",
         [](std::vector<uint8_t> &b) {
             // Kind and state are changed together so that they match each other; otherwise the
             // case would merely repeat the mismatched kinds above.
             Put(b, GUARD + KINDFIELD, KIND_DECOY, 4);
             Put(b, GUARD + STATEFIELD, StateCode(DeathWaitState(KIND_DECOY), false), 4);
         }},
        {"a kind beyond the kinds", [](std::vector<uint8_t> &b) { Put(b, GUARD + KINDFIELD, KIND_COUNT, 4); }},
        {"a dead guard that can still be shot",
         [](std::vector<uint8_t> &b) {
             Put(b, GUARD + KINDFIELD, KIND_INERT, 4);
             Put(b, GUARD + STATEFIELD, StateCode(DeadGuardState(), false), 4);
         }},
        // The level has one door, door 0.
        {"a door marker of a door the level lacks",
         [](std::vector<uint8_t> &b) { Put(b, ACTORGRID + 2 * (40 * 64 + 40), 0x80 | 1, 2); }},
        {"every empty cell the marker of door 63",
         [](std::vector<uint8_t> &b) {
             // Skips cells with an entry, so the guards' own references stay intact. 0xBF is 0x80
             // | 63, the highest door number the marker can hold.
             for (size_t cell = 0; cell < 64 * 64; cell++)
                 if (!b[32 + ACTORGRID + 2 * cell] && !b[32 + ACTORGRID + 2 * cell + 1])
                     Put(b, ACTORGRID + 2 * cell, 0xBF, 2);
         }},
        {"a door tile of a door the level lacks", [](std::vector<uint8_t> &b) { Put(b, TILEGRID + 40 * 64 + 40, 0x81, 1); }},
        {"a guard waiting for a door the level lacks",
         [](std::vector<uint8_t> &b) { Put(b, GUARD + STEPFIELD, static_cast<uint32_t>(-2), 4); }},
        // The level results follow the game record.
        {"a level's time of -2^31", [](std::vector<uint8_t> &b) { Put(b, 71 + 2 * 16 + 12, 0x80000000u, 4); }},
        {"level times whose sum overflows",
         [](std::vector<uint8_t> &b) {
             // Level results are 16 bytes each with the time at offset 12. Two such values already
             // exceed a signed 32-bit sum.
             for (int level = 0; level < 8; level++)
                 Put(b, 71 + level * 16 + 12, 0x7FFFFFFF, 4);
         }},
        {"a kill ratio the averages cannot sum", [](std::vector<uint8_t> &b) { Put(b, 71, 0x7FFFFFFF, 4); }},
        {"no health left", [](std::vector<uint8_t> &b) { Put(b, 18, 0, 2); }},
        {"a score about to overflow", [](std::vector<uint8_t> &b) { Put(b, 8, 0x7FFFFFF0, 4); }},
        {"twelve lives", [](std::vector<uint8_t> &b) { Put(b, 16, 12, 2); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so no damage carries over to the next.
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        WriteFile(path, bad);
        BuildLevel();
        // A few passes put the running game in a state of its own. Had a refused load replaced
        // even part of it, the digest below would differ.
        Passes(3);
        const uint64_t before = GameStateDigest();
        messages = 0;
        // Refusal has to leave four things in order: the result, the loading flag, the running
        // game and the file. A new check in the loader must therefore run before it changes the
        // game.
        EXPECT_FALSE(LoadTheGame(SLOT, 0, 0));
        EXPECT_FALSE(loadingSavedGame);
        EXPECT_EQ(messages, 1) << "the refusal is shown";
        EXPECT_EQ(GameStateDigest(), before) << "the game is as it was";
        EXPECT_EQ(ReadFile(path), bad) << "the file is left alone";
    }
}

// Unlike structural damage, a wrong checksum doesn't stop the load: it succeeds, shows one message
// and cuts the player's belongings. Bytes that the checksum doesn't cover load without comment.
TEST_F(SavedGame, ChecksumMismatchLoadsWithThePenalty)
{
    PlayAndSave();
    const std::string path = SlotPath(SLOT);
    const std::vector<uint8_t> good = ReadFile(path);
    const struct {
        const char *name;
        size_t at;      // after the name
        bool penalty;
    } cases[] = {
        {"a tile flipped", TILEGRID + 5 * 64 + 5, true},
        {"the stored checksum", good.size() - 32 - 8, true},
        {"an area link, outside the checksum", AREALINKS + 40, false},
        {"a guard's hit points, outside the checksum", ACTORS + 73 + 53, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = good;
        // Flipping one bit guarantees that the byte differs from the good one, while the value
        // stays close enough to pass the structural checks.
        bad[32 + c.at] ^= 0x01;
        WriteFile(path, bad);
        BuildLevel();
        messages = 0;
        ASSERT_TRUE(LoadTheGame(SLOT, 0, 0));
        EXPECT_EQ(messages, c.penalty ? 1 : 0);
        const int32_t score = gamerec.score, startScore = gamerec.levelStartScore;
        const int32_t weapon = gamerec.weapon, best = gamerec.bestWeapon, selected = gamerec.selectedWeapon;
        const int16_t lives = gamerec.lives, ammo = gamerec.ammo, treasure = gamerec.treasureFound;
        // Shows that the penalty replaces particular fields and does not reset the whole record.
        EXPECT_EQ(treasure, 1) << "the rest of the game record is the saved one";
        if (c.penalty) {
            EXPECT_EQ(score, 0);
            EXPECT_EQ(startScore, 0);
            EXPECT_EQ(lives, 1);
            EXPECT_EQ(ammo, 8);
            EXPECT_EQ(weapon, WEAPON_PISTOL);
            EXPECT_EQ(best, WEAPON_PISTOL);
            EXPECT_EQ(selected, WEAPON_PISTOL);
        } else {
            // The clip taken before the save lifts the ammunition above the 8 that the penalty
            // would leave.
            EXPECT_GT(ammo, 8);
            EXPECT_EQ(lives, 3);
        }
    }
}

TEST_F(SavedGame, SlotFilesLiveInTheConfigurationDirectory)
{
    const std::string dir = MakeTempDir();
    const struct {
        const char *name;
        std::string configDir;
        std::string expected;
    } cases[] = {
        {"working directory", "", "savegam7.bk6"},
        {"with a separator", dir + "/", dir + "/savegam7.bk6"},
        {"without a separator", dir, dir + "/savegam7.bk6"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(configDir, sizeof configDir, "%s", c.configDir.c_str());
        // A file left by an interrupted run would make the first scan find a game in the slot.
        std::remove(c.expected.c_str());
        EXPECT_EQ(SlotPath(7), c.expected);
        ScanSavedGames();
        EXPECT_EQ(saveSlotAvailable[7], 0);
        // Exactly 31 characters plus the terminator fill the 32-byte name, the longest that is
        // stored uncut.
        ASSERT_TRUE(SaveTheGame(7, "a name of exactly thirty-one ch", 0, 0));
        ScanSavedGames();
        EXPECT_EQ(saveSlotAvailable[7], 1);
        EXPECT_STREQ(saveSlotNames[7], "a name of exactly thirty-one ch");
        EXPECT_EQ(saveSlotAvailable[6], 0);
        const std::vector<uint8_t> file = ReadFile(c.expected);
        ASSERT_GE(file.size(), 32u);
        EXPECT_EQ(file[31], 0) << "the name is terminated";
        std::remove(c.expected.c_str());
    }
    // A longer name is cut to 31 characters; a file holding a name without terminator is read
    // as far as the slot's name holds.
    configDir[0] = 0;
    ASSERT_TRUE(SaveTheGame(7, "a name that runs on well past the thirty-one characters", 0, 0));
    EXPECT_STREQ(saveSlotNames[7], "a name that runs on well past t");
    // 40 bytes are far too few for a game, yet the slot is listed: the scan goes by the name and
    // leaves the checking to the load.
    WriteFile(SlotPath(7), std::vector<uint8_t>(40, 'x'));
    ScanSavedGames();
    EXPECT_EQ(saveSlotAvailable[7], 1);
    EXPECT_EQ(std::string(saveSlotNames[7]), std::string(31, 'x'));
    std::remove(SlotPath(7).c_str());

    // A FIFO by a slot's name is no saved game, and neither the scan nor a load waits on it.
    ASSERT_EQ(mkfifo(SlotPath(7).c_str(), 0644), 0);
    ScanSavedGames();
    EXPECT_EQ(saveSlotAvailable[7], 0);
    EXPECT_FALSE(LoadTheGame(7, 0, 0));
    std::remove(SlotPath(7).c_str());
}

} // namespace
