// Items reached by the player, at the limits of what he can carry.
#include "game/items.h"

#include "world/gamerec.h"
#include "world/level.h"
#include "world_fixture.h"

namespace {

class PickupLevel : public SmallLevel {};

TEST_F(PickupLevel, ItemsAtTheirLimits)
{
    // The fields before taken are the player's state ahead of the pick-up, those after it what
    // must be left. An item refused at a limit stays, with no effect and nothing changed.
    struct Case {
        const char *name;
        uint8_t type;
        int16_t health, ammo;
        int32_t weapon, selected, best;
        bool taken;
        int16_t healthAfter, ammoAfter;
        int32_t weaponAfter, bestAfter;
        int effect;
    } cases[] = {
        {"gore at 10", ITEM_GORE, 10, 5, 1, 1, 1, true, 11, 5, 1, 1, 61},
        {"gore at 11 stays", ITEM_GORE, 11, 5, 1, 1, 1, false, 11, 5, 1, 1, 0},
        {"scraps", ITEM_SCRAPS, 50, 5, 1, 1, 1, true, 54, 5, 1, 1, 33},
        {"medkit capped", ITEM_MEDKIT, 95, 5, 1, 1, 1, true, 100, 5, 1, 1, 34},
        {"medkit at 100 stays", ITEM_MEDKIT, 100, 5, 1, 1, 1, false, 100, 5, 1, 1, 0},
        {"meal at 99", ITEM_MEAL, 99, 5, 1, 1, 1, true, 100, 5, 1, 1, 33},
        {"clip", ITEM_CLIP, 50, 10, 1, 1, 1, true, 50, 18, 1, 1, 31},
        {"clip capped", ITEM_CLIP, 50, 95, 1, 1, 1, true, 50, 99, 1, 1, 31},
        {"clip at 99 stays", ITEM_CLIP, 50, 99, 1, 1, 1, false, 50, 99, 1, 1, 0},
        {"clip puts the gun back in hand", ITEM_CLIP, 50, 0, 0, 1, 1, true, 50, 8, 1, 1, 31},
        {"dropped clip", ITEM_DROPCLIP, 50, 98, 1, 1, 1, true, 50, 99, 1, 1, 31},
        {"machine gun", ITEM_MACHINEGUN, 50, 10, 1, 1, 1, true, 50, 16, 2, 2, 30},
        {"machine gun under a chain gun", ITEM_MACHINEGUN, 50, 10, 3, 3, 3, true, 50, 16, 3, 3, 30},
        {"chain gun", ITEM_CHAINGUN, 50, 96, 1, 1, 2, true, 50, 99, 3, 3, 38},
        {"extra life", ITEM_EXTRALIFE, 20, 90, 1, 1, 1, true, 100, 99, 1, 1, 44},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Run again for each row, so that the item placed next is the first static, statlist[0],
        // and nothing carries over from the row before.
        SetUp();
        Build(30, 30, 1);
        gamerec.health = c.health;
        gamerec.ammo = c.ammo;
        gamerec.weapon = c.weapon;
        gamerec.selectedWeapon = c.selected;
        gamerec.bestWeapon = c.best;
        const int16_t lives = gamerec.lives;
        PlaceItemType(c.type, 31, 30);
        statrec &item = statlist[0];
        CollectItem(&item);
        EXPECT_EQ(item.sprite == -1, c.taken);
        EXPECT_EQ(gamerec.health, c.healthAfter);
        EXPECT_EQ(gamerec.ammo, c.ammoAfter);
        EXPECT_EQ(gamerec.weapon, c.weaponAfter);
        EXPECT_EQ(gamerec.bestWeapon, c.bestAfter);
        // The comparison adds 1 for the extra life and 0 for the other items; lives was read
        // before the pick-up for this.
        EXPECT_EQ(gamerec.lives, lives + (c.type == ITEM_EXTRALIFE));
        EXPECT_EQ(TakeEffect(), c.effect);
    }
}

TEST_F(PickupLevel, KeysOpenTheirLocks)
{
    // Code 96 is even, so the door is vertical, passed from west to east, and the walls north and
    // south of it are its frame.
    Floor(32, 30) = 90 + 2 * 3;  // a door of lock 3 east of the player
    Wall(32, 29, 32, 29);
    Wall(32, 31, 32, 31);
    Build(31, 30, 1);
    PlaceItemType(ITEM_KEY2, 31, 30);
    CollectItem(&statlist[0]);
    // A key sets the bit of its number less one: key 2 gives 2, and key 3 adds 4 to make the 6
    // below.
    EXPECT_EQ(gamerec.keyMask, 2);
    buttonsNow[BUTTON_USE] = 1;
    Pass();
    EXPECT_EQ(doorlist[0].doorAction, DOOR_CLOSED) << "key 2 does not fit lock 3";
    // The release gets a pass of its own, so that the next press is a new one.
    buttonsNow[BUTTON_USE] = 0;
    Pass();
    // Keys 3 and 4 are never placed by a map; a record of its own stands in.
    statrec key3 = statlist[0];
    // The copy was made after key 2 was taken, when its sprite was -1, the mark of a collected
    // item; a real sprite makes it one still lying there.
    key3.sprite = 23;
    key3.itemType = ITEM_KEY3;
    CollectItem(&key3);
    EXPECT_EQ(gamerec.keyMask, 6);
    buttonsNow[BUTTON_USE] = 1;
    Pass();
    EXPECT_EQ(doorlist[0].doorAction, DOOR_OPENING);
}

}  // namespace
