// Process entry of the browser build. A player leaves a page without quitting, so the settings and
// the high scores are written whenever the page asks (every few seconds and when it is hidden), not
// only by a normal quit. Until start-up has read them the ones in memory are not the player's: start-
// up reads them right after the graphics archive with no wait between, so the test the quit makes
// (the picture sizes are loaded) tells the same here.
#include <cstdio>

#include "frame/config.h"
#include "frame/program.h"
#include "frame/settings.h"
#include "platform/web/web_sdl.h"
#include "resources/graphics_archive.h"

static void KeepSettings()
{
    char why[300];
    if (CA_PicSizesLoaded() && !(SaveConfig(why, sizeof why) && SaveSettings(why, sizeof why)))
        puts(why);
}

int main(int argc, char **argv)
{
    PF_WebSetKeeper(KeepSettings);
    return BK_Main(argc, argv);
}
