// The saved game's map file: 4 bytes "BKST", the seen tiles (world/seen_tiles.h's packing, 512
// bytes), and an FNV-1a digest (8 bytes, little-endian) over the saved game's file and then the
// tiles.
#include "menus/saved_map.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "menus/savegame.h"
#include "platform/files.h"
#include "world/seen_tiles.h"

namespace {

constexpr char MAGIC[4] = {'B', 'K', 'S', 'T'};
constexpr size_t MAPFILESIZE = sizeof MAGIC + SEENBITSSIZE + 8;
// Far beyond the largest saved game; a larger file is no saved game of this program.
constexpr uint64_t LARGESTSAVEDGAME = 1 << 20;

struct fnv {
    uint64_t h = 14695981039346656037ull;
    void Add(const uint8_t *bytes, size_t n)
    {
        for (size_t i = 0; i < n; i++)
            h = (h ^ bytes[i]) * 1099511628211ull;
    }
};

// Reads the whole of `path` into `bytes`; false when it is no regular file of at most `limit` bytes
// or cannot be read.
bool ReadWhole(const char *path, uint64_t limit, std::vector<uint8_t> *bytes)
{
    uint64_t size;
    pf_openfault fault;
    FILE *file = PF_OpenRegularFile(path, limit, &size, &fault);
    if (!file)
        return false;
    bytes->resize(size);
    const bool read = std::fread(bytes->data(), 1, size, file) == size;
    std::fclose(file);
    return read;
}

// The digest of slot `slot`'s saved game with `bits`; false when the saved game cannot be read.
bool Digest(int32_t slot, const uint8_t *bits, uint64_t *digest)
{
    char path[300];
    SaveSlotPath(slot, path, sizeof path);
    std::vector<uint8_t> game;
    if (!ReadWhole(path, LARGESTSAVEDGAME, &game))
        return false;
    fnv f;
    f.Add(game.data(), game.size());
    f.Add(bits, SEENBITSSIZE);
    *digest = f.h;
    return true;
}

bool WriteMapFile(FILE *file, void *context)
{
    return std::fwrite(context, 1, MAPFILESIZE, file) == MAPFILESIZE;
}

}  // namespace

void SavedMapPath(int32_t slot, char *path, size_t size)
{
    SaveSlotPath(slot, path, size);
    // The slot's file name starts "savegam"; the map's "savemap".
    char *name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    if (std::strlen(name) >= 7)
        std::memcpy(name + 4, "map", 3);
}

bool SaveSeenTiles(int32_t slot)
{
    uint8_t file[MAPFILESIZE];
    std::memcpy(file, MAGIC, sizeof MAGIC);
    uint8_t *bits = file + sizeof MAGIC;
    PackSeenTiles(bits);
    uint64_t digest;
    if (!Digest(slot, bits, &digest))
        return false;
    for (int i = 0; i < 8; i++)
        file[sizeof MAGIC + SEENBITSSIZE + i] = static_cast<uint8_t>(digest >> (8 * i));
    char path[300];
    SavedMapPath(slot, path, sizeof path);
    int cause;
    return PF_ReplaceFile(path, WriteMapFile, file, &cause);
}

bool LoadSeenTiles(int32_t slot)
{
    char path[300];
    SavedMapPath(slot, path, sizeof path);
    std::vector<uint8_t> file;
    if (!ReadWhole(path, MAPFILESIZE, &file) || file.size() != MAPFILESIZE ||
        std::memcmp(file.data(), MAGIC, sizeof MAGIC) != 0)
        return false;
    const uint8_t *bits = file.data() + sizeof MAGIC;
    uint64_t digest, stored = 0;
    for (int i = 0; i < 8; i++)
        stored |= static_cast<uint64_t>(file[sizeof MAGIC + SEENBITSSIZE + i]) << (8 * i);
    if (!Digest(slot, bits, &digest) || digest != stored)
        return false;
    UnpackSeenTiles(bits);
    return true;
}
