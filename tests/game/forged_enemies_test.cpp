// The enemies of the first levels of each episode of the forged full data set, each kind met by
// the player as the level sets it up: it notices him, hunts, fires or bites until he is hurt, and
// dies under the gun he aims at what the frame showed him, into a body that drops what its kind
// carries. A frame of each meeting with its sprites is saved
// beside the test programs for a look.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cmath>
#include <set>
#include <string>

#include "game/actors.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game/player.h"
#include "game/sight_damage.h"
#include "game/doors_statics.h"
#include "platform/clock.h"
#include "render/compose.h"
#include "render/raycast.h"
#include "render/sprites.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "support/forged_data.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

constexpr int FIRSTLEVELS = 3;

class ForgedEnemies : public ForgedPlayTest {
protected:
    void SetUp() override
    {
        ForgedPlayTest::SetUp();
        demoRecording = demoPlaying = false;
        godMode = 0;
    }

    void Pass(int tics)
    {
        frametics = tics;
        shotHeard = false;
        UpdateDoors();
        UpdatePushwall();
        AdvanceActors(AdvanceActor);
    }

    // The player on a free tile of the enemy's area within three tiles, with a clear line to it,
    // facing it; false when there is none.
    bool MeetFace(objrec *enemy)
    {
        for (int r = 2; r <= 3; r++) {
            for (int dy = -r; dy <= r; dy++) {
                for (int dx = -r; dx <= r; dx++) {
                    const int x = enemy->cellX + dx, y = enemy->cellY + dy;
                    if (x < 1 || y < 1 || x >= MAPSIZE - 1 || y >= MAPSIZE - 1 || tilegrid[x][y] || actorgrid[x][y])
                        continue;
                    if ((mapplanes[0][y * MAPSIZE + x] & 0xFF) - AREATILE != enemy->zone)
                        continue;
                    player->posX = x * 0x10000 + 0x8000;
                    player->posY = y * 0x10000 + 0x8000;
                    player->cellX = static_cast<uint16_t>(x);
                    player->cellY = static_cast<uint16_t>(y);
                    player->zone = enemy->zone;
                    playerFineX = static_cast<uint16_t>(player->posX >> 8);
                    playerFineY = static_cast<uint16_t>(player->posY >> 8);
                    RebuildPlayerAreas();
                    if (!ClearShotToPlayer(enemy))
                        continue;
                    Face(enemy);
                    return true;
                }
            }
        }
        return false;
    }

    // Takes every actor but `enemy` out of the level, so that only it can hurt the player.
    static void KeepOnly(const objrec *enemy)
    {
        for (objrec *a = player->nextActor, *next; a; a = next) {
            next = a->nextActor;
            if (a == enemy)
                continue;
            if (actorgrid[a->cellX][a->cellY] == reinterpret_cast<uintptr_t>(a))
                actorgrid[a->cellX][a->cellY] = 0;
            RemoveObj(a);
        }
    }

    void Face(const objrec *enemy)
    {
        const int32_t angle = static_cast<int32_t>(
            std::lround(std::atan2(-(enemy->posY - player->posY), enemy->posX - player->posX) * 180 / M_PI));
        player->facing = static_cast<int16_t>((angle + 360) % 360);
    }

    // Draws the frame and saves it; true when the enemy was drawn. Drawing the sprites marks
    // what the player's gun can aim at.
    bool DrawAndSave(objrec *enemy, const std::string &name)
    {
        RenderFrame();
        Save(name);
        return (enemy->actorFlags & ONSCREEN) != 0;
    }
};

TEST_F(ForgedEnemies, EveryOrdinaryKindOfTheFirstLevelsFightsAndDies)
{
    const int32_t ordinary[] = {KIND_GUARD, KIND_OFFICER, KIND_ELITE, KIND_DOG, KIND_MUTANT};
    std::set<int32_t> met;
    for (int map = 0; map < 6 * 10; map++) {
        const int episode = map / 10, level = map % 10;
        if (level >= FIRSTLEVELS)
            continue;
        for (int32_t kind : ordinary) {
            if (met.count(kind))
                continue;
            SCOPED_TRACE(testing::Message() << "episode " << episode + 1 << " level " << level + 1 << " kind " << kind);
            StartNewGame(DIFF_HARD, episode);
            gamerec.levelIndex = static_cast<int16_t>(level);
            SetupLevel();
            randomindex = 0;
            objrec *enemy = nullptr;
            for (objrec *a = player->nextActor; a && !enemy; a = a->nextActor)
                if (a->kind == kind && MeetFace(a))
                    enemy = a;
            if (!enemy)
                continue;
            met.insert(kind);
            // The one it meets alone: another enemy of the room may find the player first.
            KeepOnly(enemy);
            const int16_t health = gamerec.health = 100;
            const bool drawn = DrawAndSave(enemy, "meeting-" + std::to_string(map + 1) + "-" + std::to_string(kind) + ".bmp");
            EXPECT_TRUE(drawn);
            EXPECT_EQ(enemy->awake, 1);

            int passes = 0;
            for (; passes < 3000 && gamerec.health == health; passes++)
                Pass(4);
            EXPECT_LT(gamerec.health, health) << "hurt within " << passes << " passes";
            EXPECT_NE(enemy->actorFlags & ATTACKMODE, 0u);
            EXPECT_EQ(lastAttacker, enemy);

            statrec *const drops = laststatobj;
            // The player turns to it and fires at what the last frame showed him.
            for (int shot = 0; shot < 300 && (enemy->actorFlags & TARGETABLE); shot++) {
                Face(enemy);
                RenderFrame();
                FireGun(player);
                Pass(4);
            }
            ASSERT_EQ(enemy->actorFlags & TARGETABLE, 0u);
            for (int i = 0; i < 100; i++)
                Pass(4);
            EXPECT_EQ(enemy->curState->tickRoutine, nullptr);
            EXPECT_EQ(enemy->curState->nextState, enemy->curState);
            EXPECT_EQ(laststatobj - drops, kind == KIND_DOG ? 0 : 1);
        }
    }
    for (int32_t kind : ordinary)
        EXPECT_TRUE(met.count(kind)) << "no enemy of kind " << kind << " to meet";
}

TEST_F(ForgedEnemies, ThePlayerCanDie)
{
    StartNewGame(DIFF_HARD, 0);
    SetupLevel();
    objrec *enemy = nullptr;
    for (objrec *a = player->nextActor; a && !enemy; a = a->nextActor)
        if (a->kind == KIND_GUARD && MeetFace(a))
            enemy = a;
    ASSERT_NE(enemy, nullptr);
    levelend = LEVEL_PLAYING;
    for (int i = 0; i < 20000 && levelend == LEVEL_PLAYING; i++)
        Pass(4);
    EXPECT_EQ(levelend, LEVEL_DIED);
    EXPECT_EQ(+gamerec.health, 0);
    EXPECT_NE(killer, nullptr);
}

// Each episode's ninth level: its boss stands until it sees the player, hunts and hurts him with
// its guns or what it throws, and dies into its body; the armoured boss lets out the final boss,
// and the bosses whose death is replayed end the level as won once the replay has run.
TEST_F(ForgedEnemies, EachEpisodesBossNoticesFightsAndDies)
{
    const int32_t bosskinds[6] = {KIND_GUNBOSS, KIND_DARTBOSS, KIND_ARMOURBOSS, KIND_GUNBOSS2, KIND_ROCKETBOSS, KIND_ROCKETBOSS2};
    CA_OpenGraphics();
    VH_SetupDissolve();
    PF_UseVirtualTime(0);
    for (int episode = 0; episode < 6; episode++) {
        SCOPED_TRACE(testing::Message() << "episode " << episode + 1);
        StartNewGame(DIFF_NORMAL, episode);
        gamerec.levelIndex = 8;
        SetupLevel();
        levelend = LEVEL_PLAYING;
        randomindex = 0;
        objrec *boss = nullptr;
        for (objrec *a = player->nextActor; a && !boss; a = a->nextActor)
            if (a->kind == bosskinds[episode])
                boss = a;
        ASSERT_NE(boss, nullptr) << "the level has its boss";
        // The boss alone: its guards would hurt the player too.
        KeepOnly(boss);
        EXPECT_EQ(boss->curState, StandState(boss->kind));
        ASSERT_TRUE(MeetFace(boss));

        godMode = 1;
        objrec *fighter = boss;
        for (int round = 0; round < 2; round++) {
            lastAttacker = nullptr;
            int passes = 0;
            for (; passes < 3000 && !lastAttacker; passes++)
                Pass(4);
            ASSERT_NE(lastAttacker, nullptr) << "attacked within " << passes << " passes";
            EXPECT_NE(fighter->actorFlags & ATTACKMODE, 0u);
            if (lastAttacker != fighter) {
                EXPECT_TRUE(lastAttacker->kind == KIND_DART || lastAttacker->kind == KIND_ROCKET) << lastAttacker->kind;
            }

            HurtEnemy(fighter, 10000);
            EXPECT_EQ(fighter->curState, DeathState(fighter->kind));
            if (fighter->kind != KIND_ARMOURBOSS)
                break;
            for (int i = 0; i < 20 && fighter == boss; i++) {
                Pass(4);
                for (objrec *a = player->nextActor; a; a = a->nextActor)
                    if (a->kind == KIND_FINALBOSS)
                        fighter = a;
            }
            ASSERT_NE(fighter, boss) << "the final boss comes out of the armour";
        }

        const bossrec *b = BossOf(fighter->kind);
        if (b->replay) {
            int passes = 0;
            for (; passes < 1000 && levelend == LEVEL_PLAYING; passes++)
                Pass(4);
            EXPECT_EQ(levelend, LEVEL_VICTORIOUS);
            EXPECT_EQ(gamerec.inVictory, 1);
            EXPECT_EQ(player->curState, &playerReplayState);
            EXPECT_NE(grchunks[BIGLETTERAPIC], nullptr) << "the caption in big letters on the usual border";
        } else {
            for (int i = 0; i < 100; i++)
                Pass(4);
            EXPECT_EQ(fighter->curState->duration, 0);
            EXPECT_EQ(fighter->curState->nextState, fighter->curState);
            EXPECT_EQ(levelend, LEVEL_PLAYING) << "the level goes on";
        }
        godMode = 0;
    }
    PF_UseRealTime();
}

}  // namespace
