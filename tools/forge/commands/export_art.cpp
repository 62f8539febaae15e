// brakmoor-forge --export, the art (see commands.h). Every length and offset read from the data
// set is checked before use, so a damaged set gives a message, never a crash.
#include <cstdio>
#include <filesystem>

#include "bytes.h"
#include "commands.h"
#include "content.h"
#include "formats/png_write.h"
#include "progress.h"
#include "resources/graphics_archive.h"

namespace {

// Hands back false so that a caller can report and give up in one statement, as in return
// Fail(...); a message that reaches here is printed at once and needs no further passing on.
bool Fail(const std::string &message) {
    std::fprintf(stderr, "brakmoor-forge: %s\n", message.c_str());
    return false;
}

// Pads the number to at least three digits, so 7 becomes 007 and file names sort in number order;
// a larger number simply grows wider.
std::string Name(const char *prefix, int n) {
    char b[32];
    std::snprintf(b, sizeof b, "%s%03d", prefix, n);
    return b;
}

// Walls and sprites from the page file, read with the set reader's page-file part.
bool ExportPages(const std::string &path, const std::string &ext, std::vector<ExportImage> &walls,
                 std::vector<ExportImage> &sprites) {
    // Only the extension and the page file are filled in, which is what FG_LoadPageFile works from
    // here; the graphics files are read separately by ExportGraphics.
    FgLoadedSet set;
    set.set.ext = ext.c_str();
    if (!FG_ReadFile(path, set.files.vswap)) return Fail("can't read " + path);
    std::string error;
    if (!FG_LoadPageFile(set, error)) return Fail(error);
    for (uint32_t i = 0; i < set.spriteStart; i++) {
        const uint8_t *p = FG_LoadedPageBytes(set, i);
        // An absent page is skipped but still uses up its number, so an image's name stays its
        // page number even when there are gaps.
        if (!p) continue;
        ExportImage im;
        im.w = im.h = 64;
        im.px.assign(4096, 0);
        // Pages are stored column by column and images row by row, so the axes are swapped: the
        // pixel at x 2, y 3 comes from byte 131 and goes to index 194.
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) im.px[y * 64 + x] = p[x * 64 + y];
        im.name = Name("", int(i));
        walls.push_back(im);
    }
    // Sprite pages lie between the walls and the sounds, and are named from 0 at spriteStart, not
    // by their page number.
    for (uint32_t s = 0; s < set.soundStart - set.spriteStart; s++) {
        // A missing sprite is passed over, while one that is present but cannot be unpacked ends
        // the export.
        if (!FG_LoadedPageBytes(set, set.spriteStart + s)) continue;
        uint8_t pixels[4096], solid[4096];
        if (!FG_LoadedSprite(set, int(s), pixels, solid, error)) return Fail(error);
        ExportImage im;
        im.w = im.h = 64;
        im.px.resize(4096);
        // The mask tells clear pixels from drawn ones, since colour 0 is also a colour a sprite
        // may draw. Walls, pictures and tiles leave it empty.
        im.solid.resize(4096);
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) {
                im.px[y * 64 + x] = pixels[x * 64 + y];
                im.solid[y * 64 + x] = solid[x * 64 + y];
            }
        im.name = Name("", int(s));
        sprites.push_back(im);
    }
    return true;
}

// Pictures, fonts and tiles from the graphics archive.
bool ExportGraphics(const std::string &dir, const std::string &ext, std::vector<ExportImage> &pictures,
                    std::vector<ExportImage> fonts[2], std::vector<ExportImage> &tiles) {
    FgBytes dict, head, graph;
    if (!FG_ReadFile(dir + "/vgadict." + ext, dict) || !FG_ReadFile(dir + "/vgahead." + ext, head) ||
        !FG_ReadFile(dir + "/vgagraph." + ext, graph))
        return Fail("can't read the graphics archive in " + dir);
    if (dict.size() < 4 * HUFFNODES) return Fail("vgadict." + ext + ": too short for its tree");
    huffnode tree[HUFFNODES];
    for (int i = 0; i < HUFFNODES; i++) tree[i] = {uint16_t(FG_Get16(&dict[4 * i])), uint16_t(FG_Get16(&dict[4 * i + 2]))};
    int count = int(head.size() / 3);
    // The offset count tells the numbering: the one-episode edition has 12 more pictures.
    bool share = count == FG_Numbering(true).numChunks + 1 - 5;
    FgGfxNumbering num = FG_Numbering(share);
    std::vector<int64_t> start(count);
    for (int i = 0; i < count; i++) {
        // Offsets are three bytes each, and all ones marks an absent chunk. Keeping them as signed
        // 64-bit values leaves -1 free for that mark.
        uint32_t v = FG_Get24(&head[3 * i]);
        start[i] = v == 0xFFFFFF ? -1 : int64_t(v);
    }
    // Expands chunk c into out. With sized, the chunk opens with its expanded length in four
    // bytes; otherwise the caller gives the length in fixed. A failure has already been reported
    // when this returns false.
    auto chunk = [&](int c, bool sized, uint32_t fixed, FgBytes &out) -> bool {
        // The last offset only marks where the chunk before it ends, so it never counts as a chunk
        // itself.
        if (c + 1 >= count || start[c] < 0) return Fail("graphics chunk " + std::to_string(c) + " is absent");
        // A chunk ends where the next present one starts: with offsets 100, absent, 250, the first
        // chunk is 150 bytes long.
        int next = c + 1;
        while (next < count && start[next] < 0) next++;
        // Requiring start[c] <= start[next] <= file size keeps both ends inside the file and the
        // length below from wrapping.
        if (next >= count || start[next] < start[c] || start[next] > int64_t(graph.size()))
            return Fail("graphics chunk " + std::to_string(c) + " lies outside vgagraph." + ext);
        const uint8_t *src = graph.data() + start[c];
        uint32_t len = uint32_t(start[next] - start[c]), size = fixed;
        if (sized) {
            if (len < 4) return Fail("graphics chunk " + std::to_string(c) + " is too short");
            size = FG_Get32(src);
            src += 4;
            len -= 4;
        }
        // The length may come straight from the file, so it is bounded before anything is
        // allocated for it.
        if (size == 0 || size > 64000) return Fail("graphics chunk " + std::to_string(c) + " has a bad size");
        out.assign(size, 0);
        if (!CA_HuffmanDecode(tree, src, len, out.data(), size)) return Fail("graphics chunk " + std::to_string(c) + " does not decode");
        return true;
    };
    FgBytes sizes;
    // The table holds a width and a height of two bytes each per picture, hence four bytes for
    // every picture the numbering expects.
    if (!chunk(0, true, 0, sizes) || sizes.size() < size_t(num.picCount) * 4) return Fail("the picture size table is damaged");
    for (int p = 0; p < num.picCount; p++) {
        // Read as signed, so a damaged value of 0x8000 or more turns negative and is refused by
        // the check below.
        int w = int16_t(FG_Get16(&sizes[4 * p])), h = int16_t(FG_Get16(&sizes[4 * p + 2]));
        FgBytes planar;
        if (!chunk(3 + p, true, 0, planar)) return false;
        // The width must divide by 4 because the pixels are split over four planes of w / 4 bytes
        // a row.
        if (w <= 0 || h <= 0 || w % 4 || size_t(w) * h > planar.size()) return Fail("picture chunk " + std::to_string(3 + p) + " does not match its size");
        ExportImage im;
        im.w = w;
        im.h = h;
        im.px.resize(size_t(w) * h);
        // Plane x % 4 holds every fourth column. In an 8 x 2 picture each plane has 4 bytes, so
        // the pixel at x 5, y 1 is byte 4 + 2 + 1 = 7.
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) im.px[size_t(y) * w + x] = planar[size_t(x % 4) * (w / 4) * h + size_t(y) * (w / 4) + x / 4];
        im.name = Name("", 3 + p);
        pictures.push_back(im);
    }
    for (int f = 0; f < 2; f++) {
        // Height, 256 glyph offsets, 256 widths, then each glyph row by row; ink shown white.
        FgBytes font;
        // The tables take 2 + 512 + 256 = 770 bytes, and all of them must be there before the loop
        // reads any entry.
        if (!chunk(1 + f, true, 0, font) || font.size() < 770) return Fail("font " + std::to_string(f) + " is damaged");
        int height = int16_t(FG_Get16(&font[0]));
        for (int ch = 0; ch < 256; ch++) {
            int w = font[514 + ch];
            uint32_t at = FG_Get16(&font[2 + 2 * ch]);
            // A character of width 0 has no glyph, so its offset is not looked at and no image is
            // made.
            if (!w) continue;
            // Glyph offsets count from the start of the chunk: a glyph 8 wide and 10 high at
            // offset 800 needs a chunk of at least 880 bytes.
            if (height <= 0 || at + size_t(w) * height > font.size()) return Fail("font " + std::to_string(f) + " is damaged");
            ExportImage im;
            im.w = w;
            im.h = height;
            im.px.resize(size_t(w) * height);
            im.solid.resize(im.px.size());
            for (size_t i = 0; i < im.px.size(); i++) {
                im.solid[i] = font[at + i] != 0;
                im.px[i] = im.solid[i] ? 15 : 0;
            }
            im.name = Name("", ch);
            fonts[f].push_back(im);
        }
    }
    FgBytes t;
    // All the tiles share one chunk that carries no length of its own, so its size is given here
    // as 64 bytes a tile.
    if (!chunk(num.tile8Chunk, false, FG_TILECOUNT * 64, t)) return false;
    for (int k = 0; k < FG_TILECOUNT; k++) {
        ExportImage im;
        im.w = im.h = 8;
        im.px.resize(64);
        // Each tile has its own four planes of 16 bytes, two bytes a row: in tile 1 the pixel at x
        // 6, y 3 is byte 64 + 32 + 6 + 1 = 103.
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) im.px[y * 8 + x] = t[k * 64 + (x % 4) * 16 + y * 2 + x / 4];
        im.name = Name("", k);
        tiles.push_back(im);
    }
    return true;
}

// The walls, sprites and pictures in the game's palette: under indexed/, or with `only` in place of
// the true-colour images. A sprite that draws the indexed images' clear colour keeps its
// true-colour image alone, which is said.
bool WriteIndexed(const std::string &outdir, const std::string &prefix, const std::vector<ExportImage> &images, bool only,
                  std::string *error) {
    const std::string folder = only ? outdir : outdir + "/indexed";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        *error = "can't create " + folder;
        return false;
    }
    for (const auto &im : images) {
        const std::string path = folder + "/" + prefix + "_" + im.name + ".png";
        if (!EXP_IndexedFits(im)) {
            std::printf("%s_%s draws colour %d, which an indexed PNG keeps for clear pixels: written in true colour only\n",
                        prefix.c_str(), im.name.c_str(), EXP_CLEAR_INDEX);
            // With only set, no true-colour image has been written for this one, so it is written
            // here under the same name; otherwise the caller has already done so.
            if (only && !EXP_WritePng(path, im, error)) return false;
            continue;
        }
        if (!EXP_WriteIndexedPng(path, im, error)) return false;
    }
    return true;
}

}  // namespace

// Decodes all the art before writing any of it, so a damaged archive leaves no partial set of
// images, at most an empty new directory.
int EXP_ExportDataSet(const std::string &dir, const std::string &outdir, bool indexedOnly) {
    std::string ext;
    for (const char *e : {"bk6", "bk3", "bk1"})
        if (std::filesystem::exists(dir + "/vswap." + e)) {
            ext = e;
            break;
        }
    if (ext.empty()) {
        Fail("no data set in " + dir + " (no vswap.bk6, vswap.bk3 or vswap.bk1)");
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(outdir, ec);
    if (ec) {
        Fail("can't create " + outdir);
        return 1;
    }
    std::vector<ExportImage> walls, sprites, pictures, fonts[2], tiles;
    if (!ExportPages(dir + "/vswap." + ext, ext, walls, sprites) || !ExportGraphics(dir, ext, pictures, fonts, tiles)) return 1;
    std::string error;
    const std::string palette = EXP_GimpPalette();
    bool written = FG_WriteFile(outdir + "/palette.gpl", FgBytes(palette.begin(), palette.end()));
    if (!written) error = "can't write " + outdir + "/palette.gpl";
    // The table refers to the image vectors without copying them. Glyphs and tiles are not marked
    // indexed, so they come out in true colour even with indexedOnly.
    const struct {
        const char *prefix;
        const std::vector<ExportImage> &images;
        int columns, scale;
        bool indexed;
    } kinds[] = {{"wall", walls, 16, 1, true},      {"sprite", sprites, 20, 1, true}, {"pic", pictures, 8, 1, true},
                 {"font0", fonts[0], 32, 3, false}, {"font1", fonts[1], 32, 3, false}, {"tile", tiles, 8, 4, false}};
    FgProgress progress("exporting the art", 6);
    for (const auto &k : kinds) {
        // Stops at the first failure, the palette's included, so error still holds the message
        // that belongs to it.
        if (!written) break;
        progress.Step();
        // EXP_WriteKind is not run on this path, so the contact sheet has to be written
        // separately.
        if (k.indexed && indexedOnly)
            written = WriteIndexed(outdir, k.prefix, k.images, true, &error) &&
                      EXP_WritePng(outdir + "/" + k.prefix + "_sheet.png", EXP_ContactSheet(k.images, k.columns, k.scale), &error);
        else
            written = EXP_WriteKind(outdir, k.prefix, k.images, k.columns, k.scale, &error) &&
                      (!k.indexed || WriteIndexed(outdir, k.prefix, k.images, false, &error));
    }
    if (!written) {
        Fail(error);
        return 1;
    }
    std::printf("exported %zu wall, %zu sprite, %zu picture, %zu + %zu glyph and %zu tile images to %s\n", walls.size(),
                sprites.size(), pictures.size(), fonts[0].size(), fonts[1].size(), tiles.size(), outdir.c_str());
    // The remaining parts run only once the art is complete; if they fail the status is 1, but the
    // art already written stays.
    return FG_ExportBeyondArt(dir, outdir) ? 0 : 1;
}
