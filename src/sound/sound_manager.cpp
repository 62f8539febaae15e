// The sound manager: devices, priorities, digitized sounds, and the music hook that runs the AdLib
// effect and the song at their register-write rates and renders the synthesizer into the stream.
#include "sound/sound_manager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/pagefile.h"
#include "sound/positional.h"
#include "sound/synth.h"

bool sdstarted;
bool adlibavailable;
bool digiavailable;
int32_t effectmode;
int32_t digimode;
int32_t musicmode;
std::atomic<uint16_t> playingeffect;
std::atomic<uint16_t> playingpriority;
int32_t digimap[SOUNDCOUNT];
int32_t digichannel[SOUNDCOUNT];
Mix_Chunk *SoundChunks[SOUNDCOUNT];
bool digiplaying;
bool musicplaying;
int32_t songchunk = -1;
int32_t samplespertick;

namespace {

uint8_t **effecttable;
uint8_t *digibuffers[SOUNDCOUNT];
uint32_t mixrate;
bool mixeropen;   // false when the game runs silent: no mixer chunk is made and no channel used

// The audio thread reads only these copies, never the archive's chunks, so that the effect set and
// the songs may be dropped and reloaded by the main thread at any time.
constexpr uint32_t FXSTEPSMAX = 8192;        // about a minute of effect steps
constexpr int32_t SONGBYTESMAX = 0x40000;    // the largest song a length word can state is 65535
uint8_t fxsteps[FXSTEPSMAX];
uint8_t songbytes[SONGBYTESMAX];

// AdLib effect hand-over. fxserial counts hand-overs, so that the same record started again
// restarts from its first step.
const uint8_t *fxsound;
uint32_t fxlength;
uint8_t fxblock;
uint32_t fxserial;

// Song state: pointers into songbytes.
const uint8_t *songstart;
const uint8_t *songpos;
int32_t songleft;
int32_t songlength;
uint32_t nexteventtime;
uint32_t musictime;

// Audio thread only.
int32_t samplesleft;
int32_t fxdivider = 5;
const uint8_t *hookfx;
uint32_t hookserial;
uint32_t hookstep;
uint32_t hookleft;

constexpr int MUSIC_TICK_RATE = 700;
constexpr int FX_DIVIDER = 5;        // music ticks per effect step

struct digimapentry {
    int effect, index, channel;
};

// Effect → digitized sound, with the fixed channels. The one-episode edition uses only the entries
// up to 72 → 32.
const digimapentry digitable[] = {
    {21, 0, -1},  {41, 1, -1},  {19, 2, -1},  {18, 3, -1},  {26, 4, 0},   {24, 5, 0},   {11, 6, 0},
    {51, 7, -1},  {55, 8, -1},  {50, 9, -1},  {59, 10, 1},  {60, 11, -1}, {29, 12, -1}, {22, 13, -1},
    {25, 13, -1}, {16, 14, -1}, {46, 15, -1}, {56, 20, -1}, {58, 21, -1}, {61, 22, -1}, {72, 32, -1},
#if !BK_SHARE
    {10, 16, -1}, {52, 17, -1}, {53, 18, -1}, {54, 19, -1}, {62, 23, -1}, {63, 24, -1}, {64, 25, -1},
    {65, 26, -1}, {66, 27, -1}, {67, 28, -1}, {68, 29, -1}, {40, 30, -1}, {70, 31, -1}, {57, 33, -1},
    {73, 34, -1}, {74, 35, -1}, {79, 36, -1}, {80, 37, -1}, {81, 38, -1}, {75, 39, -1}, {76, 40, -1},
    {77, 41, -1}, {78, 42, -1}, {82, 43, -1}, {83, 44, -1}, {84, 45, -1},
#endif
    {SOUNDCOUNT, 0, -1},
};

uint32_t Read32(const uint8_t *p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Read16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void Put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put16(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Register writes from the main thread; the caller holds the audio lock.
void WriteReg(uint8_t reg, uint8_t value)
{
    if (SYN_Chip())
        SYN_WriteReg(reg, value);
}

void SD_LoadAdlibInstrument(const adlibinstrument &inst)
{
    WriteReg(0x20, inst.mChar);
    WriteReg(0x40, inst.mScale);
    WriteReg(0x60, inst.mAttack);
    WriteReg(0x80, inst.mSus);
    WriteReg(0xE0, inst.mWave);
    WriteReg(0x23, inst.cChar);
    WriteReg(0x43, inst.cScale);
    WriteReg(0x63, inst.cAttack);
    WriteReg(0x83, inst.cSus);
    WriteReg(0xE3, inst.cWave);
    WriteReg(0xC0, 0);
}

const adlibinstrument zeroInstrument = {};

// Takes the effect away from the audio thread; the caller holds the audio lock.
void ClearEffect()
{
    fxsound = nullptr;
    fxserial++;
}

void SD_DeviceOff()
{
    if (effectmode == EFFECT_ADLIB) {
        SDL_LockAudio();
        ClearEffect();
        WriteReg(0xBD, 0);
        WriteReg(0xB0, 0);
        SD_LoadAdlibInstrument(zeroInstrument);
        SDL_UnlockAudio();
    }
    effectmode = EFFECT_OFF;
}

void SD_DeviceOn()
{
    SDL_LockAudio();
    if (effectmode == EFFECT_ADLIB) {
        WriteReg(0xBD, 0);
        SD_LoadAdlibInstrument(zeroInstrument);
    }
    playingeffect = playingpriority = 0;
    SDL_UnlockAudio();
}

void WaitForSongEnd()
{
    for (;;) {
        SDL_LockAudio();
        bool playing = musicplaying;
        SDL_UnlockAudio();
        if (!playing)
            return;
        PF_Delay(5);
    }
}

// The channel a digitized sound plays on, −1 when the mixer has none to give.
int DigiChannel(int index)
{
    int channel = digichannel[index];
    if (channel != -1)
        return channel;
    channel = Mix_GroupAvailable(1);
    if (channel == -1)
        channel = Mix_GroupOldest(1);
    if (channel == -1)
        channel = Mix_GroupAvailable(1);
    return channel;
}

// Starts a digitized sound; returns its channel, or −1 when it did not start.
int StartDigitized(int index, int left, int right)
{
    if (digimode == DIGI_OFF)
        return -1;
    if (index < 0 || index >= digicount)
        PF_Fatal("SD_PlayDigitized: bad sound number %i", index);
    int channel = DigiChannel(index);
    if (channel < 0)
        return -1;
    SD_SetPosition(channel, left, right);
    digiplaying = true;
    if (!SoundChunks[index]) {
        printf("SoundChunks[%i] is NULL!\n", index);
        return -1;
    }
    if (Mix_PlayChannel(channel, SoundChunks[index], 0) == -1) {
        printf("Unable to play sound: %s\n", Mix_GetError());
        return -1;
    }
    return channel;
}

// Loads a music chunk; its events and their length in bytes, whole events only. Null when it holds
// none.
const uint8_t *SongEvents(int chunk, int32_t *length)
{
    int32_t size = static_cast<int32_t>(CA_LoadAudioChunk(chunk));
    const uint8_t *data = audiochunks[chunk];
    if (!data || size < 2)
        return nullptr;
    uint16_t first = Read16(data);
    *length = size;
    const uint8_t *start = data;
    if (first) {
        start = data + 2;
        *length = first < size - 2 ? first : size - 2;  // a length field past the chunk is cut
    }
    if (*length > SONGBYTESMAX)
        *length = SONGBYTESMAX;
    *length &= ~3;                                      // no event is read past the song's end
    return *length > 0 ? start : nullptr;
}

// Points the song state at a loaded music chunk; false when the chunk holds no whole event.
bool SetSong(int chunk)
{
    int32_t length = 0;
    const uint8_t *start = SongEvents(chunk, &length);
    if (!start)
        return false;
    memcpy(songbytes, start, static_cast<size_t>(length));
    songstart = songpos = songbytes;
    songlength = songleft = length;
    songchunk = chunk;
    nexteventtime = 0;
    musictime = 0;
    return true;
}

void CheckInstrument(const adlibsoundrec *record)
{
    if (record->inst.mSus == 0 && record->inst.cSus == 0)
        PF_Fatal("SDL_ALPlaySound() - Bad instrument");
}

void StepEffect()
{
    if (fxserial != hookserial) {
        hookserial = fxserial;
        hookfx = fxsound;
        hookstep = 0;
        hookleft = fxlength;
    }
    if (!hookfx)
        return;
    uint8_t step = hookfx[hookstep];
    if (step) {
        SYN_WriteReg(0xA0, step);
        SYN_WriteReg(0xB0, fxblock);
    } else {
        SYN_WriteReg(0xB0, 0);
    }
    hookstep++;
    if (--hookleft == 0) {
        fxsound = nullptr;
        hookfx = nullptr;
        playingeffect = playingpriority = 0;
        SYN_WriteReg(0xB0, 0);
    }
}

void StepSong()
{
    while (nexteventtime <= musictime) {
        uint8_t reg = songpos[0];
        uint8_t value = songpos[1];
        nexteventtime = musictime + Read16(songpos + 2);
        SYN_WriteReg(reg, value);
        songpos += 4;
        songleft -= 4;
        if (songleft <= 0)
            break;
    }
    musictime++;
    if (songleft == 0) {
        songpos = songstart;
        songleft = songlength;
        nexteventtime = 0;
        musictime = 0;
    }
}

// Opens the mixer and the synthesizer; false when no audio device can be opened.
bool OpenDevices()
{
    if (Mix_OpenAudio(sampleRate, AUDIO_S16LSB, 2, audioBufferSize) < 0)
        return false;
    int rate = sampleRate;
    Uint16 format;
    int channels;
    Mix_QuerySpec(&rate, &format, &channels);
    mixrate = static_cast<uint32_t>(rate);
    Mix_ReserveChannels(2);
    Mix_GroupChannels(2, MIXCHANNELS - 1, 1);
    samplespertick = rate / MUSIC_TICK_RATE;
    if (samplespertick < 1)
        samplespertick = 1;   // the hook must make progress at any rate

    bool synth = SYN_Create(SYN_CLOCK, mixrate) == 0;
    if (!synth)
        printf("Unable to create virtual OPL!!\n");
    SDL_LockAudio();
    for (int r = 1; r <= 245; r++)
        WriteReg(static_cast<uint8_t>(r), 0);
    WriteReg(1, 0x20);
    samplesleft = 0;
    fxdivider = FX_DIVIDER;
    fxsound = hookfx = nullptr;
    hookserial = fxserial;
    musicplaying = false;
    SDL_UnlockAudio();

    Mix_HookMusic(SD_MixHook, nullptr);
    Mix_ChannelFinished(SD_ChannelDone);

    adlibavailable = synth;
    digiavailable = true;
    return true;
}

} // namespace

void SD_Init()
{
    if (sdstarted)
        return;
    mixeropen = OpenDevices();
    if (!mixeropen) {
        // Without an audio device the game plays on silent: every device stays off and
        // unavailable, so the settings offer none of them.
        printf("Unable to open audio: %s; the game runs silent\n", Mix_GetError());
        adlibavailable = digiavailable = false;
        digimode = DIGI_OFF;
    }
    musictime = 0;

    SD_HaltEffects();
    effecttable = &audiochunks[ADLIBSOUNDCHUNK];
    if (effectmode != EFFECT_OFF) {
        SD_DeviceOff();
        effectmode = EFFECT_OFF;
        SD_DeviceOn();
    }
    if (musicmode == MUSIC_ADLIB) {
        SD_StopMusic();
        WaitForSongEnd();
    }
    musicmode = MUSIC_OFF;

    SD_BuildDigiList();
    for (int i = 0; i < SOUNDCOUNT; i++)
        digimap[i] = digichannel[i] = -1;
    sdstarted = true;
}

void SD_MapDigitizedSounds()
{
    for (const digimapentry *e = digitable; e->effect != SOUNDCOUNT; e++) {
        digimap[e->effect] = e->index;
        digichannel[e->index] = e->channel;
        SD_PrepareSound(e->index);
    }
}

void SD_Close()
{
    if (!sdstarted)
        return;
    SD_StopMusic();
    SD_HaltEffects();
    if (mixeropen) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_HaltChannel(-1);   // reported finished, so no channel keeps a source record
        Mix_ChannelFinished(nullptr);
    }
    for (int i = 0; i < SOUNDCOUNT; i++) {
        if (SoundChunks[i])
            Mix_FreeChunk(SoundChunks[i]);
        SoundChunks[i] = nullptr;
        free(digibuffers[i]);
        digibuffers[i] = nullptr;
    }
    free(DigiList);
    DigiList = nullptr;
    digicount = 0;
    if (mixeropen)
        Mix_CloseAudio();
    mixeropen = false;
    SYN_Destroy();
    songstart = songpos = nullptr;
    songchunk = -1;
    sdstarted = false;
}

uint32_t SD_DigitizedFrames(uint32_t length, uint32_t rate)
{
    return static_cast<uint32_t>(static_cast<float>(rate) * static_cast<float>(length) / 7042.0f);
}

void SD_ConvertDigitized(const uint8_t *src, uint32_t length, uint8_t *out, uint32_t frames)
{
    // Quadratic interpolation through the source sample at or before each output position and its
    // two neighbours.
    for (uint32_t i = 0; i < frames; i++) {
        float f = static_cast<float>(i) * static_cast<float>(length) / static_cast<float>(frames);
        uint32_t p = static_cast<uint32_t>(f);
        float t = f - static_cast<float>(p);
        float s0 = p == 0 ? 0.0f : static_cast<float>(src[p - 1]) - 128;
        float s1 = static_cast<float>(src[p]) - 128;
        float s2 = p + 1 >= length ? 0.0f : static_cast<float>(src[p + 1]) - 128;
        float v = 0.5f * t * (t - 1) * s0 - (t * t - 1) * s1 + 0.5f * t * (t + 1) * s2;
        int32_t sample = static_cast<int32_t>(v * 256);
        if (sample > 32767)
            sample = 32767;
        else if (sample < -32768)
            sample = -32768;
        Put16(out + 2 * i, static_cast<uint16_t>(sample));
    }
}

void SD_PrepareSound(int index)
{
    if (!DigiList)
        PF_Fatal("SD_PrepareSound(%i): DigiList not initialized!\n", index);
    if (index < 0 || index >= digicount)
        PF_Fatal("SD_PrepareSound(%i): %s lists only %i digitized sounds!\n", index, pagefilename, digicount);
    // Two effects may share one digitized sound; it is converted once.
    if (SoundChunks[index])
        return;
    const uint8_t *src = PM_GetSoundPage(static_cast<int32_t>(DigiList[index].firstpage));
    uint32_t length = DigiList[index].length;
    const uint8_t *dataEnd = PM_GetPageDataEnd();
    if (length >= static_cast<uint32_t>(dataEnd - src))
        PF_Fatal("SD_PrepareSound(%i): Sound reaches out of page file!\n%s ends before the sound does", index,
                 pagefilename);
    if (!mixeropen)
        return;

    // Two effects share one sound (22 and 25); the second preparation replaces the first.
    if (SoundChunks[index])
        Mix_FreeChunk(SoundChunks[index]);
    SoundChunks[index] = nullptr;
    free(digibuffers[index]);
    digibuffers[index] = nullptr;

    uint32_t n = SD_DigitizedFrames(length, mixrate);
    uint8_t *wav = static_cast<uint8_t *>(malloc(static_cast<size_t>(n) * 2 + 44));
    if (!wav)
        PF_Fatal("Unable to allocate wave buffer for sound %i!\n", index);
    memcpy(wav, "RIFF", 4);
    Put32(wav + 4, n * 2 + 36);
    memcpy(wav + 8, "WAVEfmt ", 8);
    Put32(wav + 16, 16);
    Put16(wav + 20, 1);
    Put16(wav + 22, 1);
    Put32(wav + 24, mixrate);
    Put32(wav + 28, mixrate * 2);
    Put16(wav + 32, 2);
    Put16(wav + 34, 16);
    memcpy(wav + 36, "data", 4);
    Put32(wav + 40, n * 2);

    SD_ConvertDigitized(src, length, wav + 44, n);
    digibuffers[index] = wav;
    SoundChunks[index] = Mix_LoadWAV_RW(SDL_RWFromMem(wav, static_cast<int>(n * 2 + 44)), 1);
}

bool SD_SetSoundMode(int32_t mode)
{
    SD_HaltEffects();
    if (mode == EFFECT_ADLIB && !adlibavailable)
        mode = EFFECT_PCSPEAKER;
    switch (mode) {
    case EFFECT_OFF:
    case EFFECT_ADLIB:
        effecttable = &audiochunks[ADLIBSOUNDCHUNK];
        break;
    case EFFECT_PCSPEAKER:
        effecttable = &audiochunks[STARTPCSOUNDS];
        break;
    default:
        PF_Fatal("SD_SetSoundMode: Invalid sound mode %i", mode);
    }
    if (mode != effectmode) {
        SD_DeviceOff();
        effectmode = mode;
        SD_DeviceOn();
    }
    return true;
}

bool SD_SetMusicDevice(int32_t mode)
{
    if (musicmode == MUSIC_ADLIB) {
        SD_StopMusic();
        WaitForSongEnd();
    }
    bool result = mode == MUSIC_OFF || (mode == MUSIC_ADLIB && adlibavailable);
    if (result)
        musicmode = mode;
    return result;
}

int SD_PlaySound(int effect)
{
    int left = leftattn, right = rightattn;
    leftattn = rightattn = 0;
    if (effect == -1)
        return 0;
    if (effect < 0 || effect >= SOUNDCOUNT)
        PF_Fatal("SD_PlaySound: bad sound number %i", effect);
    if (digimode == DIGI_OFF && effectmode == EFFECT_OFF)
        return 0;
    const uint8_t *r = effecttable ? effecttable[effect] : nullptr;
    if (effectmode != EFFECT_OFF && !r)
        PF_Fatal("SD_PlaySound() - Uncached sound");

    if (digimode != DIGI_OFF && digimap[effect] != -1) {
        if (digimode == DIGI_SOUNDSOURCE && effectmode == EFFECT_PCSPEAKER)
            return 0;
        return StartDigitized(digimap[effect], left, right) + 1;
    }

    if (effectmode == EFFECT_OFF)
        return 0;
    if (Read32(r) == 0)
        PF_Fatal("SD_PlaySound() - Zero length sound");
    uint16_t priority = Read16(r + 4);
    // Every fatal check comes before the audio lock: ending the program with the lock held would
    // leave the audio thread waiting on it while shut-down waits for the thread.
    if (effectmode == EFFECT_ADLIB)
        CheckInstrument(reinterpret_cast<const adlibsoundrec *>(r));
    SDL_LockAudio();
    if (priority >= playingpriority) {
        if (effectmode == EFFECT_ADLIB) {
            uint32_t size = audiochunksizes[static_cast<int>(effecttable - audiochunks) + effect];
            SDL_ALPlaySound(reinterpret_cast<const adlibsoundrec *>(r),
                            size > ADLIBHEADERSIZE ? size - ADLIBHEADERSIZE : 0);
        }
        playingeffect = static_cast<uint16_t>(effect);
        playingpriority = priority;
    }
    SDL_UnlockAudio();
    return 0;
}

int SD_PlayDigitized(int index, int left, int right)
{
    int channel = StartDigitized(index, left, right);
    return channel < 0 ? 0 : channel;
}

void SD_SetPosition(int channel, int left, int right)
{
    if (left < 0 || left > 15 || right < 0 || right > 15 || (left == 15 && right == 15))
        PF_Fatal("SD_SetPosition: Illegal position");
    if (digimode == DIGI_SOUNDBLASTER)
        Mix_SetPanning(channel, static_cast<Uint8>(255 - 16 * left), static_cast<Uint8>(255 - 16 * right));
}

void SDL_ALPlaySound(const adlibsoundrec *record, uint32_t maxlength)
{
    CheckInstrument(record);
    uint32_t length = record->length;
    if (length > maxlength)
        length = maxlength;    // a length field past the chunk's end is cut
    if (length > FXSTEPSMAX)
        length = FXSTEPSMAX;
    SDL_LockAudio();
    ClearEffect();
    WriteReg(0xB0, 0);
    fxlength = length;
    fxblock = static_cast<uint8_t>(((record->block & 7) | 8) << 2);
    SD_LoadAdlibInstrument(record->inst);
    memcpy(fxsteps, record->data, length);
    fxsound = length ? fxsteps : nullptr;
    SDL_UnlockAudio();
}

void SD_HaltDigitized()
{
    digiplaying = false;
    if (digimode == DIGI_SOUNDSOURCE && effectmode == EFFECT_PCSPEAKER) {
        SDL_LockAudio();
        playingeffect = playingpriority = 0;
        SDL_UnlockAudio();
    }
    if (digimode == DIGI_SOUNDBLASTER)
        Mix_HaltChannel(-1);
}

void SD_HaltEffects()
{
    if (digiplaying)
        SD_HaltDigitized();
    SDL_LockAudio();
    if (effectmode == EFFECT_ADLIB) {
        ClearEffect();
        WriteReg(0xB0, 0);
    }
    playingeffect = playingpriority = 0;
    SDL_UnlockAudio();
}

bool SD_EffectPlaying()
{
    SDL_LockAudio();
    bool playing = effectmode == EFFECT_ADLIB && fxsound;
    SDL_UnlockAudio();
    return playing;
}

void SD_WaitEffectDone()
{
    for (;;) {
        SDL_LockAudio();
        bool waiting = effectmode == EFFECT_ADLIB && fxsound && playingeffect != 0;
        SDL_UnlockAudio();
        if (!waiting)
            return;
        PF_Delay(5);
    }
}

// Where the song stands in 16-bit words; the caller holds the audio lock.
int32_t SongPosition()
{
    return songstart ? static_cast<int32_t>((songpos - songstart) / 2) : 0;
}

int32_t SD_StopMusic()
{
    SDL_LockAudio();
    musicplaying = false;
    if (musicmode == MUSIC_ADLIB) {
        WriteReg(0xBD, 0);
        for (int r = 0xB1; r <= 0xBA; r++)
            WriteReg(static_cast<uint8_t>(r), 0);
    }
    int32_t position = SongPosition();
    SDL_UnlockAudio();
    return position;
}

int32_t SD_MusicPosition()
{
    SDL_LockAudio();
    int32_t position = SongPosition();
    SDL_UnlockAudio();
    return position;
}

// A song asked for while the music is off is not set, and the one set before is forgotten, so that
// no position of it is taken for this one.
static void ForgetSong()
{
    SDL_LockAudio();
    songstart = songpos = nullptr;
    songchunk = -1;
    SDL_UnlockAudio();
}

void SD_BeginMusic(int chunk)
{
    SD_StopMusic();
    if (musicmode != MUSIC_ADLIB) {
        ForgetSong();
        return;
    }
    SDL_LockAudio();
    if (SetSong(chunk))
        musicplaying = true;
    SDL_UnlockAudio();
}

int32_t SD_SongLength(int chunk)
{
    int32_t length = 0;
    return musicmode == MUSIC_ADLIB && SongEvents(chunk, &length) ? length : 0;
}

void SD_StartMusic(int chunk, int32_t startoffs)
{
    SD_StopMusic();
    if (musicmode != MUSIC_ADLIB) {
        ForgetSong();
        return;
    }
    SDL_LockAudio();
    if (!SetSong(chunk)) {
        SDL_UnlockAudio();
        return;
    }
    if (startoffs < 0 || startoffs >= songleft) {
        SDL_UnlockAudio();
        PF_Fatal("SD_StartMusic: Illegal startoffs provided!");
    }
    // The offset counts 16-bit words, two to an event; one that passes the check but lies past the
    // last event replays the whole song, which then starts again from its beginning.
    int32_t events = (startoffs + 1) / 2;
    if (events > songleft / 4)
        events = songleft / 4;
    for (int32_t i = 0; i < events; i++) {
        uint8_t reg = songpos[0];
        uint8_t value = songpos[1];
        if (reg >= 0xB1 && reg <= 0xB8)
            value &= ~0x20;
        else if (reg == 0xBD)
            value &= 0xE0;
        WriteReg(reg, value);
        songpos += 4;
        songleft -= 4;
    }
    if (songleft == 0) {
        songpos = songstart;
        songleft = songlength;
    }
    nexteventtime = 0;
    musictime = 0;
    musicplaying = true;
    SDL_UnlockAudio();
}

void SD_ContinueMusic()
{
    SDL_LockAudio();
    if (musicmode == MUSIC_ADLIB && songstart)
        musicplaying = true;
    SDL_UnlockAudio();
}

void SD_MixHook(void *, uint8_t *stream, int length)
{
    int16_t *out = reinterpret_cast<int16_t *>(stream);
    int32_t wanted = length / 4;
    if (!SYN_Chip()) {
        memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    for (;;) {
        if (samplesleft > 0) {
            if (samplesleft < wanted) {
                SYN_Render(out, samplesleft);
                out += 2 * samplesleft;
                wanted -= samplesleft;
            } else {
                SYN_Render(out, wanted);
                samplesleft -= wanted;
                return;
            }
        }
        if (--fxdivider == 0) {
            fxdivider = FX_DIVIDER;
            StepEffect();
        }
        if (musicplaying)
            StepSong();
        samplesleft = samplespertick;
    }
}
