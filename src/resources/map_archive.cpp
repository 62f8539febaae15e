/*
 * Reads the level maps from two data files: a directory with the run-length tag and one offset per
 * map, and the archive those offsets point into. CA_OpenMaps has to run first, because it loads
 * the headers, sets rlewtag and allocates the planes that CA_LoadMap fills. A plane goes from the
 * file through CA_NearFarExpand into a temporary word buffer and from there through
 * CA_RunLengthExpand into its 64 x 64 grid. Both stages hand back a fault text instead of
 * stopping, and CA_ExpandMap turns it into a fatal message naming file, plane and map.
 */
#include "resources/map_archive.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fatal.h"
#include "resources/audio_archive.h"
#include "resources/datafile.h"
#include "resources/graphics_archive.h"

// The word that introduces a run in the second stage, taken from the first two bytes of the
// directory; it must belong to the archive that is open.
uint16_t rlewtag;
// A null entry means the archive has no such map; CA_ExpandMap and CA_MapName both test for it.
maphdr *mapheaders[NUMMAPS];
uint16_t *mapplanes[MAPPLANES];
int32_t curmapnum = -1;

static FILE *maphandle;
static uint32_t mapfilesize;
static char mapfilename[16];

static constexpr uint32_t PLANEWORDS = MAPSIZE * MAPSIZE;
static constexpr uint8_t NEARTAG = 0xA7;
static constexpr uint8_t FARTAG = 0xA8;

static void CloseMaps()
{
    if (maphandle) {
        fclose(maphandle);
        maphandle = nullptr;
    }
    for (maphdr *&header : mapheaders) {
        free(header);
        header = nullptr;
    }
    for (uint16_t *&plane : mapplanes) {
        free(plane);
        plane = nullptr;
    }
}

// Opening an archive again replaces what it held, so that a second open leaks nothing.
void CA_OpenMaps()
{
    CloseMaps();
    char name[16];
    uint32_t size;
    FILE *head = CA_OpenData("maphead", name, sizeof name, &size);
    if (!size) {
        fclose(head);
        CA_OpenFailed(name, "is empty: it holds no map directory");
    }
    // One tag word and 60 offsets of 4 bytes make 242 bytes; whatever follows them is ignored.
    if (size < 2 + 4 * NUMMAPS) {
        fclose(head);
        PF_Fatal("%s is too short: %u bytes, the map directory needs %i", name, size, 2 + 4 * NUMMAPS);
    }
    uint8_t *directory = (uint8_t *)malloc(2 + 4 * NUMMAPS);
    if (!directory)
        PF_OUT_OF_MEMORY("ox_ca");
    CA_ReadAt(head, 0, directory, 2 + 4 * NUMMAPS);
    fclose(head);
    rlewtag = (uint16_t)(directory[0] | directory[1] << 8);

    maphandle = CA_OpenData("gamemaps", mapfilename, sizeof mapfilename, &mapfilesize);
    for (int i = 0; i < NUMMAPS; i++) {
        const uint8_t *p = directory + 2 + 4 * i;
        const int32_t offset = (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
        // A negative offset marks an absent map; its header stays null from CloseMaps.
        if (offset < 0)
            continue;
        mapheaders[i] = (maphdr *)malloc(sizeof(maphdr));
        if (!mapheaders[i])
            PF_OUT_OF_MEMORY("ox_ca");
        CA_ReadAt(maphandle, (uint32_t)offset, mapheaders[i], sizeof(maphdr));
    }
    free(directory);
    for (int p = 0; p < MAPPLANES; p++) {
        mapplanes[p] = (uint16_t *)malloc(PLANEWORDS * 2);
        if (!mapplanes[p])
            PF_OUT_OF_MEMORY("ox_ca");
    }
}

static uint32_t GetWord(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
}

// `length` counts bytes, while positions, counts and distances are in words. A high byte of 0xA7
// or 0xA8 makes a word a reference whose low byte is the count: near ones go back from the write
// position, far ones give an index from the start of the output.
const char *CA_NearFarExpand(const uint8_t *source, uint32_t sourceLength, uint16_t *dest, uint32_t length)
{
    const uint8_t *end = source + sourceLength;
    int32_t remaining = (int32_t)(length / 2);
    uint32_t pos = 0;
    while (remaining > 0) {
        if (end - source < 2)
            return "the compressed stream ends before its output is complete";
        const uint32_t w = GetWord(source);
        source += 2;
        const uint32_t count = w & 0xFF;
        const uint32_t tag = w >> 8;
        if (tag != NEARTAG && tag != FARTAG) {
            dest[pos++] = (uint16_t)w;
            remaining--;
            continue;
        }
        // Count 0 escapes a plain word whose high byte equals a tag: the bytes 00 A7 05 yield the
        // word 0xA705.
        if (count == 0) {
            if (end - source < 1)
                return "the compressed stream ends before its output is complete";
            dest[pos++] = (uint16_t)(tag << 8 | *source++);
            remaining--;
            continue;
        }
        uint32_t from;
        if (tag == NEARTAG) {
            if (end - source < 1)
                return "the compressed stream ends before its output is complete";
            const uint32_t distance = *source++;
            if (distance == 0 || distance > pos)
                return "a near reference points before the start of the output";
            // With 10 words written, the bytes 03 A7 04 give from = 6 and copy words 6 to 8 to
            // positions 10 to 12.
            from = pos - distance;
        } else {
            if (end - source < 2)
                return "the compressed stream ends before its output is complete";
            from = GetWord(source);
            source += 2;
            if (from >= pos)
                return "a far reference points past the words already written";
        }
        // Taken off before the copy, so a reference longer than the space left writes nothing and
        // ends the stage without a fault.
        remaining -= (int32_t)count;
        if (remaining < 0)
            break;
        // Forwards and one word at a time, because source and target may overlap: distance 1 with
        // count 4 repeats the last word four times.
        for (uint32_t k = 0; k < count; k++)
            dest[pos++] = dest[from++];
    }
    return nullptr;
}

// Stops once 4096 words are written and ignores source bytes left over. A run is three words (tag,
// count, value), so a plain word equal to the tag has to be stored as a run.
const char *CA_RunLengthExpand(const uint8_t *source, uint32_t sourceLength, uint16_t *dest)
{
    const uint8_t *end = source + sourceLength;
    uint32_t pos = 0;
    while (pos < PLANEWORDS) {
        if (end - source < 2)
            return "the run-length stream ends before the plane is complete";
        const uint32_t v = GetWord(source);
        source += 2;
        if (v != rlewtag) {
            dest[pos++] = (uint16_t)v;
            continue;
        }
        if (end - source < 4)
            return "the run-length stream ends before the plane is complete";
        const uint32_t count = GetWord(source);
        const uint16_t value = (uint16_t)GetWord(source + 2);
        source += 4;
        // pos is below PLANEWORDS here, so the subtraction cannot wrap; a count of 0 passes and
        // writes nothing.
        if (count > PLANEWORDS - pos)
            return "a run goes past the 4096th word";
        for (uint32_t k = 0; k < count; k++)
            dest[pos++] = value;
    }
    return nullptr;
}

void CA_ExpandMap(int32_t mapnum, uint16_t *const planes[MAPPLANES])
{
    if (mapnum < 0 || mapnum >= NUMMAPS || !mapheaders[mapnum])
        PF_Fatal("CA_LoadMap: %s holds no map %i", mapfilename, mapnum);
    const maphdr *header = mapheaders[mapnum];
    for (int p = 0; p < MAPPLANES; p++) {
        const int32_t offset = header->planeoffset[p];
        const uint32_t size = header->planesize[p];
        // The offset is checked first so that the subtraction behind it cannot wrap.
        if (offset < 0 || (uint32_t)offset > mapfilesize || size > mapfilesize - (uint32_t)offset)
            PF_Fatal("%s: plane %i of map %i (%u bytes at offset %i) lies outside the file (%u bytes)",
                        mapfilename, p, mapnum, size, offset, mapfilesize);
        // A plane starts with a word giving its expanded size, so fewer than two bytes cannot be
        // decoded.
        if (size < 2)
            PF_Fatal("%s: plane %i of map %i is empty", mapfilename, p, mapnum);
        // The shared buffer serves planes that fit; a larger one gets its own allocation, which
        // the pointer comparison below recognises when freeing.
        uint8_t *compressed = loadbuffer;
        if (size > LOADBUFFERSIZE) {
            compressed = (uint8_t *)malloc(size);
            if (!compressed)
                PF_OUT_OF_MEMORY("ox_ca");
        }
        CA_ReadAt(maphandle, (uint32_t)offset, compressed, size);
        const uint32_t expanded = GetWord(compressed);
        // Zeroed, so a first stage that ends early leaves defined words behind.
        uint16_t *intermediate = (uint16_t *)calloc(expanded / 2 + 1, 2);
        if (!intermediate)
            PF_OUT_OF_MEMORY("ox_ca");
        const char *fault = CA_NearFarExpand(compressed + 2, size - 2, intermediate, expanded);
        // The first expanded word is skipped and an odd byte does not count: expanded = 9 yields 4
        // words, of which 3 (6 bytes) go on. Below 2, the second stage gets 0 bytes and reports a
        // short stream.
        if (!fault)
            fault = CA_RunLengthExpand((const uint8_t *)(intermediate + 1), expanded >= 2 ? (expanded & ~1u) - 2 : 0,
                                       planes[p]);
        free(intermediate);
        if (compressed != loadbuffer)
            free(compressed);
        // Reported only after the buffers are gone; the text is a string literal and outlives
        // them.
        if (fault)
            PF_Fatal("%s: plane %i of map %i is damaged: %s", mapfilename, p, mapnum, fault);
    }
}

void CA_LoadMap(int32_t mapnum)
{
    CA_ExpandMap(mapnum, mapplanes);
    // Set last, since a map that cannot be expanded ends the program before this line.
    curmapnum = mapnum;
}

const char *CA_MapFileName()
{
    return mapfilename;
}

const char *CA_MapName(int32_t mapnum)
{
    // Holds 20 characters and the terminator; each call overwrites the text the previous one
    // returned, and an absent map gives an empty string.
    static char name[21];
    name[0] = 0;
    if (mapnum >= 0 && mapnum < NUMMAPS && mapheaders[mapnum]) {
        // The name field need not be terminated, nor hold only printable characters.
        for (int i = 0; i < 20 && mapheaders[mapnum]->spare[i]; i++) {
            const char c = (char)mapheaders[mapnum]->spare[i];
            name[i] = c >= 32 && c < 127 ? c : '?';
            name[i + 1] = 0;
        }
    }
    return name;
}

void CA_Close()
{
    CloseMaps();
    CA_CloseGraphics();
    CA_CloseAudio();
}
