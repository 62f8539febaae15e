// The sound manager against the data set the build forges: every effect the game plays sounds in
// each device, every digitized effect starts on its channel, and every song plays and resumes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "resources/audio_archive.h"
#include "resources/pagefile.h"
#include "sound/sound_manager.h"
#include "sound/synth.h"
#include "support/forged_sound.h"

namespace {

// Never played by the game; their chunks only have to be well formed.
bool NeverPlayed(int effect)
{
    for (int e : {1, 2, 3, 7, 13, 14, 15, 16, 17, 27, 49, 71})
        if (e == effect)
            return true;
    return false;
}

class ForgedSound : public ForgedSoundTest {
protected:
    void SetUp() override { StartSound(44100); }
    int HookPeak(int frames)
    {
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        SDL_LockAudio();
        SD_MixHook(nullptr, reinterpret_cast<uint8_t *>(out.data()), frames * 4);
        SDL_UnlockAudio();
        int peak = 0;
        for (int16_t v : out)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    }
};

TEST_F(ForgedSound, EveryPlayedEffectSoundsOnAdLibAndEnds)
{
    ASSERT_TRUE(SD_SetSoundMode(EFFECT_ADLIB));
    CA_LoadSoundSet(EFFECT_ADLIB);
    for (int e = 0; e < SOUNDCOUNT; e++) {
        if (NeverPlayed(e))
            continue;
        SCOPED_TRACE(e);
        SD_HaltEffects();
        HookPeak(63 * 5);
        EXPECT_EQ(SD_PlaySound(e), 0);
        EXPECT_EQ(playingeffect, e);
        int peak = 0;
        for (int slice = 0; slice < 140 * 3 && SD_EffectPlaying(); slice++)   // up to three seconds
            peak = std::max(peak, HookPeak(315));
        EXPECT_FALSE(SD_EffectPlaying()) << "still playing after three seconds";
        EXPECT_GT(peak, 500);
    }
}

TEST_F(ForgedSound, EveryPlayedEffectIsPrioritisedOnThePCSpeaker)
{
    ASSERT_TRUE(SD_SetSoundMode(EFFECT_PCSPEAKER));
    CA_LoadSoundSet(EFFECT_PCSPEAKER);
    for (int e = 0; e < SOUNDCOUNT; e++) {
        if (NeverPlayed(e))
            continue;
        SD_HaltEffects();
        EXPECT_EQ(SD_PlaySound(e), 0) << e;
        EXPECT_EQ(playingeffect, e) << e;
    }
}

TEST_F(ForgedSound, DigitizedEffectsStartOnTheirChannels)
{
    ASSERT_TRUE(SD_SetSoundMode(EFFECT_ADLIB));
    CA_LoadSoundSet(EFFECT_ADLIB);
    digimode = DIGI_SOUNDBLASTER;
    int digitized = 0;
    for (int e = 0; e < SOUNDCOUNT; e++) {
        if (digimap[e] < 0 || NeverPlayed(e))
            continue;
        SCOPED_TRACE(e);
        digitized++;
        ASSERT_NE(SoundChunks[digimap[e]], nullptr);
        EXPECT_GT(SoundChunks[digimap[e]]->alen, 0u);
        int r = SD_PlaySound(e);
        int fixed = digichannel[digimap[e]];
        if (fixed >= 0) {
            EXPECT_EQ(r, fixed + 1);
        } else {
            EXPECT_GE(r, 3);
            EXPECT_LE(r, 8);
        }
        SD_HaltDigitized();
    }
    EXPECT_EQ(digitized, 46);   // 47 effects share 46 sounds; effect 16 (sound 14) is never played
}

TEST_F(ForgedSound, EverySongPlaysAndResumesWhereItStopped)
{
    ASSERT_TRUE(SD_SetMusicDevice(MUSIC_ADLIB));
    for (int song = 0; song < SONGCOUNT; song++) {
        SCOPED_TRACE(song);
        SD_BeginMusic(MUSICCHUNK + song);
        ASSERT_TRUE(musicplaying);
        int peak = 0;
        for (int slice = 0; slice < 20; slice++)   // two seconds
            peak = std::max(peak, HookPeak(4410));
        EXPECT_GT(peak, 1000);
        int32_t position = SD_StopMusic();
        EXPECT_GT(position, 0);
        // The melodic channel 0 belongs to the effects: no song keys it.
        EXPECT_EQ(SYN_Chip()->channels[0].op[1].keyFlags, 0u);
        SD_StartMusic(MUSICCHUNK + song, position);
        EXPECT_EQ(SD_StopMusic(), position);
        CA_DropAudioChunk(MUSICCHUNK + song);
    }
}

} // namespace
