// The one-episode edition numbers its graphics chunks differently: its latches come from the
// last 44 pictures of its own archive.
#include <gtest/gtest.h>
#include <SDL.h>
#include <unistd.h>

#include <string>

#include "frame/options.h"
#include "render/playscreen.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "resources/graphics_chunks.h"
#include "video/pictures.h"
#include "video/screen.h"

namespace {

TEST(ShareLatches, ComeFromTheLast44PicturesOfTheArchive)
{
    static_assert(LATCHPICSTART == 103);
    const std::string data = std::string(BRAKMOOR_BUILD_DIR) + "/data/bk1-share";
    if (access((data + "/vswap.bk1").c_str(), R_OK) != 0)
        GTEST_SKIP() << "no forged one-episode data set in " << data;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(data.c_str()), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    screenWidth = 320;
    screenHeight = 200;
    screenDepth = 8;
    runFullScreen = false;
    DetectDataSet();
    VL_OpenScreen();
    CA_OpenGraphics();
    VH_LoadLatches();
    for (int k = 0; k < LATCHPICCOUNT; k++) {
        const pictabletype size = picsizes[LATCHPICSTART + k - FIRSTPICCHUNK];
        ASSERT_NE(latchsurfaces[2 + k], nullptr) << k;
        EXPECT_EQ(latchsurfaces[2 + k]->w, size.width) << k;
        EXPECT_EQ(latchsurfaces[2 + k]->h, size.height) << k;
    }
    // The status bar's own pieces have the sizes its layout is made for.
    EXPECT_EQ(latchsurfaces[2 + LATCH_DIGIT0]->w, 8);
    EXPECT_EQ(latchsurfaces[2 + LATCH_DIGIT0]->h, 16);
    EXPECT_EQ(latchsurfaces[2 + LATCH_FACE]->w, 24);
    EXPECT_EQ(latchsurfaces[2 + LATCH_FACE]->h, 32);
    CA_Close();
    SDL_Quit();
    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
