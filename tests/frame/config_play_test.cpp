// The configuration file through the real start-up and a level played from it: the devices and
// bindings it holds are the ones the game uses, a shot is heard on the device it chose, and the
// program's normal end writes the file back.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/config.h"
#include "frame/options.h"
#include "frame/program.h"
#include "frame/title.h"
#include "game/game_loop.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "render/projection.h"
#include "resources/audio_chunks.h"
#include "sound/sound_manager.h"
#include "support/fake_devices.h"
#include "support/temp_dir.h"
#include "world/gamerec.h"

namespace {

int frames;
bool heardBefore, heardAdlib, heardMixer, heardPistol;

// Whether the pistol's sound is what plays: as the AdLib effect, or as its digitized sound on a mixer
// channel.
bool PistolPlaying()
{
    if (SD_EffectPlaying())
        return playingeffect == SND_ATKPISTOL;
    const int digi = digimap[SND_ATKPISTOL];
    for (int channel = 0; digi >= 0 && channel < Mix_AllocateChannels(-1); channel++)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == SoundChunks[digi])
            return true;
    return false;
}

// Fires with the key the file bound to fire and listens, from the frame before the shot, to what the
// sound manager and the mixer play; then ends the game.
void ShootAndReport()
{
    frames++;
    const bool adlib = SD_EffectPlaying(), mixer = Mix_Playing(-1) > 0;
    if (frames < 3)
        heardBefore = heardBefore || adlib || mixer;
    if (frames == 3)
        PushKey(SDLK_f, true);
    heardAdlib = heardAdlib || adlib;
    heardMixer = heardMixer || mixer;
    heardPistol = heardPistol || PistolPlaying();
    if (frames == 60 || (frames > 3 && (heardAdlib || heardMixer))) {
        fprintf(stderr, "before %d, shot: adlib %d mixer %d pistol %d music %d\n", heardBefore, heardAdlib,
                heardMixer, heardPistol, musicplaying);
        gamerec.lives = 0;
        levelend = LEVEL_DIED;
    }
}

// Runs as the program ends: what the normal quit wrote.
void ReportSavedFile()
{
    FILE *file = fopen("config.bk6", "rb");
    uint8_t bytes[CONFIGSIZE] = {};
    const size_t size = file ? fread(bytes, 1, sizeof bytes, file) : 0;
    if (file)
        fclose(file);
    fprintf(stderr, "saved %zu: view %d fire %d\n", size, bytes[716], bytes[500]);
}

// In the re-run child: a copy of the forged set with a file holding the given devices, view size 12
// and fire on F, then start-up and the first level.
[[noreturn]] void PlayWithConfig(int32_t effect, int32_t music, int32_t digi)
{
    PrepareDeathTest();
    FakeDevicesInstall();
    const std::string dir = MakeTempDir();
    for (const auto &file : std::filesystem::directory_iterator(BRAKMOOR_BUILD_DIR "/data/bk6"))
        std::filesystem::copy_file(file.path(), dir + "/" + file.path().filename().string());
    if (chdir(dir.c_str()) != 0)
        exit(99);

    const int32_t fire = keyBindings[BUTTON_FIRE];
    strcpy(configFileName, "config.bk6");
    effectmode = effect;
    musicmode = music;
    digimode = digi;
    viewsizenum = 12;
    keyBindings[BUTTON_FIRE] = SDLK_f;
    char why[300];
    if (!SaveConfig(why, sizeof why))
        exit(98);
    effectmode = musicmode = digimode = 0;
    viewsizenum = 19;
    keyBindings[BUTTON_FIRE] = fire;

    runFullScreen = false;
    skipIntro = true;
    screenWidth = 320;
    screenHeight = 200;
    screenDepth = 8;
    DetectDataSet();
    StartupSystem();
    fprintf(stderr, "started: effects %d music %d digi %d view %d fire %d\n", effectmode, musicmode, digimode,
            viewsizenum, keyBindings[BUTTON_FIRE]);
    atexit(ReportSavedFile);
    startLevel = 0;
    playkeys.checkCombos = ShootAndReport;
    gamescreens.enterHighScore = [](int32_t, int32_t) {};
    TitleLoop();
    exit(98);
}

TEST(ConfigInPlay, TheFileChoosesTheDevicesAShotIsHeardOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Digitized sound on: the shot goes to the mixer. Off: it is an AdLib effect.
    EXPECT_EXIT(PlayWithConfig(EFFECT_ADLIB, MUSIC_ADLIB, DIGI_SOUNDBLASTER), ::testing::ExitedWithCode(0),
                "started: effects 2 music 1 digi 2 view 12 fire 102\n"
                "before 0, shot: adlib 0 mixer 1 pistol 1 music 1\n"
                "saved 724: view 12 fire 102\n");
    EXPECT_EXIT(PlayWithConfig(EFFECT_ADLIB, MUSIC_ADLIB, DIGI_OFF), ::testing::ExitedWithCode(0),
                "started: effects 2 music 1 digi 0 view 12 fire 102\n"
                "before 0, shot: adlib 1 mixer 0 pistol 1 music 1\n"
                "saved 724: view 12 fire 102\n");
}

}  // namespace
