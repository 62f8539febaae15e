/*
 * Holds the option and data-set variables with their starting values, and ends the process through
 * ExitProgram, which BK_Main calls at once.
 */
#include "frame/bk_main.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// -1 means no direct start; otherwise TitleLoop splits it by ten, so 23 gives StartNewGame 2 and
// levelIndex 3.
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
int32_t audioBufferSize = 2048 / (44100 / 44100);
int32_t missionNumber;
bool ignoreNumChunks;
char configDir[256];

char dataExt[4];
int32_t missingEpisodes;
char configFileName[16] = "config.";
char saveFileName[16] = "savegam?.";
char demoFileName[16] = "DEMO?.";

void ExitProgram(const char *format, ...)
{
    // Starts empty so that a null format reaches the status 0 exit; vsnprintf cuts longer text to
    // 259 characters.
    char message[260] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        vsnprintf(message, sizeof message, format, args);
        va_end(args);
    }
    if (message[0]) {
        printf("%s\n", message);
        fflush(stdout);
        exit(1);
    }
    exit(0);
}

int BK_Main(int, char **)
{
    ExitProgram("Brakmoor is not built yet");
}
