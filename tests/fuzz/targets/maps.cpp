// The map archive: the directory, the map headers and both expansion stages of every plane.
// The input holds the two files (see FZ_SplitParts): maphead, then gamemaps.
#include "fuzz/harness.h"

#include "resources/map_archive.h"

namespace {

int32_t mapToLoad;

void Open()
{
    CA_OpenMaps();
}

void LoadOne()
{
    CA_LoadMap(mapToLoad);
}

void Run(const uint8_t *data, size_t size)
{
    const std::vector<std::string> parts = FZ_SplitParts(data, size, 2);
    FZ_WriteFile("maphead.bk6", reinterpret_cast<const uint8_t *>(parts[0].data()), parts[0].size());
    FZ_WriteFile("gamemaps.bk6", reinterpret_cast<const uint8_t *>(parts[1].data()), parts[1].size());
    if (!FZ_Try(Open))
        return;
    for (mapToLoad = 0; mapToLoad < NUMMAPS; mapToLoad++)
        if (mapheaders[mapToLoad])
            FZ_Try(LoadOne);
}

}  // namespace

extern const fuzztarget fuzz_maps = {"maps", nullptr, Run};
