// The title loop. Only the direct start of a level (--tedlevel) exists yet: it runs that game
// and ends the program when the game is over.
#include "frame/bk_title.h"

#include "frame/bk_main.h"
#include "game/bk_game.h"
#include "game/bk_loop.h"

static void StartLevelDirectly()
{
    skipIntro = true;
    StartNewGame(startDifficulty, startLevel / 10);
    gamerec.levelIndex = static_cast<int16_t>(startLevel % 10);
    RunGame();
}

void TitleLoop()
{
    if (startLevel == -1)
        ExitProgram("The title loop is not built yet.");
    StartLevelDirectly();
    ExitProgram(nullptr);
}
