// The audio archive reader: chunk offsets, effects loaded as a set per sound mode, songs on demand.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fatal.h"
#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/datafile.h"

// Reads single chunks out of one archive file, using a table of offsets in which each chunk ends
// where the next one starts. CA_OpenAudio must come first: it loads the table and leaves the data
// file open, and until then audiostartcount is 0, so every load is refused. A non-null audiochunks
// entry marks a chunk as loaded, and later loads keep it until it is dropped. CA_LoadSoundSet
// swaps a whole block of effects, with cachedsoundmode recording which block to free next time.
uint32_t *audiostarts;
uint32_t audiostartcount;
uint8_t *audiochunks[NUMAUDIOCHUNKS];
uint32_t audiochunksizes[NUMAUDIOCHUNKS];
int32_t cachedsoundmode;

static FILE *audiohandle;
static uint32_t audiofilesize;
static char audiofilename[16];
static char headfilename[16];

static constexpr int32_t MODE_PC = 1;
static constexpr int32_t MODE_ADLIB = 2;

void CA_OpenAudio()
{
    CA_CloseAudio();
    snprintf(headfilename, sizeof headfilename, "audiohed.%s", dataExt);
    uint32_t size = 0;
    uint8_t *raw = CA_ReadWholeFile(headfilename, &size);
    if (!raw)
        CA_OpenFailed(headfilename, "is empty: it holds no audio chunk offsets");
    // A trailing partial entry is ignored: 10 bytes give 2 offsets. A file of 1 to 3 bytes gives
    // none, and ChunkSize then refuses every chunk.
    audiostartcount = size / 4;
    audiostarts = (uint32_t *)malloc((audiostartcount ? audiostartcount : 1) * sizeof *audiostarts);
    if (!audiostarts)
        PF_OUT_OF_MEMORY("ox_ca");
    for (uint32_t i = 0; i < audiostartcount; i++)
        audiostarts[i] = (uint32_t)raw[4 * i] | (uint32_t)raw[4 * i + 1] << 8 | (uint32_t)raw[4 * i + 2] << 16 |
                         (uint32_t)raw[4 * i + 3] << 24;
    free(raw);
    FILE *file = CA_OpenData("audiot", audiofilename, sizeof audiofilename, &audiofilesize);
    audiohandle = file;
}

// The stored size of a chunk, after checking that the offset file holds it and that it lies in the
// data file.
static uint32_t ChunkSize(int32_t chunk)
{
    // The last offset only marks an end, so 3 offsets describe chunks 0 and 1. The negative test
    // must precede the cast, which would turn -1 into a huge number.
    if (chunk < 0 || chunk >= NUMAUDIOCHUNKS || (uint32_t)chunk + 1 >= audiostartcount)
        PF_Fatal("%s holds no audio chunk %i (%u offsets)", headfilename, chunk, audiostartcount);
    const uint32_t start = audiostarts[chunk], stop = audiostarts[chunk + 1];
    if (stop < start || stop > audiofilesize)
        PF_Fatal("%s: audio chunk %i (offsets %u to %u) does not lie in %s (%u bytes)", headfilename, chunk, start,
                    stop, audiofilename, audiofilesize);
    return stop - start;
}

uint32_t CA_LoadAudioChunk(int32_t chunk)
{
    const uint32_t size = ChunkSize(chunk);
    if (!audiochunks[chunk]) {
        // An empty chunk still gets one byte, since malloc(0) may return null, which would look
        // like a failure here and like an unloaded chunk later.
        audiochunks[chunk] = (uint8_t *)malloc(size ? size : 1);
        if (!audiochunks[chunk])
            PF_OUT_OF_MEMORY("ox_ca");
        CA_ReadAt(audiohandle, audiostarts[chunk], audiochunks[chunk], size);
        audiochunksizes[chunk] = size;
    }
    return size;
}

void CA_LoadAdlibSound(int32_t chunk)
{
    const uint32_t size = ChunkSize(chunk);
    if (audiochunks[chunk])
        return;
    if (size < ADLIBHEADERSIZE)
        PF_Fatal("%s: AdLib effect chunk %i is %u bytes, shorter than its %u-byte header", audiofilename, chunk, size,
                    ADLIBHEADERSIZE);
    CA_ReadAt(audiohandle, audiostarts[chunk], loadbuffer, ADLIBHEADERSIZE);
    uint8_t *record = (uint8_t *)malloc(size);
    if (!record)
        PF_OUT_OF_MEMORY("ox_ca");
    memcpy(record, loadbuffer, ADLIBHEADERSIZE);
    CA_ReadAt(audiohandle, audiostarts[chunk] + ADLIBHEADERSIZE, record + ADLIBHEADERSIZE, size - ADLIBHEADERSIZE);
    // Assembled byte by byte, lowest first, so the result does not depend on the machine's byte
    // order.
    const uint32_t length = (uint32_t)record[0] | (uint32_t)record[1] << 8 | (uint32_t)record[2] << 16 |
                            (uint32_t)record[3] << 24;
    // The player reads `length` steps behind the header; they must all lie in the chunk.
    if (length > size - ADLIBHEADERSIZE) {
        free(record);
        PF_Fatal("%s: AdLib effect chunk %i claims %u steps but holds %u", audiofilename, chunk, length,
                    size - ADLIBHEADERSIZE);
    }
    // Stored only after the length check, so an entry made here always has its header and all its
    // steps.
    audiochunks[chunk] = record;
    audiochunksizes[chunk] = size;
}

void CA_DropAudioChunk(int32_t chunk)
{
    if (chunk < 0 || chunk >= NUMAUDIOCHUNKS)
        PF_Fatal("CA_DropAudioChunk: no audio chunk %i", chunk);
    free(audiochunks[chunk]);
    audiochunks[chunk] = nullptr;
    audiochunksizes[chunk] = 0;
}

static void DropEffects(int32_t mode)
{
    // Mode 1 covers chunks 0 to 86 and mode 2 chunks 87 to 173; other modes free nothing.
    const int32_t first = mode == MODE_PC ? STARTPCSOUNDS : mode == MODE_ADLIB ? ADLIBSOUNDCHUNK : -1;
    if (first < 0)
        return;
    for (int32_t i = 0; i < SOUNDCOUNT; i++)
        CA_DropAudioChunk(first + i);
}

void CA_LoadSoundSet(int32_t mode)
{
    // Runs before cachedsoundmode is overwritten, while it still names the old block. Pointers
    // into that block are invalid afterwards, even when the mode stays the same.
    DropEffects(cachedsoundmode);
    cachedsoundmode = mode;
    for (int32_t i = 0; i < SOUNDCOUNT; i++) {
        if (mode == MODE_PC)
            CA_LoadAudioChunk(STARTPCSOUNDS + i);
        else
            CA_LoadAdlibSound(ADLIBSOUNDCHUNK + i);
    }
}

// Works with nothing open or loaded too, which CA_OpenAudio relies on when it calls this first.
void CA_CloseAudio()
{
    if (audiohandle) {
        fclose(audiohandle);
        audiohandle = nullptr;
    }
    // Everything still loaded goes, songs included: the sound manager has stopped by now.
    for (int32_t i = 0; i < NUMAUDIOCHUNKS; i++)
        CA_DropAudioChunk(i);
    free(audiostarts);
    audiostarts = nullptr;
    audiostartcount = 0;
    cachedsoundmode = 0;
}
