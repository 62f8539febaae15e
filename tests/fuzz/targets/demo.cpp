// Demo chunks: the header checks, and a damaged recording played to its end through the real play
// loop. A demo may be refused with its message; anything else that ends the program is a finding.
#include "fuzz/harness.h"

#include <cstdlib>
#include <cstring>

#include "game/demos.h"
#include "game/play_loop.h"
#include "resources/graphics_archive.h"
#include "world/gamerec.h"

namespace {

void Play()
{
    PlayDemoGame(0);
}

void Init()
{
    FZ_StartProgram();
}

void Run(const uint8_t *data, size_t size)
{
    CA_DropGrChunk(DEMOCHUNK);
    grchunks[DEMOCHUNK] = static_cast<uint8_t *>(std::malloc(size ? size : 1));
    std::memcpy(grchunks[DEMOCHUNK], data, size);
    grchunksizes[DEMOCHUNK] = static_cast<uint32_t>(size);
    if (!FZ_Try(Play)) {
        if (std::strncmp(FZ_LastFatal(), "Demo 0 is damaged", 17) != 0)
            FZ_Finding("a demo ended the program", FZ_LastFatal());
        demoPlaying = false;
        demoptr = lastdemoptr = nullptr;
    }
    CA_DropGrChunk(DEMOCHUNK);
    FZ_ClearInput();
}

}  // namespace

extern const fuzztarget fuzz_demo = {"demo", Init, Run};
