// --import: a new data set with one item of an existing one replaced, everything else as it was.
//
// Each kind changes as little of the set as it can: a wall page is written over in place (a wall
// is always 4096 bytes); a sprite or a digitized sound rebuilds the page file around the other
// pages' bytes; a picture is coded with the set's own Huffman tree where that tree can code it, so
// only that chunk and the offsets after it change; a level's planes and header are appended to the
// map archive and its directory entry pointed at them. Every input is checked before anything is
// written, and the new set is written into a scratch directory beside NEWDIR that is renamed into
// place at the end, so a refusal or a failed write leaves nothing behind.
#include "commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "formats/png_read.h"
#include "audio/digitized.h"
#include "formats/wav.h"
#include "bytes.h"
#include "formats/map_archive.h"
#include "formats/pagefile.h"
#include "levels/validate.h"
#include "video/palette.h"

namespace {

constexpr uint32_t DIGIMAXSECONDS = 60;

// A PNG of exactly w x h mapped to the palette. A pixel whose colour is that of the index already
// there keeps that index, so an exported item edited in places changes only where it was edited
// (the palette holds a few colours twice). `solid` gets 1 where alpha is at least half; with
// `opaque` a clear pixel is refused.
bool ReadImage(const std::string &file, int w, int h, const char *what, bool opaque, const uint8_t *old,
               FgBytes &pixels, FgBytes &solid, std::string &error)
{
    int pw = 0, ph = 0;
    std::vector<uint8_t> rgba;
    if (!FG_ReadPng(file, pw, ph, rgba, error))
        return false;
    if (pw != w || ph != h)
        return FG_Fail(error, "%s is %d x %d pixels; %s is %d x %d", file.c_str(), pw, ph, what, w, h);
    pixels.assign((size_t)w * h, 0);
    solid.assign((size_t)w * h, 0);
    for (int i = 0; i < w * h; i++) {
        const uint8_t *c = &rgba[4 * (size_t)i];
        if (c[3] < 128) {
            if (opaque)
                return FG_Fail(error, "%s: pixel (%d, %d) is transparent; %s is opaque", file.c_str(), i % w, i / w, what);
            continue;
        }
        solid[(size_t)i] = 1;
        const uint8_t *was = BASE_PALETTE[old[i]];
        pixels[(size_t)i] = was[0] == c[0] && was[1] == c[1] && was[2] == c[2] ? old[i] : FG_NearestColour(c[0], c[1], c[2]);
    }
    return true;
}

// The page file's pages as read, for a rebuild around one changed page or sound.
std::vector<FgPage> PagesOf(const FgLoadedSet &set, uint32_t from, uint32_t to)
{
    std::vector<FgPage> pages;
    for (uint32_t i = from; i < to; i++) {
        FgPage page;
        page.present = set.pages[i].present;
        if (const uint8_t *bytes = FG_LoadedPageBytes(set, i))
            page.bytes.assign(bytes, bytes + set.pages[i].size);
        pages.push_back(std::move(page));
    }
    return pages;
}

bool WritePages(const FgLoadedSet &set, const std::vector<FgPage> &pages, FgDataFiles &files, std::string &error)
{
    if (pages.size() > 65535)
        return FG_Fail(error, "the page file would hold %zu pages, at most 65535 fit", pages.size());
    for (size_t i = 0; i + 1 < pages.size(); i++)
        if (pages[i].bytes.size() > 65535 && !pages[i + 1].present)
            return FG_Fail(error, "page %zu of %zu bytes comes before a sparse page, whose length table holds 16 bits", i,
                        pages[i].bytes.size());
    files.vswap = FG_WritePageFile(pages, set.spriteStart, set.soundStart);
    return true;
}

bool ImportWall(const FgLoadedSet &set, int n, const std::string &file, FgDataFiles &files, std::string &error)
{
    if (n < 0 || (uint32_t)n >= set.spriteStart)
        return FG_Fail(error, "the set has no wall page %d (wall pages 0-%u)", n, set.spriteStart - 1);
    const uint8_t *page = FG_LoadedPageBytes(set, (uint32_t)n);
    if (!page || set.pages[(size_t)n].size < 4096)
        return FG_Fail(error, "wall page %d of the set is sparse or short; it takes no image", n);
    uint8_t old[4096];
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++)
            old[y * 64 + x] = page[x * 64 + y];
    FgBytes pixels, solid;
    if (!ReadImage(file, 64, 64, ("wall page " + std::to_string(n)).c_str(), true, old, pixels, solid, error))
        return false;
    uint8_t *to = files.vswap.data() + set.pages[(size_t)n].offset;
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++)
            to[x * 64 + y] = pixels[(size_t)y * 64 + x];
    return true;
}

bool ImportSprite(const FgLoadedSet &set, int n, const std::string &file, FgDataFiles &files, std::string &error)
{
    const uint32_t sprites = set.soundStart - set.spriteStart;
    if (n < 0 || (uint32_t)n >= sprites)
        return FG_Fail(error, "the set has no sprite %d (sprites 0-%u)", n, sprites - 1);
    uint8_t columns[4096], drawn[4096], old[4096];
    if (!FG_LoadedSprite(set, n, columns, drawn, error))
        return false;
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++)
            old[y * 64 + x] = drawn[x * 64 + y] ? columns[x * 64 + y] : 255;
    FgBytes pixels, solid;
    if (!ReadImage(file, 64, 64, ("sprite " + std::to_string(n)).c_str(), false, old, pixels, solid, error))
        return false;
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            columns[x * 64 + y] = pixels[(size_t)y * 64 + x];
            drawn[x * 64 + y] = solid[(size_t)y * 64 + x];
        }
    std::vector<FgPage> pages = PagesOf(set, 0, (uint32_t)set.pages.size());
    pages[set.spriteStart + (size_t)n].present = true;
    pages[set.spriteStart + (size_t)n].bytes = FG_EncodeSpriteMasked(columns, drawn);
    return WritePages(set, pages, files, error);
}

bool ImportSound(const FgLoadedSet &set, int n, const std::string &file, FgDataFiles &files, std::string &error)
{
    if (n < 0 || (size_t)n >= set.digis.size())
        return FG_Fail(error, "the set has no digitized sound %d (sounds 0-%zu)", n, set.digis.size() - 1);
    FgBytes bytes;
    if (!FG_ReadFile(file, bytes))
        return FG_Fail(error, "can't read %s", file.c_str());
    FgWavSound wav;
    std::string problem;
    if (!FG_ParseWav(bytes, wav, problem))
        return FG_Fail(error, "%s: %s", file.c_str(), problem.c_str());
    if (wav.samples.size() / wav.rate >= DIGIMAXSECONDS)
        return FG_Fail(error, "%s lasts %zu seconds; a digitized sound lasts less than %u", file.c_str(),
                    wav.samples.size() / wav.rate, DIGIMAXSECONDS);
    std::vector<FgDigiSound> sounds(set.digis.size());
    for (size_t d = 0; d < sounds.size(); d++)
        sounds[d].samples = FG_LoadedDigiSamples(set, (int)d);
    sounds[(size_t)n].samples = FG_Unsigned8(FG_Resample(wav.samples, wav.rate, FG_DIGIRATE));
    std::vector<FgPage> pages = PagesOf(set, 0, set.soundStart);
    FgPage info;
    FG_DigiPages(sounds, FG_SOUNDPAGESIZE, pages, info);
    pages.push_back(std::move(info));
    return WritePages(set, pages, files, error);
}

// Whether the set's tree is a tree (no node reached twice) with a code for every byte of `bytes`.
bool TreeCodes(const FgHuffTree &tree, const FgBytes &bytes)
{
    bool leaf[256] = {}, seen[255] = {};
    std::vector<uint32_t> stack{254};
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

bool ReplaceGraphicsChunk(const FgLoadedSet &set, int chunk, const FgBytes &bytes, FgDataFiles &files, std::string &error)
{
    FgHuffTree tree;
    for (int i = 0; i < HUFFNODES; i++) {
        tree.nodes[i][0] = set.tree[i].bit0;
        tree.nodes[i][1] = set.tree[i].bit1;
    }
    uint32_t start, end;
    FG_LoadedChunkSpan(set, chunk, start, end);
    if (TreeCodes(tree, bytes)) {
        FgBytes coded;
        FG_Put32(coded, (uint32_t)bytes.size());
        FG_Append(coded, FG_HuffmanEncode(tree, bytes.data(), bytes.size()));
        const int64_t delta = (int64_t)coded.size() - (int64_t)(end - start);
        FgBytes &graph = files.vgagraph;
        graph.erase(graph.begin() + start, graph.begin() + end);
        graph.insert(graph.begin() + start, coded.begin(), coded.end());
        for (size_t i = 0; i < set.grstarts.size(); i++) {
            const int32_t at = set.grstarts[i];
            if (at < 0 || (uint32_t)at < end)
                continue;
            if (at + delta >= 0xFFFFFF)
                return FG_Fail(error, "the graphics chunks would take more than 3-byte offsets reach");
            FG_Set16(files.vgahead, 3 * i, (uint32_t)(at + delta));
            files.vgahead[3 * i + 2] = (uint8_t)((at + delta) >> 16);
        }
        return true;
    }
    // A tree without a code for some colour: every chunk is coded afresh with a tree of its own.
    std::vector<FgGrChunk> chunks(set.grstarts.size() - 1);
    for (size_t c = 0; c < chunks.size(); c++) {
        uint32_t s, e;
        if (!FG_LoadedChunkSpan(set, (int)c, s, e))
            continue;
        chunks[c].present = true;
        chunks[c].sizeField = (int)c != set.numbering.tile8Chunk;
        if ((int)c == chunk)
            chunks[c].bytes = bytes;
        else if (c == 0) {
            chunks[c].bytes.assign((size_t)set.numbering.picCount * 4, 0);   // decoded as the program decodes it
            if (!CA_HuffmanDecode(set.tree, set.files.vgagraph.data() + s + 4, e - s - 4, chunks[c].bytes.data(),
                                  (uint32_t)chunks[c].bytes.size()))
                return FG_Fail(error, "the picture-size table does not decode");
        } else if (!FG_LoadedChunk(set, (int)c, chunks[c].bytes, error))
            return false;
    }
    FG_WriteGraphicsArchive(chunks, set.grstarts.size(), files.vgadict, files.vgahead, files.vgagraph);
    if (files.vgagraph.size() >= 0xFFFFFF)
        return FG_Fail(error, "the graphics chunks would take more than 3-byte offsets reach");
    return true;
}

bool ImportPicture(const FgLoadedSet &set, int n, const std::string &file, FgDataFiles &files, std::string &error)
{
    int w = 0, h = 0;
    FgBytes old;
    if (n < 3 || n >= 3 + set.numbering.picCount)
        return FG_Fail(error, "chunk %d is no picture (pictures are chunks 3-%d)", n, set.numbering.picCount + 2);
    if (!FG_LoadedPicture(set, n, w, h, old, error))
        return false;
    FgBytes pixels, solid;
    if (!ReadImage(file, w, h, ("picture " + std::to_string(n)).c_str(), true, old.data(), pixels, solid, error))
        return false;
    return ReplaceGraphicsChunk(set, n, FG_Planarize(pixels.data(), w, h), files, error);
}

bool ImportLevel(const FgLoadedSet &set, int n, const std::string &file, FgDataFiles &files, std::string &error)
{
    if (n < 0 || n >= set.set.episodes * 10)
        return FG_Fail(error, "the set has no map %d (maps 0-%d)", n, set.set.episodes * 10 - 1);
    FgBytes bytes;
    if (!FG_ReadFile(file, bytes))
        return FG_Fail(error, "can't read %s", file.c_str());
    LvLevel level;
    if (!LV_ParseText(std::string(bytes.begin(), bytes.end()), file, &level, &error))
        return false;
    if (level.episode != n / 10 + 1 || level.level != n % 10 + 1)
        return FG_Fail(error, "%s is episode %d level %d; map %d is episode %d level %d", file.c_str(), level.episode,
                    level.level, n, n / 10 + 1, n % 10 + 1);
    const std::vector<LvProblem> problems = LV_Validate(level);
    if (!problems.empty()) {
        error = file + ": the level breaks " + std::to_string(problems.size()) + " rule(s):";
        for (const LvProblem &p : problems)
            error += "\n  " + LV_FormatProblem(level, p);
        return false;
    }
    FgBytes &maps = files.gamemaps;
    const FgLoadedMap &was = set.maps[(size_t)n];
    FgBytes header(38, 0);
    if (was.present)
        std::copy(maps.begin() + was.header, maps.begin() + was.header + 38, header.begin());
    for (int p = 0; p < 2; p++) {
        const FgBytes plane = FG_CompressPlane(level.plane[p], set.rlewtag);
        if (plane.size() > 0xFFFF)
            return FG_Fail(error, "%s: plane %d compresses to %zu bytes, more than a map header can give", file.c_str(), p,
                        plane.size());
        FG_Set32(header, 4 * (size_t)p, (uint32_t)maps.size());
        FG_Set16(header, 12 + 2 * (size_t)p, (uint32_t)plane.size());
        FG_Append(maps, plane);
    }
    // The name goes where the map's header keeps it: after a width and height of 64, or at once.
    const bool sized = was.present && FG_Get16(&header[18]) == 64 && FG_Get16(&header[20]) == 64;
    const size_t name = sized ? 22 : 18;
    std::fill(header.begin() + (long)name, header.end(), 0);
    std::copy(level.name, level.name + strlen(level.name), header.begin() + (long)name);
    const uint32_t at = (uint32_t)maps.size();
    if (maps.size() > 0x7FFFFFFF - header.size())
        return FG_Fail(error, "the map archive would grow past what its offsets reach");
    FG_Append(maps, header);
    FG_Set32(files.maphead, 2 + 4 * (size_t)n, at);
    return true;
}

// Where NEWDIR may go: a new or empty directory that is not the input set's.
bool CheckOut(const std::string &dir, const std::string &out, std::string &error)
{
    struct stat in, there;
    if (stat(out.c_str(), &there) != 0)
        return true;
    if (stat(dir.c_str(), &in) == 0 && in.st_dev == there.st_dev && in.st_ino == there.st_ino)
        return FG_Fail(error, "%s is the set being imported into; the new set needs a directory of its own", out.c_str());
    std::error_code failed;
    if (!S_ISDIR(there.st_mode) || !std::filesystem::is_empty(out, failed))
        return FG_Fail(error, "%s already holds something; give a new or empty directory for the new set", out.c_str());
    return true;
}

bool WriteNewSet(const FgLoadedSet &set, const FgDataFiles &files, const std::string &out, std::string &error)
{
    const std::filesystem::path target = std::filesystem::absolute(out);
    std::error_code failed;
    std::filesystem::create_directories(target.parent_path(), failed);
    std::string scratch = (target.parent_path() / ("." + target.filename().string() + ".partXXXXXX")).string();
    if (failed || !mkdtemp(scratch.data()))
        return FG_Fail(error, "can't create a directory beside %s", out.c_str());
    for (int i = 0; i < 8; i++) {
        const std::string path = scratch + "/" + FG_DATAFILES[i] + "." + set.set.ext;
        if (!FG_WriteFile(path, FG_DataFile(const_cast<FgDataFiles &>(files), i))) {
            std::filesystem::remove_all(scratch, failed);
            return FG_Fail(error, "can't write %s", path.c_str());
        }
    }
    if (rename(scratch.c_str(), target.c_str()) != 0) {
        std::filesystem::remove_all(scratch, failed);
        return FG_Fail(error, "can't put the new set into %s: %s", out.c_str(), strerror(errno));
    }
    return true;
}

}  // namespace

int FG_Import(const std::string &dir, const std::string &kind, const std::string &number, const std::string &file,
              const std::string &out)
{
    static const struct {
        const char *option;
        bool (*import)(const FgLoadedSet &, int, const std::string &, FgDataFiles &, std::string &);
    } kinds[] = {{"--wall", ImportWall},       {"--sprite", ImportSprite}, {"--picture", ImportPicture},
                 {"--sound", ImportSound},     {"--level", ImportLevel}};
    std::string error;
    char *end = nullptr;
    const long n = strtol(number.c_str(), &end, 10);
    FgLoadedSet set;
    bool done = false;
    if (number.empty() || *end || n < 0 || n > 65535)
        FG_Fail(error, "%s is not an item number", number.c_str());
    else if (CheckOut(dir, out, error) && FG_LoadSet(dir, set, error)) {
        FgDataFiles files = set.files;
        for (const auto &k : kinds)
            if (kind == k.option)
                done = k.import(set, (int)n, file, files, error) && WriteNewSet(set, files, out, error);
    }
    if (!done) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return 1;
    }
    printf("wrote %s: the set of %s with %s %ld from %s\n", out.c_str(), dir.c_str(), kind.c_str() + 2, n, file.c_str());
    return 0;
}
