#include <gtest/gtest.h>

#include "frame/config.h"
#include "frame/options.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/high_scores.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "resources/map_archive.h"
#include "sound/sound_manager.h"
#include "support/temp_dir.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// What the sound and input managers found on the machine.
struct machine {
    bool adlib, digi, mouse;
};
constexpr machine FULLMACHINE{true, true, true};
constexpr machine ADLIBONLY{true, false, false};
constexpr machine BAREMACHINE{false, false, false};

void Put32(bytes &b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

int32_t Get32(const bytes &b, size_t at)
{
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// A well-formed file: default scores, AdLib effects and music, Sound Blaster, mouse on, view 12,
// sensitivity 3, and bindings unlike the compiled-in ones.
bytes GoodFile()
{
    bytes b(CONFIGSIZE, 0);
    b[0] = 0xFA;
    b[1] = 0xFE;
    Put32(b, 464, EFFECT_ADLIB);
    Put32(b, 468, MUSIC_ADLIB);
    Put32(b, 472, DIGI_SOUNDBLASTER);
    b[476] = 1;
    for (int i = 0; i < 4; i++)
        Put32(b, 484 + 4 * i, 'w' + i);
    for (int i = 0; i < 18; i++)
        Put32(b, 500 + 4 * i, 97 + i);
    for (int i = 0; i < 4; i++)
        Put32(b, 572 + 4 * i, 3 - i);
    for (int i = 0; i < 32; i++)
        Put32(b, 588 + 4 * i, i % 19 - 1);
    Put32(b, 716, 12);
    Put32(b, 720, 3);
    return b;
}

// Nothing but the configuration file is left in its directory: no temporary file stays behind.
void ExpectOnlyTheFile(const std::string &dir)
{
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "config.bk6");
}

class Config : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        char previous[4096];
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(BRAKMOOR_BUILD_DIR "/data/bk6"), 0);
        strcpy(dataExt, "bk6");
        CA_OpenAudio();
        ASSERT_EQ(chdir(previous), 0);
    }
    static void TearDownTestSuite() { CA_Close(); }

    void SetUp() override
    {
        dir = MakeTempDir();
        snprintf(configDir, sizeof configDir, "%s/", dir.c_str());
        strcpy(configFileName, "config.bk6");
        path = dir + "//config.bk6";
        memcpy(savedKeys, keyBindings, sizeof savedKeys);
        memcpy(savedMove, moveKeys, sizeof savedMove);
        memcpy(savedMouse, mouseBindings, sizeof savedMouse);
        memcpy(savedJoy, joyBindings, sizeof savedJoy);
        memcpy(savedScores, scoretable, sizeof savedScores);
        effectmode = musicmode = digimode = 0;
        usemouse = usejoystick = false;
        viewsizenum = 19;
        mousespeed = 0;
    }
    void TearDown() override
    {
        memcpy(keyBindings, savedKeys, sizeof savedKeys);
        memcpy(moveKeys, savedMove, sizeof savedMove);
        memcpy(mouseBindings, savedMouse, sizeof savedMouse);
        memcpy(joyBindings, savedJoy, sizeof savedJoy);
        memcpy(scoretable, savedScores, sizeof savedScores);
        SD_SetMusicDevice(MUSIC_OFF);
        SD_SetSoundMode(EFFECT_OFF);
        configDir[0] = 0;
        adlibavailable = digiavailable = mouseavailable = false;
        viewsizenum = 19;
    }

    void Load(const machine &m)
    {
        adlibavailable = m.adlib;
        digiavailable = m.digi;
        mouseavailable = m.mouse;
        LoadConfig();
    }
    void Write(const bytes &b)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    void Save()
    {
        char why[300] = "";
        ASSERT_TRUE(SaveConfig(why, sizeof why)) << why;
    }
    bytes Read() const
    {
        std::ifstream in(path, std::ios::binary);
        return bytes(std::istreambuf_iterator<char>(in), {});
    }
    bool BindingsUntouched() const
    {
        return !memcmp(keyBindings, savedKeys, sizeof savedKeys) && !memcmp(moveKeys, savedMove, sizeof savedMove) &&
               !memcmp(mouseBindings, savedMouse, sizeof savedMouse) && !memcmp(joyBindings, savedJoy, sizeof savedJoy);
    }

    std::string dir, path;
    int32_t savedKeys[NUMBUTTONS], savedMove[NUMMOVEKEYS], savedMouse[4], savedJoy[32];
    scorerec savedScores[MAXSCORES];
};

struct settings {
    int32_t effect, music, digi;
    bool mouse;
    int32_t viewsize, sensitivity;
};

void ExpectSettings(const settings &want, const char *what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(effectmode, want.effect);
    EXPECT_EQ(musicmode, want.music);
    EXPECT_EQ(digimode, want.digi);
    EXPECT_EQ(usemouse, want.mouse);
    EXPECT_EQ(viewsizenum, want.viewsize);
    EXPECT_EQ(mousespeed, want.sensitivity);
}

// Without a file of ours, every setting comes from what the machine has, and the compiled-in
// bindings stay.
TEST_F(Config, MissingOrForeignFilesGiveTheDefaultsOfTheMachine)
{
    bytes swapped = GoodFile();
    std::swap(swapped[0], swapped[1]);
    const struct {
        const char *what;
        bool write;
        bytes file;
        machine m;
        settings want;
        bool mouseBefore = false;
    } CASES[] = {
        {"no file, full machine", false, {}, FULLMACHINE, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER, true, 19, 5}},
        {"no file, AdLib only", false, {}, ADLIBONLY, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_OFF, false, 19, 5}},
        {"no file, bare machine", false, {}, BAREMACHINE, {EFFECT_OFF, MUSIC_OFF, DIGI_OFF, false, 19, 5}},
        {"swapped magic", true, swapped, FULLMACHINE, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER, true, 19, 5}},
        {"empty file", true, {}, ADLIBONLY, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_OFF, false, 19, 5}},
        {"one byte", true, {0xFA}, BAREMACHINE, {EFFECT_OFF, MUSIC_OFF, DIGI_OFF, false, 19, 5}},
        // With no mouse found the flag keeps what it was.
        {"no file, no mouse", false, {}, BAREMACHINE, {EFFECT_OFF, MUSIC_OFF, DIGI_OFF, true, 19, 5}, true},
    };
    for (const auto &c : CASES) {
        std::filesystem::remove(path);
        if (c.write)
            Write(c.file);
        effectmode = musicmode = digimode = 0;
        usemouse = c.mouseBefore;
        Load(c.m);
        ExpectSettings(c.want, c.what);
        EXPECT_TRUE(BindingsUntouched()) << c.what;
        // The effects of the chosen device are loaded, so the first sound played finds them.
        const int first = effectmode == EFFECT_PCSPEAKER ? STARTPCSOUNDS : ADLIBSOUNDCHUNK;
        EXPECT_EQ(cachedsoundmode, effectmode) << c.what;
        EXPECT_NE(audiochunks[first + 10], nullptr) << c.what;
    }
}

// What a file asks for is held to what the machine has and to the ranges the game can show.
TEST_F(Config, FileValuesAreCheckedAgainstTheMachineAndClamped)
{
    const struct {
        const char *what;
        size_t at;
        int32_t value;
        machine m;
        settings want;
    } CASES[] = {
        {"as written", 0, 0, FULLMACHINE, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER, true, 12, 3}},
        {"view size 30", 716, 30, FULLMACHINE, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER, true, 21, 3}},
        {"view size -5", 716, -5, FULLMACHINE, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER, true, 4, 3}},
        {"view size 4", 716, 4, FULLMACHINE, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER, true, 4, 3}},
        {"sensitivity 12", 720, 12, FULLMACHINE, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER, true, 12, 9}},
        {"sensitivity -1", 720, -1, FULLMACHINE, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER, true, 12, 0}},
        {"AdLib asked, neither device", 0, 0, BAREMACHINE, {EFFECT_OFF, MUSIC_OFF, DIGI_OFF, false, 12, 3}},
        {"Sound Blaster asked, AdLib only", 0, 0, ADLIBONLY, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_OFF, false, 12, 3}},
        {"sound source asked", 472, DIGI_SOUNDSOURCE, ADLIBONLY, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDSOURCE, false, 12, 3}},
        {"effects off", 464, EFFECT_OFF, FULLMACHINE, {EFFECT_OFF, MUSIC_ADLIB, DIGI_SOUNDBLASTER, true, 12, 3}},
        {"PC speaker, no music", 468, MUSIC_OFF, FULLMACHINE, {EFFECT_ADLIB, MUSIC_OFF, DIGI_SOUNDBLASTER, true, 12, 3}},
        // Device numbers no mode has are damage: the machine's default for that device.
        {"effect device 7", 464, 7, BAREMACHINE, {EFFECT_OFF, MUSIC_OFF, DIGI_OFF, false, 12, 3}},
        {"music device -1", 468, -1, FULLMACHINE, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER, true, 12, 3}},
        {"digitized device 9", 472, 9, ADLIBONLY, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_OFF, false, 12, 3}},
        {"mouse off in the file", 476, 0, FULLMACHINE, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER, false, 12, 3}},
    };
    for (const auto &c : CASES) {
        bytes b = GoodFile();
        if (c.at == 476)
            b[c.at] = static_cast<uint8_t>(c.value);
        else if (c.at)
            Put32(b, c.at, c.value);
        Write(b);
        effectmode = musicmode = digimode = 0;
        Load(c.m);
        ExpectSettings(c.want, c.what);
    }
}

// A file cut short keeps every whole field it holds; the rest take the machine's defaults, and the
// bindings it does not reach keep what they were.
TEST_F(Config, AShortFileKeepsWhatItHoldsAndDefaultsTheRest)
{
    const bytes good = GoodFile();
    const struct {
        const char *what;
        size_t size;
        settings want;
        int32_t keysRead;  // of the 18 key bindings
        bool scoresRead;
    } CASES[] = {
        {"magic only", 2, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_OFF, false, 19, 5}, 0, false},
        {"inside the first score", 50, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_OFF, false, 19, 5}, 0, false},
        {"to the effect device", 468, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_OFF, false, 19, 5}, 0, true},
        {"inside the key bindings", 500 + 4 * 5 + 2, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_OFF, false, 19, 5}, 5, true},
        {"to the view size", 720, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_OFF, false, 12, 5}, 18, true},
        {"one byte short", 723, {EFFECT_ADLIB, MUSIC_ADLIB, DIGI_OFF, false, 12, 5}, 18, true},
    };
    for (const auto &c : CASES) {
        TearDown();
        SetUp();
        bytes b = good;
        Put32(b, 464, EFFECT_PCSPEAKER);
        Put32(b, 12, 0x3E3D3C3B);  // inside the first name
        b.resize(c.size);
        Write(b);
        Load(ADLIBONLY);
        SCOPED_TRACE(c.what);
        if (c.size >= 468)
            EXPECT_EQ(effectmode, EFFECT_PCSPEAKER);
        else
            EXPECT_EQ(effectmode, c.want.effect);
        EXPECT_EQ(musicmode, c.want.music);
        EXPECT_EQ(digimode, c.want.digi);
        EXPECT_EQ(viewsizenum, c.want.viewsize);
        EXPECT_EQ(mousespeed, c.want.sensitivity);
        for (int32_t i = 0; i < NUMBUTTONS; i++)
            EXPECT_EQ(keyBindings[i], i < c.keysRead ? 97 + i : savedKeys[i]) << "key " << i;
        EXPECT_EQ(scoretable[0].scorename[10] == 0x3B, c.scoresRead);
    }
}

// Writing and reading back reproduces every binding, the scores, the view size and the
// sensitivity, at their places in the layout.
TEST_F(Config, WhatIsSavedIsReadBackExactly)
{
    for (int32_t i = 0; i < NUMMOVEKEYS; i++)
        moveKeys[i] = 300 + i;
    for (int32_t i = 0; i < NUMBUTTONS; i++)
        keyBindings[i] = i == 3 ? -1 : 260 + i;
    for (int32_t i = 0; i < 4; i++)
        mouseBindings[i] = 17 - i;
    for (int32_t i = 0; i < 32; i++)
        joyBindings[i] = (i * 7) % 19 - 1;
    for (int32_t i = 0; i < MAXSCORES; i++) {
        scorerec &s = scoretable[i];
        memset(s.scorename, 0, sizeof s.scorename);
        snprintf(s.scorename, sizeof s.scorename, "Runner %c", 'A' + i);
        s.scorevalue = 123456 - 1000 * i;
        s.scorelevel = static_cast<uint16_t>(i + 1);
        s.scoreepisode = static_cast<uint16_t>(i % 6);
    }
    memset(scoretable[6].scorename, 'z', sizeof scoretable[6].scorename - 1);
    adlibavailable = digiavailable = mouseavailable = true;
    SD_SetMusicDevice(MUSIC_OFF);
    SD_SetSoundMode(EFFECT_PCSPEAKER);
    digimode = DIGI_SOUNDSOURCE;
    usemouse = true;
    viewsizenum = 17;
    mousespeed = 8;

    int32_t wantMove[NUMMOVEKEYS], wantKeys[NUMBUTTONS], wantMouse[4], wantJoy[32];
    scorerec wantScores[MAXSCORES];
    memcpy(wantMove, moveKeys, sizeof wantMove);
    memcpy(wantKeys, keyBindings, sizeof wantKeys);
    memcpy(wantMouse, mouseBindings, sizeof wantMouse);
    memcpy(wantJoy, joyBindings, sizeof wantJoy);
    memcpy(wantScores, scoretable, sizeof wantScores);

    Save();
    const bytes file = Read();
    ASSERT_EQ(file.size(), static_cast<size_t>(CONFIGSIZE));
    EXPECT_EQ(file[0], 0xFA);
    EXPECT_EQ(file[1], 0xFE);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&file[2])), "Runner A");
    EXPECT_EQ(Get32(file, 2 + 58), 123456);
    EXPECT_EQ(file[2 + 6 * 66 + 64], 0);  // last record's episode 0
    EXPECT_EQ(file[2 + 6 * 66 + 62], 7);
    EXPECT_EQ(Get32(file, 464), EFFECT_PCSPEAKER);
    EXPECT_EQ(Get32(file, 468), MUSIC_OFF);
    EXPECT_EQ(Get32(file, 472), DIGI_SOUNDSOURCE);
    EXPECT_EQ(file[476], 1);
    EXPECT_EQ(file[477], 0);
    for (size_t at = 478; at < 484; at++)
        EXPECT_EQ(file[at], 0) << "reserved byte " << at;
    EXPECT_EQ(Get32(file, 484), 300);
    EXPECT_EQ(Get32(file, 500 + 4 * 3), -1);
    EXPECT_EQ(Get32(file, 572), 17);
    EXPECT_EQ(Get32(file, 588 + 4 * 31), (31 * 7) % 19 - 1);
    EXPECT_EQ(Get32(file, 716), 17);
    EXPECT_EQ(Get32(file, 720), 8);

    effectmode = musicmode = digimode = 0;
    usemouse = false;
    viewsizenum = 19;
    mousespeed = 0;
    for (int32_t *table : {moveKeys, mouseBindings})
        table[0] = 0;
    keyBindings[5] = joyBindings[20] = 0;
    memcpy(scoretable, defaultscores, sizeof scoretable);
    Load(FULLMACHINE);
    EXPECT_EQ(0, memcmp(moveKeys, wantMove, sizeof wantMove));
    EXPECT_EQ(0, memcmp(keyBindings, wantKeys, sizeof wantKeys));
    EXPECT_EQ(0, memcmp(mouseBindings, wantMouse, sizeof wantMouse));
    EXPECT_EQ(0, memcmp(joyBindings, wantJoy, sizeof wantJoy));
    for (int32_t i = 0; i < MAXSCORES; i++) {
        EXPECT_STREQ(scoretable[i].scorename, wantScores[i].scorename);
        EXPECT_EQ(scoretable[i].scorevalue, wantScores[i].scorevalue);
        EXPECT_EQ(scoretable[i].scorelevel, wantScores[i].scorelevel);
        EXPECT_EQ(scoretable[i].scoreepisode, wantScores[i].scoreepisode);
    }
    EXPECT_EQ(strlen(scoretable[6].scorename), 57u);
    ExpectSettings({EFFECT_PCSPEAKER, MUSIC_OFF, DIGI_SOUNDSOURCE, true, 17, 8}, "read back");
}

// A run that found no audio device plays with every device off, and writes back the devices the
// file asked for, or those a machine with sound takes when there was no file: one silent run does
// not silence the next.
TEST_F(Config, ARunWithoutSoundKeepsTheStoredDevices)
{
    const struct {
        const char *what;
        bool write;
        int32_t effect, music, digi;  // in the file, and written back
    } CASES[] = {
        {"file", true, EFFECT_PCSPEAKER, MUSIC_ADLIB, DIGI_SOUNDSOURCE},
        {"no file", false, EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        if (c.write) {
            bytes b = GoodFile();
            Put32(b, 464, c.effect);
            Put32(b, 468, c.music);
            Put32(b, 472, c.digi);
            Write(b);
        }
        Load(BAREMACHINE);
        ExpectSettings({EFFECT_OFF, MUSIC_OFF, DIGI_OFF, false, c.write ? 12 : 19, c.write ? 3 : 5}, c.what);
        Save();
        const bytes file = Read();
        EXPECT_EQ(Get32(file, 464), c.effect);
        EXPECT_EQ(Get32(file, 468), c.music);
        EXPECT_EQ(Get32(file, 472), c.digi);
    }
}

// A name stored without its terminator is cut to 57 characters, never read past its field.
TEST_F(Config, AnUnterminatedNameIsCutToItsField)
{
    bytes b = GoodFile();
    memset(&b[2], 'q', 58);
    Write(b);
    Load(FULLMACHINE);
    EXPECT_EQ(std::string(scoretable[0].scorename), std::string(57, 'q'));
    EXPECT_EQ(scoretable[0].scorevalue, 0);
}

// Saving replaces the file by one written beside it: a longer file keeps its tail, and when the
// new file cannot be written or the name is taken by something else, the old one stays as it was
// and the failure is described.
TEST_F(Config, SavingReplacesTheFileAndKeepsTheOldOneOnFailure)
{
    bytes longer(900, 0x5A);
    Write(longer);
    Save();
    bytes after = Read();
    ASSERT_EQ(after.size(), 900u);
    EXPECT_EQ(after[0], 0xFA);
    EXPECT_EQ(after[723], 0);  // sensitivity's high byte
    for (size_t at = 724; at < 900; at++)
        ASSERT_EQ(after[at], 0x5A) << at;
    ExpectOnlyTheFile(dir);

    const struct {
        const char *what;
        void (*block)(const std::string &path);
        const char *why;
        bool diskFull;
    } CASES[] = {
        {"a full disk", [](const std::string &) {}, "could not be written (File too large); the one before is kept.",
         true},
        {"a directory by the file's name",
         [](const std::string &p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         },
         "is not a regular file; it was not replaced.", false},
        {"a FIFO by the file's name",
         [](const std::string &p) {
             std::filesystem::remove(p);
             ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
         },
         "is not a regular file; it was not replaced.", false},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        Write(longer);
        // Read at start-up as it was; only then does something take its place.
        Load(BAREMACHINE);
        c.block(path);
        const auto kind = std::filesystem::status(path).type();
        const bytes before = std::filesystem::is_regular_file(path) ? Read() : bytes();
        viewsizenum = 12;
        char why[300] = "";
        {
            std::optional<FullDisk> full;
            if (c.diskFull)
                full.emplace();
            EXPECT_FALSE(SaveConfig(why, sizeof why));
        }
        ExpectOnlyTheFile(dir);
        EXPECT_EQ(std::string(why), "The configuration file \"" + path + "\" " + c.why);
        EXPECT_EQ(std::filesystem::status(path).type(), kind);
        if (kind == std::filesystem::file_type::regular) {
            EXPECT_EQ(Read(), before);
        }
        // Start-up goes on with the defaults (the old file is no configuration of ours) rather
        // than wait on what is not a file.
        Load(BAREMACHINE);
        ExpectSettings({EFFECT_OFF, MUSIC_OFF, DIGI_OFF, false, 19, 5}, c.what);
    }
    std::filesystem::remove_all(path);
}

// Programs sharing a configuration directory (the tests, the timedemo beside a game) may quit at
// the same moment: each writes a file of its own and renames it, and every save succeeds.
TEST_F(Config, SavesAtTheSameMomentAllSucceed)
{
    std::vector<pid_t> children;
    for (int c = 0; c < 8; c++) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            char why[300];
            for (int i = 0; i < 50; i++)
                if (!SaveConfig(why, sizeof why))
                    _exit(1);
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    EXPECT_EQ(Read().size(), static_cast<size_t>(CONFIGSIZE));
    ExpectOnlyTheFile(dir);
}

// Whatever a byte of the checked settings (devices, flags, view size, sensitivity) holds, start-up
// goes on with every setting in a range the game can use.
TEST_F(Config, AnyDamagedSettingLoadsWithinRange)
{
    for (size_t at = 464; at < static_cast<size_t>(CONFIGSIZE); at = at == 483 ? 716 : at + 1) {
        for (uint8_t value : {0x01, 0x80, 0xFF}) {
            bytes b = GoodFile();
            b[at] = value;
            Write(b);
            effectmode = musicmode = digimode = 0;
            Load(at % 2 ? BAREMACHINE : ADLIBONLY);
            ASSERT_TRUE(effectmode >= EFFECT_OFF && effectmode <= EFFECT_ADLIB) << at;
            ASSERT_TRUE(musicmode == MUSIC_OFF || (musicmode == MUSIC_ADLIB && adlibavailable)) << at;
            ASSERT_TRUE(digimode == DIGI_OFF || digimode == DIGI_SOUNDSOURCE) << at;
            ASSERT_TRUE(viewsizenum >= 4 && viewsizenum <= 21) << at;
            ASSERT_TRUE(mousespeed >= 0 && mousespeed <= 9) << at;
            ASSERT_FALSE(usemouse) << at;
        }
    }
}

// The file's path: inside the configuration directory (which the options end with a separator, so
// the join doubles it), or the bare name in the working directory.
TEST(ConfigPath, JoinsTheDirectoryAndTheName)
{
    const char *argv[] = {"Brakmoor", "--configdir", "saves"};
    ParseOptions(3, const_cast<char **>(argv));
    strcpy(configFileName, "config.bk6");
    char path[300];
    ConfigPath(path, sizeof path);
    EXPECT_STREQ(path, "saves//config.bk6");
    configDir[0] = 0;
    ConfigPath(path, sizeof path);
    EXPECT_STREQ(path, "config.bk6");
    // The longest directory the options take still gives a terminated path, cut at 299.
    memset(configDir, 'd', sizeof configDir - 2);
    configDir[sizeof configDir - 2] = '/';
    configDir[sizeof configDir - 1] = 0;
    ConfigPath(path, sizeof path);
    EXPECT_EQ(strlen(path), 255u + 1u + 10u);
    configDir[0] = 0;
}

// A file that is there but cannot be read holds the player's bindings and scores all the same:
// start-up says so once and takes the defaults, and the quit says so again instead of writing
// over it. Only a missing file is made.
TEST_F(Config, AFileThatCannotBeReadIsSaidOnceAndNeverReplaced)
{
    struct form {
        const char *name;
        void (*make)(const std::string &path);
        const char *said;
    };
    std::vector<form> forms = {
        {"a directory", [](const std::string &p) { std::filesystem::create_directory(p); }, "is not a regular file"},
        {"a loop of links", [](const std::string &p) { ASSERT_EQ(symlink(p.c_str(), p.c_str()), 0); }, "cannot be read"},
    };
    // Permissions keep nothing from root.
    if (geteuid() != 0)
        forms.push_back({"mode 000",
                         [](const std::string &p) {
                             WriteTextFile(p, std::string(CONFIGSIZE, 'x'));
                             ASSERT_EQ(chmod(p.c_str(), 0), 0);
                         },
                         "cannot be read"});
    for (const form &f : forms) {
        SCOPED_TRACE(f.name);
        std::filesystem::remove_all(path);
        f.make(path);
        struct stat before;
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        testing::internal::CaptureStdout();
        Load(BAREMACHINE);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "The configuration file \"" + path + "\" " + f.said +
                                                              "; the defaults are taken and the file is kept as it is.\n");
        ExpectSettings({EFFECT_OFF, MUSIC_OFF, DIGI_OFF, false, 19, 5}, f.name);
        char why[300] = "";
        EXPECT_FALSE(SaveConfig(why, sizeof why));
        EXPECT_EQ(std::string(why), "The configuration file \"" + path + "\" could not be read; it was not replaced.");
        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        ExpectOnlyTheFile(dir);
    }
    std::filesystem::remove_all(path);
    testing::internal::CaptureStdout();
    Load(BAREMACHINE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a missing file is no news";
    Save();
    EXPECT_EQ(Read().size(), static_cast<size_t>(CONFIGSIZE));
}

// Under no umask a new file would be writable by everybody unless it is made 0644; a file the
// player has made private stays so when it is replaced.
TEST_F(Config, ANewFileIsMade0644AndAReplacedOneKeepsItsMode)
{
    const mode_t mask = umask(0);
    std::filesystem::remove_all(path);
    Save();
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    Load(BAREMACHINE);
    Save();
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    umask(mask);
}

}  // namespace
