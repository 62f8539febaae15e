// The audio archive: the sound effects in their PC-speaker and AdLib renditions, loaded as a set
// for the sound mode in use, and the songs, loaded one at a time. Owns the archive file while it
// is open, the offset table and the loaded chunks. The effect and song numbers are in
// audio_chunks.h.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int SOUNDCOUNT = 87;
inline constexpr int STARTPCSOUNDS = 0;
inline constexpr int ADLIBSOUNDCHUNK = 87;
inline constexpr int STARTDIGISOUNDS = 174;
inline constexpr int MUSICCHUNK = 261;
inline constexpr int SONGCOUNT = 27;
inline constexpr int NUMAUDIOCHUNKS = MUSICCHUNK + SONGCOUNT;

#pragma pack(push, 1)
struct pcsoundrec {
    uint32_t length;
    uint16_t priority;
    uint8_t data[1];
};

struct adlibinstrument {
    uint8_t mChar, cChar, mScale, cScale, mAttack, cAttack, mSus, cSus, mWave, cWave;
    uint8_t unused[6];
};

struct adlibsoundrec {
    uint32_t length;
    uint16_t priority;
    adlibinstrument inst;
    uint8_t block;
    uint8_t data[1];
};
#pragma pack(pop)
static_assert(sizeof(adlibinstrument) == 16);
static_assert(offsetof(adlibsoundrec, data) == 23);

inline constexpr uint32_t ADLIBHEADERSIZE = 23;

extern uint32_t *audiostarts;
extern uint32_t audiostartcount; // entries in audiostarts
extern uint8_t *audiochunks[NUMAUDIOCHUNKS];
extern uint32_t audiochunksizes[NUMAUDIOCHUNKS]; // bytes held by each loaded chunk
// Sound modes as the sound manager numbers `effectmode`: 0 off, 1 PC speaker, 2 AdLib.
extern int32_t cachedsoundmode;

void CA_OpenAudio();
uint32_t CA_LoadAudioChunk(int32_t chunk);
void CA_LoadAdlibSound(int32_t chunk);
// Frees the effects of cachedsoundmode and loads those of `mode` (the sound manager's effectmode).
void CA_LoadSoundSet(int32_t mode);
void CA_DropAudioChunk(int32_t chunk);
void CA_CloseAudio();
