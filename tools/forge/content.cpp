// The graphics numbering of both editions, as the content interface presents it.
#include "content.h"

#include "resources/graphics_chunks.h"

FgGfxNumbering FG_Numbering(bool share)
{
    // Filled by position, so the order here must follow the fields of FgGfxNumbering.
    if (share)
        return {gfx_share::NUMCHUNKS, gfx_share::PICCOUNT, gfx_share::TILE8CHUNK, gfx_share::DEMOCHUNK,
                gfx_share::ENDTEXTCHUNK, gfx_share::LATCHPICSTART};
    return {gfx_full::NUMCHUNKS, gfx_full::PICCOUNT, gfx_full::TILE8CHUNK, gfx_full::DEMOCHUNK,
            gfx_full::ENDTEXTCHUNK, gfx_full::LATCHPICSTART};
}

int FG_PicChunk(const FgSet &set, int fullChunk)
{
    return set.share ? GfxShareFromFull(fullChunk) : fullChunk;
}

int FG_GraphicsOffsetCount(const FgSet &set)
{
    // Three episodes in the full numbering give 149 + 1 - 3 = 147; one episode in the shared
    // numbering gives 161 + 1 - 5 = 157.
    return FG_Numbering(set.share).numChunks + 1 - (6 - set.episodes);
}
