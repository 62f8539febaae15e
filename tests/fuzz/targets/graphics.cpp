// The graphics archive: the Huffman tree, the offset table, the picture-size table and every
// chunk decoded; pictures drawn through the size table and text printed in both fonts.
// The input holds the three files (see FZ_SplitParts): vgadict, vgahead, vgagraph.
#include "fuzz/harness.h"
#include "resources/graphics_archive.h"

#include "video/pictures.h"

namespace {

int32_t chunkToLoad;

void Open()
{
    CA_OpenGraphics();
}

void LoadOne()
{
    CA_LoadGrChunk(chunkToLoad);
    if (!grchunks[chunkToLoad])
        return;
    if (chunkToLoad >= FIRSTPICCHUNK && chunkToLoad < FIRSTPICCHUNK + PICCOUNT) {
        VH_DrawPic(0, 0, chunkToLoad);
    } else if (chunkToLoad >= FONTCHUNK && chunkToLoad < FONTCHUNK + FONTCOUNT) {
        curfont = chunkToLoad - FONTCHUNK;
        penx = 4;
        peny = 4;
        VH_DrawPropString("The quick brown fox 0123456789 \x7f\xff");
    }
}

void Init()
{
    FZ_StartProgram();
}

void Run(const uint8_t *data, size_t size)
{
    const std::vector<std::string> parts = FZ_SplitParts(data, size, 3);
    static const char *const NAMES[] = {"vgadict.bk6", "vgahead.bk6", "vgagraph.bk6"};
    for (int i = 0; i < 3; i++)
        FZ_WriteFile(NAMES[i], reinterpret_cast<const uint8_t *>(parts[i].data()), parts[i].size());
    if (!FZ_Try(Open))
        return;
    for (chunkToLoad = 0; chunkToLoad < NUMCHUNKS; chunkToLoad++) {
        FZ_Try(LoadOne);
        CA_DropGrChunk(chunkToLoad);
    }
    curfont = 0;
}

}  // namespace

extern const fuzztarget fuzz_graphics = {"graphics", Init, Run};
