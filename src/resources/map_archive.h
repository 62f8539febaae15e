// The three archives: the map archive (levels, expanded into two resident planes), the graphics
// archive (Huffman-coded chunks decoded on demand) and the audio archive (effects and songs loaded
// on demand). Owns the archive files while they are open, the offset tables, the map headers and
// planes, the loaded chunks and the shared compressed-data buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "resources/graphics_chunks.h"

// No data file of a valid set comes near this (the largest the forge writes is under 2 MiB, and the
// graphics archive's 24-bit offsets cannot reach past 16 MiB); anything larger is refused before
// a byte of it is read.
inline constexpr uint64_t CA_DATAFILELIMIT = 64u << 20;

// ---- Map archive

inline constexpr int NUMMAPS = 60;
inline constexpr int MAPPLANES = 2;
inline constexpr int MAPSIZE = 64;
inline constexpr int LOADBUFFERSIZE = 4096;

#pragma pack(push, 1)
struct maphdr {
    int32_t planeoffset[3];
    uint16_t planesize[3];
    uint8_t spare[20];
};
#pragma pack(pop)
static_assert(sizeof(maphdr) == 38);

extern uint16_t rlewtag;
extern maphdr *mapheaders[NUMMAPS];
extern uint16_t *mapplanes[MAPPLANES]; // MAPSIZE * MAPSIZE words each, row-major
extern int32_t curmapnum;
extern uint8_t loadbuffer[LOADBUFFERSIZE];

void CA_OpenMaps();
void CA_LoadMap(int32_t mapnum);
// The map archive's data file and a map's name from its header, for messages.
const char *CA_MapFileName();
const char *CA_MapName(int32_t mapnum);

// Both stages take the size of their source so that no stream, however damaged, is read past its
// end. They report what is wrong through the return value (null when the data is sound) so that the
// caller can name the file; the output never exceeds its stated size.
const char *CA_NearFarExpand(const uint8_t *source, uint32_t sourceLength, uint16_t *dest, uint32_t length);
const char *CA_RunLengthExpand(const uint8_t *source, uint32_t sourceLength, uint16_t *dest);

// ---- Graphics archive

struct huffnode {
    uint16_t bit0;
    uint16_t bit1;
};

struct pictabletype {
    int16_t width;
    int16_t height;
};

inline constexpr int HUFFNODES = 255;
inline constexpr int HUFFROOT = 254;

extern huffnode grtree[HUFFNODES];
extern int32_t grstarts[NUMCHUNKS + 1];
extern uint8_t *grchunks[NUMCHUNKS];
extern uint32_t grchunksizes[NUMCHUNKS]; // decoded bytes held by each loaded chunk
extern pictabletype *picsizes; // PICCOUNT entries once the graphics archive is open

void CA_OpenGraphics();
// Whether picsizes is loaded: the program's exit tells an early failure from a later one by it.
bool CA_PicSizesLoaded();
void CA_LoadGrChunk(int32_t chunk);
void CA_DropGrChunk(int32_t chunk);
void CA_DecodeGrChunk(int32_t chunk, const uint8_t *source, uint32_t compressedLength);
// Decodes a 320 x 200 picture chunk without keeping it and draws it over the whole draw buffer.
void CA_DrawFullScreenPic(int32_t chunk);

// Decodes exactly `length` bytes with `tree` (root HUFFROOT). Returns false when the source ends
// first or the tree leads outside itself; ends the program when length is 0 or dest is null. It
// keeps a decoding table for the last tree it was given, so two threads must not call it at once.
bool CA_HuffmanDecode(const huffnode *tree, const uint8_t *source, uint32_t sourceLength, uint8_t *dest,
                      uint32_t length);

// ---- Audio archive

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
// Reads a data file whole (opened and refused as every data file is); null when it is empty.
uint8_t *CA_ReadWholeFile(const char *name, uint32_t *size);
uint32_t CA_LoadAudioChunk(int32_t chunk);
void CA_LoadAdlibSound(int32_t chunk);
// Frees the effects of cachedsoundmode and loads those of `mode` (the sound manager's effectmode).
void CA_LoadSoundSet(int32_t mode);
void CA_DropAudioChunk(int32_t chunk);

// ---- All three

void CA_Close();
