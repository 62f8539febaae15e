// The title loop: the attract sequence of title, credits, scores and the built-in demos, the
// control panel between games, and the direct start of one level. Owns the demo counter.
#include "frame/bk_title.h"

#include "frame/bk_main.h"
#include "game/bk_game.h"
#include "game/bk_loop.h"
#include "game/bk_play.h"
#include "input/ox_in.h"
#include "menus/mn_game.h"
#include "menus/mn_panel.h"
#include "resources/ox_ca.h"
#include "resources/ox_gfx.h"
#include "video/ox_vh.h"
#include "video/ox_vl.h"

// Alternates between an attract cycle and the control panel until the program ends, and plays a
// game whenever the panel leaves one pending. TitleLoop repeats AttractSequence until a key or an
// aborted demo ends it, fades out, opens the panel and then calls RunGame if newGameStarted or
// loadingSavedGame is set. democounter outlives each pass so that the demos rotate, and skipIntro
// turns the attract cycle off. With a start level set, that level is played once and the loop is
// not entered.
int32_t democounter;

static constexpr int32_t SONG_TITLE = 7;
// Waits of the attract screens, in tics.
static constexpr uint32_t TITLE_WAIT = 1050;
static constexpr uint32_t CREDITS_WAIT = 700;
static constexpr uint32_t SCORES_WAIT = 700;

// startLevel packs two numbers in decimal: 23 passes 2 to StartNewGame and makes levelIndex 3.
static void StartLevelDirectly()
{
    skipIntro = true;
    MN_SetGameInProgress(true);
    StartNewGame(startDifficulty, startLevel / 10);
    gamerec.levelIndex = static_cast<int16_t>(startLevel % 10);
    RunGame();
}

// Shows what the draw buffer holds, fades it in and waits; true when a key or button ended the wait.
static bool ShowAndWait(uint32_t tics)
{
    VH_Present();
    VL_FadeUp(30);
    return IN_WaitAckTimed(tics);
}

bool AttractSequence()
{
    CA_DrawFullScreenPic(TITLEPIC);
    if (ShowAndWait(TITLE_WAIT))
        return true;
    VL_FadeDown(0, 30);
    CA_DrawFullScreenPic(CREDITSPIC);
    if (ShowAndWait(CREDITS_WAIT))
        return true;
    VL_FadeDown(0, 30);
    MN_DrawScoreTable();
    if (ShowAndWait(SCORES_WAIT))
        return true;

    PlayDemoGame(democounter % DEMOCOUNT);
    democounter++;
    if (levelend == LEVEL_ABORTED)
        return true;
    VL_FadeDown(0, 30);
    if (screenHeight % 200)
        VL_FillScreen(0);
    MN_StartMusic(SONG_TITLE);
    return false;
}

void TitleLoop()
{
    if (startLevel != -1) {
        StartLevelDirectly();
        ExitProgram(nullptr);
    }

    MN_StartMusic(SONG_TITLE);
    for (;;) {
        while (!skipIntro && !AttractSequence()) {
        }
        VL_FadeDown(0, 30);
        if (keydown[SDLK_TAB] && debugMode)
            RecordDemoGame();
        else
            MN_Open(0);
        if (newGameStarted || loadingSavedGame) {
            RunGame();
            MN_SetGameInProgress(false);
            mainmenu[MAIN_SAVEGAME].state = MENU_INACTIVE;
            if (!skipIntro) {
                VL_FadeDown(0, 30);
                MN_StartMusic(SONG_TITLE);
            }
        }
    }
}
