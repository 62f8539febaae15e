// The title loop: the attract sequence of title, credits, scores and the built-in demos, the
// control panel between games, and the direct start of one level. Owns the demo counter.
#include "frame/title.h"

#include "frame/options.h"
#include "game/demos.h"
#include "game/level_setup.h"
#include "game/game_loop.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/intermission.h"
#include "menus/game_menus.h"
#include "menus/panel.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "resources/audio_archive.h"
#include "resources/audio_chunks.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "sound/sound_manager.h"
#include "video/design.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"

#include <cstdio>

int32_t democounter;

// Waits of the attract screens, in tics.
static constexpr uint32_t TITLE_WAIT = 1050;
static constexpr uint32_t CREDITS_WAIT = 700;
static constexpr uint32_t SCORES_WAIT = 700;

static void StartLevelDirectly()
{
    skipIntro = true;
    MN_SetGameInProgress(true);
    StartNewGame(startDifficulty, startLevel / 10);
    gamerec.levelIndex = static_cast<int16_t>(startLevel % 10);
    RunGame();
}

// The title and credits pictures over the whole draw buffer.
static void DrawFullScreenPicture(int32_t chunk)
{
    static uint8_t picture[SCREENPICSIZE];
    CA_DrawFullScreenPic(chunk, picture);
    VL_SurroundDesign(true);
    VL_MemToScreenScaledCoord(picture, 320, 200, VL_DesignX(0), VL_DesignY(0));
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
    DrawFullScreenPicture(TITLEPIC);
    if (ShowAndWait(TITLE_WAIT))
        return true;
    VL_FadeDown(0, 30);
    DrawFullScreenPicture(CREDITSPIC);
    if (ShowAndWait(CREDITS_WAIT))
        return true;
    VL_FadeDown(0, 30);
    DrawScoreTable();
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

// The music test screen's three pages of six songs, with the names it shows for them.
struct jukeboxsong {
    int32_t song;
    const char *title;
};
static const jukeboxsong jukeboxpages[3][6] = {
    {{3, "March of the Keep"}, {11, "Lanterns Below"}, {9, "Cold Iron Waltz"}, {12, "Guard Change"},
     {2, "The Long Corridor"}, {0, "Moorland Reveille"}},
    {{8, "Salt and Stone"}, {18, "Rusted Hinges"}, {17, "The Warden Sleeps"}, {4, "Flooded Cellars"},
     {1, "Bells at Dusk"}, {19, "Last Ration"}},
    {{6, "Chapel of Ash"}, {20, "Under the Bastion"}, {22, "Torch Procession"}, {21, "Wall of Crows"},
     {19, "Last Ration"}, {26, "Fog on the Road"}},
};

menuitem jukeboxmenu[6];
static menuinfo jukeboxinfo = {30, 84, 6, 0, 24};

void MusicTestScreen()
{
    // Without a synthesizer or digitized output there is no music to hear.
    if (!adlibavailable && !digiavailable)
        return;
    IN_ResetKeys();
    MN_FadeOut();
    const jukeboxsong *page = jukeboxpages[BK_SHARE ? 0 : (PF_GetTicks() / 10) % 3];
    for (int i = 0; i < 6; i++) {
        jukeboxmenu[i] = menuitem{MENU_NORMAL, "", nullptr};
        snprintf(jukeboxmenu[i].text, sizeof jukeboxmenu[i].text, "%s", page[i].title);
    }
    jukeboxinfo.position = 0;
    MN_Begin();

    MN_Backdrop();
    MN_BottomBar();
    MN_TitleBand();
    inkcolour = C_TEXT;
    papercolour = C_BOX;
    MN_BoxRect(22, 80, 280, 91);
    MN_PaintItems(&jukeboxinfo, jukeboxmenu);
    winx = 0;
    winw = 320;
    texty = 15;
    inkcolour = C_MARKEDHIGHLIGHT;
    US_CPrintLine("Tobrin's Jukebox");
    inkcolour = C_TEXT;
    VH_Present();
    MN_FadeIn();

    int32_t playing = -1;
    for (;;) {
        const int32_t chosen = MN_RunMenu(&jukeboxinfo, jukeboxmenu, nullptr);
        if (chosen < 0)
            break;
        SD_StopMusic();
        if (playing >= 0 && audiochunks[MUSICCHUNK + page[playing].song])
            CA_DropAudioChunk(MUSICCHUNK + page[playing].song);
        SD_BeginMusic(MUSICCHUNK + page[chosen].song);
        if (playing >= 0)
            jukeboxmenu[playing].state = MENU_NORMAL;
        jukeboxmenu[chosen].state = MENU_MARKED;
        playing = chosen;
        MN_PaintItems(&jukeboxinfo, jukeboxmenu);
        VH_Present();
    }
    MN_FadeOut();
    IN_ResetKeys();
    MN_End();
}

void TitleLoop()
{
    if (startLevel != -1) {
        StartLevelDirectly();
        PF_Quit();
    }

    MN_StartMusic(SONG_TITLE);
    if (!skipIntro)
        ShowRatingScreen();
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
