// The program's spine: options, the data set in use, start-up and shut-down, the sign-on screen,
// and ExitProgram, the one way the program ends.
#pragma once

#include <cstdint>

#include "platform/options.h"

// The edition setting: BK_SHARE is 1 in the one-episode edition, 0 in the full edition.
#ifndef BK_SHARE
#error "BK_SHARE must be defined by the build"
#endif

// Option variables, set by ParseOptions; those the low modules read are in options.h.
extern int32_t startLevel;
extern int32_t startDifficulty;
extern bool skipIntro;
extern bool debugMode;
extern int32_t extraVbls;
extern int32_t missionNumber;
extern char configDir[256];

// Data-set variables, set by DetectDataSet (the extension and the missing episodes: options.h).
extern char configFileName[16];
extern char saveFileName[16];  // '?' at index 7 is the slot digit
extern char demoFileName[16];  // '?' at index 4 is the demo digit
// Episodes 1-6 that may be chosen (1 = selectable); the episode menu shows the same states.
extern int32_t episodeavailable[6];

// Sizes beyond this are refused by the options: larger surfaces are not worth trying to allocate.
inline constexpr uint32_t MAX_SCREEN_SIZE = 16384;

// The audio buffer for a sample rate: 2048 / (44100 / rate) bytes, so 2048 at 44100 Hz and 1024
// at 22050 Hz. Rates above 44100 (where the division would be by zero) keep 2048.
constexpr int32_t DefaultAudioBuffer(int32_t rate)
{
    int32_t divisor = rate > 0 ? 44100 / rate : 1;
    return 2048 / (divisor > 0 ? divisor : 1);
}

// Reads the options from argv[1] on; on a bad option or --help prints the help text and ends the
// process with status 1.
void ParseOptions(int argc, char **argv);
// Creates configDir if needed and picks the data set in the working directory.
void DetectDataSet();
void StartupSystem();
// Stops the modules that were started; safe at any point of start-up.
void ShutdownSystem();
void DrawSignonLights();
void SignonPrompt();

int BK_Main(int argc, char **argv);

// Never returns. A null format is a normal quit; any message is printed on standard output after
// shut-down (cut to 259 characters) and ends the process with status 1.
[[noreturn]] void ExitProgram(const char *format, ...) __attribute__((format(printf, 1, 2)));
