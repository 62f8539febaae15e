// The configuration file: read, checked and applied, then the bindings it set read by the play
// loop's control polling with every key held, and the high-score table it filled drawn.
#include "fuzz/harness.h"

#include <cstring>

#include "frame/config.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/intermission.h"
#include "platform/options.h"

namespace {

void Use()
{
    LoadConfig();
    std::memset(keydown, 1, sizeof keydown);
    ReadPlayerControls();
    IN_ResetKeys();
    DrawScoreTable();
}

void Init()
{
    FZ_StartProgram();
}

void Run(const uint8_t *data, size_t size)
{
    FZ_WriteFile(configFileName, data, size);
    if (!FZ_Try(Use))
        FZ_Finding("the configuration file ended the program", FZ_LastFatal());
}

}  // namespace

extern const fuzztarget fuzz_config = {"config", Init, Run};
