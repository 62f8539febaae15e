// The program's spine from process start to the title loop: the options and their help text, the
// data set in the working directory and the file names that follow from it, the start-up and
// shut-down order of every module, the sign-on screen, and ExitProgram. Owns the option and
// data-set variables.
#include "frame/program.h"
#include "menus/savegame.h"

#include "frame/config.h"
#include "frame/title.h"
#include "menus/debug_keys.h"
#include "game/game_loop.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/intermission.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "render/projection.h"
#include "resources/map_archive.h"
#include "resources/graphics_chunks.h"
#include "resources/pagefile.h"
#include "sound/sound_manager.h"
#include "video/signon.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/trig.h"

#include <SDL.h>
#include <sys/stat.h>

#include <climits>
#include <cstdarg>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t startLevel = -1;
int32_t startDifficulty = 1;
bool skipIntro;
bool debugMode;
bool runFullScreen = true;
bool forceGrabMouse;
uint32_t screenWidth = 640;
uint32_t screenHeight = 400;
int32_t screenDepth = -1;
bool flipBuffered = true;
int32_t extraVbls;
int32_t joystickIndex;
int32_t joystickHat = -1;
int32_t sampleRate = 44100;
int32_t audioBufferSize = DefaultAudioBuffer(44100);
int32_t missionNumber;
bool ignoreNumChunks;
char configDir[256];

char dataExt[4];
int32_t missingEpisodes;
char configFileName[16] = "config.";
char saveFileName[16] = "savegam?.";
char demoFileName[16] = "DEMO?.";
int32_t episodeavailable[6] = {1};

static bool textStarted;
static bool exiting;

static const char HELP_TEXT[] =
    "Brakmoor v1.7 ($Revision: 256 $)\n"
    "Brakmoor by the Brakmoor developers: code, art, levels, sound and music\n"
    "are all made by the project's own programs\n"
    "\n"
    "Usage: Brakmoor [options]\n"
    "Options:\n"
    " --help                 This help page\n"
    " --tedlevel <level>     Starts the game in the given level\n"
    " --baby                 Sets the difficulty to baby for tedlevel\n"
    " --easy                 Sets the difficulty to easy for tedlevel\n"
    " --normal               Sets the difficulty to normal for tedlevel\n"
    " --hard                 Sets the difficulty to hard for tedlevel\n"
    " --nowait               Skips intro screens\n"
    " --windowed[-mouse]     Starts the game in a window [and grabs mouse]\n"
    " --res <width> <height> Sets the screen resolution\n"
    "                        (must be multiple of 320x200 or 320x240)\n"
    " --resf <w> <h>         Sets any screen resolution >= 320x200\n"
    "                        (which may result in graphic errors)\n"
    " --bits <b>             Sets the screen color depth\n"
    "                        (use this when you have palette/fading problems\n"
    "                        allowed: 8, 16, 24, 32, default: \"best\" depth)\n"
    " --nodblbuf             Don't use SDL's double buffering\n"
    " --extravbls <vbls>     Sets a delay after each frame, which may help to\n"
    "                        reduce flickering (unit is currently 8 ms, default: 0)\n"
    " --joystick <index>     Use the index-th joystick if available\n"
    "                        (-1 to disable joystick, default: 0)\n"
    " --joystickhat <index>  Enables movement with the given coolie hat\n"
    " --samplerate <rate>    Sets the sound sample rate (given in Hz, default: %i)\n"
    " --audiobuffer <size>   Sets the size of the audio buffer (-> sound latency)\n"
    "                        (given in bytes, default: 2048 / (44100 / samplerate))\n"
    " --ignorenumchunks      Ignores the number of chunks in VGAHEAD.*\n"
    "                        (may be useful for some broken mods)\n"
    " --configdir <dir>      Directory where config file and save games are stored\n"
    "                        (default: current directory)\n";

// The usual decimal conversion (white space, sign, digits, anything else reads as 0), clamped to
// the 32-bit range instead of overflowing.
static int32_t ReadInt(const char *text)
{
    long long value = strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return (int32_t)value;
}

// The highest rate audio hardware offers. The digitized sounds are converted to the mixing rate
// once at start-up, so their memory grows with it: a rate of millions would take gigabytes.
static constexpr int32_t MAX_SAMPLE_RATE = 192000;

// A second a frame: past that the game no longer plays, and a value meant as milliseconds or a
// typing slip would hold every frame for minutes or days.
static constexpr int32_t MAX_EXTRA_VBLS = 125;

// Prints an option's message and notes that the options are in error.
static void OptionError(bool *error, const char *message)
{
    fputs(message, stdout);
    *error = true;
}

void ParseOptions(int argc, char **argv)
{
    const int32_t defaultRate = sampleRate;
    bool error = false;
    bool help = false;
    bool rateGiven = false;
    bool bufferGiven = false;

    // Each option with values checks that they follow; a missing value ends the loop.
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        auto hasValues = [&](int count, const char *message) {
            if (i + count < argc)
                return true;
            OptionError(&error, message);
            i = argc;
            return false;
        };
        if (!strcmp(arg, "--goobers")) {
            debugMode = true;
        } else if (!strcmp(arg, "--baby")) {
            startDifficulty = 0;
        } else if (!strcmp(arg, "--easy")) {
            startDifficulty = 1;
        } else if (!strcmp(arg, "--normal")) {
            startDifficulty = 2;
        } else if (!strcmp(arg, "--hard")) {
            startDifficulty = 3;
        } else if (!strcmp(arg, "--nowait")) {
            skipIntro = true;
        } else if (!strcmp(arg, "--tedlevel")) {
            if (hasValues(1, "The tedlevel option is missing the level argument!\n"))
                startLevel = ReadInt(argv[++i]);
        } else if (!strcmp(arg, "--windowed")) {
            runFullScreen = false;
        } else if (!strcmp(arg, "--windowed-mouse")) {
            runFullScreen = false;
            forceGrabMouse = true;
        } else if (!strcmp(arg, "--res")) {
            if (hasValues(2, "The res option needs the width and/or the height argument!\n")) {
                screenWidth = (uint32_t)ReadInt(argv[++i]);
                screenHeight = (uint32_t)ReadInt(argv[++i]);
                uint32_t factor = screenWidth / 320;
                if (screenWidth % 320 || (screenHeight != factor * 200 && screenHeight != factor * 240))
                    OptionError(&error, "Screen size must be a multiple of 320x200 or 320x240!\n");
                else if (screenWidth == 0)
                    OptionError(&error, "Screen size must be at least 320x200!\n");
                else if (screenWidth > MAX_SCREEN_SIZE || screenHeight > MAX_SCREEN_SIZE)
                    OptionError(&error, "Screen size must be at most 16384x16384!\n");
            }
        } else if (!strcmp(arg, "--resf")) {
            if (hasValues(2, "The resf option needs the width and/or the height argument!\n")) {
                screenWidth = (uint32_t)ReadInt(argv[++i]);
                screenHeight = (uint32_t)ReadInt(argv[++i]);
                if (screenWidth < 320)
                    OptionError(&error, "Screen width must be at least 320!\n");
                if (screenHeight < 200)
                    OptionError(&error, "Screen height must be at least 200!\n");
                if (screenWidth > MAX_SCREEN_SIZE || screenHeight > MAX_SCREEN_SIZE)
                    OptionError(&error, "Screen size must be at most 16384x16384!\n");
            }
        } else if (!strcmp(arg, "--bits")) {
            if (hasValues(1, "The bits option is missing the color depth argument!\n")) {
                screenDepth = ReadInt(argv[++i]);
                if (screenDepth != 8 && screenDepth != 16 && screenDepth != 24 && screenDepth != 32)
                    OptionError(&error, "Screen color depth must be 8, 16, 24, or 32!\n");
            }
        } else if (!strcmp(arg, "--nodblbuf")) {
            flipBuffered = false;
        } else if (!strcmp(arg, "--extravbls")) {
            if (hasValues(1, "The extravbls option is missing the vbls argument!\n")) {
                extraVbls = ReadInt(argv[++i]);
                if (extraVbls < 0)
                    OptionError(&error, "Extravbls must be positive!\n");
                else if (extraVbls > MAX_EXTRA_VBLS)
                    OptionError(&error, "Extravbls must be at most 125!\n");
            }
        } else if (!strcmp(arg, "--joystick")) {
            if (hasValues(1, "The joystick option is missing the index argument!\n"))
                joystickIndex = ReadInt(argv[++i]);
        } else if (!strcmp(arg, "--joystickhat")) {
            if (hasValues(1, "The joystickhat option is missing the index argument!\n"))
                joystickHat = ReadInt(argv[++i]);
        } else if (!strcmp(arg, "--samplerate")) {
            if (hasValues(1, "The samplerate option is missing the rate argument!\n")) {
                sampleRate = ReadInt(argv[++i]);
                rateGiven = true;
                if (sampleRate <= 0)
                    OptionError(&error, "The sample rate must be positive!\n");
                else if (sampleRate > MAX_SAMPLE_RATE)
                    OptionError(&error, "The sample rate must be at most 192000!\n");
            }
        } else if (!strcmp(arg, "--audiobuffer")) {
            if (hasValues(1, "The audiobuffer option is missing the size argument!\n")) {
                audioBufferSize = ReadInt(argv[++i]);
                bufferGiven = true;
            }
        } else if (!strcmp(arg, "--mission")) {
            if (hasValues(1, "The mission option is missing the mission argument!\n")) {
                missionNumber = ReadInt(argv[++i]);
                if (missionNumber < 0 || missionNumber > 3)
                    OptionError(&error, "The mission option must be between 0 and 3!\n");
            }
        } else if (!strcmp(arg, "--configdir")) {
            if (hasValues(1, "The configdir option is missing the dir argument!\n")) {
                const char *dir = argv[++i];
                size_t length = strlen(dir);
                if (length + 2 > sizeof configDir) {
                    OptionError(&error, "The config directory is too long!\n");
                } else if (length > 0) {
                    // An empty name keeps the working directory rather than becoming "/".
                    memcpy(configDir, dir, length + 1);
                    if (dir[length - 1] != '/' && dir[length - 1] != '\\')
                        strcat(configDir, "/");
                }
            }
        } else if (!strcmp(arg, "--ignorenumchunks")) {
            ignoreNumChunks = true;
        } else if (!strcmp(arg, "--help")) {
            help = true;
        } else {
            error = true;
        }
    }

    if (error || help) {
        if (error)
            fputs("\n", stdout);
        printf(HELP_TEXT, defaultRate);
        fflush(stdout);
        exit(1);
    }
    if (rateGiven && !bufferGiven)
        audioBufferSize = DefaultAudioBuffer(sampleRate);
}

void DetectDataSet()
{
    if (configDir[0]) {
        struct stat status;
        // --configdir ends the name with a separator, so a regular file by that name fails the
        // status query as not a directory rather than as missing.
        const bool found = stat(configDir, &status) == 0;
        if (!found && errno == ENOTDIR) {
            ExitProgram("The configuration directory \"%s\" is not a directory.", configDir);
        } else if (!found) {
            if (mkdir(configDir, 0755) != 0)
                ExitProgram("The configuration directory \"%s\" could not be created.", configDir);
        } else if (!S_ISDIR(status.st_mode)) {
            ExitProgram("The configuration directory \"%s\" is not a directory.", configDir);
        }
    }

    static const struct {
        const char *ext;
        int32_t missing;
        int selectable;  // episodes that can be chosen
    } SETS[] = {
#if !BK_SHARE
        {"bk6", 0, 6},
        {"bk3", 3, 3},
#endif
        {"bk1", 5, 1},
    };
    const auto *found = &SETS[0];
    for (;; found++) {
        if (found == SETS + sizeof SETS / sizeof SETS[0])
            ExitProgram("NO HALDENFELS 3-D DATA FILES to be found!");
        char name[16];
        snprintf(name, sizeof name, "vswap.%s", found->ext);
        struct stat status;
        if (stat(name, &status) == 0)
            break;
    }

    missingEpisodes = found->missing;
    for (int e = 0; e < 6; e++)
        episodeavailable[e] = e < found->selectable;
    snprintf(dataExt, sizeof dataExt, "%s", found->ext);
    // 3. The graphics and audio archives take their copies of the extension (ox_ca).
    snprintf(configFileName, sizeof configFileName, "config.%s", dataExt);
    snprintf(saveFileName, sizeof saveFileName, "savegam?.%s", dataExt);
    snprintf(demoFileName, sizeof demoFileName, "DEMO?.%s", dataExt);
}

void DrawSignonLights()
{
    const int s = (int)scaleFactor;
    static const int BAR_COLUMNS[] = {49, 89, 129};
    for (int x : BAR_COLUMNS)
        for (int bar = 0; bar < 10; bar++)
            VL_BarScaledCoord(x * s, (163 - 8 * bar) * s, 6 * s, 5 * s, (uint8_t)(108 - bar));

    auto light = [s](int y) { VL_BarScaledCoord(164 * s, y * s, 12 * s, 2 * s, 14); };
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
    const int s = (int)scaleFactor;
    VL_BarScaledCoord(0, 189 * s, 300 * s, 11 * s, VL_GetPixel(0, 0));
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

void StartupSystem()
{
    PF_SetFatalHandler(FatalFromModule);
    PF_SetQuitHandler(QuitFromModule);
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

    VL_OpenScreen();

    BuildSignonPicture();
    VH_MakePlanar();
    VL_MemToScreenScaledCoord(signon, SIGNON_WIDTH, SIGNON_HEIGHT, 0, 0);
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
    gamescreens = gamescreenhooks{ShowLevelResults, ShowLevelEntry, ShowVictory, EnterHighScore};
    playkeys.checkCombos = CheckCheatCombos;
    playkeys.debugKey = HandleDebugKey;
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
        SaveConfig(message, sizeof message);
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
