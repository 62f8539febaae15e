// A level for the enemies' tests: the small level split by a wall at column 20 into area 1 (west)
// and area 2 (east), joined by a plain door at (20, 30). Enemies come from their map codes, so
// they start as the level set-up makes them.
#pragma once

#include "game/enemies.h"
#include "game/sight_damage.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world_fixture.h"

class EnemyLevel : public SmallLevel {
public:
    // Plane-1 codes of an enemy facing east; + 1 north, + 2 west, + 3 south.
    static constexpr uint16_t GUARD_STANDING = 108, GUARD_PATROL = 112;
    static constexpr uint16_t OFFICER_STANDING = 116, ELITE_STANDING = 126, DOG_PATROL = 138;
    static constexpr uint16_t MUTANT_STANDING = 216;

protected:
    static constexpr uint16_t EASTFLOOR = 109;   // area 2
    static constexpr int DOORX = 20, DOORY = 30;

    void SetUp() override
    {
        SmallLevel::SetUp();
        for (int y = 1; y < MAPSIZE - 1; y++)
            for (int x = DOORX + 1; x < MAPSIZE - 1; x++)
                Floor(x, y) = EASTFLOOR;
        Wall(DOORX, 1, DOORX, MAPSIZE - 2);
        Floor(DOORX, DOORY) = 90;
        shotHeard = false;
        godMode = 0;
        thrustTotal = 0;
    }
    void TearDown() override
    {
        godMode = 0;
        SmallLevel::TearDown();
    }

    // Sets the level up with the player standing at (x, y) facing north 0, east 1, south 2 or
    // west 3, and the random source at a known place.
    void Start(int x, int y, int facingCode)
    {
        Build(x, y, facingCode);
        randomindex = 0;
        shotHeard = false;
    }

    objrec *ActorAt(int x, int y)
    {
        for (objrec *a = player->nextActor; a; a = a->nextActor)
            if (a->cellX == x && a->cellY == y)
                return a;
        return nullptr;
    }

    // Moves the player to the 16.16 point, as his own move would leave the line-of-sight start.
    void Stand(int32_t x, int32_t y, int16_t facing = 180)
    {
        PutPlayer(x, y, facing);
        playerFineX = static_cast<uint16_t>(x >> 8);
        playerFineY = static_cast<uint16_t>(y >> 8);
    }

    // Makes the next RandomByte give v.
    static void NextRandom(uint8_t v)
    {
        for (int i = 0; i < 256; i++)
            if (randomtable[i] == v) {
                randomindex = (i + 255) & 0xFF;
                return;
            }
        FAIL() << "no random byte " << +v;
    }

    void OpenDoor()
    {
        StartDoorOpening(0);
        frametics = 1;
        for (int t = 0; t < 200 && doorlist[0].doorAction != DOOR_OPEN; t++)
            UpdateDoors();
        ASSERT_EQ(doorlist[0].doorAction, DOOR_OPEN);
    }
};
