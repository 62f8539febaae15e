// A small sound level to break in tests: two rooms joined by a door, and an elevator room with
// its elevator door and switch, everything else solid wall.
#pragma once

#include <cstring>

#include "levels/level_source.h"

inline void FillRect(LvLevel &lv, int p, int x0, int y0, int x1, int y1, int code)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            lv.plane[p][y * LV_SIZE + x] = uint16_t(code);
}

inline void Set(LvLevel &lv, int p, int x, int y, int code) { lv.plane[p][y * LV_SIZE + x] = uint16_t(code); }
inline int Get(const LvLevel &lv, int p, int x, int y) { return lv.plane[p][y * LV_SIZE + x]; }

// Room A (area 1): x 1..6, y 1..5, the start at (2, 3) facing east. Door (7, 3) to room B
// (area 2): x 8..12, y 1..5. Elevator door (13, 3) to the elevator (area 3): x 14..15, y 2..4,
// switch at (16, 3). Episode 1, level 2.
inline LvLevel SmallLevel()
{
    LvLevel lv;
    memset(&lv, 0, sizeof lv);
    strcpy(lv.name, "Test Rooms");
    lv.episode = 1;
    lv.level = 2;
    lv.parSeconds = 120;
    FillRect(lv, 0, 0, 0, LV_SIZE - 1, LV_SIZE - 1, 1);
    FillRect(lv, 0, 1, 1, 6, 5, FloorCode(1));
    FillRect(lv, 0, 8, 1, 12, 5, FloorCode(2));
    FillRect(lv, 0, 14, 2, 15, 4, FloorCode(3));
    Set(lv, 0, 7, 3, DoorCode(true, LOCK_NONE));
    Set(lv, 0, 13, 3, DoorCode(true, LOCK_ELEVATOR));
    Set(lv, 0, 16, 3, 21);
    FillRect(lv, 0, 13, 1, 16, 1, 20);   // elevator walls
    Set(lv, 0, 16, 2, 20);
    Set(lv, 0, 16, 4, 20);
    Set(lv, 1, 2, 3, CODE_START_FIRST + 1);
    return lv;
}
