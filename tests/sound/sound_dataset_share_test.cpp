// The one-episode edition maps only the first 21 effects to digitized sounds, and its forged set
// holds every sound they need.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"
#include "sound/sound_manager.h"
#include "support/audio_device.h"

namespace {

TEST(ForgedShareSound, OnlyTheFirst21EffectsAreDigitized)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    std::string why;
    if (!AudioDeviceOpens(why)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        GTEST_SKIP() << why;
    }
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(BRAKMOOR_BUILD_DIR "/data/bk1-share"), 0);
    strcpy(dataExt, "bk1");
    PM_Load();
    SD_Init();
    CA_OpenAudio();
    SD_MapDigitizedSounds();
    int mapped = 0;
    for (int e = 0; e < SOUNDCOUNT; e++)
        mapped += digimap[e] >= 0;
    EXPECT_EQ(mapped, 21);
    EXPECT_EQ(digimap[72], 32);
    EXPECT_EQ(digimap[10], -1);   // the first entry beyond the edition's table
    EXPECT_EQ(digichannel[4], 0);
    EXPECT_NE(SoundChunks[32], nullptr);
    EXPECT_EQ(SoundChunks[16], nullptr);
    SD_Close();
    CA_Close();
    PM_Release();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ASSERT_EQ(chdir(previous), 0);
}

} // namespace
