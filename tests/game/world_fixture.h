// A small level for the simulation's tests: a 64 x 64 map with a wall border (code 1) and floor
// of area 1 everywhere else, built from planes the test fills, loaded through the forge's map
// writer and set up as the game would. Sound effects are silent PC-speaker records of equal
// priority, so playingeffect names the last effect asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/actors.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game/player.h"
#include "game/doors_statics.h"
#include "platform/clock.h"
#include "resources/map_archive.h"
#include "sound/sound_manager.h"
#include "support/testdata.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world/trig.h"

class SmallLevel : public testing::Test {
protected:
    static constexpr uint16_t WALL = 1;
    static constexpr uint16_t FLOOR = 108;   // area 1

    uint16_t plane0[MAPSIZE * MAPSIZE];
    uint16_t plane1[MAPSIZE * MAPSIZE];

    void SetUp() override
    {
        for (int y = 0; y < MAPSIZE; y++)
            for (int x = 0; x < MAPSIZE; x++)
                plane0[y * MAPSIZE + x] = (x == 0 || y == 0 || x == MAPSIZE - 1 || y == MAPSIZE - 1) ? WALL : FLOOR;
        std::memset(plane1, 0, sizeof plane1);
        StartNewGame(DIFF_NORMAL, 0);
        loadingSavedGame = demoRecording = demoPlaying = false;
        digimode = DIGI_OFF;
        effectmode = EFFECT_PCSPEAKER;
        walkThroughWalls = false;
        std::memset(buttonsNow, 0, sizeof buttonsNow);
        std::memset(buttonsBefore, 0, sizeof buttonsBefore);
        controlDX = controlDY = 0;
        turnRemainder = 0;
        frametics = 1;
        levelend = LEVEL_PLAYING;
        BuildTrigTables();
        PF_UseVirtualTime(0);
    }
    void TearDown() override
    {
        SD_HaltEffects();
        SD_SetSoundMode(EFFECT_OFF);
        demoRecording = demoPlaying = false;
        walkThroughWalls = false;
        PF_UseRealTime();
    }

    uint16_t &Floor(int x, int y) { return plane0[y * MAPSIZE + x]; }
    uint16_t &Object(int x, int y) { return plane1[y * MAPSIZE + x]; }
    uint16_t Plane(int p, int x, int y) const { return mapplanes[p][y * MAPSIZE + x]; }

    // A wall line of code `code` from (x0, y0) to (x1, y1), inclusive.
    void Wall(int x0, int y0, int x1, int y1, uint16_t code = WALL)
    {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                Floor(x, y) = code;
    }

    // Places the player on (x, y) facing north 0, east 1, south 2 or west 3 and sets the level up.
    void Build(int x, int y, int facingCode)
    {
        Object(x, y) = static_cast<uint16_t>(19 + facingCode);
        UseTestMap(gamerec.episode * 10 + gamerec.levelIndex, plane0, plane1);
        SetupLevel();
        SD_SetSoundMode(EFFECT_PCSPEAKER);
        SD_HaltEffects();
    }

    // The last effect asked for since the previous call (0 when none, effect 0 aside).
    int TakeEffect()
    {
        int e = playingeffect;
        SD_HaltEffects();
        return e;
    }

    // One pass of the play loop's simulation with the given tics.
    void Pass(int tics = 1)
    {
        frametics = tics;
        UpdateDoors();
        UpdatePushwall();
        AdvanceActors(AdvanceActor);
        std::memcpy(buttonsBefore, buttonsNow, sizeof buttonsBefore);
    }

    void PutPlayer(int32_t x, int32_t y, int16_t facing)
    {
        player->posX = x;
        player->posY = y;
        player->cellX = static_cast<uint16_t>(x >> 16);
        player->cellY = static_cast<uint16_t>(y >> 16);
        player->zone = static_cast<uint8_t>(Plane(0, player->cellX, player->cellY) - AREATILE);
        player->facing = facing;
        RebuildPlayerAreas();
    }

    // A shootable actor standing in the middle of tile (x, y).
    objrec *Enemy(int x, int y, staterec *state)
    {
        objrec *a = PlaceActor(x, y, state);
        a->kind = KIND_GUARD;
        a->actorFlags = TARGETABLE;
        a->hitsLeft = 100;
        a->awake = 1;
        return a;
    }
};

constexpr int32_t Centre(int tile)
{
    return tile * 0x10000 + 0x8000;
}
