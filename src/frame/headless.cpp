/*
 * Presets drivers and options in place of a command line, then runs the start-up.
 */
#include "frame/headless.h"

#include <cstdlib>

#include "frame/options.h"
#include "frame/program.h"
#include "platform/options.h"

void StartupHeadless(uint32_t width, uint32_t height, int32_t depth)
{
    // SDL_Init reads these, so they must precede StartupSystem.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    runFullScreen = false;
    skipIntro = true;
    screenWidth = width;
    screenHeight = height;
    screenDepth = depth;
    DetectDataSet();
    StartupSystem();
}
