/*
 * Builds a demo recording in memory and points the play loop at it through shared globals, or runs
 * the loop with none. Either way a level must already be set up, and passes stop once levelend
 * leaves LEVEL_PLAYING. Rousing enemies plays nothing itself, so it shows only in later passes.
 */
#include "fuzz/play.h"

#include <vector>

#include "game/enemies.h"
#include "game/play_loop.h"
#include "game/sight_damage.h"
#include "platform/clock.h"
#include "render/playscreen.h"
#include "world/gamerec.h"
#include "world/level.h"

void FZ_PlayPasses(int32_t passes)
{
    // Forward with a slow turn that changes sides, firing, using and running by turns: the player
    // reaches doors and walls and shoots at whatever is in front of it.
    std::vector<uint8_t> recording;
    for (int32_t k = 0; k < passes; k++) {
        uint8_t buttons = 0;
        if (k % 6 == 0)
            buttons |= 1 << BUTTON_FIRE;
        if (k % 5 == 0)
            buttons |= 1 << BUTTON_USE;
        if (k % 50 < 25)
            buttons |= 1 << BUTTON_RUN;
        recording.push_back(buttons);
        // Negative values wrap into a byte, so -12 is stored as 244. Passes 0 to 39 turn by -12,
        // 40 to 79 by 12.
        recording.push_back(static_cast<uint8_t>((k / 40) % 2 ? 12 : -12));
        recording.push_back(static_cast<uint8_t>(k % 30 < 20 ? -25 : 10));
    }
    DrawGameScreen();
    // Taken only after the last push_back, since growing the vector may move its bytes.
    demoptr = recording.data();
    lastdemoptr = recording.data() + recording.size();
    demoPlaying = true;
    levelend = LEVEL_PLAYING;
    lasttic = static_cast<int32_t>(TicClock());
    for (int32_t k = 0; k < passes && levelend == LEVEL_PLAYING; k++)
        PlayPass();
    EndPaletteFlash();
    demoPlaying = false;
    // The recording is freed on return, so the globals must not keep pointing into it.
    demoptr = lastdemoptr = nullptr;
}

void FZ_PlayUndriven(int32_t passes)
{
    levelend = LEVEL_PLAYING;
    lasttic = static_cast<int32_t>(TicClock());
    for (int32_t k = 0; k < passes && levelend == LEVEL_PLAYING; k++)
        PlayPass();
    EndPaletteFlash();
}

void FZ_RouseEnemies()
{
    for (objrec *actor = player->nextActor; actor; actor = actor->nextActor) {
        if (!(actor->actorFlags & TARGETABLE))
            continue;
        StartAttacking(actor);
        actor->awake = 1;
        if (staterec *shoot = ShootState(actor->kind))
            EnterState(actor, shoot);
    }
}
