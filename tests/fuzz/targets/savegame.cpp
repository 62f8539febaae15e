// Saved games: a file either is refused with its message before anything changes, or loads and
// plays on safely: its song resumed where it stood, passes played as a demo and as a game (the
// actors meet doors differently in each), and the victory screen's sums over its level results
// drawn. A fatal error anywhere is a finding.
#include "fuzz/harness.h"

#include <cstdio>

#include "fuzz/play.h"
#include "game/game_loop.h"
#include "menus/intermission.h"
#include "menus/savegame.h"
#include "video/text_window.h"
#include "world/gamerec.h"

namespace {

constexpr int32_t DEMOPASSES = 300;
constexpr int32_t PLAYPASSES = 100;

void Init()
{
    FZ_StartProgram();
}

void Run(const uint8_t *data, size_t size)
{
    FILE *file = fmemopen(const_cast<uint8_t *>(data), size ? size : 1, "rb");
    if (!file)
        return;
    // fmemopen cannot open an empty buffer: one byte stands in and is skipped as the name would be.
    if (!size)
        std::fgetc(file);
    // The control panel's text window, which the loader's messages are centred in.
    winx = winy = 0;
    winw = 320;
    winh = 200;
    loadingSavedGame = true;
    const bool loaded = LoadGameData(file, 0, 0);
    std::fclose(file);
    FZ_ClearInput();
    loadingSavedGame = false;
    if (!loaded)
        return;
    ResumeLevelMusic(gamemusicpos);
    FZ_PlayPasses(DEMOPASSES);
    FZ_PlayUndriven(PLAYPASSES);
    StopLevelMusic(LevelSong());
    DrawVictoryScreen();
}

}  // namespace

extern const fuzztarget fuzz_savegame = {"savegame", Init, Run};
