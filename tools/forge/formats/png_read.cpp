// PNG reading for the import (see png_read.h).
#include "formats/png_read.h"

#include "video/palette.h"

#include <cstdio>

#include <png.h>

namespace {

// The palette read only looks: a file it cannot take is left to the full read, which names the
// fault, so libpng says nothing here and its errors just end the read.
void Quiet(png_structp, png_const_charp) {}
// libpng requires that an error handler does not return. This one jumps back to the setjmp in
// FG_ReadPngIndices, which cleans up there.
void Stop(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

}  // namespace

bool FG_ReadPng(const std::string &path, int &width, int &height, std::vector<uint8_t> &rgba, std::string &error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": not a PNG the forge can read (" + image.message + ")";
        return false;
    }
    // Only the header has been read so far, so an oversized image is turned away before its pixels
    // are allocated. The limit keeps the RGBA buffer within 4096 * 4096 * 4 bytes, 64 MiB.
    if (image.width > 4096 || image.height > 4096) {
        png_image_free(&image);
        error = path + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels, more than any item of a data set holds";
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = path + ": damaged PNG (" + image.message + ")";
        png_image_free(&image);
        return false;
    }
    width = (int)image.width;
    height = (int)image.height;
    return true;
}

uint8_t FG_NearestColour(uint8_t r, uint8_t g, uint8_t b)
{
    // The start value lies above the largest possible distance, 3 * 255 * 255 = 195075, so the
    // first entry is always taken. The strict comparison below then keeps the lowest index among
    // equals.
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 256; i++) {
        const int dr = r - BASE_PALETTE[i][0], dg = g - BASE_PALETTE[i][1], db = b - BASE_PALETTE[i][2];
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return (uint8_t)best;
}

bool FG_ReadPngIndices(const std::string &path, int &width, int &height, std::vector<uint8_t> &indices,
                       std::vector<uint8_t> &clear, bool &inPalette, std::string &error)
{
    inPalette = false;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) {
        error = "can't read " + path;
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Stop, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Everything that owns memory is made before the jump point, which skips destructors.
    std::vector<uint8_t> rows;
    std::vector<png_bytep> pointers;
    // Errors in the libpng calls below land here a second time. `png`, `info` and `f` are not
    // reassigned after setjmp, so they are still good for the cleanup. The result is true with
    // `inPalette` false, which sends the caller on to FG_ReadPng.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        return true;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
    png_colorp palette = nullptr;
    int entries = 0;
    png_bytep alpha = nullptr;
    int alphas = 0;
    const bool indexed = type == PNG_COLOR_TYPE_PALETTE && w <= 4096 && h <= 4096 &&
                         png_get_PLTE(png, info, &palette, &entries) == PNG_INFO_PLTE;
    if (!indexed) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        return true;
    }
    png_get_tRNS(png, info, &alpha, &alphas, nullptr);
    // Spreads 1, 2 and 4-bit indices to one byte each, which the row size of `w` bytes below
    // depends on.
    if (depth < 8)
        png_set_packing(png);
    // Lets png_read_image run the passes of an interlaced file itself. Both settings must come
    // before png_read_update_info, which puts them into effect.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rows.assign((size_t)w * h, 0);
    pointers.resize(h);
    for (png_uint_32 y = 0; y < h; y++)
        pointers[y] = &rows[(size_t)y * w];
    png_read_image(png, pointers.data());
    png_read_end(png, nullptr);
    bool same = true, used[256] = {};
    for (uint8_t index : rows)
        used[index] = true;
    // Compares just the entries that pixels use, so a file with other colours in unused entries
    // still counts. A pixel index beyond the file's palette fails the test.
    for (int i = 0; i < 256 && same; i++)
        same = !used[i] || (i < entries && palette[i].red == BASE_PALETTE[i][0] && palette[i].green == BASE_PALETTE[i][1] &&
                            palette[i].blue == BASE_PALETTE[i][2]);
    std::vector<uint8_t> mask(rows.size(), 0);
    for (size_t k = 0; k < rows.size(); k++)
        mask[k] = rows[k] < alphas && alpha[rows[k]] < 128;
    // Comes after the last use of `palette` and `alpha`, which point into memory that libpng owns
    // and frees here.
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    if (!same)
        return true;
    // The outputs are filled from here on only, so the earlier returns leave the caller's size and
    // vectors as they were.
    inPalette = true;
    width = (int)w;
    height = (int)h;
    indices = std::move(rows);
    clear = std::move(mask);
    return true;
}
