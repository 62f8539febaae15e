// The one-episode edition's dying cries: two for the guard, and no rare cry on the tenth level,
// so no random byte is drawn for it.
#include "game/enemies.h"

#include "enemy_fixture.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

class ShareCries : public EnemyLevel {};

TEST_F(ShareCries, GuardsCryOneOfTwoAndTheTenthLevelDrawsNothingMore)
{
    for (int16_t level : {0, 9}) {
        for (int32_t index : {0, 1, 2, 3, 100, 255}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " at " << index);
            SetUp();
            gamerec.levelIndex = level;
            Object(30, 30) = GUARD_STANDING;
            Start(40, 40, 3);
            objrec *guard = player->nextActor;
            TakeEffect();
            randomindex = index;
            A_DyingCry(guard);
            EXPECT_EQ(TakeEffect(), (randomtable[(index + 1) & 0xFF] & 1) ? 22 : 29);
            EXPECT_EQ(randomindex, (index + 1) & 0xFF);
        }
    }
    SetUp();
    gamerec.levelIndex = 9;
    Object(30, 30) = OFFICER_STANDING;
    Start(40, 40, 3);
    TakeEffect();
    A_DyingCry(player->nextActor);
    EXPECT_EQ(TakeEffect(), 67);
    EXPECT_EQ(randomindex, 0);
}

}  // namespace
