/*
 * Sets size, depth and window mode in the global options before VL_OpenScreen, which takes no
 * arguments; a video driver already chosen in the environment is kept.
 */
#include "support/screen.h"

#include "platform/clock.h"
#include "platform/options.h"
#include "video/screen.h"

#include <SDL.h>

#include <cstdlib>

void OpenTestScreen(uint32_t width, uint32_t height, int32_t depth)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    PF_UseVirtualTime(0);
    screenWidth = width;
    screenHeight = height;
    screenDepth = depth;
    runFullScreen = false;
    flipBuffered = false;
    VL_OpenScreen();
}
