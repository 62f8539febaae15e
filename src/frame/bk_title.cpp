// The title loop. Only the direct start of a level exists yet; the game loop that will run it
// level after level is not built, so the direct start plays the one level and ends.
#include "frame/bk_title.h"

#include "frame/bk_main.h"
#include "game/bk_game.h"
#include "game/bk_play.h"
#include "game/bk_status.h"
#include "video/ox_vl.h"

static void StartLevelDirectly()
{
    skipIntro = true;
    StartNewGame(startDifficulty, startLevel / 10);
    gamerec.levelIndex = static_cast<int16_t>(startLevel % 10);
    VL_FillScreen(0);
    DrawGameScreen();
    newGameStarted = false;
    SetupLevel();
    inLevel = true;
    StatusNumber(2, 2, gamerec.levelIndex + 1);
    PlayLevel();
    inLevel = false;
}

void TitleLoop()
{
    if (startLevel == -1)
        ExitProgram("The title loop is not built yet.");
    StartLevelDirectly();
    ExitProgram(nullptr);
}
