// A guard standing in the middle of a corridor, drawn by the whole frame of the default data set
// with a full-screen view at 640 x 400 and on widescreens, over each weapon in every pose: the
// middle of the view, where the shots go, shows the guard as it does with no weapon drawn. The
// frames at rest and in the attack (the flash, the knife's stab) are saved as BMP beside the test
// programs for a look.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/actors.h"
#include "game/doors_statics.h"
#include "game/enemies.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "platform/options.h"
#include "render/compose.h"
#include "render/projection.h"
#include "render/raycast.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "support/forged_data.h"

namespace {

struct corridorview {
    uint32_t width, height;
    int32_t wide;
};

void PrintTo(const corridorview &v, std::ostream *os)
{
    *os << v.width << "x" << v.height << (v.wide ? " widescreen" : "");
}

class GuardInACorridor : public ForgedPlayTest, public testing::WithParamInterface<corridorview> {
protected:
    void SetUp() override
    {
        ForgedPlayTest::SetUp();
        if (!Entered())
            return;
        screenWidth = GetParam().width;
        screenHeight = GetParam().height;
        VL_OpenScreen();
        widescreen = GetParam().wide;
        ApplyViewSize(21);
        StartNewGame(DIFF_NORMAL, 0);
        SetupLevel();
        std::memset(tilegrid, 0, sizeof tilegrid);
        for (int x = 8; x <= 40; x++)
            tilegrid[x][19] = tilegrid[x][21] = 2;
        tilegrid[8][20] = tilegrid[40][20] = 2;
        doorcount = 0;
        laststatobj = statlist;
        ResetActorList();
        player->posX = 12 * 65536 + 0x8000;
        player->posY = 20 * 65536 + 0x8000;
        player->cellX = 12;
        player->cellY = 20;
        player->facing = 0;
        objrec *guard = GetNewActor();
        guard->posX = 16 * 65536 + 0x8000;
        guard->posY = 20 * 65536 + 0x8000;
        guard->cellX = 16;
        guard->cellY = 20;
        guard->kind = KIND_GUARD;
        guard->heading = DIR_WEST;
        guard->curState = StandState(KIND_GUARD);
    }

    void TearDown() override
    {
        widescreen = 0;
        ForgedPlayTest::TearDown();
    }

    objrec *Guard() const { return player->nextActor; }

    // The 640 x 400 frames keep their plain names.
    static std::string Suffix()
    {
        const corridorview &v = GetParam();
        return v.wide ? "-" + std::to_string(v.width) + "x" + std::to_string(v.height) : "";
    }

    // The view after a whole frame with the weapon in its pose (weapon -1: none).
    std::vector<uint8_t> Frame(int weapon, int pose)
    {
        gamerec.weapon = weapon;
        gamerec.weaponPose = static_cast<int16_t>(pose);
        RenderFrame();
        std::vector<uint8_t> view(static_cast<size_t>(viewcols) * static_cast<size_t>(viewrows));
        SDL_LockSurface(drawBuffer);
        const uint8_t *pixels = static_cast<const uint8_t *>(drawBuffer->pixels) + viewoffset;
        for (int32_t y = 0; y < viewrows; y++)
            std::memcpy(view.data() + static_cast<size_t>(y) * static_cast<size_t>(viewcols), pixels + y * drawPitch,
                        static_cast<size_t>(viewcols));
        SDL_UnlockSurface(drawBuffer);
        return view;
    }
};

TEST_P(GuardInACorridor, StandsInTheMiddleOfTheViewAboveEveryWeapon)
{
    const std::vector<uint8_t> bare = Frame(-1, 0);
    const size_t aim = static_cast<size_t>(viewrows / 2) * static_cast<size_t>(viewcols) + static_cast<size_t>(viewmidx);
    // The guard is there: without him the middle of the view shows the far wall.
    staterec *stand = Guard()->curState;
    Guard()->curState = nullptr;
    const std::vector<uint8_t> empty = Frame(-1, 0);
    Guard()->curState = stand;
    ASSERT_NE(bare[aim], empty[aim]);

    // His middle and his upper body: the strip a shot finds its target in, down to just below the
    // horizon.
    const int32_t bottom = viewrows / 2 + viewrows * 3 / 64;
    const char *names[4] = {"knife", "pistol", "machinegun", "chaingun"};
    const char *attacks[4] = {"-stab", "-firing", "-firing", "-firing"};
    for (int w = 0; w < 4; w++)
        for (int p = 0; p < 5; p++) {
            const std::vector<uint8_t> view = Frame(w, p);
            int covered = 0;
            for (int32_t y = 0; y < bottom; y++)
                for (int32_t x = viewmidx - aimwindow + 1; x < viewmidx + aimwindow; x++) {
                    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(viewcols) + static_cast<size_t>(x);
                    covered += view[i] != bare[i];
                }
            EXPECT_EQ(covered, 0) << names[w] << " pose " << p;
            if (p == 0 || p == 2)
                Save(std::string("corridor-guard-") + names[w] + (p == 0 ? "" : attacks[w]) + Suffix() + ".bmp");
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, GuardInACorridor,
                         testing::Values(corridorview{640, 400, 0}, corridorview{1920, 1080, 1},
                                         corridorview{3440, 1440, 1}),
                         [](const testing::TestParamInfo<corridorview> &info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
