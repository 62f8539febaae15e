// Level furniture that is not an actor: the kinds of statics and items, door actions, placing
// statics, items and doors, the doors' opening and closing, and the moving pushwall. Their lists
// and state are in world/level.h.
#pragma once

#include <cstdint>

enum : uint8_t {
    STATIC_PLAIN,
    STATIC_BLOCKING,
    ITEM_GORE,
    ITEM_SCRAPS,
    ITEM_MEDKIT,
    ITEM_KEY1,
    ITEM_KEY2,
    ITEM_KEY3,
    ITEM_KEY4,
    ITEM_TREASURE1,
    ITEM_TREASURE2,
    ITEM_TREASURE3,
    ITEM_TREASURE4,
    ITEM_CLIP,
    ITEM_DROPCLIP,
    ITEM_MACHINEGUN,
    ITEM_CHAINGUN,
    ITEM_MEAL,
    ITEM_EXTRALIFE,
};

enum : int32_t { DOOR_OPEN, DOOR_CLOSED, DOOR_OPENING, DOOR_CLOSING };

// Door leaves move 1024 per tic of the 0..0xFFFF opening; an open door waits this many tics
// before it tries to close.
constexpr int32_t DOORSPEED = 1024;
constexpr int32_t DOORWAIT = 300;

// Static type t is map code 23 + t; t = 49 is the invisible end record.
void PlaceStatic(int32_t x, int32_t y, int32_t t);
// Drops an item (an enemy's death); drops nothing when the list is full.
void PlaceItemType(int32_t itemType, int32_t x, int32_t y);
void PlaceDoor(int32_t x, int32_t y, bool vertical, int32_t lockType);

void StartDoorOpening(int32_t n);
// Leaves the door open while anything stands in or next to the doorway.
void StartDoorClosing(int32_t n);
// The player's use on a door: locked without the key, or open or close it.
void ToggleDoor(int32_t n);
void UpdateDoors();

// dir 0 north, 1 east, 2 south, 3 west.
void StartPushwall(int32_t x, int32_t y, int32_t dir);
void UpdatePushwall();

// playerareas: the player's area and every area joined to it through open doors.
void RebuildPlayerAreas();
