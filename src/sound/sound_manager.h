// The sound manager: the three sound devices (effects, digitized effects, music), effect
// priorities, digitized sounds on mixer channels, and the AdLib effects and songs that the music
// hook synthesizes on the mixer's audio thread. It owns the mixer, the synthesizer, the mixer
// chunks of the digitized sounds and the effect and song hand-over state. Every hand-over between
// the main thread and the audio thread happens under the mixer's audio lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "resources/audio_archive.h"   // SOUNDCOUNT: effect numbers 0 … 86

struct Mix_Chunk;

constexpr int MIXCHANNELS = 8;
constexpr uint32_t DIGIRATE = 7042;     // rate of the digitized sources in the page file

// effectmode
constexpr int32_t EFFECT_OFF = 0, EFFECT_PCSPEAKER = 1, EFFECT_ADLIB = 2;
// digimode
constexpr int32_t DIGI_OFF = 0, DIGI_SOUNDSOURCE = 1, DIGI_SOUNDBLASTER = 2;
// musicmode
constexpr int32_t MUSIC_OFF = 0, MUSIC_ADLIB = 1;

extern bool sdstarted;
extern bool adlibavailable;
extern bool digiavailable;
extern int32_t effectmode;
extern int32_t digimode;      // set directly by the configuration reader and the sound menu
extern int32_t musicmode;
// The audio thread clears these when an AdLib effect plays its last step, under the audio lock;
// the status bar and the intermission read them every frame without it, so each is atomic.
extern std::atomic<uint16_t> playingeffect;
extern std::atomic<uint16_t> playingpriority;
extern int32_t digimap[SOUNDCOUNT];       // effect → digitized index, −1 none
extern int32_t digichannel[SOUNDCOUNT];   // digitized index → fixed mixer channel, −1 any
extern Mix_Chunk *SoundChunks[SOUNDCOUNT];
extern bool digiplaying;
extern bool musicplaying;     // read only; SD_ContinueMusic, SD_StopMusic and the start calls set it
// Read only: the audio chunk of the song the manager holds (playing or stopped), -1 for none.
extern int32_t songchunk;
extern int32_t samplespertick;

void SD_Init();
void SD_MapDigitizedSounds();
void SD_Close();

bool SD_SetSoundMode(int32_t mode);
bool SD_SetMusicDevice(int32_t mode);

// Starts an effect by number; returns the mixer channel + 1 of a started digitized sound, else 0.
int SD_PlaySound(int effect);
int SD_PlayDigitized(int index, int left, int right);
void SD_PrepareSound(int index);
// The conversion of a digitized sound (unsigned 8-bit at DIGIRATE) to the mixing rate, as the
// mixer plays it: SD_DigitizedFrames gives the output length, SD_ConvertDigitized writes that many
// signed 16-bit little-endian samples.
uint32_t SD_DigitizedFrames(uint32_t length, uint32_t rate);
void SD_ConvertDigitized(const uint8_t *src, uint32_t length, uint8_t *out, uint32_t frames);
// Stereo attenuation of a mixer channel, each side 0 (full) … 15.
void SD_SetPosition(int channel, int left, int right);
// Hands an AdLib effect record to the audio thread; no step is read beyond `maxlength` steps.
void SDL_ALPlaySound(const adlibsoundrec *record, uint32_t maxlength);

void SD_HaltDigitized();
void SD_HaltEffects();
bool SD_EffectPlaying();
void SD_WaitEffectDone();

void SD_BeginMusic(int chunk);
// Resumes the song at `startoffs`, which must lie before SD_SongLength: a later one ends the program.
void SD_StartMusic(int chunk, int32_t startoffs);
// The length of the song in the chunk as SD_StartMusic measures positions against it; 0 while the
// music is off (no song is then read) and when the chunk holds none.
int32_t SD_SongLength(int chunk);
// Stops the song; returns its position in 16-bit words for a later SD_StartMusic. A start asked for
// while the music is off sets no song and forgets the one before, so that the position is then 0.
int32_t SD_StopMusic();
// The position SD_StopMusic would return, without stopping the song.
int32_t SD_MusicPosition();
// Lets a song stopped by SD_StopMusic go on from where it stopped. The manager plays its own copy
// of the song, so the chunk may have been dropped meanwhile.
void SD_ContinueMusic();

// Registered with the mixer; run on its audio thread.
void SD_MixHook(void *userdata, uint8_t *stream, int length);
