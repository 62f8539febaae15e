// Changing a data set item by item (see set_edit.h).
//
// Each kind changes as little of the set as it can: a wall page is written over in place (a wall
// is always 4096 bytes); a sprite or a digitized sound rebuilds the page file around the other
// pages' bytes; a picture or a demo is coded with the set's own Huffman tree where that tree can
// code it, so only that chunk and the offsets after it change; a level's planes and header are
// appended to the map archive and its directory entry pointed at them. After each change the set
// is read again, so the next change finds everything where the last one put it. The new set is
// written into a scratch directory beside NEWDIR that is renamed into place at the end, so a
// refusal or a failed write leaves nothing behind.
#include "commands/set_edit.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "audio/digitized.h"
#include "bytes.h"
#include "commands/commands.h"
#include "formats/map_archive.h"
#include "formats/pagefile.h"
#include "formats/png_read.h"
#include "formats/wav.h"
#include "levels/tiled_map.h"
#include "video/palette.h"

namespace {

// Compared with a length rounded down to whole seconds, so a sound passes until it reaches the
// full 60.
constexpr uint32_t DIGIMAXSECONDS = 60;

// Names an item for error messages: --wall with 12 gives "wall page 12". Whatever is neither a
// wall nor a sprite counts as a picture, whose number is its chunk number.
std::string ItemName(const std::string &option, int n)
{
    return (option == "--wall" ? "wall page " : option == "--sprite" ? "sprite " : "picture ") + std::to_string(n);
}

// A PNG of exactly w x h in the palette. One stored in the game's palette gives its indices as
// they are; any other is mapped colour by colour, and a pixel whose colour is that of the index
// already there keeps that index, so an exported item edited in places changes only where it was
// edited (the palette holds a few colours twice). `solid` gets 1 where alpha is at least half;
// with `opaque` a clear pixel is refused.
bool ReadImage(const std::string &file, int w, int h, const std::string &what, bool opaque, const FgBytes &old,
               FgBytes &pixels, FgBytes &solid, int &remapped, double &distance, std::string &error)
{
    int pw = 0, ph = 0;
    std::vector<uint8_t> rgba, indices, clear;
    bool inPalette = false;
    remapped = 0;
    distance = 0;
    // The palette reading comes first because it keeps the exact indices. When it reports that the
    // PNG is not in the game's palette, the file is read a second time as RGBA, and only one of
    // indices and rgba is used below.
    if (!FG_ReadPngIndices(file, pw, ph, indices, clear, inPalette, error))
        return false;
    if (!inPalette && !FG_ReadPng(file, pw, ph, rgba, error))
        return false;
    if (pw != w || ph != h)
        return FG_Fail(error, "%s is %d x %d pixels; %s is %d x %d", file.c_str(), pw, ph, what.c_str(), w, h);
    pixels.assign((size_t)w * h, 0);
    solid.assign((size_t)w * h, 0);
    for (int i = 0; i < w * h; i++) {
        const bool drawn = inPalette ? !clear[(size_t)i] : rgba[4 * (size_t)i + 3] >= 128;
        if (!drawn) {
            if (opaque)
                return FG_Fail(error, "%s: pixel (%d, %d) is transparent; %s is opaque", file.c_str(), i % w, i / w,
                               what.c_str());
            // A clear pixel gets index 255 and keeps its 0 in solid, the same form in which
            // FG_ItemImage gives the clear pixels of a sprite.
            pixels[(size_t)i] = 255;
            continue;
        }
        solid[(size_t)i] = 1;
        if (inPalette) {
            pixels[(size_t)i] = indices[(size_t)i];
            continue;
        }
        const uint8_t *c = &rgba[4 * (size_t)i];
        // old is in row order like the PNG, so the same i finds the index that the item has at
        // this pixel now.
        const uint8_t *was = BASE_PALETTE[old[(size_t)i]];
        const uint8_t nearest = FG_NearestColour(c[0], c[1], c[2]);
        pixels[(size_t)i] = was[0] == c[0] && was[1] == c[1] && was[2] == c[2] ? old[(size_t)i] : nearest;
        const uint8_t *got = BASE_PALETTE[nearest];
        const int dr = c[0] - got[0], dg = c[1] - got[1], db = c[2] - got[2];
        // Only a pixel whose colour the palette lacks counts as remapped. For (100, 50, 20) with
        // (101, 52, 20) as its nearest, the differences are -1, -2 and 0, a distance of about 2.2;
        // the caller gets the largest of these.
        if (dr || dg || db) {
            remapped++;
            distance = std::max(distance, std::sqrt((double)(dr * dr + dg * dg + db * db)));
        }
    }
    return true;
}

// The page file's pages as read, for a rebuild around one changed page or sound.
std::vector<FgPage> PagesOf(const FgLoadedSet &set, uint32_t from, uint32_t to)
{
    std::vector<FgPage> pages;
    for (uint32_t i = from; i < to; i++) {
        // A sparse page goes into the list too, with no bytes and present false. Leaving it out
        // would renumber the pages after it, and the wall, sprite and sound numbers count pages.
        FgPage page;
        page.present = set.pages[i].present;
        if (const uint8_t *bytes = FG_LoadedPageBytes(set, i))
            page.bytes.assign(bytes, bytes + set.pages[i].size);
        pages.push_back(std::move(page));
    }
    return pages;
}

// Builds the whole page file from the list into files.vswap. The start numbers are the set's own,
// so the list must hold as many wall and sprite pages as the set does; only the sound part may
// change its page count.
bool WritePages(const FgLoadedSet &set, const std::vector<FgPage> &pages, FgDataFiles &files, std::string &error)
{
    if (pages.size() > 65535)
        return FG_Fail(error, "the page file would hold %zu pages, at most 65535 fit", pages.size());
    // Writing the bound as i + 1 keeps an empty list from wrapping below zero. A page over 65535
    // bytes is accepted when the next page is present, but before a sparse one its length would
    // rest on the 16-bit table entry.
    for (size_t i = 0; i + 1 < pages.size(); i++)
        if (pages[i].bytes.size() > 65535 && !pages[i + 1].present)
            return FG_Fail(error, "page %zu of %zu bytes comes before a sparse page, whose length table holds 16 bits", i,
                           pages[i].bytes.size());
    files.vswap = FG_WritePageFile(pages, set.spriteStart, set.soundStart);
    return true;
}

// Whether the set's tree is a tree (no node reached twice) with a code for every byte of `bytes`.
bool TreeCodes(const FgHuffTree &tree, const FgBytes &bytes)
{
    bool leaf[256] = {}, seen[255] = {};
    std::vector<uint32_t> stack{254};
    // The walk starts at the root, node 254. A link below 256 is a byte value, and one from 256 up
    // is node link - 256, so 300 leads to node 44. Refusing a node seen before ends the walk even
    // when damaged links form a loop.
    while (!stack.empty()) {
        const uint32_t node = stack.back();
        stack.pop_back();
        if (node >= 255 || seen[node])
            return false;
        seen[node] = true;
        for (int bit = 0; bit < 2; bit++) {
            const uint32_t next = tree.nodes[node][bit];
            if (next < 256)
                leaf[next] = true;
            else
                stack.push_back(next - 256);
        }
    }
    for (uint8_t b : bytes)
        if (!leaf[b])
            return false;
    return true;
}

// The graphics chunks of a set decoded, the picture-size table as the program decodes it.
bool DecodedChunks(const FgLoadedSet &set, std::vector<FgGrChunk> &chunks, std::string &error)
{
    // There is one offset more than there are chunks, since the last offset only ends the last
    // chunk. Absent chunks keep their slot, so an index here is still the chunk number.
    chunks.assign(set.grstarts.size() - 1, {});
    for (size_t c = 0; c < chunks.size(); c++) {
        uint32_t s, e;
        if (!FG_LoadedChunkSpan(set, (int)c, s, e))
            continue;
        chunks[c].present = true;
        chunks[c].sizeField = (int)c != set.numbering.tile8Chunk;
        // Chunk 0 is decoded here because its length comes from the numbering, 4 bytes for each
        // picture, and not from its size field. The 4 bytes of that field are stepped over, hence
        // the check that the chunk is at least that long.
        if (c == 0) {
            chunks[c].bytes.assign((size_t)set.numbering.picCount * 4, 0);
            if (e - s < 4 || !CA_HuffmanDecode(set.tree, set.files.vgagraph.data() + s + 4, e - s - 4,
                                               chunks[c].bytes.data(), (uint32_t)chunks[c].bytes.size()))
                return FG_Fail(error, "the picture-size table does not decode");
        } else if (!FG_LoadedChunk(set, (int)c, chunks[c].bytes, error))
            return false;
    }
    return true;
}

// A full-edition copy of the graphics of a one-episode set, for the program to play it with: the
// same pictures, fonts, tiles, demos and end texts under the full edition's numbers.
bool FullEditionGraphics(const FgLoadedSet &set, FgDataFiles &files, std::string &error)
{
    std::vector<FgGrChunk> chunks;
    if (!DecodedChunks(set, chunks, error))
        return false;
    const FgSet full{set.set.ext, set.set.episodes, false};
    const FgGfxNumbering to = FG_Numbering(false), from = set.numbering;
    std::vector<FgGrChunk> out((size_t)FG_GraphicsOffsetCount(full) - 1);
    out[0] = chunks[0];
    // The table is resized for the full edition's picture count and filled entry by entry in the
    // loop below, because the pictures stand in another order there.
    out[0].bytes.assign((size_t)to.picCount * 4, 0);
    for (int c = 1; c < 3; c++)
        out[(size_t)c] = chunks[(size_t)c];
    // c is a full-edition chunk number and source is the chunk in this set that supplies it. The
    // size entry must move with the picture: if chunk 10 came from chunk 8, table bytes 20 to 23
    // would go to bytes 28 to 31.
    for (int c = 3; c < 3 + to.picCount; c++) {
        const int source = FG_PicChunk(set.set, c);
        out[(size_t)c] = chunks[(size_t)source];
        std::copy(chunks[0].bytes.begin() + 4 * (source - 3), chunks[0].bytes.begin() + 4 * (source - 3) + 4,
                  out[0].bytes.begin() + 4 * (c - 3));
    }
    out[(size_t)to.tile8Chunk] = chunks[(size_t)from.tile8Chunk];
    for (int d = 0; d < FG_DEMOCOUNT; d++)
        out[(size_t)(to.demoChunk + d)] = chunks[(size_t)(from.demoChunk + d)];
    // Only the episodes that the set has bring an end text; the other end-text slots stay as they
    // were built.
    for (int e = 0; e < set.set.episodes; e++)
        out[(size_t)(to.endTextChunk + e)] = chunks[(size_t)(from.endTextChunk + e)];
    FG_WriteGraphicsArchive(out, out.size() + 1, files.vgadict, files.vgahead, files.vgagraph);
    return true;
}

// Puts new bytes into one chunk of files, which must still equal set.files on entry, because the
// chunk's span and the offsets are taken from set. The short way splices the coded chunk in and
// moves the later offsets; the long way codes the entire archive again with a new tree. Afterwards
// the offsets in set no longer fit files, so the caller has to parse the files again before the
// next change.
bool ReplaceGraphicsChunk(const FgLoadedSet &set, int chunk, const FgBytes &bytes, FgDataFiles &files,
                          std::string &error)
{
    FgHuffTree tree;
    for (int i = 0; i < HUFFNODES; i++) {
        tree.nodes[i][0] = set.tree[i].bit0;
        tree.nodes[i][1] = set.tree[i].bit1;
    }
    uint32_t start, end;
    if (FG_LoadedChunkSpan(set, chunk, start, end) && TreeCodes(tree, bytes)) {
        FgBytes coded;
        // The chunk starts with its decoded length in 4 bytes, ahead of the Huffman bits.
        FG_Put32(coded, (uint32_t)bytes.size());
        FG_Append(coded, FG_HuffmanEncode(tree, bytes.data(), bytes.size()));
        const int64_t delta = (int64_t)coded.size() - (int64_t)(end - start);
        FgBytes &graph = files.vgagraph;
        graph.erase(graph.begin() + start, graph.begin() + end);
        graph.insert(graph.begin() + start, coded.begin(), coded.end());
        // Offsets from the old end onward move by delta, and the chunk's own start stays. If a
        // chunk at 1000 to 1300 is coded in 340 bytes, delta is 40 and the next chunk goes from
        // 1300 to 1340. Absent chunks, marked -1, must not be moved.
        for (size_t i = 0; i < set.grstarts.size(); i++) {
            const int32_t at = set.grstarts[i];
            if (at < 0 || (uint32_t)at < end)
                continue;
            if (at + delta >= 0xFFFFFF)
                return FG_Fail(error, "the graphics chunks would take more than 3-byte offsets reach");
            // An offset takes 3 bytes, low byte first: the low 16 bits go in here and the top 8
            // bits on the next line.
            FG_Set16(files.vgahead, 3 * i, (uint32_t)(at + delta));
            files.vgahead[3 * i + 2] = (uint8_t)((at + delta) >> 16);
        }
        return true;
    }
    // A tree without a code for some byte: every chunk is coded afresh with a tree of its own.
    std::vector<FgGrChunk> chunks;
    if (!DecodedChunks(set, chunks, error))
        return false;
    chunks[(size_t)chunk].present = true;
    chunks[(size_t)chunk].sizeField = true;
    chunks[(size_t)chunk].bytes = bytes;
    FG_WriteGraphicsArchive(chunks, set.grstarts.size(), files.vgadict, files.vgahead, files.vgagraph);
    if (files.vgagraph.size() >= 0xFFFFFF)
        return FG_Fail(error, "the graphics chunks would take more than 3-byte offsets reach");
    return true;
}

// Reads the PNG against the item as it is now, then stores it in the way its kind needs. Only
// files is changed; FG_EditItem takes it into the set later. With --exact, the first colour
// outside the palette is enough to refuse the image, before files is touched.
bool ImportImage(FgEdit &edit, const std::string &option, int n, const std::string &file, FgDataFiles &files,
                 std::string &error)
{
    const FgLoadedSet &set = edit.set;
    FgBytes pixels, solid;
    int remapped = 0;
    double distance = 0;
    if (!FG_ReadItemImage(set, option, n, file, pixels, solid, remapped, distance, error))
        return false;
    if (remapped && edit.options.exact)
        return FG_Fail(error, "%s: %d pixels are not in the game's palette (--exact takes only its colours)", file.c_str(),
                       remapped);
    if (remapped)
        edit.notes.push_back(FG_Format("%s: %d pixels not in the game's palette mapped to their nearest colours "
                                       "(largest distance %.1f)", file.c_str(), remapped, distance));
    if (option == "--wall") {
        // FG_ReadItemImage has already refused a sparse page or one under 4096 bytes, so the loop
        // stays inside the page. Pages store columns while PNG pixels come in rows: the pixel at x
        // 2, y 5 is read from index 322 and written to byte 133.
        uint8_t *to = files.vswap.data() + set.pages[(size_t)n].offset;
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++)
                to[x * 64 + y] = pixels[(size_t)y * 64 + x];
        return true;
    }
    if (option == "--sprite") {
        uint8_t columns[4096], drawn[4096];
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) {
                columns[x * 64 + y] = pixels[(size_t)y * 64 + x];
                drawn[x * 64 + y] = solid[(size_t)y * 64 + x];
            }
        // An encoded sprite can have another length than the old one, which shifts every page
        // behind it, so the page file is rebuilt rather than written over.
        std::vector<FgPage> pages = PagesOf(set, 0, (uint32_t)set.pages.size());
        pages[set.spriteStart + (size_t)n].present = true;
        pages[set.spriteStart + (size_t)n].bytes = FG_EncodeSpriteMasked(columns, drawn);
        return WritePages(set, pages, files, error);
    }
    int w = 0, h = 0;
    FgBytes old;
    // This call is for the width and height alone. It has succeeded once already inside
    // FG_ReadItemImage on the same set, so its result is not looked at again.
    FG_LoadedPicture(set, n, w, h, old, error);
    return ReplaceGraphicsChunk(set, n, FG_Planarize(pixels.data(), w, h), files, error);
}

// Replaces one digitized sound by laying out all of them anew, since a sound of another length
// moves the pages of those after it and the page list that describes them.
bool ImportSound(FgEdit &edit, int n, const std::string &file, FgDataFiles &files, std::string &error)
{
    const FgLoadedSet &set = edit.set;
    if (n < 0 || (size_t)n >= set.digis.size())
        return FG_Fail(error, "the set has no digitized sound %d (sounds 0-%zu)", n, set.digis.size() - 1);
    FgBytes bytes;
    if (!FG_ReadFile(file, bytes))
        return FG_Fail(error, "can't read %s", file.c_str());
    FgWavSound wav;
    std::string problem;
    if (!FG_ParseWav(bytes, wav, problem))
        return FG_Fail(error, "%s: %s", file.c_str(), problem.c_str());
    // The division drops the remainder: at 44100 Hz, 2645999 samples count as 59 seconds and pass,
    // while 2646000 count as 60 and are refused.
    if (wav.samples.size() / wav.rate >= DIGIMAXSECONDS)
        return FG_Fail(error, "%s lasts %zu seconds; a digitized sound lasts less than %u", file.c_str(),
                       wav.samples.size() / wav.rate, DIGIMAXSECONDS);
    std::vector<FgDigiSound> sounds(set.digis.size());
    for (size_t d = 0; d < sounds.size(); d++)
        sounds[d].samples = FG_LoadedDigiSamples(set, (int)d);
    // The sound is resampled to the game's rate first and turned into unsigned 8-bit samples
    // afterwards, the form that the other sounds in the list already have.
    sounds[(size_t)n].samples = FG_Unsigned8(FG_Resample(wav.samples, wav.rate, FG_DIGIRATE));
    // Walls and sprites are kept as they are. The sound-info page has to be pushed last, because
    // FG_LoadPageFile takes the list of sounds from the last page of the file.
    std::vector<FgPage> pages = PagesOf(set, 0, set.soundStart);
    FgPage info;
    FG_DigiPages(sounds, FG_SOUNDPAGESIZE, pages, info);
    pages.push_back(std::move(info));
    return WritePages(set, pages, files, error);
}

// Takes a level source only when it names the slot it is meant for and passes the chosen check,
// then leaves the storing to FG_EditMap. Map 13, for example, must be episode 2 level 4, as both
// numbers in the source count from 1.
bool ImportLevel(FgEdit &edit, int n, const std::string &file, std::string &error)
{
    const FgLoadedSet &set = edit.set;
    if (n < 0 || n >= set.set.episodes * 10)
        return FG_Fail(error, "the set has no map %d (maps 0-%d)", n, set.set.episodes * 10 - 1);
    LvLevel level;
    if (!LV_ReadLevelFile(file, &level, &error))
        return false;
    if (level.episode != n / 10 + 1 || level.level != n % 10 + 1)
        return FG_Fail(error, "%s is episode %d level %d; map %d is episode %d level %d", file.c_str(), level.episode,
                       level.level, n, n / 10 + 1, n % 10 + 1);
    // All broken rules are reported together, one to a line, so that a level can be put right in
    // one go.
    const std::vector<LvProblem> problems = FG_CheckLevel(level, file, edit.options.check, set.spriteStart);
    if (!problems.empty()) {
        error = file + ": the level breaks " + std::to_string(problems.size()) + " rule(s) of the " +
                FG_CheckName(edit.options.check, file) + " check:";
        for (const LvProblem &p : problems)
            error += "\n  " + LV_FormatProblem(level, p);
        return false;
    }
    return FG_EditMap(edit, n, level, error);
}

// The name a level source can carry (1..15 printable characters, no blanks at either end), and a
// comment when it is not the header's own.
std::string SourceName(const std::string &header, int slot, std::string &comment)
{
    std::string name;
    // A byte outside printable ASCII becomes a question mark instead of vanishing, so the name
    // keeps its length.
    for (char c : header)
        name += c >= ' ' && c < 127 ? c : '?';
    const size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(' ') + 1 - first);
    if (name.size() > (size_t)LV_NAME_MAX)
        name.resize((size_t)LV_NAME_MAX);
    // Cutting at the maximum length can leave a blank at the new end, so the end is trimmed once
    // more.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (name.empty())
        name = "Map " + std::to_string(slot);
    // The note shows the header's bytes unaltered. A header of two blanks, Boss Room and a byte 1
    // gives the name "Boss Room?", and the note spells that last byte as \x01.
    if (name != header) {
        std::string shown;
        // The character is unsigned here because a negative char would be widened and print as
        // \xFFFFFF80 instead of \x80.
        for (unsigned char c : header) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += c >= ' ' && c < 127 ? std::string(1, (char)c) : std::string(hex);
        }
        comment = "; The map's header names it \"" + shown + "\"; a level name is 1 to 15 printable characters.\n";
    }
    return name;
}

}  // namespace

// Turns a map slot into a level that can be written as source. slot must lie within set.maps.
// SourceName keeps the name short enough for level.name with its closing zero; the note about a
// changed name is handed over only if the caller asks for it.
LvLevel FG_LevelOfMap(const FgLoadedSet &set, int slot, std::string *comment)
{
    LvLevel level{};
    std::string note;
    const std::string name = SourceName(set.maps[(size_t)slot].name, slot, note);
    memcpy(level.name, name.c_str(), name.size() + 1);
    level.episode = slot / 10 + 1;
    level.level = slot % 10 + 1;
    level.parSeconds = LV_ParSeconds(level.episode, level.level);
    memcpy(level.plane, set.maps[(size_t)slot].planes, sizeof level.plane);
    if (comment)
        *comment = note;
    return level;
}

// Starts an edit from the set in dir. Whatever edit held before is dropped first, even when the
// loading then fails. The marks in mapChanged start out false, one for each map slot, and
// FG_EditMap sets them for FG_RecordChangedDemos to read.
bool FG_BeginEdit(const std::string &dir, const FgEditOptions &options, FgEdit &edit, std::string &error)
{
    edit = FgEdit{};
    edit.options = options;
    if (!FG_LoadSet(dir, edit.set, error))
        return false;
    edit.mapChanged.assign(edit.set.maps.size(), false);
    return true;
}

// Gives an item's present image in row order, with drawn set to 1 where it is opaque, and refuses
// an item that the set lacks. Walls and sprites are numbered from 0, but pictures by chunk from 3:
// with 130 pictures, 3 to 132 are valid.
bool FG_ItemImage(const FgLoadedSet &set, const std::string &option, int n, int &w, int &h, FgBytes &old,
                  FgBytes &drawn, std::string &error)
{
    w = h = 64;
    if (option == "--wall") {
        if (n < 0 || (uint32_t)n >= set.spriteStart)
            return FG_Fail(error, "the set has no wall page %d (wall pages 0-%u)", n, set.spriteStart - 1);
        const uint8_t *page = FG_LoadedPageBytes(set, (uint32_t)n);
        if (!page || set.pages[(size_t)n].size < 4096)
            return FG_Fail(error, "wall page %d of the set is sparse or short; it takes no image", n);
        old.assign(4096, 0);
        drawn.assign(4096, 1);
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++)
                old[(size_t)y * 64 + x] = page[x * 64 + y];
        return true;
    }
    if (option == "--sprite") {
        const uint32_t sprites = set.soundStart - set.spriteStart;
        if (n < 0 || (uint32_t)n >= sprites)
            return FG_Fail(error, "the set has no sprite %d (sprites 0-%u)", n, sprites - 1);
        uint8_t columns[4096], solid[4096];
        if (!FG_LoadedSprite(set, n, columns, solid, error))
            return false;
        old.assign(4096, 0);
        drawn.assign(4096, 0);
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) {
                old[(size_t)y * 64 + x] = solid[x * 64 + y] ? columns[x * 64 + y] : 255;
                drawn[(size_t)y * 64 + x] = solid[x * 64 + y];
            }
        return true;
    }
    if (n < 3 || n >= 3 + set.numbering.picCount)
        return FG_Fail(error, "chunk %d is no picture (pictures are chunks 3-%d)", n, set.numbering.picCount + 2);
    if (!FG_LoadedPicture(set, n, w, h, old, error))
        return false;
    drawn.assign(old.size(), 1);
    return true;
}

// The present image has to come first: it proves that the item exists, gives the size that the PNG
// must have, and supplies the indices that unchanged pixels keep. Only a sprite may have clear
// pixels.
bool FG_ReadItemImage(const FgLoadedSet &set, const std::string &option, int n, const std::string &file,
                      FgBytes &pixels, FgBytes &solid, int &remapped, double &distance, std::string &error)
{
    int w = 0, h = 0;
    FgBytes old, drawn;
    return FG_ItemImage(set, option, n, w, h, old, drawn, error) &&
           ReadImage(file, w, h, ItemName(option, n), option != "--sprite", old, pixels, solid, remapped, distance, error);
}

// Applies one change as a whole or not at all: the work is done on copies, and edit.set is
// replaced only after the changed files have been parsed without error.
bool FG_EditItem(FgEdit &edit, const std::string &option, int n, const std::string &file, std::string &error)
{
    FgDataFiles files = edit.set.files;
    bool done;
    // Images and sounds only alter files and go on to the parse below. A level returns at once,
    // because FG_EditMap stores its own result in edit.set, and going on would put back the files
    // copied before it.
    if (option == "--wall" || option == "--sprite" || option == "--picture")
        done = ImportImage(edit, option, n, file, files, error);
    else if (option == "--sound")
        done = ImportSound(edit, n, file, files, error);
    else if (option == "--level")
        return ImportLevel(edit, n, file, error);
    else
        return FG_Fail(error, "%s is no kind of item", option.c_str());
    if (!done)
        return false;
    // The parse refreshes page positions, chunk offsets and map headers along with the bytes, so
    // the next edit does not work from stale ones.
    FgLoadedSet changed = edit.set;
    changed.files = std::move(files);
    if (!FG_ParseSetFiles(changed, error))
        return false;
    edit.set = std::move(changed);
    return true;
}

// Appends both planes and a new header to the map archive and points the slot's directory entry at
// that header. The old data stays where it is, unused, so no other map's offset changes, but the
// archive grows with each edit.
bool FG_EditMap(FgEdit &edit, int n, const LvLevel &level, std::string &error)
{
    FgLoadedSet changed = edit.set;
    FgBytes &maps = changed.files.gamemaps;
    const FgLoadedMap &was = edit.set.maps[(size_t)n];
    // The old header is the starting point, so fields not set below keep their values. An empty
    // slot starts from zeros.
    FgBytes header(38, 0);
    if (was.present)
        std::copy(maps.begin() + was.header, maps.begin() + was.header + 38, header.begin());
    for (int p = 0; p < 2; p++) {
        const FgBytes plane = FG_CompressPlane(level.plane[p], changed.rlewtag);
        if (plane.size() > 0xFFFF)
            return FG_Fail(error, "map %d: plane %d compresses to %zu bytes, more than a map header can give", n, p,
                           plane.size());
        // The header holds plane offsets from byte 0, 4 bytes each, and compressed lengths from
        // byte 12, 2 bytes each. The offset is the archive's size before the append, so it must be
        // set before the plane goes in.
        FG_Set32(header, 4 * (size_t)p, (uint32_t)maps.size());
        FG_Set16(header, 12 + 2 * (size_t)p, (uint32_t)plane.size());
        FG_Append(maps, plane);
    }
    // The name goes where the map's header keeps it: after a width and height of 64, or at once.
    const bool sized = was.present && FG_Get16(&header[18]) == 64 && FG_Get16(&header[20]) == 64;
    const size_t name = sized ? 22 : 18;
    // Clearing up to the end of the header removes the tail of a longer old name and leaves a zero
    // behind the new one. From byte 22 there are 16 bytes, room for 15 characters and that zero.
    std::fill(header.begin() + (long)name, header.end(), 0);
    std::copy(level.name, level.name + strlen(level.name), header.begin() + (long)name);
    const uint32_t at = (uint32_t)maps.size();
    if (maps.size() > 0x7FFFFFFF - header.size())
        return FG_Fail(error, "the map archive would grow past what its offsets reach");
    FG_Append(maps, header);
    // The directory follows the 2-byte tag with 4 bytes for each slot, so map 3 has its entry at
    // byte 14.
    FG_Set32(changed.files.maphead, 2 + 4 * (size_t)n, at);
    if (!FG_ParseSetFiles(changed, error))
        return false;
    edit.set = std::move(changed);
    edit.mapChanged[(size_t)n] = true;
    return true;
}

// Records anew each demo that plays a changed map, as its stored key presses were made for the old
// layout. Call it after the last map edit and before FG_WriteEditedSet; a map changed later would
// leave its demo out of step again.
bool FG_RecordChangedDemos(FgEdit &edit, std::string &error)
{
    std::vector<int> maps, stale;
    for (int d = 0; d < FG_DEMOCOUNT; d++) {
        FgBytes demo;
        std::string unused;
        // The first byte of a demo is the number of its map. A demo that is absent, empty or does
        // not decode gives -1 and is passed over.
        const int map = FG_LoadedChunk(edit.set, edit.set.numbering.demoChunk + d, demo, unused) && !demo.empty() ? demo[0] : -1;
        const bool changed = map >= 0 && (size_t)map < edit.mapChanged.size() && edit.mapChanged[(size_t)map];
        // maps keeps one entry for each demo, with -1 for those to leave alone, because
        // FG_RecordDemos goes by position and skips negative entries.
        maps.push_back(changed ? map : -1);
        if (changed)
            stale.push_back(d);
    }
    if (stale.empty())
        return true;
    // The program plays the full edition's numbering; the simulation does not look at the graphics.
    FgDataFiles files = edit.set.files;
    if (edit.set.set.share && !FullEditionGraphics(edit.set, files, error))
        return false;
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char scratch[] = "/tmp/brakmoor-forge-XXXXXX";
    if (!mkdtemp(scratch))
        return FG_Fail(error, "no scratch directory to record the demos in");
    bool written = true;
    for (int i = 0; i < 8 && written; i++)
        written = FG_WriteFile(std::string(scratch) + "/" + FG_DATAFILES[i] + "." + edit.set.set.ext, FG_DataFile(files, i));
    std::vector<FgDemo> demos;
    const bool recorded = written && FG_RecordDemos(scratch, maps, demos, error);
    std::error_code removed;
    // The scratch set is removed before either result is looked at, so the failure paths below
    // clean up too. The error code keeps a failed removal from throwing.
    std::filesystem::remove_all(scratch, removed);
    if (!written)
        return FG_Fail(error, "can't write the scratch set to record the demos in");
    if (!recorded)
        return false;
    // The demos go into the set's own files and numbering, not into the full-edition copy. Each
    // one is parsed in before the next, since a demo of another length moves the chunks behind it
    // and the next splice needs their new offsets.
    for (int d : stale) {
        FgLoadedSet changed = edit.set;
        if (!ReplaceGraphicsChunk(edit.set, edit.set.numbering.demoChunk + d, demos[(size_t)d].bytes, changed.files,
                                     error) ||
            !FG_ParseSetFiles(changed, error))
            return false;
        edit.set = std::move(changed);
        edit.notes.push_back(FG_Format("demo %d plays map %d, which changed: recorded again on the new map", d,
                                       maps[(size_t)d]));
    }
    return true;
}

// Tells whether out can take the new set: a path that does not exist yet, or an empty directory.
bool FG_CheckNewSetDir(const std::string &dir, const std::string &out, std::string &error)
{
    struct stat in, there;
    if (stat(out.c_str(), &there) != 0)
        return true;
    // Comparing device and inode also recognises the source directory under another spelling or
    // through a symbolic link.
    if (stat(dir.c_str(), &in) == 0 && in.st_dev == there.st_dev && in.st_ino == there.st_ino)
        return FG_Fail(error, "%s is the set being imported into; the new set needs a directory of its own", out.c_str());
    std::error_code failed;
    // If the directory cannot be read, is_empty returns false, and the path is refused like a full
    // one.
    if (!S_ISDIR(there.st_mode) || !std::filesystem::is_empty(out, failed))
        return FG_Fail(error, "%s already holds something; give a new or empty directory for the new set", out.c_str());
    return true;
}

bool FG_WriteEditedSet(const FgEdit &edit, const std::string &out, std::string &error)
{
    const std::filesystem::path target = std::filesystem::absolute(out);
    std::error_code failed;
    std::filesystem::create_directories(target.parent_path(), failed);
    // The scratch directory has the same parent as the target, because rename cannot move a
    // directory to another file system. For mods/new it is mods/.new.part followed by six
    // characters that mkdtemp picks.
    std::string scratch = (target.parent_path() / ("." + target.filename().string() + ".partXXXXXX")).string();
    if (failed || !mkdtemp(scratch.data()))
        return FG_Fail(error, "can't create a directory beside %s", out.c_str());
    // A copy is needed because FG_DataFile takes the files by non-const reference while edit is
    // const.
    FgDataFiles files = edit.set.files;
    for (int i = 0; i < 8; i++) {
        const std::string path = scratch + "/" + FG_DATAFILES[i] + "." + edit.set.set.ext;
        if (!FG_WriteFile(path, FG_DataFile(files, i))) {
            std::filesystem::remove_all(scratch, failed);
            return FG_Fail(error, "can't write %s", path.c_str());
        }
    }
    // rename may replace an empty directory but fails on one that holds something, so files that
    // appeared in the target since FG_CheckNewSetDir are not overwritten.
    if (rename(scratch.c_str(), target.c_str()) != 0) {
        std::filesystem::remove_all(scratch, failed);
        return FG_Fail(error, "can't put the new set into %s: %s", out.c_str(), strerror(errno));
    }
    return true;
}
