// The inspector (--inspect DIR): lists what a data set holds and reports, as PROBLEM lines, what
// the program refuses: what its readers end with (the page table, the map planes, the graphics
// chunks, fonts, demos and audio chunks it loads) and the maps its level set-up will not play,
// read through the engine's own parse, expanders, Huffman decoder and level check; it exits with
// status 1 when it found any. What the program takes as it is but a set made for it would not
// hold (a wall page longer than 4096 bytes, fewer wall pages than the project's art has, a sprite
// the renderer leaves undrawn) is a NOTE, which changes nothing of the exit status.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "commands/commands.h"
#include "game/level_setup.h"
#include "platform/files.h"
#include "resources/audio_archive.h"
#include "resources/datafile.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"

// Shared by every check below through Problem and Note. Inspect reads them at its end, where
// problems alone decides the exit status; nothing sets them back to zero between runs.
static int problems, notes;

// Takes a va_list so that Problem and Note can both hand on their arguments; the caller owns the
// list and ends it. The counter comes by reference, which ties each printed line to exactly one
// count.
static void Report(const char *kind, int &count, const char *format, va_list args)
{
    printf("%s: ", kind);
    vprintf(format, args);
    printf("\n");
    count++;
}

// The attribute makes the compiler check the arguments against the format string. It stands on a
// separate declaration because GCC does not accept it in this place on a definition.
static void Problem(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void Problem(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    Report("PROBLEM", problems, format, args);
    va_end(args);
}

static void Note(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void Note(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    Report("NOTE", notes, format, args);
    va_end(args);
}

// ---- Page file

struct PageTable {
    // Pages below spriteStart are walls, those from there to soundStart sprites, then sounds, and
    // page count - 1 is the sound-info page. A start of 0 marks a sparse page, one with no bytes
    // in the file.
    uint32_t count = 0, spriteStart = 0, soundStart = 0;
    std::vector<uint32_t> start, size; // where each page's bytes lie in the file, and how many
};

// The page table, read through the program's own parse: a fault is reported in the words the
// program ends with, naming the same page.
static bool InspectPages(const FgBytes &file, const std::string &name, PageTable &pages)
{
    // On a fault the function returns before touching `pages`, so the caller's copy keeps its
    // zeros. Otherwise offsets and sizes are copied out first, because the parsed table is
    // released before the return.
    pm_table table;
    if (const char *fault = PM_ParseTable(name.c_str(), file.data(), (uint32_t)file.size(), &table)) {
        Problem("%s", fault);
        return false;
    }
    pages.count = table.count;
    pages.spriteStart = table.spritestart;
    pages.soundStart = table.soundstart;
    pages.start.assign(table.count, 0);
    pages.size.assign(table.count, 0);
    for (uint32_t i = 0; i < table.count; i++) {
        pages.start[i] = table.pages[i].offset;
        pages.size[i] = table.pages[i].size;
    }
    PM_FreeTable(&table);
    return true;
}

// Walks a sprite as its columns are stored: a header with the first and last column, one 16-bit
// offset per column, and at each offset a list of six-byte runs closed by a zero word. It stops at
// the first fault, so a sprite gets at most one note.
static void InspectSprite(const uint8_t *page, uint32_t size, uint32_t sprite)
{
    if (size < 4) {
        Note("sprite %u: page of %u bytes, too short for its header", sprite, size);
        return;
    }
    const uint32_t left = FG_Get16(page), right = FG_Get16(page + 2);
    // left > right is tested first because the unsigned column count would otherwise wrap. Columns
    // 20 to 43 need 4 + 2 * 24 = 52 bytes for the header and offsets.
    if (left > right || right > 63 || 4 + 2 * (right - left + 1) > size) {
        Note("sprite %u: columns %u to %u do not fit a 64-column image in %u bytes", sprite, left, right, size);
        return;
    }
    for (uint32_t c = left; c <= right; c++) {
        uint32_t at = FG_Get16(page + 4 + 2 * (c - left));
        for (;;) {
            // Two bytes are enough for the closing zero word, so a list may end with the page's
            // last two bytes. The full six are asked for only once the word turns out to open a
            // run.
            if (at + 2 > size) {
                Note("sprite %u: the run list of column %u runs past the page", sprite, c);
                return;
            }
            const uint32_t end2 = FG_Get16(page + at);
            if (!end2)
                break;
            if (at + 6 > size) {
                Note("sprite %u: the run list of column %u runs past the page", sprite, c);
                return;
            }
            // The base is signed because the pixel of row r lies at base + r, and a run that
            // starts low in the column can have its pixels near the start of the page. With base
            // -10, start 40 and end 60 (rows 20 to 30), the pixels are bytes 10 to 19.
            const int32_t base = (int16_t)FG_Get16(page + at + 2);
            const uint32_t start2 = FG_Get16(page + at + 4);
            // Run ends are stored as twice the row, so an odd value names no row and 128 stands
            // for row 64, just past the last one. An empty or backward run is refused too.
            if ((end2 & 1) || (start2 & 1) || end2 > 128 || start2 >= end2) {
                Note("sprite %u: column %u has a run from %u to %u (halved rows 0-64, start before end)", sprite, c,
                        start2, end2);
                return;
            }
            // The end is exclusive and may therefore equal the page size. Both sides are compared
            // as signed numbers, since base may be negative.
            if (base + (int32_t)start2 / 2 < 0 || base + (int32_t)end2 / 2 > (int32_t)size) {
                Note("sprite %u: the pixels of a run in column %u lie outside the page", sprite, c);
                return;
            }
            at += 6;
        }
    }
}

// Needs a table that InspectPages has filled; the counts come from subtracting its boundaries in
// unsigned arithmetic. What it finds is reported as notes only, so nothing here changes the exit
// status.
static void InspectPageKinds(const FgBytes &file, const PageTable &pages, int digiNeeded)
{
    const uint32_t walls = pages.spriteStart, sprites = pages.soundStart - pages.spriteStart;
    const uint32_t soundPages = pages.count - 1 - pages.soundStart;
    printf("pages: %u (%u wall pages, %u sprites, %u sound pages, 1 sound-info page)\n", pages.count, walls, sprites,
           soundPages);
    uint32_t sparse = 0;
    for (uint32_t i = 0; i < walls; i++) {
        if (!pages.start[i])
            sparse++;
        else if (pages.size[i] != 4096)
            Note("wall page %u holds %u bytes, a wall page is 4096", i, pages.size[i]);
    }
    // The conditions keep the door range from wrapping below zero when there are fewer than eight
    // wall pages.
    printf("  wall pages: %u of 4096 bytes, %u sparse; door pages %u-%u\n", walls - sparse, sparse,
           walls >= 8 ? walls - 8 : 0, walls ? walls - 1 : 0);
    // Each wall code takes two pages and the doors take the last eight, so code 22 needs 2 * 22 +
    // 8 = 52 pages and code 63 needs 2 * 63 + 8 = 134.
    if (walls < 52 || walls > 134)
        Note("%u wall pages; the doors and wall codes up to 22 need at least 52, codes up to 63 at most 134", walls);
    if (sprites != FG_SPRITECOUNT)
        Note("%u sprites, the program draws sprites 0-%d", sprites, FG_SPRITECOUNT - 1);
    // The starting values give way to the first sprite's size; with no sprites they remain, which
    // is why the line below the loop is printed only when there are some.
    uint32_t smallest = UINT32_MAX, largest = 0;
    for (uint32_t s = 0; s < sprites; s++) {
        const uint32_t page = pages.spriteStart + s;
        smallest = std::min(smallest, pages.size[page]);
        largest = std::max(largest, pages.size[page]);
        if (!pages.start[page])
            Note("sprite %u is a sparse page", s);
        else
            InspectSprite(&file[pages.start[page]], pages.size[page], s);
    }
    if (sprites)
        printf("  sprites: %u pages of %u to %u bytes\n", sprites, smallest, largest);

    // The digitized-sound list, with lengths rebuilt from page sizes as the loader does.
    const uint32_t info = pages.count - 1;
    // Each record is four bytes: the sound's first page, counted from soundStart, and the low 16
    // bits of its length. Only the low 16 bits of the info page's size are used for the count.
    const uint32_t records = (pages.size[info] & 0xFFFF) / 4;
    uint32_t sounds = 0;
    for (uint32_t i = 0; i < records; i++) {
        const uint8_t *rec = &file[pages.start[info] + 4 * i];
        const uint32_t first = FG_Get16(rec), low = FG_Get16(rec + 2);
        // A first page this high ends the list, even if the info page has room for more records.
        if (first >= pages.count - 1)
            break;
        // A sound runs up to the first page of the next record. When there is no next record, or
        // that record's first page is 0, it runs to the end of the sound pages instead.
        uint32_t end = pages.count - 1;
        if (i + 1 < records && FG_Get16(rec + 4))
            end = std::min(pages.count - 1, pages.soundStart + FG_Get16(rec + 4));
        uint32_t sum = 0;
        for (uint32_t p = pages.soundStart + first; p < end; p++)
            sum += pages.size[p];
        if (sum >= 0x10000 && (sum & 0xFFFF) < low)
            sum -= 0x10000;
        // The record lacks the upper half of the length, so that half is taken from the sum of the
        // pages. Pages of 70000 bytes with a recorded 4000 give 65536 + 4000 = 69536.
        const uint32_t length = (sum & 0xFFFF0000u) + low;
        if (length > sum)
            Note("digitized sound %u: %u bytes, but its pages hold %u", i, length, sum);
        printf("  digitized sound %u: pages %u-%u, %u bytes\n", i, first, end - pages.soundStart - 1, length);
        sounds++;
    }
    if ((int)sounds < digiNeeded)
        Note("%u digitized sounds, the program prepares indices 0-%d", sounds, digiNeeded - 1);
}

// ---- Map archive

static void InspectMaps(const FgBytes &head, const FgBytes &maps, int episodes, uint32_t wallPages)
{
    // The 242 bytes are a two-byte run tag and 60 four-byte map offsets.
    if (head.size() < 242) {
        Problem("maphead: %zu bytes, the directory needs 242", head.size());
        return;
    }
    // The expander call below passes no tag, so this engine global has to hold the set's own tag
    // before the first plane is expanded.
    rlewtag = (uint16_t)FG_Get16(&head[0]);
    printf("maps: run tag 0x%04X\n", rlewtag);
    uint32_t highestWall = 0;
    // Both buffers are reused from slot to slot. A plane that fails to expand can leave an earlier
    // map's codes in place, so the level check must run only when both planes of this slot were
    // decoded.
    std::vector<uint16_t> planes[2] = {std::vector<uint16_t>(4096), std::vector<uint16_t>(4096)};
    for (int slot = 0; slot < NUMMAPS; slot++) {
        const int32_t offset = (int32_t)FG_Get32(&head[2 + 4 * (size_t)slot]);
        const bool wanted = slot < episodes * 10;
        // A negative offset marks an empty slot. That is a problem only within the set's episodes,
        // ten maps each; with three episodes, slots 30 and up may be empty, but a map found there
        // is still inspected.
        if (offset < 0) {
            if (wanted)
                Problem("map slot %d is empty, the set has %d episodes", slot, episodes);
            continue;
        }
        if ((size_t)offset + 38 > maps.size()) {
            Problem("map slot %d: header at %d lies outside gamemaps (%zu bytes)", slot, offset, maps.size());
            continue;
        }
        const uint8_t *header = &maps[(size_t)offset];
        // The name field is 20 bytes and need not end in a zero; the zeroed 21st byte ends it
        // here. Bytes outside printable ASCII become question marks so that they can't disturb the
        // output.
        char name[21] = {};
        memcpy(name, header + 18, 20);
        for (char &c : name)
            if (c && (c < 32 || c > 126))
                c = '?';
        printf("  map %d: \"%s\"", slot, name);
        int decoded = 0;
        for (int p = 0; p < 2; p++) {
            std::vector<uint16_t> &plane = planes[p];
            const int32_t at = (int32_t)FG_Get32(header + 4 * p);
            const uint32_t size = FG_Get16(header + 12 + 2 * p);
            printf(" plane %d %u bytes", p, size);
            // The size must cover at least the two-byte expanded length that opens a plane. at is
            // tested for a negative value before the cast to size_t, which would turn it into a
            // huge number.
            if (at < 0 || size < 2 || (size_t)at + size > maps.size()) {
                Problem("map %d: plane %d (%u bytes at %d) lies outside gamemaps", slot, p, size, at);
                continue;
            }
            const uint32_t expanded = FG_Get16(&maps[(size_t)at]);
            // The extra word rounds an odd byte count up and keeps the buffer from being empty
            // when the length is 0, so that data() + 1 below stays a valid pointer.
            std::vector<uint16_t> intermediate(expanded / 2 + 1);
            const char *fault = CA_NearFarExpand(&maps[(size_t)at + 2], size - 2, intermediate.data(), expanded);
            // Second stage, run only if the first succeeded. The first word of the intermediate
            // data is skipped, and its two bytes are taken off the length, which is rounded down
            // to whole words; a length below 2 counts as no data.
            if (!fault)
                fault = CA_RunLengthExpand((const uint8_t *)(intermediate.data() + 1),
                                           expanded >= 2 ? (expanded & ~1u) - 2 : 0, plane.data());
            if (fault) {
                Problem("map %d: plane %d is damaged: %s", slot, p, fault);
                continue;
            }
            decoded++;
            if (p == 0)
                for (uint16_t w : plane)
                    if (w >= 1 && w <= 63)
                        highestWall = std::max<uint32_t>(highestWall, w);
        }
        printf("\n");
        // What the level set-up refuses, it refuses with the same words, against the set's own
        // wall pages when the page table could be read.
        char fault[160];
        // Without a readable page table the check gets 2 * 63 + 8 = 134 wall pages, enough for
        // every wall code, so no map is refused for pages that could not be counted.
        if (decoded == 2 &&
            LevelPlanesFault(planes[0].data(), planes[1].data(), wallPages ? wallPages : 2 * 63 + 8, fault, sizeof fault))
            Problem("map %d cannot be played: %s", slot, fault);
    }
    // Code w draws from pages 2w - 2 and 2w - 1, and the last eight wall pages are doors. With 106
    // wall pages, code 50 would need pages 98 and 99, which are the first two door pages.
    if (wallPages && 2 * highestWall + 8 > wallPages)
        Note("the maps use wall code %u, whose pages %u and %u reach into the %u wall pages' door pages", highestWall,
                2 * highestWall - 2, 2 * highestWall - 1, wallPages);
}

// ---- Graphics archive

static bool Decode(const std::vector<huffnode> &tree, const uint8_t *source, uint32_t length, FgBytes &out,
                   uint32_t size)
{
    // Size 0 counts as a failure, and the output still gets one byte. The output is not emptied on
    // failure, so a caller that keeps it has to clear it.
    out.assign(size ? size : 1, 0);
    return size && CA_HuffmanDecode(tree.data(), source, length, out.data(), size);
}

// The edition the graphics are numbered for, told by the number of offsets in vgahead.
static bool GraphicsEdition(int offsetCount, int episodes, bool &share)
{
    // Each episode short of six takes one chunk off the expected number, and the + 1 below is for
    // the closing offset that ends the last chunk. A three-episode set of the full numbering thus
    // has NUMCHUNKS + 1 - 3 offsets.
    const int missing = 6 - episodes;
    if (offsetCount == gfx_full::NUMCHUNKS + 1 - missing)
        share = false;
    else if (offsetCount == gfx_share::NUMCHUNKS + 1 - missing)
        share = true;
    else {
        Problem("vgahead: %d offsets, neither edition reads that with %d episodes (full %d, one-episode %d)", offsetCount,
                episodes, gfx_full::NUMCHUNKS + 1 - missing, gfx_share::NUMCHUNKS + 1 - missing);
        return false;
    }
    return true;
}

// Every chunk decoded into `decoded` (left empty when it is absent or damaged); where the coded
// picture-size table lies goes to sizeTableStart and sizeTableLength (0 when it has no room).
static void DecodeChunks(const std::vector<huffnode> &tree, const FgBytes &head, const FgBytes &graph,
                         const FgGfxNumbering &n, std::vector<FgBytes> &decoded, uint32_t &sizeTableStart,
                         uint32_t &sizeTableLength)
{
    const int offsetCount = (int)(head.size() / 3);
    std::vector<int32_t> starts((size_t)offsetCount);
    for (int i = 0; i < offsetCount; i++) {
        const uint32_t v = FG_Get24(&head[3 * (size_t)i]);
        // The all-ones 24-bit offset marks an absent chunk; as -1 it can be told from real offsets
        // by its sign.
        starts[(size_t)i] = v == 0xFFFFFF ? -1 : (int32_t)v;
    }
    decoded.assign((size_t)offsetCount, {});
    sizeTableStart = sizeTableLength = 0;
    for (int c = 0; c + 1 < offsetCount; c++) {
        if (starts[(size_t)c] < 0)
            continue;
        // A chunk ends where the next present one starts, so absent entries are stepped over: with
        // chunk 5 at 1000, chunk 6 absent and chunk 7 at 1400, chunk 5 has 400 bytes.
        int next = c + 1;
        while (next < offsetCount && starts[(size_t)next] < 0)
            next++;
        if (next == offsetCount) {
            Problem("chunk %d: no offset after it ends it", c);
            continue;
        }
        const int32_t start = starts[(size_t)c], stop = starts[(size_t)next];
        if (stop < start || (uint32_t)stop > graph.size()) {
            Problem("chunk %d: bytes %d to %d do not lie in vgagraph (%zu bytes)", c, start, stop, graph.size());
            continue;
        }
        const uint8_t *stored = graph.data() + start;
        uint32_t length = (uint32_t)(stop - start), size = (uint32_t)TILE8SIZE;
        // The tile chunk carries no size field: its coded data starts at once and its decoded size
        // is the constant set above. The others open with a 32-bit decoded size.
        if (c != n.tile8Chunk) {
            if (length < 4) {
                Problem("chunk %d: %u bytes, too short for its size field", c, length);
                continue;
            }
            // Noted before the size field is judged, so InspectGraphics can decode the table by
            // its known length even if that field is wrong. The start is at least 4 here, which
            // leaves 0 free to mean that there is no table.
            if (c == 0) {
                sizeTableStart = (uint32_t)start + 4;
                sizeTableLength = length - 4;
            }
            size = FG_Get32(stored);
            stored += 4;
            length -= 4;
            // A Huffman code takes at least one bit for each byte, so coded data can grow at most
            // eightfold. 100 coded bytes can't give 808; refusing such a claim here also keeps a
            // damaged size field from causing a huge allocation.
            if (size / 8 > length) {
                Problem("chunk %d claims %u decoded bytes from %u coded bytes", c, size, length);
                continue;
            }
        }
        if (!Decode(tree, stored, length, decoded[(size_t)c], size)) {
            Problem("chunk %d (%u bytes) does not decode with the tree", c, size);
            // The checks that follow take an empty entry to mean absent or damaged, so the partly
            // filled buffer must go.
            decoded[(size_t)c].clear();
            continue;
        }
        printf("  chunk %d: %u bytes stored, %u decoded\n", c, (uint32_t)(stop - start), size);
    }
}

// Each picture against its entry in the picture-size table `sizes`, and the full-screen pictures
// and the status bar against the sizes the program draws them at.
static void InspectPictures(const FgBytes &sizes, const std::vector<FgBytes> &decoded, const FgGfxNumbering &n,
                            int episodes, bool share)
{
    for (int p = 0; p < n.picCount; p++) {
        const int chunk = 3 + p;
        // The table has four bytes for each picture, width then height, and its entry p describes
        // chunk 3 + p, the first three chunks being the table itself and the two fonts.
        const int w = (int16_t)FG_Get16(&sizes[4 * (size_t)p]), h = (int16_t)FG_Get16(&sizes[4 * (size_t)p + 2]);
        if (decoded[(size_t)chunk].empty())
            Problem("picture chunk %d is absent", chunk);
        else if (w <= 0 || h <= 0 || w % 4 || w > 320 || h > 200 || decoded[(size_t)chunk].size() != (size_t)(w * h))
            Note("picture chunk %d: size table says %d x %d, the chunk holds %zu bytes", chunk, w, h,
                    decoded[(size_t)chunk].size());
    }
    // The picture names are the full edition's; FG_PicChunk turns them into the chunk numbers of
    // this set.
    const struct {
        int chunk, w, h;
        const char *what;
    } exact[] = {{FG_PicChunk({"", episodes, share}, gfx_full::STATUSBARPIC), 320, 40, "status bar"},
                 {FG_PicChunk({"", episodes, share}, gfx_full::TITLEPIC), 320, 200, "title screen"},
                 {FG_PicChunk({"", episodes, share}, gfx_full::CREDITSPIC), 320, 200, "credits screen"}};
    for (const auto &e : exact) {
        const int p = e.chunk - 3;
        const int w = (int16_t)FG_Get16(&sizes[4 * (size_t)p]), h = (int16_t)FG_Get16(&sizes[4 * (size_t)p + 2]);
        if (w != e.w || h != e.h)
            Note("%s (chunk %d) is %d x %d, the program draws it as %d x %d", e.what, e.chunk, w, h, e.w, e.h);
    }
}

// The two fonts (chunks 1 and 2): their tables, and every glyph within its chunk.
static void InspectFonts(const std::vector<FgBytes> &decoded)
{
    for (int f = 0; f < 2; f++) {
        const FgBytes &font = decoded[1 + (size_t)f];
        // The tables take 770 bytes: the height in 2, 256 glyph offsets in 512 from byte 2, and
        // 256 one-byte widths from byte 514.
        if (font.size() < 770) {
            Problem("font %d (chunk %d) is absent or shorter than its tables", f, 1 + f);
            continue;
        }
        const int height = (int16_t)FG_Get16(&font[0]);
        for (int ch = 0; ch < 256; ch++) {
            const uint32_t at = FG_Get16(&font[2 + 2 * (size_t)ch]), width = font[514 + (size_t)ch];
            // Width 0 means that there is no glyph, whatever its offset says. The height is tested
            // before its cast to unsigned, and the break limits each font to one report.
            if (width && (height <= 0 || at + width * (uint32_t)height > font.size())) {
                Problem("font %d: glyph %d (%u wide at %u) runs past the chunk", f, ch, width, at);
                break;
            }
        }
        printf("  font %d: height %d\n", f, height);
    }
}

// The built-in demos: each one's length, and the map it plays into demoMaps.
static void InspectDemos(const std::vector<FgBytes> &decoded, const FgGfxNumbering &n, std::vector<int> &demoMaps)
{
    for (int d = 0; d < DEMOCOUNT; d++) {
        const FgBytes &demo = decoded[(size_t)n.demoChunk + (size_t)d];
        if (demo.size() < 7) {
            Problem("demo %d (chunk %d) is absent or too short", d, n.demoChunk + d);
            continue;
        }
        const uint32_t length = FG_Get16(&demo[1]);
        // A demo has four header bytes, the map in byte 0 and the length in bytes 1 and 2, then
        // three bytes for each pass. Length 304 is 100 passes; the least accepted, 7, is one.
        if (length < 7 || (length - 4) % 3 || length > demo.size())
            Problem("demo %d: length %u in a %zu-byte chunk (4 + 3k, within the chunk)", d, length, demo.size());
        // Kept even when the length was refused, so that Inspect still checks that the set holds
        // this map.
        demoMaps.push_back(demo[0]);
        printf("  demo %d: map %d, %u passes\n", d, demo[0], (length - 4) / 3);
    }
}

// The end text of each episode: it opens with ^P and ends with ^E within what the reader takes.
static void InspectEndTexts(const std::vector<FgBytes> &decoded, const FgGfxNumbering &n, int episodes)
{
    for (int e = 0; e < episodes; e++) {
        const FgBytes &text = decoded[(size_t)n.endTextChunk + (size_t)e];
        const std::string s(text.begin(), text.end());
        const size_t first = s.find_first_not_of(" \t\r\n");
        // An upper-case ^E is preferred wherever it stands; the lower-case form is looked for only
        // when there is none. An absent chunk is an empty string, which the test below catches
        // through `first`.
        const size_t end = s.find("^E") != std::string::npos ? s.find("^E") : s.find("^e");
        if (first == std::string::npos || (s.compare(first, 2, "^P") && s.compare(first, 2, "^p")) ||
            end == std::string::npos || end >= 30000)
            Note("end text %d (chunk %d) is absent, does not start with ^P or lacks ^E in its first 30000 bytes", e,
                    n.endTextChunk + e);
    }
}

// The edition must be settled first: the later checks index `decoded` by the numbering without
// testing bounds, relying on the offset count having matched it. Maps named by the demos are
// handed back in demoMaps.
static void InspectGraphics(const FgBytes &dict, const FgBytes &head, const FgBytes &graph, int episodes,
                            std::vector<int> &demoMaps)
{
    const int offsetCount = (int)(head.size() / 3);
    bool share;
    if (!GraphicsEdition(offsetCount, episodes, share))
        return;
    const FgGfxNumbering n = FG_Numbering(share);
    printf("graphics: %d offsets, numbered for the %s edition\n", offsetCount, share ? "one-episode" : "full");
    if (dict.size() < 1020) {
        Problem("vgadict: %zu bytes, the tree needs 1020", dict.size());
        return;
    }
    // The tree is 255 nodes of two 16-bit branches, which makes the 1020 bytes asked for above.
    std::vector<huffnode> tree(255);
    for (size_t i = 0; i < 255; i++)
        tree[i] = {(uint16_t)FG_Get16(&dict[4 * i]), (uint16_t)FG_Get16(&dict[4 * i + 2])};
    std::vector<FgBytes> decoded;
    uint32_t sizeTableStart, sizeTableLength;
    DecodeChunks(tree, head, graph, n, decoded, sizeTableStart, sizeTableLength);

    // The picture-size table is decoded to exactly its own length, whatever its size field says.
    FgBytes sizes;
    if (!sizeTableStart ||
        !Decode(tree, graph.data() + sizeTableStart, sizeTableLength, sizes, (uint32_t)n.picCount * 4)) {
        // The picture check can't do without the table, and the return also leaves the fonts,
        // tiles, demos and end texts unchecked.
        Problem("the picture-size table (chunk 0) is absent or does not decode");
        return;
    }
    InspectPictures(sizes, decoded, n, episodes, share);
    InspectFonts(decoded);
    if (decoded[(size_t)n.tile8Chunk].size() != (size_t)TILE8SIZE)
        Problem("the 8 x 8 tile chunk %d is absent", n.tile8Chunk);
    InspectDemos(decoded, n, demoMaps);
    InspectEndTexts(decoded, n, episodes);
}

// ---- Audio archive

static void InspectAudio(const FgBytes &head, const FgBytes &data)
{
    const uint32_t count = (uint32_t)(head.size() / 4);
    printf("audio: %u offsets\n", count);
    // One offset more than there are chunks, because a chunk's size is the distance to the next
    // offset. Further offsets are accepted and not looked at.
    if (count < NUMAUDIOCHUNKS + 1) {
        Problem("audiohed: %u offsets, the program reads chunks 0-%d (%d offsets)", count, NUMAUDIOCHUNKS - 1,
                NUMAUDIOCHUNKS + 1);
        return;
    }
    // Finds a chunk's bytes and reports a bad span itself, so callers just go on to the next chunk
    // on false. An empty chunk passes, which is why each caller tests the size before reading.
    auto chunk = [&](int c, uint32_t &start, uint32_t &size) {
        start = FG_Get32(&head[4 * (size_t)c]);
        const uint32_t stop = FG_Get32(&head[4 * (size_t)c + 4]);
        if (stop < start || stop > data.size()) {
            Problem("audio chunk %d: bytes %u to %u do not lie in audiot (%zu bytes)", c, start, stop, data.size());
            return false;
        }
        size = stop - start;
        return true;
    };
    uint32_t start, size;
    for (int e = 0; e < SOUNDCOUNT; e++) {
        if (!chunk(STARTPCSOUNDS + e, start, size))
            continue;
        if (size < 6 || !FG_Get32(&data[start]))
            Note("PC-speaker effect %d: %u bytes, needs a header and a non-zero length", e, size);
    }
    for (int e = 0; e < SOUNDCOUNT; e++) {
        if (!chunk(ADLIBSOUNDCHUNK + e, start, size))
            continue;
        if (size < ADLIBHEADERSIZE) {
            Problem("AdLib effect %d: %u bytes, shorter than its header", e, size);
            continue;
        }
        const uint32_t length = FG_Get32(&data[start]);
        // The subtraction can't wrap, as chunks shorter than the header were turned away above.
        // Comparing this way also avoids adding to a length read from the file, which could
        // overflow.
        if (length > size - ADLIBHEADERSIZE)
            Problem("AdLib effect %d: %u steps in %u bytes", e, length, size - ADLIBHEADERSIZE);
        else if (!length)
            Note("AdLib effect %d: no steps", e);
        if (!data[start + 6 + 6] && !data[start + 6 + 7])
            Note("AdLib effect %d: its instrument's sustain bytes are both 0 (\"Bad instrument\")", e);
    }
    printf("  effects: %d PC-speaker, %d AdLib\n", SOUNDCOUNT, SOUNDCOUNT);
    for (int s = 0; s < SONGCOUNT; s++) {
        if (!chunk(MUSICCHUNK + s, start, size))
            continue;
        uint32_t length = size >= 2 ? FG_Get16(&data[start]) : 0;
        // A leading length of 0 means that there is no length field and the whole chunk is events.
        // Otherwise the events must fit in what follows the two-byte field.
        if (size >= 2 && length == 0)
            length = size;
        else if (length > size - 2)
            Note("song %d: %u bytes of events in a %u-byte chunk", s, length, size);
        // An event is four bytes, so 4000 bytes are 1000 events.
        if (length < 4 || length % 4)
            Note("song %d: %u bytes of events, a multiple of 4 and at least one event", s, length);
        printf("  song %d: %u events\n", s, length / 4);
    }
}

// Returns 0 when no problem was found, 1 when there was one, and 2 when the directory holds no
// set. Each part of the set is still checked after a fault in another, but a file that can't be
// opened or read ends the run at once.
int Inspect(const std::string &dir)
{
    static const struct {
        const char *ext;
        int episodes;
    } sets[] = {{"bk6", 6}, {"bk3", 3}, {"bk1", 1}};
    const char *ext = nullptr;
    int episodes = 0;
    // The first extension found decides, so a directory with several sets is inspected as the one
    // with the most episodes.
    for (const auto &set : sets) {
        struct stat status;
        if (stat((dir + "/vswap." + set.ext).c_str(), &status) == 0) {
            ext = set.ext;
            episodes = set.episodes;
            break;
        }
    }
    if (!ext) {
        fprintf(stderr, "brakmoor-forge: %s holds no vswap.bk6, vswap.bk3 or vswap.bk1\n", dir.c_str());
        return 2;
    }
    printf("data set %s in %s: %d episode%s\n", ext, dir.c_str(), episodes, episodes > 1 ? "s" : "");
    // The order fixes the indices used below: files[0] is the page file, 1 and 2 the maps, 3 to 5
    // the graphics, 6 and 7 the audio.
    const char *bases[] = {"vswap", "maphead", "gamemaps", "vgadict", "vgahead", "vgagraph", "audiohed", "audiot"};
    FgBytes files[8];
    for (int i = 0; i < 8; i++) {
        // Opened as the program opens its data files, so that a FIFO or a huge sparse file is
        // reported instead of blocking or being read whole.
        const std::string path = dir + "/" + bases[i] + "." + ext;
        uint64_t size = 0;
        pf_openfault fault;
        FILE *file = PF_OpenRegularFile(path.c_str(), CA_DATAFILELIMIT, &size, &fault);
        if (!file) {
            if (fault == PF_OPEN_MISSING || fault == PF_OPEN_UNREADABLE)
                Problem("Can't open %s!", path.c_str());
            else if (fault == PF_OPEN_TOO_LARGE)
                Problem("%s is larger than any data set needs (at most %llu bytes)", path.c_str(),
                        (unsigned long long)CA_DATAFILELIMIT);
            else
                Problem("%s %s", path.c_str(), PF_OpenFaultText(fault));
            printf("%d problem%s found\n", problems, problems > 1 ? "s" : "");
            return 1;
        }
        files[i].resize((size_t)size);
        const bool read = fread(files[i].data(), 1, (size_t)size, file) == size;
        fclose(file);
        if (!read) {
            Problem("%s could not be read whole", path.c_str());
            return 1;
        }
    }
    PageTable pages;
    const bool pagesRead = InspectPages(files[0], std::string("vswap.") + ext, pages);
    if (pagesRead)
        InspectPageKinds(files[0], pages, FG_DIGICOUNT);
    // The wall pages are known only when the page table could be read.
    InspectMaps(files[1], files[2], episodes, pagesRead ? pages.spriteStart : 0);
    std::vector<int> demoMaps;
    InspectGraphics(files[3], files[4], files[5], episodes, demoMaps);
    // This waits until here because InspectGraphics only collects the numbers. They count from 0,
    // so a one-episode set holds maps 0 to 9 and a demo on map 10 is a problem.
    for (int map : demoMaps)
        if (map >= episodes * 10)
            Problem("a demo plays map %d, which the set does not hold", map);
    InspectAudio(files[6], files[7]);
    if (notes)
        printf("%d note%s: what the program takes as it is\n", notes, notes > 1 ? "s" : "");
    if (problems) {
        printf("%d problem%s found\n", problems, problems > 1 ? "s" : "");
        return 1;
    }
    printf("no problems found\n");
    return 0;
}
