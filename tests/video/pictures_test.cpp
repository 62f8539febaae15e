/*
 * Tests the dissolve and the drawing of pictures and bars. The dissolve tests compare the set-up
 * values with worked cases, then run reveals against the clock and compare the video surface with
 * the draw buffer pixel by pixel. The picture tests put small planar pictures into the chunk
 * tables, draw them on a screen of scaleFactor 2 and read palette indices back, so a design pixel
 * is a 2 x 2 block there. Faulty pictures end the program, so those cases run in a child process.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/options.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "support/child_run.h"
#include "support/screen.h"
#include "video/pictures.h"
#include "video/screen.h"

namespace {

// The row bits are what the height needs, and the mask's highest bit follows from the sum of both
// counts: 640 x 400 needs 10 + 9 = 19 bits, so the top bit is bit 18, 0x00040000. The sum is held
// between 17 and 25.
TEST(Dissolve, MaskAndRowBitsFollowTheScreenSize)
{
    const struct {
        uint32_t width, height;
        uint32_t rowbits, mask;
    } CASES[] = {
        {640, 400, 9, 0x00040023},     // 10 + 9 bits
        {320, 200, 8, 0x00012000},     // 9 + 8
        {2560, 1600, 11, 0x00420000},  // 12 + 11
        {1, 1, 0, 0x00012000},         // 0 + 0, raised to 17
        {512, 256, 8, 0x00012000},     // 9 + 8: a power of two needs no extra bit
        {1920, 1080, 11, 0x00300000},  // 11 + 11
        {16384, 16384, 14, 0x01200000},  // 28, cut to 25
    };
    // The sizes are changed without opening a screen, so they are put back for the tests that run
    // after this one in the same process.
    const uint32_t savedWidth = screenWidth, savedHeight = screenHeight;
    for (const auto &c : CASES) {
        screenWidth = c.width;
        screenHeight = c.height;
        VH_SetupDissolve();
        EXPECT_EQ(dissolverowbits, c.rowbits) << c.width << "x" << c.height;
        EXPECT_EQ(dissolvemask, c.mask) << c.width << "x" << c.height;
    }
    screenWidth = savedWidth;
    screenHeight = savedHeight;
}

// The colour the video surface shows for palette index i: the index itself at 8 bits.
Uint32 VideoColour(uint8_t i)
{
    if (videoSurface->format->BytesPerPixel == 1)
        return i;
    const SDL_Color &c = livePalette[i];
    return SDL_MapRGB(videoSurface->format, c.r, c.g, c.b);
}

// The raw pixel value, in the packing SDL_MapRGB gives on a little-endian machine, so that it can
// be compared with VideoColour directly.
Uint32 VideoPixel(int x, int y)
{
    const uint8_t *p = (const uint8_t *)videoSurface->pixels + (size_t)y * videoSurface->pitch +
                       (size_t)x * videoSurface->format->BytesPerPixel;
    switch (videoSurface->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *(const Uint16 *)p;
    case 3:
        return (Uint32)p[0] | (Uint32)p[1] << 8 | (Uint32)p[2] << 16;
    default:
        return *(const Uint32 *)p;
    }
}

TEST(Dissolve, RevealsTheRectangleOverItsFramesAndEndsWithTheExactBuffer)
{
    const struct {
        const char *name;
        int depth;
        int x, y, width, height, frames;
        int minTics, maxTics;  // frames the reveal takes, one tic each
    } CASES[] = {
        // Counter values outside the view are skipped without counting: counted, they would
        // stretch the reveal to about 131071 / 468 = 280 frames.
        {"3-D view at 8 bits", 8, 32, 20, 256, 128, 70, 70, 72},
        {"3-D view at 32 bits", 32, 32, 20, 256, 128, 70, 70, 72},
        {"whole screen", 8, 0, 0, 320, 200, 20, 20, 22},
        {"fewer pixels than frames still ends", 8, 100, 100, 4, 4, 70, 16, 17},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.name);
        OpenTestScreen(320, 200, c.depth);
        VH_SetupDissolve();
        // The buffer below gets only the indices 1 to 250, so at 8 bits a pixel the dissolve left
        // out still shows 0 and counts as wrong.
        SDL_FillRect(videoSurface, nullptr, 0);
        uint8_t *pixels = VL_LockDrawBuffer();
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                pixels[y * drawPitch + x] = (uint8_t)(1 + (x * 7 + y * 13) % 250);
        VL_UnlockDrawBuffer();

        // Milliseconds to tics of 1/70 second: 1000 ms * 7 / 100 = 70 tics.
        const uint32_t start = PF_GetTicks() * 7 / 100;
        EXPECT_FALSE(VH_Dissolve(c.x, c.y, c.width, c.height, c.frames));
        const int tics = (int)(PF_GetTicks() * 7 / 100 - start);
        // With 16 pixels and 70 frames the reveal takes about 16 tics: a frame shows at least one
        // pixel, and the reveal stops when none are left.
        EXPECT_GE(tics, c.minTics);
        EXPECT_LE(tics, c.maxTics);

        // The whole screen is compared, not just the rectangle: when the dissolve returns, the
        // pixels around it must show the buffer too.
        int wrong = 0;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                wrong += VideoPixel(x, y) != VideoColour(pixels[y * drawPitch + x]);
        EXPECT_EQ(wrong, 0);
    }
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenTestScreen(640, 400, 8);  // scaleFactor 2
        VL_FillScreen(0);
        if (!picsizes)
            picsizes = (pictabletype *)calloc(PICCOUNT, sizeof *picsizes);
    }

    // A picture at `chunk` holding `bytes` bytes: column x of every row is colour 10 + x.
    static void InstallPicture(int chunk, int width, int height, uint32_t bytes)
    {
        // The size and the byte count are set independently, so a test can install a picture whose
        // size does not fit its chunk.
        picsizes[chunk - FIRSTPICCHUNK] = {(int16_t)width, (int16_t)height};
        free(grchunks[chunk]);
        uint8_t *picture = (uint8_t *)calloc(bytes ? bytes : 1, 1);
        // Pixels are written only if they fit the chunk; an 8 x 4 picture in 16 bytes stays zero.
        // For 8 x 2, column 5 of row 1 lies in plane 1 at 1 * 2 * 2 + 1 * 2 + 1 = byte 7 and holds
        // 15.
        for (int y = 0; y < height && (uint32_t)(width * height) <= bytes; y++)
            for (int x = 0; x < width; x++)
                picture[(x % 4) * (width / 4) * height + y * (width / 4) + x / 4] = (uint8_t)(10 + x);
        grchunks[chunk] = picture;
        grchunksizes[chunk] = bytes;
    }
};

// Only x is rounded down to a multiple of 8, 13 to 8 and 7 to 0, while y stays as given. Each
// column is read at the top left of its first block and at the bottom right of its last.
TEST_F(Pictures, DrawPicPlacesOnMultiplesOf8)
{
    InstallPicture(TITLEPIC, 8, 2, 16);
    const struct {
        int x, y;
        int left;  // design x it lands on
    } CASES[] = {{13, 5, 8}, {16, 7, 16}, {7, 0, 0}};
    for (const auto &c : CASES) {
        VL_FillScreen(0);
        VH_DrawPic(c.x, c.y, TITLEPIC);
        for (int col = 0; col < 8; col++) {
            EXPECT_EQ(VL_GetPixel(2 * (c.left + col), 2 * c.y), 10 + col) << c.x;
            EXPECT_EQ(VL_GetPixel(2 * (c.left + col) + 1, 2 * (c.y + 1) + 1), 10 + col) << c.x;
        }
        // A picture at the left edge has no pixel before it, and VL_GetPixel asserts on a negative
        // x.
        if (c.left > 0) {
            EXPECT_EQ(VL_GetPixel(2 * c.left - 1, 2 * c.y), 0) << c.x;
        }
        EXPECT_EQ(VL_GetPixel(2 * (c.left + 8), 2 * c.y), 0) << c.x;
    }
}

// Doubled, the bar covers x 6 to 15 and y 8 to 11; the other three points lie one pixel outside
// it.
TEST_F(Pictures, BarFillsTheMagnifiedRectangle)
{
    VH_Bar(3, 4, 5, 2, 9);
    EXPECT_EQ(VL_GetPixel(6, 8), 9);
    EXPECT_EQ(VL_GetPixel(15, 11), 9);
    EXPECT_EQ(VL_GetPixel(5, 8), 0);
    EXPECT_EQ(VL_GetPixel(16, 8), 0);
    EXPECT_EQ(VL_GetPixel(6, 12), 0);
}

TEST_F(Pictures, UnusablePicturesEndWithAClearMessage)
{
    const struct {
        const char *name;
        void (*run)();
        std::string message;
    } CASES[] = {
        {"not a picture", [] { VH_DrawPic(0, 0, TILE8CHUNK); },
         "Chunk " + std::to_string(TILE8CHUNK) + " is not a picture!\n"},
        {"not loaded",
         [] {
             CA_DropGrChunk(TITLEPIC);
             VH_DrawPic(0, 0, TITLEPIC);
         },
         "Picture " + std::to_string(TITLEPIC) + " is not loaded!\n"},
        {"size larger than the chunk",
         [] {
             InstallPicture(TITLEPIC, 8, 4, 16);
             VH_DrawPic(0, 0, TITLEPIC);
         },
         "Picture " + std::to_string(TITLEPIC) + ": its size 8 x 4 does not fit its 16 bytes!\n"},
        {"width not a multiple of 4",
         [] {
             // 6 x 2 = 12 pixels would fit the 16 bytes, so only the width, which four planes
             // cannot share evenly, makes this picture unusable.
             InstallPicture(TITLEPIC, 6, 2, 16);
             VH_DrawPic(0, 0, TITLEPIC);
         },
         "Picture " + std::to_string(TITLEPIC) + ": its size 6 x 2 does not fit its 16 bytes!\n"},
    };
    for (const auto &c : CASES) {
        ChildResult r = RunInChild(c.run);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.output, c.message) << c.name;
    }
}

}  // namespace
