// The forged set's sounds played as the game plays them: through the sound manager, its music
// hook and the mixer chunks it makes from the digitized sounds.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "audio/digitized.h"
#include "audio/effects.h"
#include "audio_measure.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/pagefile.h"
#include "sound/sound_manager.h"
#include "sound/synth.h"
#include "support/forged_sound.h"

namespace {

constexpr int RATE = 22050;

class GameAudio : public ForgedSoundTest {
  protected:
    void SetUp() override
    {
        missingEpisodes = 0;
        PF_UseVirtualTime(0);
        StartSound(RATE);
    }
    void TearDown() override
    {
        ForgedSoundTest::TearDown();
        PF_UseRealTime();
    }

    // Runs the hook for `frames` frames and appends the left channel.
    void Pump(std::vector<double> &out, int frames)
    {
        std::vector<int16_t> buffer(2 * frames);
        SD_MixHook(nullptr, reinterpret_cast<uint8_t *>(buffer.data()), frames * 4);
        for (int i = 0; i < frames; i++)
            out.push_back(buffer[2 * i] / 32768.0);
    }
};

TEST_F(GameAudio, EveryPlayedEffectSoundsForItsLengthThroughTheMusicHook)
{
    ASSERT_TRUE(SD_SetSoundMode(EFFECT_ADLIB));
    CA_LoadSoundSet(EFFECT_ADLIB);
    for (int e = 0; e < SOUNDCOUNT; e++) {
        if (!FG_SoundPlayed(e))
            continue;
        SCOPED_TRACE(FG_SoundName(e));
        SD_PlaySound(e);
        ASSERT_TRUE(SD_EffectPlaying());
        std::vector<double> x;
        while (SD_EffectPlaying() && x.size() < 3u * RATE)
            Pump(x, RATE / 100);
        const adlibsoundrec *r = reinterpret_cast<const adlibsoundrec *>(audiochunks[ADLIBSOUNDCHUNK + e]);
        double seconds = double(x.size()) / RATE, expected = double(r->length) / FG_SFX_STEPRATE;
        EXPECT_NEAR(seconds, expected, 0.03);
        EXPECT_GT(Measure(x, 0, x.size()).peak, 0.1);
        EXPECT_EQ(playingeffect, 0);
    }
}

// The loudest pickup over the loudest songs: the effect on channel 0 and the music share the
// chip's output, which must not clip.
TEST_F(GameAudio, EffectsPlayOverMusicWithoutClipping)
{
    ASSERT_TRUE(SD_SetSoundMode(EFFECT_ADLIB));
    CA_LoadSoundSet(EFFECT_ADLIB);
    ASSERT_TRUE(SD_SetMusicDevice(MUSIC_ADLIB));
    for (int song : {2, 7, 19, 24}) {
        SCOPED_TRACE(song);
        SD_BeginMusic(MUSICCHUNK + song);
        std::vector<double> x;
        for (int second = 0; second < 12; second++) {
            SD_PlaySound(second % 2 ? 44 : 38);
            Pump(x, RATE);
        }
        SD_StopMusic();
        SD_HaltEffects();
        Level l = Measure(x, 0, x.size());
        EXPECT_LT(l.peak, 32767.0 / 32768.0);
        EXPECT_GT(l.rms, -30.0);
    }
}

// A saved game resumes its song on a chip that knows nothing of it: the replayed writes before the
// saved point must bring back every instrument, so the song sounds at once.
TEST_F(GameAudio, ASongResumedOnAFreshChipSoundsAtOnce)
{
    ASSERT_TRUE(SD_SetMusicDevice(MUSIC_ADLIB));
    for (int song : {3, 7, 16, 19}) {
        SCOPED_TRACE(song);
        std::vector<double> before, after;
        SD_BeginMusic(MUSICCHUNK + song);
        Pump(before, 40 * RATE);
        int32_t position = SD_StopMusic();
        ASSERT_GT(position, 0);
        SYN_Reset();
        SYN_WriteReg(0x01, 0x20);
        SD_StartMusic(MUSICCHUNK + song, position);
        Pump(after, 2 * RATE);
        SD_StopMusic();
        EXPECT_GT(Measure(after, 0, after.size()).rms, Measure(before, 0, before.size()).rms - 8);
    }
}

TEST_F(GameAudio, EveryMappedDigitizedSoundBecomesAMixerChunkOfItsLength)
{
    for (int i = 0; i < FG_DIGICOUNT; i++) {
        ASSERT_NE(SoundChunks[i], nullptr) << i;
        FgDigiSound s;
        ASSERT_TRUE(FG_MakeDigiSound(i, s));
        uint32_t frames = uint32_t(float(RATE) * float(s.samples.size()) / 7042.0f);
        EXPECT_NEAR(double(SoundChunks[i]->alen), 4.0 * frames, 16.0) << i;
    }
}

}  // namespace
