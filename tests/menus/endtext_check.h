// The end-text pages on a forged data set, for either edition: a player who acts at set times
// while the pages poll the controls, and the checks both editions' tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "input/input_manager.h"
#include "menus/endtext.h"
#include "menus/panel.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "support/fake_devices.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"

// What the player does, `wait` virtual milliseconds after the step before.
enum playeract { PRESS, RELEASE, MOUSE, STICKY, STICKBUTTONS };
struct playerstep {
    uint32_t wait;
    playeract act;
    int value;  // the key, the mouse buttons held, the stick's y, its buttons held
};

struct endtextplayer {
    std::vector<playerstep> steps;
    size_t next = 0;
    uint32_t due = 0;
    std::vector<int32_t> pages;  // every page laid out, in order
    uint32_t firstPageAt = 0;    // when the first page was complete
    int32_t lastSeen = 0;        // shownpage as last seen: paging back lowers it by two first
};
inline endtextplayer pagereader;

// A tap: pressed and let go 60 ms later, after `wait`.
inline std::vector<playerstep> Taps(std::initializer_list<int> keys, uint32_t wait = 400)
{
    std::vector<playerstep> steps;
    for (int key : keys) {
        steps.push_back({wait, PRESS, key});
        steps.push_back({60, RELEASE, key});
    }
    return steps;
}

// Run at every reading of the mouse, which the pages make whenever they poll the controls.
inline void PlayerActs(fakedevices *devices)
{
    const uint32_t now = PF_GetTicks();
    if (shownpage > pagereader.lastSeen) {
        if (pagereader.pages.empty())
            pagereader.firstPageAt = now;
        pagereader.pages.push_back(shownpage);
    }
    pagereader.lastSeen = shownpage;
    while (pagereader.next < pagereader.steps.size() && now >= pagereader.due) {
        const playerstep &s = pagereader.steps[pagereader.next++];
        switch (s.act) {
        case PRESS:
        case RELEASE:
            PushKey(s.value, s.act == PRESS);
            break;
        case MOUSE:
            devices->mouseButtons = static_cast<Uint8>(s.value);
            break;
        case STICKY:
            devices->axis[1] = static_cast<Sint16>(s.value);
            break;
        case STICKBUTTONS:
            devices->buttonMask = static_cast<uint32_t>(s.value);
            break;
        }
        if (pagereader.next < pagereader.steps.size())
            pagereader.due = now + pagereader.steps[pagereader.next].wait;
    }
}

inline void PlayerStarts(std::vector<playerstep> steps)
{
    pagereader = endtextplayer{};
    pagereader.steps = std::move(steps);
    pagereader.due = PF_GetTicks() + (pagereader.steps.empty() ? 0 : pagereader.steps[0].wait);
    shownpage = 0;
    fake.onMouseRead = PlayerActs;
    // Waiting for an event lets time pass, and the player act.
    fake.onWait = [](fakedevices *devices) {
        PF_AdvanceVirtualTime(5);
        PlayerActs(devices);
    };
    usemouse = mousegrabbed = true;
    fake.mouseX = static_cast<int>(screenWidth) / 2;
    fake.mouseY = static_cast<int>(screenHeight) / 2;
}

inline void PlayerStops()
{
    fake.onMouseRead = nullptr;
    fake.onWait = nullptr;
    fake.mouseButtons = 0;
    fake.axis[1] = 0;
    fake.buttonMask = 0;
    usemouse = mousegrabbed = false;
    IN_ResetKeys();
}

// The font the pages are laid out in, as the browser sets it.
inline void UsePageFont()
{
    curfont = 0;
    CA_LoadGrChunk(FONTCHUNK);
}

// Whether the draw buffer shows the picture at design (x, y), or its first `columns`.
inline ::testing::AssertionResult ShowsPicture(int32_t chunk, int x, int y, int columns = 320)
{
    const pictabletype size = VH_PictureSize(chunk);
    const int w = size.width, h = size.height;
    for (int py = 0; py < h; py++)
        for (int px = 0; px < w && px < columns; px++) {
            const uint8_t expected = grchunks[chunk][(px % 4) * (w / 4) * h + py * (w / 4) + px / 4];
            if (VL_GetPixel(x + px, y + py) != expected)
                return ::testing::AssertionFailure() << "picture " << chunk << " differs at (" << px << ", " << py << ")";
        }
    return ::testing::AssertionSuccess();
}

// Every page of the set's `episodes` end texts fits its rows, each text has three to six pages,
// and every page shows the edition's frame.
inline void ExpectEveryTextFits(int episodes)
{
    UsePageFont();
    for (int e = 0; e < episodes; e++) {
        SCOPED_TRACE("episode " + std::to_string(e + 1));
        const int32_t chunk = ENDTEXTCHUNK + e;
        CA_LoadGrChunk(chunk);
        ASSERT_NE(grchunks[chunk], nullptr);
        static int cut;
        cut = 0;
        const char *problem = LayoutEveryPage(&screenlayout, grchunks[chunk], grchunksizes[chunk], [](void *) {
            cut += layoutcut != nullptr;
            EXPECT_TRUE(ShowsPicture(ENDFRAMETOPPIC, 0, 0));
            EXPECT_TRUE(ShowsPicture(ENDFRAMELEFTPIC, 0, 8));
            EXPECT_TRUE(ShowsPicture(ENDFRAMERIGHTPIC, 312, 8));
            // The page number is printed over the bottom part from x 213.
            EXPECT_TRUE(ShowsPicture(ENDFRAMEBOTTOMPIC, 8, 176, 213 - 8));
        });
        EXPECT_EQ(problem, nullptr) << problem;
        EXPECT_EQ(cut, 0);
        EXPECT_GE(totalpages, 3);
        EXPECT_LE(totalpages, 6);
        EXPECT_EQ(shownpage, totalpages);
        CA_DropGrChunk(chunk);
    }
}

// Wins the episode's end text: its first page comes up, as the layout draws it from the
// episode's chunk; the right mouse button leaves; the text and the song's chunk are let go.
inline void ExpectEpisodeTextShown(int episode)
{
    static std::vector<uint8_t> firstPage;
    firstPage.clear();
    gamerec.episode = static_cast<int16_t>(episode);
    MN_StartMusic(24);
    CA_LoadAudioChunk(MUSICCHUNK + 24);
    // Later than the longest wait a picture may make.
    PlayerStarts({{6000, MOUSE, SDL_BUTTON(SDL_BUTTON_RIGHT)}});
    fake.onMouseRead = [](fakedevices *devices) {
        if (firstPage.empty() && shownpage == 1)
            for (int y = 0; y < 200; y++)
                for (int x = 0; x < 320; x++)
                    firstPage.push_back(VL_GetPixel(x, y));
        PlayerActs(devices);
    };
    ShowEpisodeText();
    PlayerStops();
    EXPECT_EQ(pagereader.pages, std::vector<int32_t>{1});
    EXPECT_EQ(grchunks[ENDTEXTCHUNK + episode], nullptr);
    EXPECT_EQ(audiochunks[MUSICCHUNK + 24], nullptr);
    EXPECT_EQ(lastkey, 0);

    const int32_t chunk = ENDTEXTCHUNK + episode;
    UsePageFont();
    CA_LoadGrChunk(chunk);
    ASSERT_NE(grchunks[chunk], nullptr);
    ASSERT_TRUE(LayoutOpen(&screenlayout, grchunks[chunk], grchunksizes[chunk]));
    ASSERT_TRUE(PageLayout());
    CA_DropGrChunk(chunk);
    ASSERT_EQ(firstPage.size(), 320u * 200u);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            ASSERT_EQ(VL_GetPixel(x, y), firstPage[static_cast<size_t>(y * 320 + x)]) << x << ", " << y;
}
