// Statics, doors and the pushwall: their lists and state, and their placement at level set-up.
#include "game/bk_world.h"

#include "frame/bk_main.h"
#include "game/bk_game.h"
#include "resources/ox_ca.h"

statrec statlist[MAXSTATS];
// Points one past the last slot in use, so scans run from statlist up to here. A slot below it may
// still be free, marked by sprite -1.
statrec *laststatobj = statlist;
doorrec doorlist[MAXDOORS];
int32_t doorcount;
// How far each leaf has slid: 0 is shut, 0xFFFF is fully open. AdvanceOpeningDoor also reads 0 as
// the sign that an opening has just begun.
uint16_t dooropening[MAXDOORS];

// Zero means that no wall is moving. A push starts the timer at 1 and it grows by frametics, 128
// tics to a tile, until the wall comes to rest.
uint16_t pushwallTimer;
uint16_t pushwallOffset;
// The tile the wall is leaving. The tile it is entering is found by adding the step of
// pushwallDir.
uint16_t pushwallX;
uint16_t pushwallY;
uint8_t pushwallDir;
uint8_t pushwallTile;

struct staticinfo {
    int16_t sprite;
    uint8_t type;
};

// Rows 0..47 show sprite t + 2; row 48 is the dropped clip (the clip's sprite); the last row
// ends the table.
static const staticinfo statinfo[] = {
    {2, STATIC_PLAIN}, {3, STATIC_BLOCKING}, {4, STATIC_BLOCKING}, {5, STATIC_BLOCKING},
    {6, STATIC_PLAIN}, {7, STATIC_BLOCKING}, {8, ITEM_SCRAPS}, {9, STATIC_BLOCKING},
    {10, STATIC_BLOCKING}, {11, STATIC_PLAIN}, {12, STATIC_BLOCKING}, {13, STATIC_BLOCKING},
    {14, STATIC_BLOCKING}, {15, STATIC_BLOCKING}, {16, STATIC_PLAIN}, {17, STATIC_PLAIN},
    {18, STATIC_BLOCKING}, {19, STATIC_BLOCKING}, {20, STATIC_BLOCKING}, {21, STATIC_PLAIN},
    {22, ITEM_KEY1}, {23, ITEM_KEY2}, {24, STATIC_BLOCKING}, {25, STATIC_PLAIN},
    {26, ITEM_MEAL}, {27, ITEM_MEDKIT}, {28, ITEM_CLIP}, {29, ITEM_MACHINEGUN},
    {30, ITEM_CHAINGUN}, {31, ITEM_TREASURE1}, {32, ITEM_TREASURE2}, {33, ITEM_TREASURE3},
    {34, ITEM_TREASURE4}, {35, ITEM_EXTRALIFE}, {36, ITEM_GORE}, {37, STATIC_BLOCKING},
    {38, STATIC_BLOCKING}, {39, STATIC_BLOCKING}, {40, ITEM_GORE}, {41, STATIC_BLOCKING},
    {42, STATIC_BLOCKING}, {43, STATIC_PLAIN}, {44, STATIC_PLAIN}, {45, STATIC_PLAIN},
    {46, STATIC_PLAIN}, {47, STATIC_BLOCKING}, {48, STATIC_BLOCKING}, {49, STATIC_PLAIN},
    {28, ITEM_DROPCLIP},
    {-1, STATIC_PLAIN},
};

// t indexes statinfo without a range check, so the caller must keep it within 0..49. Row 49 gives
// its slot sprite -1, which PlaceItemType takes for a free slot and may reuse.
void PlaceStatic(int32_t x, int32_t y, int32_t t)
{
    statrec *stat = laststatobj;
    stat->cellX = static_cast<uint8_t>(x);
    stat->cellY = static_cast<uint8_t>(y);
    stat->sprite = statinfo[t].sprite;
    stat->visMark = &visgrid[x][y];
    uint8_t type = statinfo[t].type;
    if (type == STATIC_BLOCKING) {
        // A non-zero entry in actorgrid is what makes a pushwall refuse the tile or stop in front
        // of it.
        actorgrid[x][y] = 64;
        stat->staticFlags = 0;
    } else if (type == STATIC_PLAIN) {
        stat->staticFlags = 0;
    } else {
        if (!loadingSavedGame && ((type >= ITEM_TREASURE1 && type <= ITEM_TREASURE4) || type == ITEM_EXTRALIFE))
            gamerec.treasureTotal++;
        stat->staticFlags = PICKUP;
        stat->itemType = type;
    }
    laststatobj++;
    // Tested after the increment, so filling the 400th slot already ends the program and a
    // finished level uses at most 399.
    if (laststatobj >= statlist + MAXSTATS)
        ExitProgram("Too many static objects!\n");
}

// Only walls become frames: the frame bit on an open tile would read as the moving pushwall, and
// on a neighbouring door it would change that door's number.
static void MarkDoorFrame(int32_t x, int32_t y)
{
    // A door on the border of the map has a neighbour outside the grid.
    if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE)
        return;
    uint8_t tile = tilegrid[x][y];
    // Wall 5 becomes 0x45, while open floor (0) and a door such as 0x83 keep their values.
    if (tile != 0 && !(tile & 0x80))
        tilegrid[x][y] = tile | 0x40;
}

// Doors are numbered in the order they are placed. Door 3 is written as 0x83 into both grids:
// tilegrid names the door, and actorgrid bars the doorway while it is shut. With 64 doors the
// number fits in the low six bits, clear of the flags 0x40 and 0x80.
void PlaceDoor(int32_t x, int32_t y, bool vertical, int32_t lockType)
{
    if (doorcount == MAXDOORS)
        ExitProgram("64+ doors on level!");
    int32_t n = doorcount;
    dooropening[n] = 0;
    // The values are matched by position, so they must follow the field order of doorrec.
    doorlist[n] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(vertical),
                   static_cast<uint8_t>(lockType), DOOR_CLOSED, 0};
    tilegrid[x][y] = static_cast<uint8_t>(0x80 | n);
    actorgrid[x][y] = static_cast<uintptr_t>(0x80 | n);

    // The door tile takes the floor code of the side its leaf opens towards, and the walls
    // beside the leaf become door frames.
    uint16_t *plane0 = mapplanes[0];
    // StartDoorClosing looks up the area of the door's own tile, so that tile needs a floor code.
    // It comes from the west for a vertical door and from the north otherwise; on the map's edge
    // the tile keeps its own code.
    if (vertical) {
        if (x > 0)
            plane0[y * MAPSIZE + x] = plane0[y * MAPSIZE + x - 1];
        MarkDoorFrame(x, y - 1);
        MarkDoorFrame(x, y + 1);
    } else {
        if (y > 0)
            plane0[y * MAPSIZE + x] = plane0[(y - 1) * MAPSIZE + x];
        MarkDoorFrame(x - 1, y);
        MarkDoorFrame(x + 1, y);
    }
    doorcount++;
}
