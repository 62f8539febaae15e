// Process entry of the browser build. A player leaves a page without quitting, so the settings and
// the high scores are written whenever the page asks (every few seconds and when it is hidden), not
// only by a normal quit. Until start-up has read them the ones in memory are not the player's: start-
// up reads them right after the graphics archive with no wait between, so the test the quit makes
// (the picture sizes are loaded) tells the same here.
#include <emscripten.h>

#include <array>
#include <cstdio>

#include "frame/player_files.h"
#include "frame/program.h"
#include "platform/web/web_sdl.h"
#include "resources/graphics_archive.h"
#include "world/gamerec.h"
#include "world/level.h"

static void KeepSettings()
{
    char why[300];
    if (CA_PicSizesLoaded() && !SavePlayerFiles(why, sizeof why))
        puts(why);
}

// What the page can see of the game without reading pixels: whether a level runs and is played
// (not a demo), the level, the player's position in 16.16 tiles and facing in degrees, and the
// figures of the status bar. The page's test steers by it and checks its moves against it.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t *brakmoor_state(int32_t *count)
{
    static std::array<int32_t, 11> state;
    const bool present = inLevel && player;
    state = {
        inLevel, demoPlaying, gamerec.episode * 10 + gamerec.levelIndex, present ? player->posX : 0,
        present ? player->posY : 0, present ? player->facing : 0, gamerec.health, gamerec.ammo,
        gamerec.weapon, gamerec.lives, gamerec.difficulty,
    };
    *count = static_cast<int32_t>(state.size());
    return state.data();
}

int main(int argc, char **argv)
{
    PF_WebSetKeeper(KeepSettings);
    return BK_Main(argc, argv);
}
