/*
 * Starts the sound manager for a test in dependency order: folder and options, SDL's audio, a
 * probe of the device, then the page file, the manager and the sounds. TearDown closes them before
 * it leaves the folder.
 */
#include "support/forged_sound.h"

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"
#include "sound/sound_manager.h"
#include "support/audio_device.h"

void ForgedSoundTest::StartSound(int rate)
{
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(BRAKMOOR_BUILD_DIR "/data/bk6"), 0);
    strcpy(dataExt, "bk6");
    sampleRate = rate;
    effectmode = digimode = musicmode = 0;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    std::string why;
    if (!AudioDeviceOpens(why))
        GTEST_SKIP() << why;
    PM_Load();
    SD_Init();
    ASSERT_TRUE(sdstarted);
    CA_OpenAudio();
    SD_MapDigitizedSounds();
    // From here SDL no longer calls the mixer from its own thread.
    SDL_PauseAudio(1);
}

void ForgedSoundTest::TearDown()
{
    SD_Close();
    CA_Close();
    PM_Release();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ASSERT_EQ(chdir(previous), 0);
}
