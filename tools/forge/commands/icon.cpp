// --icon: the installation's icon, taken from the set's own art so that it follows the art.
#include "commands.h"

#include <cstdio>

#include "formats/png_write.h"

int FG_WriteIcon(const std::string &dir, int size, const std::string &file)
{
    FgLoadedSet set;
    std::string error;
    int w = 0, h = 0;
    FgBytes pixels;
    if (!FG_LoadSet(dir, set, error) ||
        !FG_LoadedPicture(set, FG_PicChunk(set.set, gfx_full::INTERMISSION1PIC), w, h, pixels, error)) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return 1;
    }
    // The middle square of the portrait, scaled by nearest pixel so that the pixel art stays crisp.
    const int side = std::min(w, h), left = (w - side) / 2, top = (h - side) / 2;
    ExportImage icon;
    icon.w = icon.h = size;
    icon.px.resize((size_t)size * (size_t)size);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            icon.px[(size_t)y * size + x] = pixels[(size_t)(top + y * side / size) * w + left + x * side / size];
    if (!EXP_WritePng(file, icon, &error)) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
