// The data-set reader of the forge's modding commands (--export, --decompile, --import, --icon):
// any set in a directory, read the way the program reads it, with the engine's own expanders and
// Huffman decoder. Every offset and length is checked on the way in, so a damaged set gives a
// message naming the file and the item, never a crash; what it accepts is what the program loads.
#pragma once

#include <string>
#include <vector>

#include "dataset.h"
#include "formats/graphics_archive.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"

struct FgLoadedPage {
    bool present = false;
    uint32_t offset = 0, size = 0;   // where the page lies in the page file, and its length as loaded
};

struct FgLoadedDigi {
    uint32_t firstPage = 0;          // counted from the first sound page
    uint32_t pageCount = 0;          // pages up to the next sound or the sound-info page
    uint32_t length = 0;             // bytes, rebuilt from the page sizes as the loader does
};

struct FgLoadedMap {
    bool present = false;
    uint32_t header = 0;             // offset of the 38-byte header in gamemaps
    std::string name;
    uint16_t planes[2][64 * 64];
};

struct FgLoadedSet {
    std::string dir;
    FgSet set{};                     // extension, episodes, and the edition its graphics are numbered for
    FgDataFiles files;               // the eight files exactly as read

    uint32_t spriteStart = 0, soundStart = 0;
    std::vector<FgLoadedPage> pages;
    std::vector<FgLoadedDigi> digis;

    uint16_t rlewtag = 0;
    std::vector<FgLoadedMap> maps;   // NUMMAPS slots

    FgGfxNumbering numbering{};
    huffnode tree[HUFFNODES];
    std::vector<int32_t> grstarts;   // one per vgahead offset; -1 = absent

    std::vector<uint32_t> audiostarts;
};

// Finds the set in dir as the full edition does (vswap.bk6, then bk3, then bk1) and reads all of
// it. False with a message when no set is there or a file is damaged.
bool FG_LoadSet(const std::string &dir, FgLoadedSet &set, std::string &error);

// Reads again everything FG_LoadSet reads from the eight files in set.files, as after a change
// of them; set.dir and set.set stay.
bool FG_ParseSetFiles(FgLoadedSet &set, std::string &error);

// Reads the page file in set.files.vswap, named for set.set.ext, through the engine's own parse
// of the page table, then the digitized-sound list from its last page: fills spriteStart,
// soundStart, pages and digis. False with the program's own message when the file is damaged.
bool FG_LoadPageFile(FgLoadedSet &set, std::string &error);

// The bytes of a page (size from FgLoadedPage); a sparse page gives none.
const uint8_t *FG_LoadedPageBytes(const FgLoadedSet &set, uint32_t page);

// A sprite page decoded into a 64 x 64 image (pixels[x * 64 + y]) and its mask (1 = drawn).
bool FG_LoadedSprite(const FgLoadedSet &set, int sprite, uint8_t pixels[4096], uint8_t solid[4096], std::string &error);

// The samples of digitized sound `index` (unsigned 8-bit at 7042 Hz).
FgBytes FG_LoadedDigiSamples(const FgLoadedSet &set, int index);

// A graphics chunk decoded (the tile chunk has no size field). False when it is absent or damaged.
bool FG_LoadedChunk(const FgLoadedSet &set, int chunk, FgBytes &out, std::string &error);
// Picture chunk `chunk` in row order, with its size from the picture-size table.
bool FG_LoadedPicture(const FgLoadedSet &set, int chunk, int &width, int &height, FgBytes &pixels, std::string &error);
// Where chunk `chunk` lies in vgagraph: [start, end). False when absent or outside the file.
bool FG_LoadedChunkSpan(const FgLoadedSet &set, int chunk, uint32_t &start, uint32_t &end);

// An audio chunk's stored bytes; false when the offset table does not reach it or it lies outside.
bool FG_LoadedAudioChunk(const FgLoadedSet &set, int chunk, FgBytes &out);

// Expands one stored plane (u16 intermediate size, then both stages) into 4096 words; returns what
// is wrong, or null.
const char *FG_ExpandPlane(const uint8_t *stored, uint32_t size, uint16_t tag, uint16_t plane[64 * 64]);

// The eight data files' base names, in FgDataFiles order, and the members they fill.
inline constexpr const char *FG_DATAFILES[8] = {"vswap",   "maphead",  "gamemaps", "vgadict",
                                                "vgahead", "vgagraph", "audiohed", "audiot"};
FgBytes &FG_DataFile(FgDataFiles &files, int index);
