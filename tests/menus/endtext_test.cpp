// The end-text pages on the forged full data set, started headless through the real start-up under
// virtual time: paging with keys, mouse and joystick, the held-control repeat, a picture's wait,
// damaged texts, the forged texts themselves, and the victory screen that leads to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content.h"
#include "menus/intermission.h"
#include "menus/endtext_check.h"
#include "sound/sound_manager.h"
#include "support/forged_data.h"
#include "texts/endtexts.h"
#include "world/gamerec.h"

namespace {

class EndText : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeDevicesInstall();
        PF_UseVirtualTime(5000);
        ASSERT_NO_FATAL_FAILURE(StartProgramOnce());
        SD_SetSoundMode(EFFECT_OFF);
        IN_ResetKeys();
    }
    void TearDown() override
    {
        PlayerStops();
        PF_UseRealTime();
    }
    void Browse(const std::string &text, std::vector<playerstep> steps)
    {
        buffer.assign(text.begin(), text.end());
        PlayerStarts(std::move(steps));
        BrowsePages(buffer.data(), static_cast<uint32_t>(buffer.size()));
    }
    std::vector<uint8_t> buffer;
};

std::string Pages(int count)
{
    std::string text;
    for (int page = 1; page <= count; page++)
        text += "^P\npage " + std::to_string(page) + "\n";
    return text + "^E";
}

std::vector<int32_t> Upto(int32_t last)
{
    std::vector<int32_t> pages;
    for (int32_t page = 1; page <= last; page++)
        pages.push_back(page);
    return pages;
}

TEST_F(EndText, KeysPageForwardAndBackAndEscapeLeaves)
{
    curfont = 1;
    // Return on the last page and Up on the first change nothing.
    Browse(Pages(4), Taps({SDLK_DOWN, SDLK_RIGHT, SDLK_PAGEDOWN, SDLK_RETURN, SDLK_UP, SDLK_LEFT, SDLK_PAGEUP, SDLK_UP,
                           SDLK_ESCAPE}));
    EXPECT_EQ(pagereader.pages, (std::vector<int32_t>{1, 2, 3, 4, 3, 2, 1}));
    EXPECT_GE(pagereader.next, pagereader.steps.size() - 1) << "left before Escape";
    EXPECT_EQ(curfont, 1);
    EXPECT_EQ(lastkey, 0);
    EXPECT_EQ(keydown[SDLK_ESCAPE], 0);
}

TEST_F(EndText, AHeldControlTurnsAPageEveryTwentyTics)
{
    // Opened on a joystick with four buttons for this test.
    IN_Close();
    fake.joysticks = 1;
    fake.buttons = 4;
    IN_Init();
    usejoystick = true;
    const struct {
        const char *name;
        std::vector<playerstep> steps;
        std::vector<int32_t> pages;
    } cases[] = {
        // Turns when pressed, then 20 tics (286 ms) later, and again: 700 ms make three.
        {"a key", {{100, PRESS, SDLK_DOWN}, {700, RELEASE, SDLK_DOWN}, {400, PRESS, SDLK_ESCAPE}}, {1, 2, 3, 4}},
        {"a tap", Taps({SDLK_PAGEDOWN, SDLK_ESCAPE}), {1, 2}},
        {"mouse button 0", {{100, MOUSE, SDL_BUTTON(SDL_BUTTON_LEFT)}, {700, MOUSE, 0}, {400, MOUSE, SDL_BUTTON(SDL_BUTTON_RIGHT)}},
         {1, 2, 3, 4}},
        {"the stick forward, then back, then button 1",
         {{100, STICKY, 30000}, {400, STICKY, 0}, {400, STICKY, -30000}, {100, STICKY, 0}, {400, STICKBUTTONS, 2}},
         {1, 2, 3, 2}},
        {"stick button 0, then Escape", {{100, STICKBUTTONS, 1}, {100, STICKBUTTONS, 0}, {400, PRESS, SDLK_ESCAPE}}, {1, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Browse(Pages(6), c.steps);
        EXPECT_EQ(pagereader.pages, c.pages);
        PlayerStops();
    }
    usejoystick = false;
    IN_Close();
    fake.joysticks = 0;
    IN_Init();
}

TEST_F(EndText, APressCutsThePicturesWaitsShort)
{
    // Two waits of two seconds each before the page is complete.
    const std::string text = "^P\n^T 30,16,19,140\nword\n^T 60,200,20,140\n^E";
    const struct {
        const char *name;
        std::vector<playerstep> steps;
        uint32_t atLeast, below;  // when the page is complete and faded in, in ms after the start
    } cases[] = {
        {"waited out", {{6000, PRESS, SDLK_ESCAPE}}, 4000, 4200},
        {"a key 200 ms in", {{200, PRESS, SDLK_SPACE}, {60, RELEASE, SDLK_SPACE}, {400, PRESS, SDLK_ESCAPE}}, 200, 1000},
        {"a mouse click 200 ms in",
         {{200, MOUSE, SDL_BUTTON(SDL_BUTTON_LEFT)}, {60, MOUSE, 0}, {400, MOUSE, SDL_BUTTON(SDL_BUTTON_RIGHT)}}, 200, 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t start = PF_GetTicks();
        Browse(text, c.steps);
        // Neither the press nor the release turned the page.
        EXPECT_EQ(pagereader.pages, std::vector<int32_t>{1});
        EXPECT_GE(pagereader.firstPageAt - start, c.atLeast);
        EXPECT_LT(pagereader.firstPageAt - start, c.below);
        EXPECT_TRUE(ShowsPicture(19, 16, 30));
        EXPECT_TRUE(ShowsPicture(20, 200, 60));
        PlayerStops();
    }
}

TEST_F(EndText, ADamagedTextEndsTheProgramWithItsMessage)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"^P\nno end", "CacheLayoutGraphics: No \\^E to terminate file!"},
        {"words\n^E", "PageLayout: Text not headed with \\^P"},
        {"^P\n^G 30,16,135\n^E", "CacheLayoutGraphics: Chunk 135 is not a picture"},
        {"^P\n^L 180,16\n^E", "LayoutCommand: \\^L to y 180, which no text row holds"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EXIT(
            {
                PrepareDeathTest();
                Browse(c.text, {});
            },
            ::testing::ExitedWithCode(1), c.message);
    }
}

TEST_F(EndText, EveryForgedTextFitsItsPagesInTheFrame)
{
    ExpectEveryTextFits(6);
}

TEST_F(EndText, EachEpisodeShowsItsOwnText)
{
    for (int e = 0; e < 6; e++) {
        SCOPED_TRACE("episode " + std::to_string(e + 1));
        ExpectEpisodeTextShown(e);
    }
}

TEST_F(EndText, WinningAnEpisodeShowsItsPagesAfterTheVictoryScreen)
{
    for (int e : {0, 5}) {
        SCOPED_TRACE("episode " + std::to_string(e + 1));
        gamerec = gamestate{};
        gamerec.episode = static_cast<int16_t>(e);
        for (levelresult &r : levelresults)
            r = {100, 50, 25, 90};
        // Space leaves the victory screen; Down through every page there is and one more.
        std::vector<playerstep> steps = Taps({SDLK_SPACE, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN,
                                              SDLK_DOWN, SDLK_ESCAPE});
        PlayerStarts(steps);
        ShowVictory();
        PlayerStops();
        EXPECT_GE(totalpages, 3);
        EXPECT_EQ(pagereader.pages, Upto(totalpages));
        EXPECT_EQ(grchunks[ENDTEXTCHUNK + e], nullptr);
    }
}

// The forge draws a page from its own font and pictures as the screen draws it from the archive.
TEST_F(EndText, TheForgesPagesAreTheScreensPages)
{
    FgSet set = {"bk6", 6, false};
    std::vector<FgPicture> pictures;
    FgFont fonts[2];
    fgProviders.pictures(set, pictures);
    fgProviders.fonts(set, fonts);
    static std::vector<std::vector<uint8_t>> forged;
    static uint8_t pixels[LAYOUTWIDTH * LAYOUTHEIGHT];
    TxtPage page = {&fonts[0], &pictures, pixels};
    const layoutdevice device = TXT_PageDevice(set, &page);
    for (int e = 0; e < 6; e++) {
        SCOPED_TRACE("episode " + std::to_string(e + 1));
        const int32_t chunk = ENDTEXTCHUNK + e;
        CA_LoadGrChunk(chunk);
        forged.clear();
        ASSERT_EQ(LayoutEveryPage(&device, grchunks[chunk], grchunksizes[chunk],
                                  [](void *) { forged.emplace_back(pixels, pixels + sizeof pixels); }),
                  nullptr);
        UsePageFont();
        ASSERT_TRUE(LayoutOpen(&screenlayout, grchunks[chunk], grchunksizes[chunk]));
        for (const std::vector<uint8_t> &expected : forged) {
            ASSERT_TRUE(PageLayout());
            for (int y = 0; y < LAYOUTHEIGHT; y++)
                for (int x = 0; x < LAYOUTWIDTH; x++)
                    ASSERT_EQ(VL_GetPixel(x, y), expected[static_cast<size_t>(y * LAYOUTWIDTH + x)])
                        << "page " << shownpage << " at " << x << ", " << y;
        }
        CA_DropGrChunk(chunk);
    }
}

} // namespace
