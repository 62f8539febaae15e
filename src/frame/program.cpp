// The program's spine from process start to the title loop: the start-up and shut-down order of
// every module, the routines the program installs for the modules that must call upwards, the
// sign-on screen, and ExitProgram.
#include "frame/program.h"
#include "menus/savegame.h"

#include "frame/config.h"
#include "frame/options.h"
#include "frame/player_files.h"
#include "frame/settings.h"
#include "frame/title.h"
#include "menus/debug_keys.h"
#include "game/game_loop.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/intermission.h"
#include "menus/panel.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "resources/graphics_chunks.h"
#include "resources/pagefile.h"
#include "sound/sound_manager.h"
#include "video/design.h"
#include "video/signon.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/trig.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

static bool textStarted;
static bool exiting;

void DrawSignonLights()
{
    static const int BAR_COLUMNS[] = {49, 89, 129};
    for (int x : BAR_COLUMNS)
        for (int bar = 0; bar < 10; bar++)
            VH_Bar(x, 163 - 8 * bar, 6, 5, (uint8_t)(108 - bar));

    auto light = [](int y) { VH_Bar(164, y, 12, 2, 14); };
    if (mouseavailable)
        light(82);
    if (joystick)
        light(105);
    if (adlibavailable && !digiavailable)
        light(128);
    if (digiavailable)
        light(151);
}

// Clears the prompt line of the sign-on screen and shows text on it in the given colours.
static void PromptLine(const char *text, uint8_t ink, uint8_t paper)
{
    VH_Bar(0, 189, 300, 11, VL_GetPixel(VL_DesignX(0), VL_DesignY(0)));
    winx = 0;
    winw = 320;
    texty = 190;
    inkcolour = ink;
    papercolour = paper;
    US_CPrintLine(text);
    VH_Present();
}

void SignonPrompt()
{
    PromptLine("Press a key", 14, 4);
    if (!skipIntro)
        IN_WaitAck();
    PromptLine("Working...", 10, 4);
    inkcolour = 0;
    papercolour = 15;
}

static void FatalFromModule(const char *message)
{
    ExitProgram("%s", message);
}

static void QuitFromModule()
{
    ExitProgram(nullptr);
}

// Every module but this one ends the program through the platform's seam; its ends come here, so
// that they shut down, print, wait and give the status ExitProgram's own do.
static void InstallExitHandlers()
{
    PF_SetFatalHandler(FatalFromModule);
    PF_SetQuitHandler(QuitFromModule);
}

void InstallGameHooks()
{
    gamescreens = gamescreenhooks{ShowLevelResults, ShowLevelEntry, ShowVictory, EnterHighScore, ShowReplayCaption};
    playkeys = playkeyhooks{CheckCheatCombos, HandleDebugKey, MN_Open};
}

// A full screen at the desktop's own size needs no change of mode. SDL reports that size until the
// first mode is set; a size the widescreen cannot take keeps the screen the options chose.
static void TakeDesktopSize()
{
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    if (!info || info->current_w <= 0 || info->current_h <= 0)
        return;
    const uint32_t width = static_cast<uint32_t>(info->current_w);
    const uint32_t height = static_cast<uint32_t>(info->current_h);
    if (WidescreenSizeProblem(width, height)) {
        printf("The desktop's size, %ux%u, is not one a widescreen takes; the screen is %ux%u.\n", width, height,
               screenWidth, screenHeight);
        fflush(stdout);
        return;
    }
    screenWidth = width;
    screenHeight = height;
}

// The programs that start the modules without BK_Main (the timedemo, the forge's demo recorder,
// the tests) get the handlers here.
void StartupSystem()
{
    InstallExitHandlers();
    // 1. Choosing SDL's video driver belongs to platforms that need one forced; none here.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) < 0) {
        printf("Unable to init SDL: %s\n", SDL_GetError());
        fflush(stdout);
        exit(1);
    }
    atexit(SDL_Quit);

    int joysticks = SDL_NumJoysticks();
    if (joystickIndex != 0 && (joystickIndex < -1 || joystickIndex >= joysticks)) {
        if (joysticks == 0)
            printf("No joysticks are available to SDL!\n");
        else
            printf("The joystick index must be between -1 and %i!\n", joysticks - 1);
        fflush(stdout);
        exit(1);
    }

    // The settings come before the screen, whose size the widescreen setting may choose.
    LoadSettings();
    if (widescreenAsked)
        widescreen = 1;
    if (widescreen && runFullScreen && !screenSizeGiven)
        TakeDesktopSize();
    VL_OpenScreen();

    BuildSignonPicture();
    VH_MakePlanar();
    VL_SurroundDesign(true);
    VL_MemToScreenScaledCoord(signon, SIGNON_WIDTH, SIGNON_HEIGHT, VL_DesignX(0), VL_DesignY(0));
    VH_Present();
    // 7. The window's system menu stays: no platform here lets it be taken away.

    VH_SetupDissolve();
    IN_Init();
    PM_Load();
    SD_Init();
    CA_OpenMaps();
    CA_OpenGraphics();
    CA_OpenAudio();
    curmapnum = -1;
    if (!textStarted) {
        randomindex = static_cast<int32_t>((PF_GetTicks() >> 4) & 255);
        textStarted = true;
    }
    SD_MapDigitizedSounds();
    LoadConfig();
    ScanSavedGames();
    // With M held the music test screen takes the place of the lights and the prompt.
    IN_PumpEvents();
    const bool musicTest = keydown[SDLK_m];
    if (musicTest)
        MusicTestScreen();
    else
        DrawSignonLights();
    CA_LoadGrChunk(FONTCHUNK);
    CA_LoadGrChunk(STATUSBARPIC);
    VH_LoadLatches();
    BuildTrigTables();
    BuildFacePageTables();
    ApplyViewSize(viewsizenum);
    BuildFlashPalettes();
    InstallGameHooks();
    if (!musicTest)
        SignonPrompt();
}

void ShutdownSystem()
{
    textStarted = false;
    SD_Close();
    PM_Release();
    IN_Close();
    CA_Close();
}

void ExitProgram(const char *format, ...)
{
    char message[260] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        vsnprintf(message, sizeof message, format, args);
        va_end(args);
    }

    if (message[0])
        PF_TrapFatal(message);
    // A module that fails while being shut down must not start the shut-down over again.
    if (exiting) {
        if (message[0])
            printf("%s\n", message);
        fflush(stdout);
        exit(1);
    }
    exiting = true;

    if (!CA_PicSizesLoaded()) {
        ShutdownSystem();
        if (message[0]) {
            printf("%s\n", message);
            fflush(stdout);
            PF_Delay(800);
        }
        exit(1);
    }

    // A quit that could not keep the settings and scores says so rather than end as a success.
    if (!message[0])
        SavePlayerFiles(message, sizeof message);
    ShutdownSystem();
    if (message[0]) {
        printf("%s\n", message);
        fflush(stdout);
        PF_Delay(1600);
        exit(1);
    }
    exit(0);
}

int BK_Main(int argc, char **argv)
{
    InstallExitHandlers();
    if (SDL_Init(SDL_INIT_NOPARACHUTE) < 0) {
        fprintf(stderr, "%s: %s\n", "WinMain() error", SDL_GetError());
        return 0;
    }
    atexit(SDL_Quit);
    ParseOptions(argc, argv);
    DetectDataSet();
    StartupSystem();
    TitleLoop();
}
