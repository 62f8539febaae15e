// Placeholder pictures: each a framed panel in the size its screen expects, filled with a colour
// taken from its number.
#include "fg_content.h"

#include "resources/ox_gfx.h"

// Sizes by full-edition chunk; pictures not named here are 16 x 16.
static void PictureSize(int fullChunk, int &width, int &height)
{
    // A span of chunk numbers, both ends included, whose pictures share one size.
    struct Size {
        int first, last, width, height;
    };
    static const Size sizes[] = {
        {6, 6, 320, 8},     {7, 8, 8, 192},     {9, 9, 304, 24},    {10, 10, 240, 48},  {11, 12, 24, 16},
        {13, 14, 24, 12},   {15, 17, 224, 16},  {18, 18, 96, 16},   {19, 22, 24, 32},   {24, 25, 32, 36},
        {26, 26, 240, 48},  {27, 27, 240, 48},  {28, 29, 240, 48},  {30, 35, 48, 24},   {37, 37, 32, 24},
        {38, 38, 64, 8},    {39, 39, 128, 8},   {40, 40, 96, 8},    {43, 43, 104, 96},  {44, 44, 8, 16},
        {45, 81, 16, 16},   {82, 83, 8, 16},    {84, 84, 104, 96},  {85, 85, 128, 144}, {86, 86, 320, 40},
        {87, 87, 320, 200}, {88, 88, 104, 88},  {89, 89, 320, 200}, {90, 90, 224, 64},  {91, 94, 48, 24},
        {95, 97, 16, 16},   {98, 108, 8, 16},   {109, 132, 24, 32}, {133, 133, 64, 32}, {134, 134, 224, 48},
    };
    // This stands for the gaps in the table: chunks 23, 36, 41 and 42 within its span, and
    // whatever lies outside it.
    width = height = 16;
    // The spans do not overlap, so at most one matches and the loop needs no early exit.
    for (const Size &size : sizes) {
        if (fullChunk >= size.first && fullChunk <= size.last) {
            width = size.width;
            height = size.height;
        }
    }
}

// Works in two passes: the first gives sizes by full-edition number, translated to the chunk of
// this set, and the second paints every picture once its size is settled.
void FG_PlaceholderPictures(const FgSet &set, std::vector<FgPicture> &pictures)
{
    const FgGfxNumbering n = FG_Numbering(set.share);
    pictures.assign((size_t)n.picCount, FgPicture{});
    for (int full = 3; full < 3 + gfx_full::PICCOUNT; full++) {
        int width, height;
        PictureSize(full, width, height);
        // Chunks 3 to 5 bypass the translation and keep their numbers in both editions.
        const int chunk = full <= 5 ? full : FG_PicChunk(set, full);
        FgPicture &pic = pictures[(size_t)(chunk - 3)];
        pic.width = width;
        pic.height = height;
    }
    for (size_t p = 0; p < pictures.size(); p++) {
        FgPicture &pic = pictures[p];
        // A width of 0 means that no full-edition chunk was translated to this one.
        if (!pic.width) {
            pic.width = 16;
            pic.height = 16;
        }
        // The fill stays within 32 to 223 and so differs from the frame colour 15. Picture 20 gets
        // 32 + 220 % 192 = 60.
        const uint8_t fill = (uint8_t)(32 + (p * 11) % 192);
        pic.pixels.assign((size_t)pic.width * (size_t)pic.height, fill);
        for (int y = 0; y < pic.height; y++)
            for (int x = 0; x < pic.width; x++)
                if (x == 0 || y == 0 || x == pic.width - 1 || y == pic.height - 1)
                    pic.pixels[(size_t)y * (size_t)pic.width + (size_t)x] = 15;
    }
}
