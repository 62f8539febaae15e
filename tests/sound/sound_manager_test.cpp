#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "bytes.h"
#include "formats/audio_archive.h"
#include "formats/pagefile.h"
#include "game/actors.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"
#include "sound/positional.h"
#include "sound/sound_manager.h"
#include "sound/synth.h"
#include "support/audio_device.h"
#include "support/temp_dir.h"
#include "world/level.h"

// A fatal error prints its message on standard output; the death-test matcher reads standard error.
#define EXPECT_FATAL(statement, pattern)                                                                             \
    EXPECT_EXIT(                                                                                                    \
        {                                                                                                           \
            dup2(2, 1);                                                                                             \
            statement;                                                                                              \
        },                                                                                                          \
        ::testing::ExitedWithCode(1), pattern)

namespace {

constexpr int FIRSTSONG = MUSICCHUNK;
constexpr int LONGSONG = MUSICCHUNK + 1;

// Digitized sound 0 is a ramp from −50 to 49, sound 1 a constant +40; the others short silences.
FgDigiSound DigiSound(int index)
{
    FgDigiSound d;
    if (index == 0) {
        for (int p = 0; p < 100; p++)
            d.samples.push_back(static_cast<uint8_t>(128 + p - 50));
    } else if (index == 1) {
        d.samples.assign(200, 168);
    } else {
        d.samples.assign(60 + index, 128);
    }
    return d;
}

// AdLib effect e: priority e, four steps (a tone, another, a rest, a third tone) at block 4.
FgAdlibSound AdlibEffect(int e)
{
    FgAdlibSound a{};
    a.priority = static_cast<uint16_t>(e);
    const uint8_t inst[16] = {0x21, 0x21, 0x10, 0x00, 0xF4, 0xF4, 0x55, 0x55, 0x00, 0x00};
    memcpy(a.instrument, inst, 16);
    a.block = 4;
    a.steps = {0x44, 0x50, 0x00, 0x60};
    return a;
}

// Song 0: five events over 36 ticks. Song 1: a slow scale of 60 events, 7 ticks apart.
FgSong Song(int song)
{
    FgSong s;
    if (song == 0) {
        s.events = {{0xA1, 0x44, 0}, {0xB1, 0x32, 10}, {0xBD, 0x3F, 5}, {0xA2, 0x10, 20}, {0xB1, 0x12, 1}};
    } else {
        s.events = {{0x21, 0x01, 0}, {0x41, 0x00, 0}, {0x61, 0xF0, 0}, {0x81, 0x00, 0},
                    {0x24, 0x01, 0}, {0x44, 0x00, 0}, {0x64, 0xF0, 0}, {0x84, 0x00, 0}};
        for (int i = 0; i < 52; i++)
            s.events.push_back({static_cast<uint8_t>(i & 1 ? 0xB1 : 0xA1),
                                static_cast<uint8_t>(i & 1 ? 0x31 : 0x40 + i), 7});
    }
    return s;
}

class SoundSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        dir = MakeTempDir();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        strcpy(dataExt, "bk6");
        PF_UseVirtualTime(0);
        sampleRate = 44100;
        effectmode = digimode = musicmode = 0;
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
        std::string why;
        if (!AudioDeviceOpens(why))
            GTEST_SKIP() << why;
    }
    void TearDown() override
    {
        SD_Close();
        CA_Close();
        PM_Release();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        PF_UseRealTime();
        ASSERT_EQ(chdir(previous), 0);
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }

    // Writes a page file and audio archive, loads them and starts the sound manager.
    void Start(const std::vector<FgAdlibSound> *adlibOverride = nullptr)
    {
        std::vector<FgPage> pages(1);
        pages[0].bytes.assign(4096, 0);
        std::vector<FgDigiSound> digis;
        for (int i = 0; i < 46; i++)
            digis.push_back(DigiSound(i));
        FgPage info;
        FG_DigiPages(digis, 4096, pages, info);
        pages.push_back(info);
        ASSERT_TRUE(FG_WriteFile("vswap.bk6", FG_WritePageFile(pages, 1, 1)));

        std::vector<FgBytes> chunks;
        for (int e = 0; e < SOUNDCOUNT; e++)
            chunks.push_back(FG_PcSoundChunk({static_cast<uint16_t>(e), {1, 2, 3}}));
        for (int e = 0; e < SOUNDCOUNT; e++)
            chunks.push_back(FG_AdlibSoundChunk(adlibOverride ? (*adlibOverride)[e] : AdlibEffect(e)));
        for (int e = 0; e < SOUNDCOUNT; e++)
            chunks.push_back({});
        for (int s = 0; s < SONGCOUNT; s++)
            chunks.push_back(s < static_cast<int>(rawSongs.size()) && !rawSongs[s].empty() ? rawSongs[s]
                                                                                        : FG_SongChunk(Song(s < 2 ? s : 0)));
        FgBytes hed, data;
        FG_WriteAudioArchive(chunks, hed, data);
        ASSERT_TRUE(FG_WriteFile("audiohed.bk6", hed));
        ASSERT_TRUE(FG_WriteFile("audiot.bk6", data));

        PM_Load();
        SD_Init();
        ASSERT_TRUE(sdstarted);
        CA_OpenAudio();
    }

    void Modes(int32_t effect, int32_t digi, int32_t music = MUSIC_OFF)
    {
        ASSERT_TRUE(SD_SetSoundMode(effect));
        CA_LoadSoundSet(effect);
        digimode = digi;
        ASSERT_TRUE(SD_SetMusicDevice(music));
    }

    // Runs the music hook on this thread for `frames` frames with the audio thread paused.
    std::vector<int16_t> Hook(int frames)
    {
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        SDL_LockAudio();
        SD_MixHook(nullptr, reinterpret_cast<uint8_t *>(out.data()), frames * 4);
        SDL_UnlockAudio();
        return out;
    }

    std::string dir;
    char previous[4096];
    std::vector<FgBytes> rawSongs;   // song chunks written as they are, in place of the test songs
};

TEST_F(SoundSet, StartsWithEverythingOffAndTheRateDerived)
{
    Start();
    EXPECT_TRUE(adlibavailable);
    EXPECT_TRUE(digiavailable);
    EXPECT_EQ(effectmode, EFFECT_OFF);
    EXPECT_EQ(musicmode, MUSIC_OFF);
    EXPECT_EQ(samplespertick, 63);
    EXPECT_EQ(digicount, 46);
    for (int i = 0; i < SOUNDCOUNT; i++) {
        EXPECT_EQ(digimap[i], -1);
        EXPECT_EQ(digichannel[i], -1);
    }
    EXPECT_EQ(SYN_Chip()->waveSelect, 0x20);
    SD_Close();
    sampleRate = 22050;
    SD_Init();
    EXPECT_EQ(samplespertick, 31);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
}

// With an audio driver that cannot open, the manager starts silent: no device is available, every
// mode stays off whatever is asked, and the game's calls play nothing and end nothing.
TEST_F(SoundSet, WithoutAnAudioDeviceEverythingStaysSilent)
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    effectmode = EFFECT_ADLIB;
    musicmode = MUSIC_ADLIB;
    digimode = DIGI_SOUNDBLASTER;
    testing::internal::CaptureStdout();
    Start();
    const std::string printed = testing::internal::GetCapturedStdout();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(printed, "Unable to open audio: No available audio device; the game runs silent\n");
    EXPECT_FALSE(adlibavailable);
    EXPECT_FALSE(digiavailable);
    EXPECT_EQ(effectmode, EFFECT_OFF);
    EXPECT_EQ(musicmode, MUSIC_OFF);
    EXPECT_EQ(digimode, DIGI_OFF);

    SD_MapDigitizedSounds();
    EXPECT_EQ(digimap[21], 0);
    EXPECT_EQ(SoundChunks[0], nullptr);
    EXPECT_FALSE(SD_SetMusicDevice(MUSIC_ADLIB));
    EXPECT_EQ(musicmode, MUSIC_OFF);
    SD_BeginMusic(FIRSTSONG);
    EXPECT_FALSE(musicplaying);
    CA_LoadSoundSet(EFFECT_OFF);
    for (int effect : {21, 26, 30})
        EXPECT_EQ(SD_PlaySound(effect), 0) << effect;
    EXPECT_FALSE(SD_EffectPlaying());
    SD_WaitEffectDone();
    SD_HaltEffects();
    EXPECT_EQ(SD_StopMusic(), 0);
    SD_Close();
    EXPECT_FALSE(sdstarted);
}

TEST_F(SoundSet, DigitizedSoundsAreMappedAndResampled)
{
    Start();
    SD_MapDigitizedSounds();
    const struct {
        int effect, index, channel;
    } spots[] = {{21, 0, -1}, {26, 4, 0}, {24, 5, 0}, {11, 6, 0}, {59, 10, 1}, {22, 13, -1}, {25, 13, -1}, {84, 45, -1}};
    for (const auto &s : spots) {
        EXPECT_EQ(digimap[s.effect], s.index) << s.effect;
        EXPECT_EQ(digichannel[s.index], s.channel) << s.index;
    }
    EXPECT_EQ(digimap[0], -1);
    for (int i = 0; i < 46; i++)
        ASSERT_NE(SoundChunks[i], nullptr) << i;

    // 100 source samples at 7042 Hz become truncate(44100 × 100 / 7042) = 626 output samples,
    // duplicated into stereo by the mixer.
    Mix_Chunk *ramp = SoundChunks[0];
    ASSERT_EQ(ramp->alen, 626u * 4);
    const int16_t *s = reinterpret_cast<const int16_t *>(ramp->abuf);
    // The quadratic through three neighbours reproduces a straight line exactly.
    for (int i = 0; i < 626; i++) {
        double f = i * 100.0 / 626;
        if (f < 1 || f >= 98)
            continue;
        ASSERT_NEAR(s[2 * i], (f - 50) * 256, 2.0) << i;
        ASSERT_EQ(s[2 * i], s[2 * i + 1]);
    }
    // At the start the missing left neighbour counts as 0; a constant comes out unchanged inside.
    EXPECT_EQ(s[0], -50 * 256);
    const int16_t *c = reinterpret_cast<const int16_t *>(SoundChunks[1]->abuf);
    ASSERT_EQ(SoundChunks[1]->alen, 1252u * 4);
    EXPECT_EQ(c[0], 40 * 256);
    for (int i = 10; i < 1240; i++)
        ASSERT_NEAR(c[2 * i], 40 * 256, 1) << i;
    EXPECT_LT(c[2 * 1251], 40 * 256 - 1000);   // the last sample leans towards the 0 beyond the end
}

TEST_F(SoundSet, DigitizedSoundsMustLieInsideThePageData)
{
    Start();
    uint32_t room = static_cast<uint32_t>(PM_GetPageDataEnd() - PM_GetSoundPage(static_cast<int32_t>(DigiList[3].firstpage)));
    DigiList[3].length = room;
    EXPECT_FATAL(SD_PrepareSound(3), "SD_PrepareSound\\(3\\): Sound reaches out of page file!\nvswap.bk6 ends before the sound does");
    DigiList[3].length = room - 1;
    SD_PrepareSound(3);
    EXPECT_NE(SoundChunks[3], nullptr);
    EXPECT_FATAL(SD_PrepareSound(46), "SD_PrepareSound\\(46\\): vswap.bk6 lists only 46 digitized sounds!");
    DigiList[2].firstpage = 5000;
    EXPECT_FATAL(SD_PrepareSound(2), "PM_GetPage: Tried to access illegal page: 5001");
    SD_Close();
    EXPECT_FATAL(SD_PrepareSound(0), "SD_PrepareSound\\(0\\): DigiList not initialized!");
}

struct playstep {
    int effect;
    int result;          // −2: a channel of group 1 (3 … 8 after the + 1)
    int playing;         // playingeffect afterwards
    bool effectPlaying;  // SD_EffectPlaying afterwards
};

struct playscenario {
    const char *name;
    int32_t effect, digi;
    std::vector<playstep> steps;
};

TEST_F(SoundSet, PlaySoundChoosesTheDeviceAndKeepsPriorities)
{
    Start();
    SD_MapDigitizedSounds();
    SDL_PauseAudio(1);
    // AdLib effect e has priority e; PC effect e likewise.
    const playscenario scenarios[] = {
        {"AdLib", EFFECT_ADLIB, DIGI_OFF,
         {{30, 0, 30, true}, {20, 0, 30, true}, {30, 0, 30, true}, {40, 0, 40, true}, {-1, 0, 40, true},
          {26, 0, 40, true}, {50, 0, 50, true}}},
        {"PC speaker: prioritised, silent", EFFECT_PCSPEAKER, DIGI_OFF,
         {{30, 0, 30, false}, {20, 0, 30, false}, {50, 0, 50, false}}},
        {"PC speaker with sound source", EFFECT_PCSPEAKER, DIGI_SOUNDSOURCE,
         {{26, 0, 0, false}, {30, 0, 30, false}, {21, 0, 30, false}}},
        {"Sound Blaster", EFFECT_ADLIB, DIGI_SOUNDBLASTER,
         {{26, 1, 0, false}, {59, 2, 0, false}, {21, -2, 0, false}, {30, 0, 30, true}, {24, 1, 30, true}}},
        {"Sound Blaster without effects", EFFECT_OFF, DIGI_SOUNDBLASTER,
         {{21, -2, 0, false}, {30, 0, 0, false}}},
        {"all off", EFFECT_OFF, DIGI_OFF, {{30, 0, 0, false}, {26, 0, 0, false}}},
    };
    for (const playscenario &sc : scenarios) {
        SCOPED_TRACE(sc.name);
        Modes(sc.effect, sc.digi);
        SD_HaltEffects();
        for (const playstep &st : sc.steps) {
            SCOPED_TRACE(st.effect);
            int r = SD_PlaySound(st.effect);
            if (st.result == -2) {
                EXPECT_GE(r, 3);
                EXPECT_LE(r, 8);
            } else {
                EXPECT_EQ(r, st.result);
            }
            EXPECT_EQ(playingeffect, st.playing);
            EXPECT_EQ(SD_EffectPlaying(), st.effectPlaying);
        }
        SD_HaltDigitized();
    }
    // With sound source and PC speaker, halting digitized sound also frees the effect device.
    Modes(EFFECT_PCSPEAKER, DIGI_SOUNDSOURCE);
    SD_PlaySound(30);
    EXPECT_EQ(playingeffect, 30);
    SD_HaltDigitized();
    EXPECT_EQ(playingeffect, 0);
}

TEST_F(SoundSet, BadEffectsAndSettingsAreFatal)
{
    std::vector<FgAdlibSound> adlib;
    for (int e = 0; e < SOUNDCOUNT; e++)
        adlib.push_back(AdlibEffect(e));
    adlib[5].steps.clear();
    adlib[6].instrument[6] = adlib[6].instrument[7] = 0;
    Start(&adlib);
    ASSERT_TRUE(SD_SetSoundMode(EFFECT_ADLIB));
    EXPECT_FATAL(SD_PlaySound(3), "SD_PlaySound\\(\\) - Uncached sound");
    CA_LoadSoundSet(EFFECT_ADLIB);
    EXPECT_FATAL(SD_PlaySound(5), "SD_PlaySound\\(\\) - Zero length sound");
    EXPECT_FATAL(SD_PlaySound(6), "SDL_ALPlaySound\\(\\) - Bad instrument");
    EXPECT_FATAL(SD_PlaySound(87), "SD_PlaySound: bad sound number 87");
    EXPECT_FATAL(SD_SetSoundMode(3), "SD_SetSoundMode: Invalid sound mode 3");
    EXPECT_FATAL(SD_SetPosition(2, 15, 15), "SD_SetPosition: Illegal position");
    EXPECT_FATAL(SD_SetPosition(2, 16, 0), "SD_SetPosition: Illegal position");
    digimode = DIGI_SOUNDBLASTER;
    EXPECT_FATAL(SD_PlayDigitized(46, 0, 0), "SD_PlayDigitized: bad sound number 46");
    EXPECT_FALSE(SD_SetMusicDevice(2));
    EXPECT_EQ(musicmode, MUSIC_OFF);
}

TEST_F(SoundSet, EffectStepsReachTheSynthesizerEvery315Samples)
{
    Start();
    SDL_PauseAudio(1);
    Modes(EFFECT_ADLIB, DIGI_OFF);
    SD_PlaySound(30);
    const synchannel &ch = SYN_Chip()->channels[0];
    EXPECT_EQ(ch.op[1].multiple, 2);   // the instrument is loaded at once
    EXPECT_EQ(ch.op[0].totalLevel, 0x10u * 4);
    const struct {
        int frames;
        uint32_t blockFnum;
        bool keyed;
    } steps[] = {
        {4 * 63, 0, false},                   // the first step falls on the fifth music tick
        {63, 4 * 1024 + 0x44, true},
        {315, 4 * 1024 + 0x50, true},
        {315, 0x50, false},                  // a rest writes 0 to 0xB0
        {315, 0x60, false},                  // the last step is written and keyed off at once
    };
    for (const auto &st : steps) {
        Hook(st.frames);
        EXPECT_EQ(ch.blockFnum, st.blockFnum);
        EXPECT_EQ(ch.op[1].keyFlags != 0, st.keyed);
    }
    EXPECT_FALSE(SD_EffectPlaying());   // the last step ended the effect
    EXPECT_EQ(playingeffect, 0);
    EXPECT_EQ(playingpriority, 0);
    EXPECT_EQ(ch.op[1].keyFlags, 0u);

    // The same effect started again while it plays begins again at its first step.
    SD_PlaySound(30);
    Hook(315);
    SD_PlaySound(30);
    Hook(315);
    EXPECT_EQ(ch.blockFnum, 4 * 1024 + 0x44u);
    Hook(3 * 315);
    EXPECT_FALSE(SD_EffectPlaying());
    SD_WaitEffectDone();

    // Switching the device away from AdLib, or halting, takes the effect off the audio thread.
    const struct {
        const char *name;
        void (*stop)();
    } stops[] = {
        {"PC speaker", [] { SD_SetSoundMode(EFFECT_PCSPEAKER); }},
        {"off", [] { SD_SetSoundMode(EFFECT_OFF); }},
        {"halt", [] { SD_HaltEffects(); }},
    };
    for (const auto &st : stops) {
        SCOPED_TRACE(st.name);
        ASSERT_TRUE(SD_SetSoundMode(EFFECT_ADLIB));
        SD_PlaySound(30);
        Hook(315);
        ASSERT_NE(ch.op[1].keyFlags, 0u);
        st.stop();
        EXPECT_EQ(ch.op[1].keyFlags, 0u);
        EXPECT_EQ(playingeffect, 0);
        Hook(3 * 315);
        EXPECT_EQ(ch.op[1].keyFlags, 0u);
    }
}

TEST_F(SoundSet, MusicPositionSurvivesStopAndStart)
{
    Start();
    SDL_PauseAudio(1);
    Modes(EFFECT_OFF, DIGI_OFF, MUSIC_ADLIB);
    SD_BeginMusic(FIRSTSONG);
    EXPECT_TRUE(musicplaying);
    Hook(63 * 11 + 1);   // music ticks 0 … 11: the events at 0, 0 and 10
    const synchip &chip = *SYN_Chip();
    EXPECT_EQ(chip.channels[1].blockFnum, 4 * 1024 + 0x244u);
    EXPECT_EQ(chip.rhythm, 0x3F);
    int32_t position = SD_StopMusic();
    EXPECT_EQ(position, 6);   // three 4-byte events = six words
    EXPECT_FALSE(musicplaying);
    EXPECT_EQ(chip.rhythm, 0);

    // Resuming replays the events up to the position at once, with their keys held off.
    SD_StartMusic(FIRSTSONG, position);
    EXPECT_TRUE(musicplaying);
    EXPECT_EQ(chip.channels[1].blockFnum, 4 * 1024 + 0x244u);
    EXPECT_EQ(chip.channels[1].op[0].keyFlags, 0u);
    EXPECT_EQ(chip.rhythm, 0x20);
    EXPECT_EQ(SD_StopMusic(), position);

    // Position 0 replays nothing.
    std::vector<uint8_t> before(sizeof(synchip));
    memcpy(before.data(), &chip, sizeof(synchip));
    SD_StartMusic(FIRSTSONG, 0);
    EXPECT_EQ(memcmp(before.data(), &chip, sizeof(synchip)), 0);
    EXPECT_EQ(SD_StopMusic(), 0);

    // An offset past the last event but inside the length check replays the song and starts over.
    SD_StartMusic(FIRSTSONG, 19);
    EXPECT_EQ(SD_StopMusic(), 0);
    EXPECT_FATAL(SD_StartMusic(FIRSTSONG, 20), "SD_StartMusic: Illegal startoffs provided!");
    // The length a caller measures a stored position against is the one the check uses.
    EXPECT_EQ(SD_SongLength(FIRSTSONG), 20);

    // The song loops after its last event (tick 35).
    SD_BeginMusic(FIRSTSONG);
    Hook(63 * 36 + 1);
    EXPECT_EQ(SD_StopMusic(), 0);
    SD_ContinueMusic();
    Hook(63);
    EXPECT_EQ(SD_StopMusic(), 4);
}

// The audio thread plays copies, so the main thread may drop the song's chunk or swap the effect
// set while they play.
TEST_F(SoundSet, DroppedChunksAreNeverReadByTheHook)
{
    Start();
    SDL_PauseAudio(1);
    Modes(EFFECT_ADLIB, DIGI_OFF, MUSIC_ADLIB);
    SD_BeginMusic(FIRSTSONG);
    Hook(63 * 11 + 1);
    EXPECT_EQ(SD_StopMusic(), 6);
    CA_DropAudioChunk(FIRSTSONG);
    SD_ContinueMusic();
    EXPECT_TRUE(musicplaying);
    Hook(63 * 4);   // through tick 15, the fourth event
    EXPECT_EQ(SYN_Chip()->channels[2].blockFnum, 0x10u);
    EXPECT_EQ(SD_StopMusic(), 8);

    SD_PlaySound(30);
    Hook(315);
    CA_LoadSoundSet(EFFECT_ADLIB);   // frees and reloads every effect record
    Hook(315);
    EXPECT_EQ(SYN_Chip()->channels[0].blockFnum, 4 * 1024 + 0x50u);
    Hook(2 * 315);
    EXPECT_FALSE(SD_EffectPlaying());

    ASSERT_TRUE(SD_SetMusicDevice(MUSIC_OFF));
    SD_BeginMusic(FIRSTSONG);
    EXPECT_FALSE(musicplaying);
    SD_ContinueMusic();
    EXPECT_FALSE(musicplaying);
}

TEST_F(SoundSet, DamagedSongsAreReadOnlyWithinTheirChunk)
{
    rawSongs = {
        {},
        {},
        {0xFF, 0xFF, 0xA1, 0x44, 1, 0, 0xB1},              // states 65535 bytes, holds 5
        {0x00, 0x00, 0x07, 0x00, 0xA3, 0x55, 0x02, 0x00},  // no length word: the whole chunk
        {0x03, 0x00, 0xA1, 0x44, 0x01},                    // less than one event
    };
    Start();
    SDL_PauseAudio(1);
    Modes(EFFECT_OFF, DIGI_OFF, MUSIC_ADLIB);
    SD_BeginMusic(MUSICCHUNK + 2);
    Hook(63 * 10);
    EXPECT_EQ(SYN_Chip()->channels[1].blockFnum, 0x44u);
    EXPECT_EQ(SD_StopMusic(), 0);   // one event, looping every tick
    SD_BeginMusic(MUSICCHUNK + 3);
    Hook(63 * 7 + 1);   // its second event falls on tick 7
    EXPECT_EQ(SYN_Chip()->channels[3].blockFnum, 0x55u);
    SD_StopMusic();
    SD_BeginMusic(MUSICCHUNK + 4);
    EXPECT_FALSE(musicplaying);
    Hook(63 * 3);
}

TEST_F(SoundSet, PositionedSoundsRememberTheirChannelUntilItEnds)
{
    Start();
    SD_MapDigitizedSounds();
    SDL_PauseAudio(1);
    Modes(EFFECT_ADLIB, DIGI_SOUNDBLASTER);
    eyex = eyey = 10 * 65536;
    eyecos = 65536;
    eyesin = 0;
    SD_PlaySoundAt(26, 13 * 65536, 10 * 65536);   // fixed channel 0
    channelsource src = SD_ChannelSource(0);
    EXPECT_EQ(src.valid, 1);
    EXPECT_EQ(src.x, 13 * 65536);
    EXPECT_EQ(leftattn, 0);   // picked up and reset by the play
    EXPECT_EQ(rightattn, 0);
    SD_UpdatePanning();
    SD_PlaySoundAtTile(30, 3, 4);   // an AdLib effect: no channel, no record
    for (int ch = 1; ch < MIXCHANNELS; ch++)
        EXPECT_EQ(SD_ChannelSource(ch).valid, 0);
    Mix_HaltChannel(0);   // the mixer reports the channel finished
    EXPECT_EQ(SD_ChannelSource(0).valid, 0);

    objrec guard{};
    guard.posX = 12 * 65536 + 100;
    guard.posY = 9 * 65536;
    SD_PlaySoundFromActor(24, &guard);   // channel 0 again
    src = SD_ChannelSource(0);
    EXPECT_EQ(src.valid, 1);
    EXPECT_EQ(src.x, guard.posX);
    EXPECT_EQ(src.y, guard.posY);
    guard.posX += 5 * 65536;             // the sound stays where it started
    EXPECT_EQ(SD_ChannelSource(0).x, 12 * 65536 + 100);
    SD_Close();
    EXPECT_EQ(SD_ChannelSource(0).valid, 0);   // closing ends every sound and its record
}

// The whole path on the real audio thread with the dummy driver: a song, an AdLib effect and a
// positioned digitized sound play, finish and reach the mixer's output.
std::atomic<int> outputPeak;

void CapturePeak(void *, Uint8 *stream, int length)
{
    const int16_t *s = reinterpret_cast<const int16_t *>(stream);
    int peak = outputPeak.load();
    for (int i = 0; i < length / 2; i++)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    outputPeak.store(peak);
}

TEST_F(SoundSet, PlaysMusicAndEffectsOnTheAudioThread)
{
    PF_UseRealTime();
    Start();
    SD_MapDigitizedSounds();
    Modes(EFFECT_ADLIB, DIGI_SOUNDBLASTER, MUSIC_ADLIB);
    outputPeak = 0;
    Mix_SetPostMix(CapturePeak, nullptr);
    SD_BeginMusic(LONGSONG);
    EXPECT_EQ(SD_PlaySound(30), 0);
    eyex = eyey = 0;
    eyecos = 65536;
    eyesin = 0;
    SD_PlaySoundAt(21, 2 * 65536, 65536);
    int channel = -1;
    for (int ch = 2; ch < MIXCHANNELS; ch++)
        if (SD_ChannelSource(ch).valid)
            channel = ch;
    ASSERT_GE(channel, 2);

    uint32_t start = PF_GetTicks();
    while ((SD_EffectPlaying() || SD_ChannelSource(channel).valid) && PF_GetTicks() - start < 3000) {
        SD_UpdatePanning();
        PF_Delay(5);
    }
    EXPECT_FALSE(SD_EffectPlaying());
    EXPECT_EQ(playingeffect, 0);
    EXPECT_EQ(SD_ChannelSource(channel).valid, 0);
    while (outputPeak.load() == 0 && PF_GetTicks() - start < 3000)
        PF_Delay(5);
    EXPECT_GT(outputPeak.load(), 1000);
    int32_t position = SD_StopMusic();
    EXPECT_GT(position, 16);    // past the instrument set-up
    EXPECT_LT(position, 120);   // and not yet round the whole song
    Mix_SetPostMix(nullptr, nullptr);
}

} // namespace
