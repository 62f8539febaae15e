// Statics, doors and the pushwall: their placement at level set-up, the doors' opening and
// closing with the floor areas they join, item drops and the moving pushwall.
#include "game/doors_statics.h"

#include "platform/fatal.h"
#include "resources/audio_chunks.h"
#include "resources/map_archive.h"
#include "sound/sound_manager.h"
#include "sound/positional.h"
#include "world/gamerec.h"
#include "world/level.h"

// Turns map codes into statics and doors at level set-up, then moves the doors and the one active
// pushwall by frametics. Both leave markers in tilegrid and actorgrid, and the movement checks
// read actorgrid to see whether a tile is taken, so grids and door or wall state must change
// together. A door that leaves or reaches its shut position also changes the link count of two
// floor areas, from which playerareas is rebuilt. ToggleDoor and StartPushwall only begin a
// movement; UpdateDoors and UpdatePushwall carry it on.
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

// t must be a row of statinfo. Its last row, 49, gives a record with sprite -1, which
// PlaceItemType treats as a free slot.
void PlaceStatic(int32_t x, int32_t y, int32_t t)
{
    statrec *stat = laststatobj;
    stat->cellX = static_cast<uint8_t>(x);
    stat->cellY = static_cast<uint8_t>(y);
    stat->sprite = statinfo[t].sprite;
    stat->visMark = &visgrid[x][y];
    uint8_t type = statinfo[t].type;
    if (type == STATIC_BLOCKING) {
        // Any nonzero cell stops a pushwall, so it cannot move onto a blocking static.
        actorgrid[x][y] = 64;
        stat->staticFlags = 0;
    } else if (type == STATIC_PLAIN) {
        stat->staticFlags = 0;
    } else {
        // Skipped while a saved game loads, so placing the statics again does not raise the total.
        // An extra life counts as treasure.
        if (!loadingSavedGame && ((type >= ITEM_TREASURE1 && type <= ITEM_TREASURE4) || type == ITEM_EXTRALIFE))
            gamerec.treasureTotal++;
        stat->staticFlags = PICKUP;
        stat->itemType = type;
    }
    laststatobj++;
    // Tested after the increment, so filling the last slot is already fatal: set-up can place
    // MAXSTATS - 1 statics, which leaves one record for a drop.
    if (laststatobj >= statlist + MAXSTATS)
        PF_Fatal("Too many static objects!\n");
}

// Only walls become frames: the frame bit on an open tile would read as the moving pushwall, and
// on a neighbouring door it would change that door's number.
static void MarkDoorFrame(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE)
        return;
    uint8_t tile = tilegrid[x][y];
    // Wall 5 becomes 0x45, while door 0x83 and open tile 0 stay unchanged.
    if (tile != 0 && !(tile & 0x80))
        tilegrid[x][y] = tile | 0x40;
}

void PlaceDoor(int32_t x, int32_t y, bool vertical, int32_t lockType)
{
    if (doorcount == MAXDOORS)
        PF_Fatal("64+ doors on level!");
    int32_t n = doorcount;
    dooropening[n] = 0;
    doorlist[n] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(vertical),
                   static_cast<uint8_t>(lockType), DOOR_CLOSED, 0};
    // Door 3 is 0x83 in both grids. The copy in actorgrid is cleared once the door is fully open
    // and put back when it starts to close.
    tilegrid[x][y] = static_cast<uint8_t>(0x80 | n);
    actorgrid[x][y] = static_cast<uintptr_t>(0x80 | n);

    // The door tile takes the floor code of the side its leaf opens towards, and the walls
    // beside the leaf become door frames.
    uint16_t *plane0 = mapplanes[0];
    // A vertical door copies the code from x - 1, any other from y - 1; on the map's edge the tile
    // keeps its own. StartDoorClosing reads this code to decide whether the player hears the door.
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

void PlaceItemType(int32_t itemType, int32_t x, int32_t y)
{
    const staticinfo *row = statinfo;
    // The first matching row wins, so dropped gore shows sprite 36, not 40. A type without a row,
    // such as ITEM_KEY3, reaches the end row and is fatal.
    while (row->type != itemType) {
        row++;
        if (row->sprite == -1)
            PF_Fatal("PlaceItemType: couldn't find type!");
    }
    // Slots freed by sprite -1 are used again before the list grows.
    statrec *spot = statlist;
    while (spot < laststatobj && spot->sprite != -1)
        spot++;
    if (spot == laststatobj) {
        if (laststatobj >= statlist + MAXSTATS)
            return;
        laststatobj++;
    }
    spot->cellX = static_cast<uint8_t>(x);
    spot->cellY = static_cast<uint8_t>(y);
    spot->sprite = row->sprite;
    spot->visMark = &visgrid[x][y];
    spot->staticFlags = PICKUP;
    spot->itemType = static_cast<uint8_t>(itemType);
}

// Gives 0xFF off the map. The result is cut to a byte, so a code just below AREATILE wraps to 255;
// LinkDoorAreas leaves out such numbers by comparing with NUMAREAS.
static uint8_t AreaOf(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE)
        return 0xFF;
    return static_cast<uint8_t>(mapplanes[0][y * MAPSIZE + x] - AREATILE);
}

// The two areas a door joins: east and west of a vertical door, north and south otherwise.
static void DoorAreas(const doorrec &door, uint8_t *area1, uint8_t *area2)
{
    if (door.vertical) {
        *area1 = AreaOf(door.cellX + 1, door.cellY);
        *area2 = AreaOf(door.cellX - 1, door.cellY);
    } else {
        *area1 = AreaOf(door.cellX, door.cellY - 1);
        *area2 = AreaOf(door.cellX, door.cellY + 1);
    }
}

// Floods outward through arealinks. An area is marked before the call goes deeper, so a ring of
// open doors cannot make it recurse without end.
static void MarkAreasFrom(int32_t a)
{
    for (int32_t i = 0; i < NUMAREAS; i++) {
        if (arealinks[a][i] && !playerareas[i]) {
            playerareas[i] = 1;
            MarkAreasFrom(i);
        }
    }
}

void RebuildPlayerAreas()
{
    for (int32_t i = 0; i < NUMAREAS; i++)
        playerareas[i] = 0;
    playerareas[player->zone] = 1;
    if (player->zone < NUMAREAS)
        MarkAreasFrom(player->zone);
}

// Counts a door joining (or no longer joining) its two areas.
static void LinkDoorAreas(const doorrec &door, int32_t change)
{
    uint8_t area1, area2;
    DoorAreas(door, &area1, &area2);
    if (area1 >= NUMAREAS || area2 >= NUMAREAS)
        return;
    // A count, not a flag, because two areas may share several doors: with two open, shutting one
    // lowers 2 to 1 and the areas stay joined. Both directions are changed alike, since
    // MarkAreasFrom reads only the row of the area it stands in.
    arealinks[area1][area2] = static_cast<uint8_t>(arealinks[area1][area2] + change);
    arealinks[area2][area1] = static_cast<uint8_t>(arealinks[area2][area1] + change);
    if (player->zone < NUMAREAS)
        RebuildPlayerAreas();
}

// Restarts the wait of an open door. A closing door turns round where it is; its areas are still
// linked and its opening is not 0, so they are not counted twice.
void StartDoorOpening(int32_t n)
{
    if (doorlist[n].doorAction == DOOR_OPEN)
        doorlist[n].openTimer = 0;
    else
        doorlist[n].doorAction = DOOR_OPENING;
}

// An actor on tile (x, y) whose edge, `edge` beyond its centre along the passage, reaches into
// the door's tile `door`.
static bool ActorReaches(int32_t x, int32_t y, bool alongX, int32_t edge, int32_t door)
{
    if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE)
        return false;
    objrec *actor = GridActor(actorgrid[x][y]);
    if (!actor)
        return false;
    // 0x5800 is about a third of a tile. An actor at 4.75 tiles, 0x4C000, reaches 0x51800 and so
    // tile 5; from the centre, 0x48000, it reaches 0x4D800 and stays in tile 4.
    return ((alongX ? actor->posX : actor->posY) + edge) >> 16 == door;
}

void StartDoorClosing(int32_t n)
{
    const doorrec &door = doorlist[n];
    int32_t x = door.cellX, y = door.cellY;
    // A door that is still opening keeps its own marker in the doorway until it is fully open, so
    // the player's use on it does nothing; an open door, its marker cleared, can be shut.
    if (actorgrid[x][y])
        return;
    if (player->cellX == x && player->cellY == y)
        return;
    if (door.vertical) {
        if (player->cellY == y && (((player->posX + 0x5800) >> 16) == x || ((player->posX - 0x5800) >> 16) == x))
            return;
        if (ActorReaches(x - 1, y, true, 0x5800, x) || ActorReaches(x + 1, y, true, -0x5800, x))
            return;
    } else {
        if (player->cellX == x && (((player->posY + 0x5800) >> 16) == y || ((player->posY - 0x5800) >> 16) == y))
            return;
        if (ActorReaches(x, y - 1, false, 0x5800, y) || ActorReaches(x, y + 1, false, -0x5800, y))
            return;
    }
    if (playerareas[AreaOf(x, y)])
        SD_PlaySoundAtTile(SND_CLOSEDOOR, x, y);
    // The marker goes back at the start of the closing, not at its end, so that AdvanceClosingDoor
    // can tell when something else has taken the doorway.
    doorlist[n].doorAction = DOOR_CLOSING;
    actorgrid[x][y] = static_cast<uintptr_t>(0x80 | n);
}

void ToggleDoor(int32_t n)
{
    const doorrec &door = doorlist[n];
    // Lock type 2 needs bit 1 of keyMask, value 2; a type outside 1 to 4 needs no key. The test
    // comes before the door's state is looked at, so without the key the door cannot be shut by
    // hand either.
    if (door.lockType >= 1 && door.lockType <= 4 && !(gamerec.keyMask & (1 << (door.lockType - 1)))) {
        SD_PlaySound(SND_NOWAY);
        return;
    }
    if (door.doorAction == DOOR_CLOSED || door.doorAction == DOOR_CLOSING)
        StartDoorOpening(n);
    else
        StartDoorClosing(n);
}

static void AdvanceOpeningDoor(int32_t n)
{
    doorrec &door = doorlist[n];
    // Zero means the door starts from fully shut, the one time its areas must be linked. Linking
    // comes before the sound test, so area1 alone is enough to check: a player in area2 has just
    // been joined to it.
    if (dooropening[n] == 0) {
        LinkDoorAreas(door, 1);
        uint8_t area1, area2;
        DoorAreas(door, &area1, &area2);
        if (area1 < NUMAREAS && area2 < NUMAREAS && playerareas[area1])
            SD_PlaySoundAtTile(SND_OPENDOOR, door.cellX, door.cellY);
    }
    // Kept in 32 bits because the sum can pass what the 16-bit field holds. From shut, 63 tics
    // give 0xFC00 and the 64th passes 0xFFFF, where the door stops.
    int32_t position = dooropening[n] + frametics * DOORSPEED;
    if (position >= 0xFFFF) {
        door.openTimer = 0;
        door.doorAction = DOOR_OPEN;
        dooropening[n] = 0xFFFF;
        actorgrid[door.cellX][door.cellY] = 0;
    } else {
        dooropening[n] = static_cast<uint16_t>(position);
    }
}

static void AdvanceClosingDoor(int32_t n)
{
    doorrec &door = doorlist[n];
    // A changed marker or the player in the doorway sends the door back to opening before it moves
    // any further.
    if (actorgrid[door.cellX][door.cellY] != static_cast<uintptr_t>(0x80 | n) ||
        (player->cellX == door.cellX && player->cellY == door.cellY)) {
        StartDoorOpening(n);
        return;
    }
    int32_t position = dooropening[n] - frametics * DOORSPEED;
    if (position <= 0) {
        position = 0;
        door.doorAction = DOOR_CLOSED;
        // The link is dropped only when the door is fully shut, so the areas stay joined all the
        // while it closes.
        LinkDoorAreas(door, -1);
    }
    dooropening[n] = static_cast<uint16_t>(position);
}

void UpdateDoors()
{
    if (gamerec.inVictory)
        return;
    for (int32_t n = 0; n < doorcount; n++) {
        doorrec &door = doorlist[n];
        switch (door.doorAction) {
        case DOOR_OPEN:
            door.openTimer = static_cast<int16_t>(door.openTimer + frametics);
            // If something blocks the doorway the door stays DOOR_OPEN with its timer past the
            // limit, and the following passes try again.
            if (door.openTimer >= DOORWAIT)
                StartDoorClosing(n);
            break;
        case DOOR_OPENING:
            AdvanceOpeningDoor(n);
            break;
        case DOOR_CLOSING:
            AdvanceClosingDoor(n);
            break;
        default:
            break;
        }
    }
}

static bool InsideMap(int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < MAPSIZE && y < MAPSIZE;
}

static uint16_t PlayerFloorCode()
{
    return mapplanes[0][player->cellY * MAPSIZE + player->cellX];
}

void StartPushwall(int32_t x, int32_t y, int32_t dir)
{
    if (pushwallTimer)
        return;
    uint8_t tile = tilegrid[x][y];
    if (!tile)
        return;
    int32_t nx = x + pushdx[dir], ny = y + pushdy[dir];
    // Tested before anything is changed, so a refused push counts no secret and can be tried
    // again.
    if (!InsideMap(nx, ny) || actorgrid[nx][ny]) {
        SD_PlaySound(SND_NOWAY);
        return;
    }
    actorgrid[nx][ny] = tile;
    tilegrid[nx][ny] = tile;
    pushwallX = static_cast<uint16_t>(x);
    pushwallY = static_cast<uint16_t>(y);
    pushwallDir = static_cast<uint8_t>(dir);
    pushwallTimer = 1;
    pushwallOffset = 0;
    gamerec.secretsFound++;
    pushwallTile = tile;
    // Both tiles hold PUSHMARK during the move; the wall's own number waits in pushwallTile until
    // it comes to rest.
    tilegrid[x][y] = PUSHMARK;
    tilegrid[nx][ny] = PUSHMARK;
    mapplanes[1][y * MAPSIZE + x] = 0;
    // The tile left behind takes the floor code under the player, so it belongs to his area.
    mapplanes[0][y * MAPSIZE + x] = PlayerFloorCode();
    SD_PlaySound(SND_PUSHWALL);
}

void UpdatePushwall()
{
    if (!pushwallTimer)
        return;
    int32_t old = pushwallTimer / 128;
    pushwallTimer = static_cast<uint16_t>(pushwallTimer + frametics);
    int32_t now = pushwallTimer / 128;
    // A tile takes 128 tics. Going from 120 to 130 changes the quotient from 0 to 1, which means
    // the wall has left its tile.
    if (now != old) {
        int32_t dx = pushdx[pushwallDir], dy = pushdy[pushwallDir];
        tilegrid[pushwallX][pushwallY] = 0;
        actorgrid[pushwallX][pushwallY] = 0;
        mapplanes[0][pushwallY * MAPSIZE + pushwallX] = static_cast<uint16_t>(player->zone + AREATILE);
        // After 256 tics the wall rests on its second tile, whose actorgrid cell was already
        // filled when that step began.
        if (pushwallTimer >= 256) {
            tilegrid[pushwallX + dx][pushwallY + dy] = pushwallTile;
            pushwallTimer = 0;
            return;
        }
        pushwallX = static_cast<uint16_t>(pushwallX + dx);
        pushwallY = static_cast<uint16_t>(pushwallY + dy);
        int32_t nx = pushwallX + dx, ny = pushwallY + dy;
        bool playerThere = ((player->posX - 0x5800) >> 16) <= nx && nx <= ((player->posX + 0x5800) >> 16) &&
                           ((player->posY - 0x5800) >> 16) <= ny && ny <= ((player->posY + 0x5800) >> 16);
        // The tile beyond is looked at only now, so a wall with one free tile behind it stops
        // there. The player is tested by his box, which may overlap a tile his centre is not in.
        if (!InsideMap(nx, ny) || actorgrid[nx][ny] || playerThere) {
            pushwallTimer = 0;
            tilegrid[pushwallX][pushwallY] = pushwallTile;
            return;
        }
        tilegrid[nx][ny] = PUSHMARK;
        actorgrid[nx][ny] = pushwallTile;
    }
    // Two tics make one of the 64 steps across a tile: timer 50 gives 25, and 130, on the second
    // tile, gives 1.
    pushwallOffset = static_cast<uint16_t>((pushwallTimer / 2) & 63);
}
