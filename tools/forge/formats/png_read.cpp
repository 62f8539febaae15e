// PNG reading for the import (see png_read.h).
#include "formats/png_read.h"

#include "video/palette.h"

#include <png.h>

bool FG_ReadPng(const std::string &path, int &width, int &height, std::vector<uint8_t> &rgba, std::string &error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": not a PNG the forge can read (" + image.message + ")";
        return false;
    }
    if (image.width > 4096 || image.height > 4096) {
        png_image_free(&image);
        error = path + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels, more than any item of a data set holds";
        return false;
    }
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
