// The map screen: the loop that shows the map and reads the keys while play stands still.
#include "game/map_screen.h"

#include <cstdio>

#include "game/doors_statics.h"
#include "game/play_loop.h"
#include "game/player.h"
#include "input/input_manager.h"
#include "platform/clock.h"
#include "render/automap.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

// Runs the map as a loop of its own inside a play pass: CheckPlayKeys calls ShowPlayerMap, which
// marks the tiles once, then draws, waits for a key and acts on it until the map is closed. The
// marks need no refresh, since nothing in the level moves meanwhile.
int32_t mapzoom = MAPZOOMSTART;

static uint8_t ItemMark(uint8_t itemType)
{
    switch (itemType) {
    case ITEM_KEY1: return MAPMARK_GOLDKEY;
    // The other three keys share one mark.
    case ITEM_KEY2:
    case ITEM_KEY3:
    case ITEM_KEY4: return MAPMARK_SILVERKEY;
    case ITEM_TREASURE1:
    case ITEM_TREASURE2:
    case ITEM_TREASURE3:
    case ITEM_TREASURE4: return MAPMARK_TREASURE;
    default: return MAPMARK_NONE;
    }
}

void MarkMapItems(uint8_t marks[MAPSIZE][MAPSIZE])
{
    for (int32_t x = 0; x < MAPSIZE; x++)
        for (int32_t y = 0; y < MAPSIZE; y++)
            marks[x][y] = tilegrid[x][y] == ELEVATORTILE || tilegrid[x][y] == THROWNSWITCH ? MAPMARK_ELEVATOR
                                                                                            : MAPMARK_NONE;
    // The items come after the tiles, so an item's mark replaces the tile's. Slots with sprite -1
    // are skipped, which is how CollectItem leaves a taken item.
    for (const statrec *s = statlist; s < laststatobj; s++)
        if (s->sprite != -1 && (s->staticFlags & PICKUP) && s->cellX < MAPSIZE && s->cellY < MAPSIZE &&
            ItemMark(s->itemType) != MAPMARK_NONE)
            marks[s->cellX][s->cellY] = ItemMark(s->itemType);
}

void ShowPlayerMap()
{
    static uint8_t marks[MAPSIZE][MAPSIZE];
    MarkMapItems(marks);
    // A flash still running comes back with the next pass.
    if (paletteflashing)
        VL_SetPalette(basePalette);
    const int32_t font = curfont;
    const uint8_t ink = inkcolour;
    char caption[32];
    std::snprintf(caption, sizeof caption, "Floor %d", gamerec.levelIndex + 1);

    IN_ResetKeys();
    for (;;) {
        AM_DrawMap(mapzoom, marks, caption, "+ - zoom    Esc back to play");
        VH_Present();
        while (!lastkey)
            IN_WaitEvents();
        const int32_t key = lastkey;
        // Cleared so that one press acts once and the next round waits again.
        lastkey = 0;
        if (key == SDLK_ESCAPE || key == mapKey)
            break;
        // The equals key also zooms in, so plus works without Shift where they share a key. Zoom
        // stays within 0 and MAPZOOMCOUNT - 1.
        if ((key == SDLK_PLUS || key == SDLK_EQUALS || key == SDLK_KP_PLUS) && mapzoom < MAPZOOMCOUNT - 1)
            mapzoom++;
        else if ((key == SDLK_MINUS || key == SDLK_KP_MINUS) && mapzoom > 0)
            mapzoom--;
    }
    IN_ResetKeys();
    curfont = font;
    inkcolour = ink;
    if (viewsizenum != 21)
        DrawViewBorder();
    if (mouseavailable && mousegrabbed)
        IN_RecenterMouse();
    lasttic = static_cast<int32_t>(TicClock());
}
