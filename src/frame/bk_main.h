// The program's spine: options, the data set in use, start-up and shut-down, and ExitProgram, the
// one way the program ends.
#pragma once

#include <cstdint>

// The edition setting: BK_SHARE is 1 in the one-episode edition, 0 in the full edition.
#ifndef BK_SHARE
#error "BK_SHARE must be defined by the build"
#endif

// Option variables, set by ParseOptions.
extern int32_t startLevel;
extern int32_t startDifficulty;
extern bool skipIntro;
extern bool debugMode;
extern bool runFullScreen;
extern bool forceGrabMouse;
extern uint32_t screenWidth;
extern uint32_t screenHeight;
extern int32_t screenDepth;
extern bool flipBuffered;
extern int32_t extraVbls;
extern int32_t joystickIndex;
extern int32_t joystickHat;
extern int32_t sampleRate;
extern int32_t audioBufferSize;
extern int32_t missionNumber;
extern bool ignoreNumChunks;
extern char configDir[256];

// Data-set variables, set by DetectDataSet.
extern char dataExt[4];
extern int32_t missingEpisodes;
extern char configFileName[16];
extern char saveFileName[16];
extern char demoFileName[16];

int BK_Main(int argc, char **argv);

// Never returns. A null format is a normal quit (status 0 once start-up is complete); any message
// is printed on standard output after shut-down and ends the process with status 1.
[[noreturn]] void ExitProgram(const char *format, ...) __attribute__((format(printf, 1, 2)));

#define BK_OUT_OF_MEMORY() ExitProgram("Out of memory at %s:%i", __FILE__, __LINE__)
