// PNG export of art (see png_write.h).
#include "formats/png_write.h"

#include "video/palette.h"

#include <cstdio>

#include <png.h>

namespace {

// Writes the rows of `img` through libpng with the given colour type: RGBA or palette indices.
bool WriteRows(const std::string &path, const ExportImage &img, bool indexed, std::string *error) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        *error = "can't write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // With no handlers given, libpng's default one jumps back here on an error, so this branch
    // serves both failed creation and faults during writing.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        *error = "PNG encoding failed for " + path;
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, img.w, img.h, 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    png_byte alpha[256];
    if (indexed) {
        for (int i = 0; i < 256; i++) {
            palette[i] = {BASE_PALETTE[i][0], BASE_PALETTE[i][1], BASE_PALETTE[i][2]};
            // Only a masked image gives up the index EXP_CLEAR_INDEX; without a mask that index
            // stays an ordinary opaque colour.
            alpha[i] = i == EXP_CLEAR_INDEX && !img.solid.empty() ? 0 : 255;
        }
        png_set_PLTE(png, info, palette, 256);
        // The palette and alpha table have to be set before png_write_info, which writes them out
        // ahead of the pixels.
        if (!img.solid.empty())
            png_set_tRNS(png, info, alpha, 256, nullptr);
    }
    png_write_info(png, info);
    // Sized for RGBA, so it serves both forms; an indexed row uses just the first `w` bytes.
    std::vector<uint8_t> row(size_t(img.w) * 4);
    for (int y = 0; y < img.h; y++) {
        // `indexed` is part of both loop conditions, so one of the two loops fills the row and the
        // other does not run.
        for (int x = 0; x < img.w && indexed; x++) {
            size_t k = size_t(y) * img.w + x;
            row[x] = img.solid.empty() || img.solid[k] ? img.px[k] : EXP_CLEAR_INDEX;
        }
        for (int x = 0; x < img.w && !indexed; x++) {
            size_t k = size_t(y) * img.w + x;
            const uint8_t *c = BASE_PALETTE[img.px[k]];
            row[x * 4 + 0] = c[0];
            row[x * 4 + 1] = c[1];
            row[x * 4 + 2] = c[2];
            // A clear pixel keeps its palette colour and is hidden by alpha alone, so this form
            // has no reserved index.
            row[x * 4 + 3] = img.solid.empty() || img.solid[k] ? 255 : 0;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show up only here; ignoring the result
    // would report a cut-off file as written.
    bool ok = std::fclose(f) == 0;
    if (!ok) *error = "can't write " + path;
    return ok;
}

}  // namespace

bool EXP_WritePng(const std::string &path, const ExportImage &img, std::string *error) {
    return WriteRows(path, img, false, error);
}

// The loop runs over the mask, so an image without one fits whatever indices it draws.
bool EXP_IndexedFits(const ExportImage &img) {
    for (size_t k = 0; k < img.solid.size(); k++)
        if (img.solid[k] && img.px[k] == EXP_CLEAR_INDEX) return false;
    return true;
}

bool EXP_WriteIndexedPng(const std::string &path, const ExportImage &img, std::string *error) {
    // Tested before the file is opened, since opening for writing would already have emptied an
    // existing file at that path.
    if (!EXP_IndexedFits(img)) {
        *error = path + ": the image draws colour " + std::to_string(EXP_CLEAR_INDEX) +
                 ", which its indexed form keeps for clear pixels";
        return false;
    }
    return WriteRows(path, img, true, error);
}

std::string EXP_GimpPalette() {
    std::string out = "GIMP Palette\nName: Brakmoor\nColumns: 16\n#\n";
    char line[64];
    for (int i = 0; i < 256; i++) {
        // The longest line is 22 characters, well within the buffer.
        std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", BASE_PALETTE[i][0], BASE_PALETTE[i][1],
                      BASE_PALETTE[i][2], i);
        out += line;
    }
    return out;
}

ExportImage EXP_ContactSheet(const std::vector<ExportImage> &images, int columns, int scale) {
    // Starting at 1 keeps the cell size positive even for an empty list.
    int cw = 1, ch = 1;
    for (const auto &im : images) {
        cw = std::max(cw, im.w);
        ch = std::max(ch, im.h);
    }
    // Five images in 3 columns give (5 + 2) / 3 = 2 rows. The clamps keep `cols` at 1 or more, so
    // the division holds for no images or a column count of 0.
    int n = int(images.size()), cols = std::max(1, std::min(columns, n)), rows = (n + cols - 1) / cols;
    ExportImage sheet;
    // Each cell brings its own gap and one more closes the edge: 3 columns of 64 pixels at scale 2
    // make 3 * 129 + 1 = 388. The gaps keep index 0 from the fill below.
    sheet.w = cols * (cw * scale + 1) + 1;
    sheet.h = std::max(1, rows) * (ch * scale + 1) + 1;
    sheet.px.assign(size_t(sheet.w) * sheet.h, 0);
    const uint8_t cellBack = 29;  // a dark grey that shows where a sprite is clear
    for (int i = 0; i < n; i++) {
        const auto &im = images[i];
        // In that layout image 4 falls in column 1 of row 1, so its cell starts at x = 1 + 129 =
        // 130.
        int ox = 1 + (i % cols) * (cw * scale + 1), oy = 1 + (i / cols) * (ch * scale + 1);
        for (int y = 0; y < ch * scale; y++)
            for (int x = 0; x < cw * scale; x++) {
                int sx = x / scale, sy = y / scale;
                uint8_t c = cellBack;
                // Smaller images sit in the top left of their cell, and the rest of it shows the
                // background, as do masked-out pixels.
                if (sx < im.w && sy < im.h) {
                    size_t k = size_t(sy) * im.w + sx;
                    if (im.solid.empty() || im.solid[k]) c = im.px[k];
                }
                sheet.px[size_t(oy + y) * sheet.w + ox + x] = c;
            }
    }
    return sheet;
}

bool EXP_WriteKind(const std::string &outdir, const std::string &prefix,
                   const std::vector<ExportImage> &images, int columns, int sheetScale,
                   std::string *error) {
    // Stops at the first failure and leaves the files already written. `outdir` must exist, as
    // opening a file does not create directories. Images that share a name overwrite each other,
    // and one named "sheet" is replaced by the contact sheet, which is written last.
    for (const auto &im : images)
        if (!EXP_WritePng(outdir + "/" + prefix + "_" + im.name + ".png", im, error)) return false;
    return EXP_WritePng(outdir + "/" + prefix + "_sheet.png", EXP_ContactSheet(images, columns, sheetScale), error);
}
