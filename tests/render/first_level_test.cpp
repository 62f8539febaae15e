// Frames of the default data set drawn the way a frame draws its walls, at 640 x 400, and saved
// as BMP beside the test programs for a look: the first level from the player's start, and a
// wall with a closed and a half-open door built on the data set's own pages.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/level_setup.h"
#include "game/doors_statics.h"
#include "render/projection.h"
#include "render/raycast.h"
#include "resources/pagefile.h"
#include "video/screen.h"
#include "support/forged_data.h"
#include "world/level.h"

namespace {

// Plain ceiling and floor colours so that the walls stand out in the picture.
constexpr uint8_t CEILING = 0x1D;
constexpr uint8_t FLOOR = 0x19;

class DefaultDataSet : public ForgedPlayTest {
protected:
    void SetUp() override
    {
        ForgedPlayTest::SetUp();
        if (!Entered())
            return;
        ASSERT_EQ(viewcols, 640);
        ASSERT_EQ(viewrows, 400);
    }

    // Draws the walls from the player's eye over a plain ceiling and floor, checks every column
    // and saves the picture; returns how many columns show a door page.
    int DrawAndSave(const char *name)
    {
        SDL_LockSurface(drawBuffer);
        uint8_t *pixels = static_cast<uint8_t *>(drawBuffer->pixels);
        for (int row = 0; row < 400; row++)
            std::memset(pixels + row * drawPitch, row < 200 ? CEILING : FLOOR, 640);
        viewbase = pixels + viewoffset;
        viewpitch = drawPitch;
        SetViewPoint();
        std::memset(visgrid, 0, sizeof visgrid);
        visgrid[player->cellX][player->cellY] = 1;
        CastRays();
        DrawWallPost();

        // Every column of a closed level shows a wall, centred on the horizon and as tall as its
        // projected height (cut at the view's edges), in colours of the wall pages.
        int doorColumns = 0;
        for (int col = 0; col < 640; col++) {
            SCOPED_TRACE(testing::Message() << name << " column " << col);
            const int h = columnHeight[col] >> 3;
            EXPECT_GT(h, 0);
            const int top = std::max(200 - h, 0);
            const int bottom = std::min(200 + h - 1, 399);
            if (top > 0) {
                EXPECT_EQ(pixels[(top - 1) * drawPitch + col], CEILING);
            }
            if (bottom < 399) {
                EXPECT_EQ(pixels[(bottom + 1) * drawPitch + col], FLOOR);
            }
            const uint8_t middle = pixels[200 * drawPitch + col];
            auto inPages = [middle](uint32_t first, uint32_t last) {
                for (uint32_t page = first; page <= last; page++)
                    if (std::memchr(PM_GetPage(static_cast<int32_t>(page)), middle, 4096))
                        return true;
                return false;
            };
            EXPECT_TRUE(inPages(0, spritestartpage - 1));
            // A door's column: a colour of the door pages that the walls of these scenes (codes
            // 2-4, pages 2-7) do not use.
            if (inPages(spritestartpage - 8, spritestartpage - 1) && !inPages(2, 7))
                doorColumns++;
        }
        SDL_UnlockSurface(drawBuffer);
        Save(name);
        return doorColumns;
    }
};

TEST_F(DefaultDataSet, FirstLevelFromThePlayersStart)
{
    StartNewGame(DIFF_NORMAL, 0);
    SetupLevel();
    ASSERT_EQ(player->kind, KIND_PLAYER) << "the first level has a player start";
    DrawAndSave("firstlevel.bmp");
}

TEST_F(DefaultDataSet, DoorsInAWall)
{
    StartNewGame(DIFF_NORMAL, 0);
    SetupLevel();
    std::memset(tilegrid, 0, sizeof tilegrid);
    for (int i = 4; i <= 30; i++) {
        tilegrid[i][14] = tilegrid[i][27] = 2;
        tilegrid[4][i - 2] = tilegrid[30][i - 2] = 4;
    }
    for (int y = 15; y <= 26; y++)
        tilegrid[16][y] = 3;
    for (int y : {17, 19, 21, 23})
        tilegrid[16][y] = 3 | 0x40;
    doorcount = 0;
    const struct { int y; uint8_t lock; uint16_t opening; } doors[] = {{18, 0, 0}, {22, 1, 0x8000}};
    for (const auto &d : doors) {
        const int n = doorcount++;
        doorlist[n] = {16, static_cast<uint8_t>(d.y), 1, d.lock, DOOR_CLOSED, 0};
        dooropening[n] = d.opening;
        tilegrid[16][d.y] = static_cast<uint8_t>(0x80 | n);
    }
    player->posX = 11 * 65536 + 0x8000;
    player->posY = 20 * 65536 + 0x8000;
    player->facing = 0;
    player->cellX = 11;
    player->cellY = 20;
    // About 4.5 tiles away each door leaf spans projscale / 4.5 columns; the half-open one shows
    // half of that, with the far room through its open half.
    const int doorColumns = DrawAndSave("doors.bmp");
    EXPECT_NEAR(doorColumns, 1.5 * projscale / 4.5, 0.25 * projscale / 4.5);
}

}  // namespace
