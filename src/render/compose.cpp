// Frame composition.
#include "render/compose.h"

#include <cstdio>
#include <cstring>

#include "input/input_manager.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "render/raycast.h"
#include "render/sprites.h"
#include "resources/map_archive.h"
#include "video/design.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

// Draws one 3-D frame, shows it and keeps the frame-rate figures. RenderFrame resets the
// visibility grids, points viewbase into the locked draw buffer and lets walls, sprites and weapon
// paint in that order. It then unlocks and either dissolves or presents the result. viewbase is
// valid only between lock and unlock.
const uint8_t ceilingcolours[60] = {
    0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0xBF,
    0x4E, 0x4E, 0x4E, 0x1D, 0x8D, 0x4E, 0x1D, 0x2D, 0x1D, 0x8D,
    0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x2D, 0xDD, 0x1D, 0x1D, 0x98,
    0x1D, 0x9D, 0x2D, 0xDD, 0xDD, 0x9D, 0x2D, 0x4D, 0x1D, 0xDD,
    0x7D, 0x1D, 0x2D, 0x2D, 0xDD, 0xD7, 0x1D, 0x1D, 0x1D, 0x2D,
    0x1D, 0x1D, 0x1D, 0x1D, 0xDD, 0xDD, 0x7D, 0xDD, 0xDD, 0xDD,
};

bool dissolvenext;
bool fpsshown;
void (*frameShownHook)();
fpscounter fpscount;

// Tics in half a second: the counter's measuring period.
constexpr int32_t FPSPERIOD = 35;

static uint8_t CeilingColour()
{
    int32_t index = gamerec.episode * 10 + curmapnum;
    return index >= 0 && index < 60 ? ceilingcolours[index] : ceilingcolours[0];
}

// Needs viewbase and viewpitch set. RenderFrame has no use for it, since DrawWalls fills ceiling
// and floor itself.
void FillFloorCeiling()
{
    const uint8_t ceiling = CeilingColour();
    uint8_t *row = viewbase;
    for (int32_t y = 0; y < viewrows; y++, row += viewpitch)
        std::memset(row, y < viewrows / 2 ? ceiling : FLOORCOLOUR, static_cast<size_t>(viewcols));
}

void CountFpsFrame()
{
    fpscount.tics += frametics;
    fpscount.frames++;
    // The surplus carries over: 34 tics plus a 3-tic frame make 37, leaving 2 for the next period;
    // 12 frames counted by then give a rate of 24.
    if (fpscount.tics > FPSPERIOD) {
        fpscount.tics -= FPSPERIOD;
        fpscount.result = fpscount.frames * 2;
        fpscount.frames = 0;
    }
}

static void DrawFpsCounter()
{
    const int s = static_cast<int>(scaleFactor);
    VL_BarScaledCoord(0, 0, 50 * s, 10 * s, bordercolor);
    char text[16];
    snprintf(text, sizeof text, "%dfps", fpscount.result);
    curfont = 0;
    inkcolour = 7;
    papercolour = 0x7F;
    penx = 4;
    peny = 1;
    VH_DrawPropString(text);
}

void RenderFrame()
{
    std::memset(visgrid, 0, sizeof visgrid);
    std::memset(sidegrid, 0, sizeof sidegrid);
    // No ray marks the eye's starting tile, so the player's own is marked here.
    if (player->cellX < MAPSIZE && player->cellY < MAPSIZE)
        visgrid[player->cellX][player->cellY] = 1;

    VL_SurroundDesign(false);
    viewbase = VL_LockDrawBuffer() + viewoffset;
    viewpitch = drawPitch;
    // The eye must be placed before DrawWalls, whose rays start from it.
    SetViewPoint();
    DrawWalls(CeilingColour(), FLOORCOLOUR);
    DrawSprites();
    DrawWeapon();
    if (keydown[SDLK_TAB] && viewsizenum == 21 && gamerec.weapon != -1)
        DrawStatusOverlay();
    VL_UnlockDrawBuffer();
    viewbase = nullptr;

    if (dissolvenext) {
        VH_Dissolve(0, 0, static_cast<int>(screenWidth), static_cast<int>(screenHeight), 20);
        dissolvenext = false;
        lasttic = static_cast<int32_t>(TicClock());
    } else {
        // Drawn after the view so that it lies on top; a dissolved frame goes without it.
        if (fpsshown)
            DrawFpsCounter();
        VH_Present();
    }
    if (fpsshown)
        CountFpsFrame();
    if (frameShownHook)
        frameShownHook();
}
