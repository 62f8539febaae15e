// Level furniture that is not an actor: statics and items, doors, and the moving pushwall.
#pragma once

#include <cstdint>

constexpr int32_t MAXSTATS = 400;
constexpr int32_t MAXDOORS = 64;
constexpr uint32_t PICKUP = 0x02;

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

struct statrec {
    uint8_t cellX;
    uint8_t cellY;
    int16_t sprite;        // -1: the slot is free
    uint8_t *visMark;      // the visgrid cell of the static's tile
    uint32_t staticFlags;
    uint8_t itemType;
};

enum : int32_t { DOOR_OPEN, DOOR_CLOSED, DOOR_OPENING, DOOR_CLOSING };

#pragma pack(push, 1)
struct doorrec {
    uint8_t cellX;
    uint8_t cellY;
    uint8_t vertical;      // 1: the leaf runs north-south
    uint8_t lockType;      // 0 none, 1..4 a key, 5 elevator
    int32_t doorAction;
    int16_t openTimer;
};
#pragma pack(pop)
static_assert(sizeof(doorrec) == 10, "doorrec is stored in saved games byte for byte");

extern statrec statlist[MAXSTATS];
extern statrec *laststatobj;
extern doorrec doorlist[MAXDOORS];
extern int32_t doorcount;
extern uint16_t dooropening[MAXDOORS];

extern uint16_t pushwallTimer;
extern uint16_t pushwallOffset;
extern uint16_t pushwallX;
extern uint16_t pushwallY;
extern uint8_t pushwallDir;     // 0 north, 1 east, 2 south, 3 west
extern uint8_t pushwallTile;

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
// The step of each pushwall direction (north, east, south, west).
extern const int8_t pushdx[4];
extern const int8_t pushdy[4];

// playerareas: the player's area and every area joined to it through open doors.
void RebuildPlayerAreas();
