// The data-set reader (see commands/read_set.h).
#include "read_set.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

#include "resources/pagefile.h"

namespace {

// Fills one entry per map slot, absent ones included, so that an index into s.maps is the slot
// number. The directory is a 16-bit tag followed by a 32-bit header offset for each slot.
bool LoadMaps(FgLoadedSet &s, std::string &error)
{
    const FgBytes &head = s.files.maphead, &maps = s.files.gamemaps;
    const std::string ext = s.set.ext;
    if (head.size() < 2 + 4 * (size_t)NUMMAPS)
        return FG_Fail(error, "maphead.%s: %zu bytes, the directory needs 242", ext.c_str(), head.size());
    s.rlewtag = (uint16_t)FG_Get16(&head[0]);
    s.maps.assign(NUMMAPS, {});
    for (int slot = 0; slot < NUMMAPS; slot++) {
        // Read as signed so that an offset such as 0xFFFFFFFF turns negative and marks a slot
        // without a map; its entry keeps the default values.
        const int32_t offset = (int32_t)FG_Get32(&head[2 + 4 * (size_t)slot]);
        if (offset < 0)
            continue;
        if ((size_t)offset + sizeof(maphdr) > maps.size())
            return FG_Fail(error, "gamemaps.%s: the header of map %d lies outside the file", ext.c_str(), slot);
        FgLoadedMap &m = s.maps[(size_t)slot];
        m.present = true;
        m.header = (uint32_t)offset;
        const uint8_t *h = &maps[(size_t)offset];
        // Headers that give the width and height (64, 64) before the name keep 16 name bytes.
        const uint8_t *name = h + 18;
        size_t room = 20;
        if (FG_Get16(h + 18) == 64 && FG_Get16(h + 20) == 64) {
            name += 4;
            room = 16;
        }
        // A name may fill its whole field with no closing zero, so the search for the end stops at
        // the field's size.
        m.name.assign((const char *)name, strnlen((const char *)name, room));
        // The header holds the plane offsets from byte 0, four bytes each, and the stored sizes
        // from byte 12, two bytes each. A plane needs at least two bytes because its data opens
        // with its expanded size.
        for (int p = 0; p < 2; p++) {
            const int32_t at = (int32_t)FG_Get32(h + 4 * p);
            const uint32_t size = FG_Get16(h + 12 + 2 * p);
            if (at < 0 || size < 2 || (size_t)at + size > maps.size())
                return FG_Fail(error, "gamemaps.%s: plane %d of map %d lies outside the file", ext.c_str(), p, slot);
            if (const char *fault = FG_ExpandPlane(&maps[(size_t)at], size, s.rlewtag, m.planes[p]))
                return FG_Fail(error, "gamemaps.%s: plane %d of map %d is damaged: %s", ext.c_str(), p, slot, fault);
        }
    }
    return true;
}

bool LoadGraphics(FgLoadedSet &s, std::string &error)
{
    const std::string ext = s.set.ext;
    // Each tree node is two 16-bit words, so 255 nodes take the 1020 bytes the message names.
    if (s.files.vgadict.size() < 4 * (size_t)HUFFNODES)
        return FG_Fail(error, "vgadict.%s: %zu bytes, the tree needs 1020", ext.c_str(), s.files.vgadict.size());
    for (int i = 0; i < HUFFNODES; i++)
        s.tree[i] = {(uint16_t)FG_Get16(&s.files.vgadict[4 * (size_t)i]),
                     (uint16_t)FG_Get16(&s.files.vgadict[4 * (size_t)i + 2])};
    // The number of three-byte offsets tells the edition. A full table has one more entry than
    // chunks, to end the last one, and loses one entry for each episode short of six: a bk3 set
    // must have three fewer. The result replaces the `share` value FG_LoadSet took from its list.
    const int count = (int)(s.files.vgahead.size() / 3), missing = 6 - s.set.episodes;
    if (count == gfx_full::NUMCHUNKS + 1 - missing)
        s.set.share = false;
    else if (count == gfx_share::NUMCHUNKS + 1 - missing)
        s.set.share = true;
    else
        return FG_Fail(error, "vgahead.%s: %d offsets, neither edition reads that with %d episodes", ext.c_str(), count,
                    s.set.episodes);
    s.numbering = FG_Numbering(s.set.share);
    s.grstarts.resize((size_t)count);
    for (int i = 0; i < count; i++) {
        const uint32_t v = FG_Get24(&s.files.vgahead[3 * (size_t)i]);
        // 0xFFFFFF marks a chunk the set lacks. It becomes -1, which FG_LoadedChunkSpan steps over
        // when it looks for the end of the chunk before.
        s.grstarts[(size_t)i] = v == 0xFFFFFF ? -1 : (int32_t)v;
    }
    return true;
}

}  // namespace

// Takes the page table apart into s.pages and rebuilds the list of digitized sounds from the last
// page. s.pages and s.digis are both replaced, so nothing from an earlier load stays in them.
bool FG_LoadPageFile(FgLoadedSet &s, std::string &error)
{
    const FgBytes &f = s.files.vswap;
    const std::string name = "vswap." + std::string(s.set.ext);
    pm_table table;
    if (const char *fault =
            PM_ParseTable(name.c_str(), f.data(), (uint32_t)std::min<size_t>(f.size(), UINT32_MAX), &table))
        return FG_Fail(error, "%s", fault);
    const uint32_t n = table.count;
    s.spriteStart = table.spritestart;
    s.soundStart = table.soundstart;
    // Pages with offset 0 keep this default entry, so page numbers still match the file's.
    s.pages.assign(n, {});
    s.digis.clear();
    for (uint32_t i = 0; i < n; i++)
        if (table.pages[i].offset)
            s.pages[i] = {true, table.pages[i].offset, table.pages[i].size};
    PM_FreeTable(&table);

    // The digitized-sound list as the sound manager builds it from the last page.
    const FgLoadedPage &info = s.pages[n - 1];
    // A record is two 16-bit words: the sound's first page, counted from soundStart, and the low
    // half of its length in bytes.
    const uint32_t records = (info.size & 0xFFFF) / 4;
    for (uint32_t i = 0; i < records; i++) {
        const uint8_t *rec = &f[info.offset + 4 * i];
        FgLoadedDigi d;
        d.firstPage = FG_Get16(rec);
        // Page n - 1 holds the list itself, so a record that points at it or beyond ends the list.
        if (s.soundStart + d.firstPage >= n - 1)
            break;
        // A sound ends where the next record's first page begins. The last record, or one followed
        // by a zero first page, runs up to the list page instead.
        uint32_t end = n - 1;
        if (i + 1 < records && FG_Get16(rec + 4))
            end = std::min(n - 1, s.soundStart + FG_Get16(rec + 4));
        uint32_t sum = 0;
        for (uint32_t p = s.soundStart + d.firstPage; p < end; p++)
            sum += s.pages[p].size;
        const uint32_t low = FG_Get16(rec + 2);
        // The record has only the low 16 bits of the length, so the high bits come from the sum of
        // the page sizes. If the low half of the sum is below the stored one, the sum has crossed
        // into the next 64K and is taken back: a sum of 0x20010 with a low word of 0xFFF0 gives
        // 0x1FFF0, not 0x2FFF0.
        if (sum >= 0x10000 && (sum & 0xFFFF) < low)
            sum -= 0x10000;
        d.length = (sum & 0xFFFF0000u) + low;
        // The test keeps the unsigned subtraction from wrapping when the next record starts at or
        // before this one.
        d.pageCount = end > s.soundStart + d.firstPage ? end - s.soundStart - d.firstPage : 0;
        // Counts all pages up to the list, not just the sound's own, because FG_LoadedDigiSamples
        // reads on through the pages that follow.
        uint32_t held = 0;
        for (uint32_t p = s.soundStart + d.firstPage; p < n - 1; p++)
            held += s.pages[p].size;
        if (d.length > held)
            return FG_Fail(error, "%s: digitized sound %u (%u bytes) reaches out of the page file", name.c_str(), i,
                        d.length);
        s.digis.push_back(d);
    }
    return true;
}

// The order here must match FG_DATAFILES, since FG_LoadSet uses one index for both. The index must
// be 0 to 7; it is not checked.
FgBytes &FG_DataFile(FgDataFiles &files, int index)
{
    FgBytes *members[8] = {&files.vswap,   &files.maphead,  &files.gamemaps, &files.vgadict,
                           &files.vgahead, &files.vgagraph, &files.audiohed, &files.audiot};
    return *members[index];
}

// Undoes the two packings of a plane in turn: near/far first, into a buffer of words, then
// run-length, into the 64 x 64 plane. Returns null on success, otherwise the text of the fault.
const char *FG_ExpandPlane(const uint8_t *stored, uint32_t size, uint16_t tag, uint16_t plane[64 * 64])
{
    if (size < 2)
        return "no room for its size";
    const uint32_t expanded = FG_Get16(stored);
    // The extra word makes room for an odd size and keeps the buffer from being empty, so the
    // pointer past its first word is valid even when the expanded size is 0.
    std::vector<uint16_t> intermediate(expanded / 2 + 1);
    const uint16_t saved = rlewtag;
    rlewtag = tag;
    const char *fault = CA_NearFarExpand(stored + 2, size - 2, intermediate.data(), expanded);
    // The first expanded word is skipped and an odd last byte dropped: an expanded size of 7
    // leaves 4 bytes to run-length expand.
    if (!fault)
        fault = CA_RunLengthExpand((const uint8_t *)(intermediate.data() + 1), expanded >= 2 ? (expanded & ~1u) - 2 : 0,
                                   plane);
    // Reached on success and on failure alike, so the global tag is always put back to the value
    // it had before the call.
    rlewtag = saved;
    return fault;
}

bool FG_LoadSet(const std::string &dir, FgLoadedSet &s, std::string &error)
{
    static const FgSet kinds[] = {{"bk6", 6, false}, {"bk3", 3, false}, {"bk1", 1, false}};
    // Whatever `s` held is gone from here on, even if the load then fails.
    s = FgLoadedSet{};
    s.dir = dir;
    // Tried in order, so a directory with several sets yields the one with the most episodes.
    for (const FgSet &kind : kinds) {
        struct stat status;
        if (stat((dir + "/vswap." + kind.ext).c_str(), &status) == 0) {
            s.set = kind;
            break;
        }
    }
    if (!s.set.ext)
        return FG_Fail(error, "no data set in %s (no vswap.bk6, vswap.bk3 or vswap.bk1)", dir.c_str());
    for (int i = 0; i < 8; i++) {
        const std::string path = dir + "/" + FG_DATAFILES[i] + "." + s.set.ext;
        if (!FG_ReadFile(path, FG_DataFile(s.files, i)))
            return FG_Fail(error, "can't read %s", path.c_str());
    }
    return FG_ParseSetFiles(s, error);
}

// Works only from s.files and s.set, so a caller that has the bytes from elsewhere must set both,
// with the extension and episode count, before calling. The parts are parsed in turn and the first
// failure stops the rest.
bool FG_ParseSetFiles(FgLoadedSet &s, std::string &error)
{
    s.audiostarts.clear();
    const FgBytes &audiohed = s.files.audiohed;
    // Up to three odd bytes at the end are ignored. The offsets are not compared with the audio
    // file until FG_LoadedAudioChunk asks for a chunk.
    for (size_t at = 0; at + 4 <= audiohed.size(); at += 4)
        s.audiostarts.push_back(FG_Get32(&audiohed[at]));
    return FG_LoadPageFile(s, error) && LoadMaps(s, error) && LoadGraphics(s, error);
}

// The pointer leads into the set's own vswap bytes, so it holds only as long as that buffer is
// neither changed nor freed. Null means an absent page or a number past the table.
const uint8_t *FG_LoadedPageBytes(const FgLoadedSet &set, uint32_t page)
{
    if (page >= set.pages.size() || !set.pages[page].present)
        return nullptr;
    return set.files.vswap.data() + set.pages[page].offset;
}

// Unpacks a sprite by columns: the pixel at column x, row y lands at x * 64 + y. `solid` is 1
// where a run drew, which tells a drawn pixel of colour 0 from a gap.
bool FG_LoadedSprite(const FgLoadedSet &set, int sprite, uint8_t pixels[4096], uint8_t solid[4096], std::string &error)
{
    memset(pixels, 0, 4096);
    memset(solid, 0, 4096);
    const uint32_t page = set.spriteStart + (uint32_t)sprite;
    if (sprite < 0 || page >= set.soundStart)
        return FG_Fail(error, "the set has no sprite %d (sprites 0-%u)", sprite, set.soundStart - set.spriteStart - 1);
    const uint8_t *p = FG_LoadedPageBytes(set, page);
    const uint32_t size = set.pages[page].size;
    if (!p || size < 4)
        return FG_Fail(error, "sprite %d is damaged: no room for its header", sprite);
    const uint32_t left = FG_Get16(p), right = FG_Get16(p + 2);
    // After the two column numbers comes a 16-bit offset for each column, so columns 10 to 20 need
    // at least 4 + 22 = 26 bytes.
    if (left > right || right > 63 || size < 4 + 2 * (right - left + 1))
        return FG_Fail(error, "sprite %d is damaged: columns %u to %u", sprite, left, right);
    for (uint32_t x = left; x <= right; x++) {
        uint32_t at = FG_Get16(p + 4 + 2 * (x - left));
        for (;;) {
            // A column ends with a single zero word, so only two bytes are required here; the full
            // six of a run are required once that word proves to be nonzero.
            if (at + 2 > size)
                return FG_Fail(error, "sprite %d is damaged: column %u runs past its page", sprite, x);
            const uint32_t end2 = FG_Get16(p + at);
            if (!end2)
                break;
            if (at + 6 > size)
                return FG_Fail(error, "sprite %d is damaged: column %u runs past its page", sprite, x);
            // The base is added to the row to find the pixel, so it can be negative: a run that
            // starts at row 20 with its pixels from byte 12 has base -8.
            const int32_t base = (int16_t)FG_Get16(p + at + 2);
            const uint32_t start2 = FG_Get16(p + at + 4);
            // Rows are stored doubled, so 128 stands for the end of row 63, and the limit keeps
            // the writes inside the 64-row column.
            if (end2 > 128 || start2 >= end2)
                return FG_Fail(error, "sprite %d is damaged: column %u has a run from %u to %u", sprite, x, start2, end2);
            for (uint32_t y = start2 / 2; y < end2 / 2; y++) {
                const int64_t src = (int64_t)base + y;
                if (src < 0 || src >= (int64_t)size)
                    return FG_Fail(error, "sprite %d is damaged: column %u takes pixels outside its page", sprite, x);
                pixels[x * 64 + y] = p[src];
                solid[x * 64 + y] = 1;
            }
            at += 6;
        }
    }
    return true;
}

// Returns up to d.length bytes; `index` must be a valid place in set.digis.
FgBytes FG_LoadedDigiSamples(const FgLoadedSet &set, int index)
{
    // The loader holds the pages back to back, so a sound reads on through the pages after its own.
    const FgLoadedDigi &d = set.digis[(size_t)index];
    FgBytes samples;
    // The second condition leaves out the last page, which holds the sound list. With pages of
    // 4096 bytes, a length of 5000 takes one whole page and 904 bytes of the next.
    for (uint32_t p = set.soundStart + d.firstPage; samples.size() < d.length && p + 1 < set.pages.size(); p++) {
        const uint8_t *bytes = FG_LoadedPageBytes(set, p);
        const size_t take = std::min<size_t>(set.pages[p].size, d.length - samples.size());
        if (bytes)
            samples.insert(samples.end(), bytes, bytes + take);
    }
    return samples;
}

// Finds a chunk's bytes in vgagraph. It ends where the next present chunk starts: with offsets
// 100, -1, 250, chunk 0 spans 100 to 250 and chunk 1 is refused. The last offset only closes the
// chunk before it, so it is never a chunk itself.
bool FG_LoadedChunkSpan(const FgLoadedSet &set, int chunk, uint32_t &start, uint32_t &end)
{
    const int count = (int)set.grstarts.size();
    if (chunk < 0 || chunk + 1 >= count || set.grstarts[(size_t)chunk] < 0)
        return false;
    int next = chunk + 1;
    while (next < count && set.grstarts[(size_t)next] < 0)
        next++;
    if (next >= count || set.grstarts[(size_t)next] < set.grstarts[(size_t)chunk] ||
        (size_t)set.grstarts[(size_t)next] > set.files.vgagraph.size())
        return false;
    start = (uint32_t)set.grstarts[(size_t)chunk];
    end = (uint32_t)set.grstarts[(size_t)next];
    return true;
}

bool FG_LoadedChunk(const FgLoadedSet &set, int chunk, FgBytes &out, std::string &error)
{
    const std::string graph = "vgagraph." + std::string(set.set.ext);
    uint32_t start, end;
    if (!FG_LoadedChunkSpan(set, chunk, start, end))
        return FG_Fail(error, "%s: graphics chunk %d is absent or lies outside the file", graph.c_str(), chunk);
    const uint8_t *src = set.files.vgagraph.data() + start;
    uint32_t length = end - start, size = (uint32_t)TILE8SIZE;
    // The tile8 chunk carries no size field and expands to the fixed TILE8SIZE; other chunks open
    // with a 32-bit expanded size that is not part of the packed data.
    if (chunk != set.numbering.tile8Chunk) {
        if (length < 4)
            return FG_Fail(error, "%s: graphics chunk %d is too short for its size", graph.c_str(), chunk);
        size = FG_Get32(src);
        src += 4;
        length -= 4;
    }
    // Every byte takes at least one bit, so a size beyond eight per stored byte is damage.
    if (size == 0 || size / 8 > length)
        return FG_Fail(error, "%s: graphics chunk %d claims %u bytes from %u", graph.c_str(), chunk, size, length);
    // Allocated only after the size test, so a damaged size field can't ask for far more memory
    // than the stored bytes could fill.
    out.assign(size, 0);
    if (!CA_HuffmanDecode(set.tree, src, length, out.data(), size))
        return FG_Fail(error, "%s: graphics chunk %d does not decode", graph.c_str(), chunk);
    return true;
}

bool FG_LoadedPicture(const FgLoadedSet &set, int chunk, int &width, int &height, FgBytes &pixels, std::string &error)
{
    // Pictures start at chunk 3, so chunk 3 has entry 0 in the size table, which is chunk 0.
    const int p = chunk - 3;
    if (p < 0 || p >= set.numbering.picCount)
        return FG_Fail(error, "chunk %d is no picture (pictures are chunks 3-%d)", chunk, set.numbering.picCount + 2);
    // The picture-size table decodes to exactly its own length, whatever its size field says.
    uint32_t start, end;
    FgBytes sizes((size_t)set.numbering.picCount * 4);
    if (!FG_LoadedChunkSpan(set, 0, start, end) || end - start < 4 ||
        !CA_HuffmanDecode(set.tree, set.files.vgagraph.data() + start + 4, end - start - 4, sizes.data(),
                          (uint32_t)sizes.size()))
        return FG_Fail(error, "vgagraph.%s: the picture-size table does not decode", set.set.ext);
    // Each entry is a 16-bit width and height. Read as signed, so values of 0x8000 and up come out
    // negative and are refused below.
    width = (int16_t)FG_Get16(&sizes[4 * (size_t)p]);
    height = (int16_t)FG_Get16(&sizes[4 * (size_t)p + 2]);
    FgBytes planar;
    if (!FG_LoadedChunk(set, chunk, planar, error))
        return false;
    // The width must divide by 4 because the pixels are stored in four planes, each a quarter as
    // wide as the picture.
    if (width <= 0 || height <= 0 || width % 4 || (size_t)width * (size_t)height > planar.size())
        return FG_Fail(error, "picture chunk %d does not match its size %d x %d", chunk, width, height);
    const int quarter = width / 4;
    pixels.resize((size_t)width * (size_t)height);
    // Plane x % 4 holds every fourth column, and the planes lie one after another. In an 8 x 2
    // picture, pixel (5, 1) is in plane 1, at 1 * 2 * 2 + 1 * 2 + 1 = 7.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            pixels[(size_t)y * width + x] = planar[(size_t)(x % 4) * quarter * height + (size_t)y * quarter + x / 4];
    return true;
}

// A chunk runs from its own offset to the next one. Two equal offsets give an empty `out` and
// true; on false `out` is left untouched.
bool FG_LoadedAudioChunk(const FgLoadedSet &set, int chunk, FgBytes &out)
{
    if (chunk < 0 || (size_t)chunk + 1 >= set.audiostarts.size())
        return false;
    const uint32_t start = set.audiostarts[(size_t)chunk], stop = set.audiostarts[(size_t)chunk + 1];
    if (stop < start || stop > set.files.audiot.size())
        return false;
    out.assign(set.files.audiot.begin() + start, set.files.audiot.begin() + stop);
    return true;
}
