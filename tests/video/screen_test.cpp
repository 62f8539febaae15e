/*
 * Tests the screen layer from palette arithmetic and fades to presenting, copying, lines and bars,
 * bounds checks and the opening itself. A test that draws first opens a screen of a chosen size
 * and depth, which sets the shared surfaces, palettes and scaleFactor, so that call has to come
 * before the others. Results are read in two places: VL_GetPixel gives the palette index in the
 * draw buffer, while videoSurface holds what is shown, as real colours when the depth is above 8.
 * Calls meant to fail an assertion run in a child process, because the assertion ends it.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/child_run.h"
#include "support/screen.h"
#include "video/screen.h"

#include <cstring>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

// The fourth member of SDL_Color is left out of the comparison, as it carries no colour and may
// differ between palettes.
bool SameColour(const SDL_Color &a, const SDL_Color &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The value is level * 255 / 63 rounded down. Level 62 tells this from rounding to nearest or
// repeating the high bits: 15810 / 63 is 250.95, which must give 250, where the other two give
// 251.
TEST(Palette, SixBitLevelsWidenWithIntegerDivision)
{
    const struct {
        uint8_t level, wide;
    } CASES[] = {{0, 0}, {1, 4}, {21, 85}, {42, 170}, {62, 250}, {63, 255}};
    for (const auto &c : CASES)
        EXPECT_EQ(VL_Widen6(c.level), c.wide) << int(c.level);

    // Every component of the base palette is one of the 64 widened levels.
    std::set<int> levels;
    for (int k = 0; k < 64; k++)
        levels.insert(VL_Widen6((uint8_t)k));
    for (int i = 0; i < 256; i++)
        for (int v : {basePalette[i].r, basePalette[i].g, basePalette[i].b})
            EXPECT_TRUE(levels.count(v)) << "entry " << i << " component " << v;
}

TEST(Palette, BasePaletteEntries)
{
    const struct {
        int index;
        uint8_t r, g, b;
    } CASES[] = {{0, 0x00, 0x00, 0x00},  {7, 0xAA, 0xAA, 0xAA},  {14, 0xFF, 0xFF, 0x55}, {15, 0xFF, 0xFF, 0xFF},
                 {99, 0x00, 0xD6, 0x00}, {108, 0x04, 0x65, 0x00}, {160, 0x28, 0x28, 0x28}, {255, 0x99, 0x00, 0x89}};
    for (const auto &c : CASES)
        EXPECT_TRUE(SameColour(basePalette[c.index], SDL_Color{c.r, c.g, c.b, 0})) << c.index;
}

// Each side is divided by 320 or 200 without remainder and the smaller result counts: 800 x 600
// gives 2 and 3, so 2. A screen lower than 200 rows gives 0, as 321 x 199 shows.
TEST(Palette, ScaleFactorIsTheSmallerWholeMagnification)
{
    const struct {
        uint32_t w, h, factor;
    } CASES[] = {{320, 200, 1}, {320, 240, 1}, {640, 400, 2}, {640, 480, 2},  {800, 600, 2},
                 {960, 600, 3}, {1024, 768, 3}, {1920, 1080, 5}, {2560, 1600, 8}, {321, 199, 0}};
    for (const auto &c : CASES)
        EXPECT_EQ(VL_ScaleFactorFor(c.w, c.h), c.factor) << c.w << "x" << c.h;
}

TEST(Palette, BlendStepsTruncateTowardZero)
{
    SDL_Color from[256], to[256], out[256];
    // Red falls, green rises and blue stands still, so one blend shows the rounding in both
    // directions and that equal ends stay equal. At step 29 of 30 the change is 246.5, cut to 246:
    // red 255 - 246 = 9, green 246.
    for (int i = 0; i < 256; i++) {
        from[i] = SDL_Color{255, 0, 100, 0};
        to[i] = SDL_Color{0, 255, 100, 0};
    }
    const struct {
        int step, steps;
        uint8_t r, g;
    } CASES[] = {
        {0, 30, 255, 0},
        // 255 - 8.5 truncates to 247 (not 246), 0 + 8.5 to 8.
        {1, 30, 247, 8},
        {29, 30, 9, 246},
        {0, 1, 255, 0},
    };
    for (const auto &c : CASES) {
        VL_BlendPalette(from, to, c.step, c.steps, out);
        // The three checks read different entries, the first, the last and one between, to show
        // that the blend covers the whole table.
        EXPECT_EQ(out[0].r, c.r) << c.step << "/" << c.steps;
        EXPECT_EQ(out[255].g, c.g) << c.step << "/" << c.steps;
        EXPECT_EQ(out[17].b, 100);
    }
}

// The parameter is the colour depth. At 8 bits a fade changes the palette of the display, at 32
// bits the picture has to be drawn again, so both ways run through the same tests.
class Screen : public ::testing::TestWithParam<int32_t> {};

// Fades under virtual time: a fade of n steps waits 8 ms before it starts and 8 ms per step
// (in 8-bit mode, or without double buffering), and ends on exactly the target.
TEST_P(Screen, FadesEndOnTheExactTargetAfterTheirWaits)
{
    OpenTestScreen(320, 200, GetParam());
    VL_FillScreen(15);
    const struct {
        // The first argument of VL_FadeDown is a red level of six bits, widened like the palette:
        // 43 * 255 / 63 gives 174. Level 99 lies above the range and is held at full red.
        std::function<void()> fade;
        uint32_t waited;
        // Looked at only when dimmed is true; a fade up is compared with basePalette, so its entry
        // here can stay empty.
        SDL_Color target;
        bool dimmed;
    } CASES[] = {
        {[] { VL_FadeDown(0, 30); }, 8 + 30 * 8, SDL_Color{0, 0, 0, 0}, true},
        {[] { VL_FadeUp(30); }, 8 + 30 * 8, SDL_Color{}, false},
        {[] { VL_FadeDown(43, 10); }, 8 + 10 * 8, SDL_Color{174, 0, 0, 0}, true},
        {[] { VL_FadeUp(1); }, 8 + 8, SDL_Color{}, false},
        {[] { VL_FadeDown(63, 1); }, 8 + 8, SDL_Color{255, 0, 0, 0}, true},
        {[] { VL_FadeDown(99, 2); }, 8 + 2 * 8, SDL_Color{255, 0, 0, 0}, true},
        {[] { VL_FadeUp(0); }, 8, SDL_Color{}, false},
    };
    // The order matters: each fade starts from the palette the one before it left, so the list
    // also covers going from one dimmed state straight to another. VL_FadeUp(0) has no steps to
    // wait for, yet must still restore the base palette.
    for (const auto &c : CASES) {
        uint32_t start = PF_GetTicks();
        c.fade();
        // An exact comparison is possible only because the clock is virtual and moves by the waits
        // themselves: 8 + 30 * 8 = 248 ms for thirty steps.
        EXPECT_EQ(PF_GetTicks() - start, c.waited);
        EXPECT_EQ(paletteDimmed, c.dimmed);
        for (int i = 0; i < 256; i++)
            ASSERT_TRUE(SameColour(livePalette[i], c.dimmed ? c.target : basePalette[i])) << i;
    }
}

TEST_P(Screen, FadeRecoloursThroughTheRightSurface)
{
    OpenTestScreen(320, 200, GetParam());
    VL_FillScreen(15);
    VL_FadeDown(0, 30);
    // The draw buffer is a paletted surface at both depths, so its own palette can be looked at in
    // either case.
    SDL_Color *drawColours = drawBuffer->format->palette->colors;
    if (GetParam() == 8) {
        // Only the hardware palette changes: the buffer keeps its indices and its own palette.
        EXPECT_TRUE(SameColour(drawColours[15], basePalette[15]));
        EXPECT_EQ(VL_GetPixel(0, 0), 15);
    } else {
        // Every step re-blits the draw buffer through the faded palette.
        uint32_t pixel = *(uint32_t *)videoSurface->pixels;
        // The top byte of a 32-bit pixel holds no colour here and is masked off. Black and white
        // look the same in any order of the channels, so the test needs no knowledge of the pixel
        // layout.
        EXPECT_EQ(pixel & 0xFFFFFF, 0u);
        VL_FadeUp(30);
        pixel = *(uint32_t *)videoSurface->pixels;
        EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(VL_GetPixel(0, 0), 15);
    }
}

// A true-colour screen after palette changes of a few colours and of most: every pixel shows the
// colour of its index in the palette now shown, those of unchanged colours and unchanged indices
// included, at every pixel size and at a width that ends in a short chunk.
TEST(TrueColourPresent, PaletteChangesRecolourExactlyThePixelsThatShowThem)
{
    for (int32_t depth : {16, 24, 32}) {
        OpenTestScreen(328, 200, depth);
        // The sum x / 3 + y runs from 0 to 308, so after the cut to a byte every palette index
        // appears, in runs of up to three equal pixels.
        uint8_t *pixels = VL_LockDrawBuffer();
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 328; x++)
                pixels[y * drawPitch + x] = (uint8_t)(x / 3 + y);
        VL_UnlockDrawBuffer();
        // Puts the picture on the video surface with the base palette, so that each step below
        // changes something already shown.
        VL_Present();
        SDL_Color palette[256];
        std::memcpy(palette, basePalette, sizeof palette);
        std::vector<int> most(200);
        std::iota(most.begin(), most.end(), 0);
        // The empty list changes no colour, so in that step only the moved pixel differs. The last
        // list changes 200 of the 256 entries.
        const std::vector<int> CHANGES[] = {{7}, {0, 100, 255}, {}, most};
        int step = 0;
        for (const std::vector<int> &entries : CHANGES) {
            // The step goes into the red value, so an entry changed twice gets a new colour each
            // time: entry 0 has red 6 in step 2 and 12 in step 4.
            step++;
            for (int e : entries)
                palette[e] = SDL_Color{(uint8_t)(3 * step), (uint8_t)(250 - e), (uint8_t)(e ^ 0x55), 0};
            // One moved pixel beside the recolouring.
            pixels = VL_LockDrawBuffer();
            // The pixel starts with index 20 / 3 + 50 = 56 and flips between 184 and 56 from step
            // to step, so its index changes in each step, whatever happens to the colours.
            pixels[50 * drawPitch + 20] ^= 0x80;
            VL_UnlockDrawBuffer();
            VL_SetPalette(palette);
            VL_Present();
            const SDL_PixelFormat *f = videoSurface->format;
            int wrong = 0;
            for (int y = 0; y < 200; y++)
                for (int x = 0; x < 328; x++) {
                    const uint8_t *at = (const uint8_t *)videoSurface->pixels + y * videoSurface->pitch +
                                        x * f->BytesPerPixel;
                    // Starts at zero because only two or three bytes are copied at the smaller
                    // depths; on a little-endian machine they are the low bytes, as in the result
                    // of SDL_MapRGB.
                    uint32_t value = 0;
                    std::memcpy(&value, at, f->BytesPerPixel);
                    const SDL_Color &want = palette[pixels[y * drawPitch + x]];
                    wrong += value != SDL_MapRGB(f, want.r, want.g, want.b);
                }
            EXPECT_EQ(wrong, 0) << depth << " bits, change " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, Screen, ::testing::Values(8, 32));

// A planar picture whose pixel (x, y) holds 16 * y + x + 1.
std::vector<uint8_t> PlanarPicture(int width, int height)
{
    std::vector<uint8_t> planar((size_t)(width * height));
    // In an 8 x 4 picture, pixel (6, 2) lies in plane 2 at 2 * 2 * 4 + 2 * 2 + 1 = byte 21 and
    // holds 39. Up to 16 columns wide the values differ within a picture of this height, and none
    // is 0, so they stand out from a cleared screen.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            planar[(size_t)((x % 4) * (width / 4) * height + y * (width / 4) + x / 4)] = (uint8_t)(16 * y + x + 1);
    return planar;
}

TEST(Primitives, ScaledCopiesDeplanariseAndMagnify)
{
    OpenTestScreen(640, 400, 8);
    ASSERT_EQ(scaleFactor, 2u);
    std::vector<uint8_t> picture = PlanarPicture(8, 4);
    VL_FillScreen(0);
    // The picture's size is in its own pixels, but the place is in screen pixels and is not
    // magnified: 8 x 4 at (10, 20) covers x 10 to 25 and y 20 to 27.
    VL_MemToScreenScaledCoord(picture.data(), 8, 4, 10, 20);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 16; x++)
            ASSERT_EQ(VL_GetPixel(10 + x, 20 + y), 16 * (y / 2) + x / 2 + 1) << x << "," << y;
    EXPECT_EQ(VL_GetPixel(26, 20), 0);

    // The part form: the 3 x 2 part starting at source pixel (4, 1).
    VL_MemToScreenScaledCoord(picture.data(), 8, 4, 4, 1, 100, 100, 3, 2);
    EXPECT_EQ(VL_GetPixel(100, 100), 16 * 1 + 4 + 1);
    EXPECT_EQ(VL_GetPixel(105, 103), 16 * 2 + 6 + 1);
    EXPECT_EQ(VL_GetPixel(106, 100), 0);

    SDL_Surface *latch = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 8, 8, 0, 0, 0, 0);
    // Latch and draw buffer get the same colours, so that a copy which matches colours instead of
    // indices would still find the same index.
    SDL_SetColors(latch, basePalette, 0, 256);
    VL_MemToLatch(picture.data(), 8, 4, latch, 8, 4);
    // Copying into a latch unpacks the planes without magnifying: row 5, column 11 of the latch is
    // source pixel (3, 1), moved by (8, 4).
    EXPECT_EQ(((uint8_t *)latch->pixels)[5 * latch->pitch + 8 + 3], 16 * 1 + 3 + 1);
    // The way through the latch must give the same 16 x 8 block as the direct copy above.
    VL_LatchToScreenScaledCoord(latch, 8, 4, 8, 4, 200, 200);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 16; x++)
            ASSERT_EQ(VL_GetPixel(200 + x, 200 + y), VL_GetPixel(10 + x, 20 + y)) << x << "," << y;
    SDL_FreeSurface(latch);
}

TEST(Primitives, LatchCopiesKeepIndicesAtScale1InEveryDepth)
{
    for (int32_t depth : {8, 32}) {
        OpenTestScreen(320, 200, depth);
        VL_FadeDown(0, 2);  // a faded draw-buffer palette must not recolour the indices
        std::vector<uint8_t> picture = PlanarPicture(8, 4);
        SDL_Surface *latch = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 4, 8, 0, 0, 0, 0);
        SDL_SetColors(latch, basePalette, 0, 256);
        VL_MemToLatch(picture.data(), 8, 4, latch, 0, 0);
        // At scale 1 the part keeps its size, 4 x 2 from source pixel (2, 1), and ends on the last
        // row of the screen, 198 + 2 = 200.
        VL_LatchToScreenScaledCoord(latch, 2, 1, 4, 2, 312, 198);
        EXPECT_EQ(VL_GetPixel(312, 198), 16 * 1 + 2 + 1) << depth;
        EXPECT_EQ(VL_GetPixel(315, 199), 16 * 2 + 5 + 1) << depth;
        SDL_FreeSurface(latch);
    }
}

// Two calls that differ by one pixel in one coordinate, to pin down exactly where a bounds check
// begins to refuse.
struct Bound {
    const char *name;
    std::function<void()> fits;  // ends exactly on the last pixel
    std::function<void()> over;  // one pixel further
    // The beginning of the expected output; the wording of the assertion itself follows it.
    const char *message;
};

// On a 640 x 400 screen at scaleFactor 2, with an 8 x 4 picture and a 16 x 8 latch.
const std::vector<uint8_t> PICTURE = PlanarPicture(8, 4);
// The surface is made at the first call, while a case runs, and not when the table of cases is
// built at program start.
SDL_Surface *Latch()
{
    static SDL_Surface *latch = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 8, 8, 0, 0, 0, 0);
    return latch;
}

// Magnified sizes count for the copies to the screen: the 8 x 4 picture takes 16 x 8, so 624 + 16
// = 640 just fits, and the whole latch takes 32 x 16. Bars, lines and copies into a latch are not
// magnified. A source part that leaves its picture or latch is reported with the same message as a
// destination outside the screen.
const Bound BOUNDS[] = {
    {"GetPixel", [] { VL_GetPixel(639, 399); }, [] { VL_GetPixel(640, 399); }, "VL_GetPixel: Pixel out of bounds!"},
    {"GetPixel y", [] { VL_GetPixel(0, 0); }, [] { VL_GetPixel(0, -1); }, "VL_GetPixel: Pixel out of bounds!"},
    {"Hlin", [] { VL_Hlin(630, 399, 10, 1); }, [] { VL_Hlin(631, 399, 10, 1); },
     "VL_Hlin: Destination rectangle out of bounds!"},
    {"Hlin y", [] { VL_Hlin(0, 399, 1, 1); }, [] { VL_Hlin(0, 400, 1, 1); },
     "VL_Hlin: Destination rectangle out of bounds!"},
    {"Vlin", [] { VL_Vlin(639, 390, 10, 1); }, [] { VL_Vlin(639, 391, 10, 1); },
     "VL_Vlin: Destination rectangle out of bounds!"},
    {"Bar", [] { VL_BarScaledCoord(620, 380, 20, 20, 1); }, [] { VL_BarScaledCoord(620, 381, 20, 20, 1); },
     "VL_BarScaledCoord: Destination rectangle out of bounds!"},
    {"Bar x", [] { VL_BarScaledCoord(0, 0, 640, 400, 1); }, [] { VL_BarScaledCoord(-1, 0, 10, 10, 1); },
     "VL_BarScaledCoord: Destination rectangle out of bounds!"},
    {"MemToScreen", [] { VL_MemToScreenScaledCoord(PICTURE.data(), 8, 4, 624, 392); },
     [] { VL_MemToScreenScaledCoord(PICTURE.data(), 8, 4, 625, 392); },
     "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!"},
    {"MemToScreen part", [] { VL_MemToScreenScaledCoord(PICTURE.data(), 8, 4, 4, 2, 632, 396, 4, 2); },
     [] { VL_MemToScreenScaledCoord(PICTURE.data(), 8, 4, 4, 2, 632, 397, 4, 2); },
     "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!"},
    {"MemToScreen source", [] { VL_MemToScreenScaledCoord(PICTURE.data(), 8, 4, 4, 2, 0, 0, 4, 2); },
     [] { VL_MemToScreenScaledCoord(PICTURE.data(), 8, 4, 5, 2, 0, 0, 4, 2); },
     "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!"},
    {"MemToLatch", [] { VL_MemToLatch(PICTURE.data(), 8, 4, drawBuffer, 632, 396); },
     [] { VL_MemToLatch(PICTURE.data(), 8, 4, drawBuffer, 633, 396); },
     "VL_MemToLatch: Destination rectangle out of bounds!"},
    {"MemToLatch latch", [] { VL_MemToLatch(PICTURE.data(), 8, 4, Latch(), 8, 4); },
     [] { VL_MemToLatch(PICTURE.data(), 8, 4, Latch(), 9, 4); },
     "VL_MemToLatch: Destination rectangle out of bounds!"},
    {"LatchToScreen", [] { VL_LatchToScreenScaledCoord(Latch(), 0, 0, 16, 8, 608, 384); },
     [] { VL_LatchToScreenScaledCoord(Latch(), 0, 0, 16, 8, 608, 385); },
     "VL_LatchToScreenScaledCoord: Destination rectangle out of bounds!"},
    {"LatchToScreen source", [] { VL_LatchToScreenScaledCoord(Latch(), 8, 4, 8, 4, 0, 0); },
     [] { VL_LatchToScreenScaledCoord(Latch(), 9, 4, 8, 4, 0, 0); },
     "VL_LatchToScreenScaledCoord: Destination rectangle out of bounds!"},
};

TEST(Primitives, RectangleEndingOnTheLastPixelPassesOnePixelFurtherAsserts)
{
    // Opened before the children start, so that each of them inherits the screen the numbers in
    // the table are made for.
    OpenTestScreen(640, 400, 8);
    for (const Bound &b : BOUNDS) {
        SCOPED_TRACE(b.name);
        ChildResult fits = RunInChild(b.fits);
        EXPECT_EQ(fits.status, 0) << fits.output;
        EXPECT_EQ(fits.output, "");
        ChildResult over = RunInChild(b.over);
        EXPECT_EQ(over.status, 1);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the output begins with the message.
        EXPECT_EQ(over.output.rfind(b.message, 0), 0u) << over.output;
        EXPECT_NE(over.output.find("assertion"), std::string::npos) << over.output;
    }
}

// The points lie on the first and last pixel of each shape and just beside them: the horizontal
// line covers x 10 to 13, the vertical one y 60 to 62, the bar x 100 to 101 and y 100 to 102.
TEST(Primitives, LinesAndBarsWriteExactlyTheirPixels)
{
    OpenTestScreen(320, 200, 8);
    VL_FillScreen(3);
    VL_Hlin(10, 5, 4, 7);
    VL_Vlin(50, 60, 3, 8);
    VL_BarScaledCoord(100, 100, 2, 3, 9);
    const struct {
        int x, y;
        uint8_t colour;
    } CASES[] = {{9, 5, 3},    {10, 5, 7},    {13, 5, 7},   {14, 5, 3},   {50, 59, 3},  {50, 60, 8},
                 {50, 62, 8},  {50, 63, 3},   {100, 100, 9}, {101, 102, 9}, {102, 100, 3}, {100, 103, 3}};
    for (const auto &c : CASES)
        EXPECT_EQ(VL_GetPixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST(VideoOpen, OpeningSizesTheColumnTablesAndScale)
{
    OpenTestScreen(960, 600, 8);
    EXPECT_EQ(scaleFactor, 3u);
    ASSERT_NE(columnAngle, nullptr);
    ASSERT_NE(columnHeight, nullptr);
    // Writes the entry of the last column, so both tables must have room for 960; a memory checker
    // would report a shorter one.
    columnAngle[959] = -360;
    columnHeight[959] = 1 << 20;
    EXPECT_EQ(drawBuffer->w, 960);
    // Rows may be padded, so the pitch can exceed the width; code that walks the buffer has to
    // step by drawPitch.
    EXPECT_GE(drawPitch, 960u);
    for (int i = 0; i < 256; i++)
        ASSERT_TRUE(SameColour(livePalette[i], basePalette[i]));
    // SDL hands out a pointer to its own copy of the title, so it is not freed here.
    char *title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    EXPECT_STREQ(title, "Haldenfels 3D");
}

}  // namespace
