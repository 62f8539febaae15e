// Chunk numbering of the graphics archive in both editions. The forge writes both editions from one
// binary, so both tables live here side by side (namespaces gfx_full and gfx_share); engine code
// built with BK_SHARE sees the names of its own edition unqualified.
//
// Pictures are named by their full-edition chunk. In the one-episode edition a picture's chunk is
// the full one plus 12, except the four end-text frame pictures (full 6-9), which sit at 17-20; its
// chunks 3-16 and 21 hold pictures no screen draws.
#pragma once

#include <cstdint>

// name, full-edition chunk
#define BK_PICTURES(X)                                                                                  \
    X(ENDFRAMETOPPIC, 6) X(ENDFRAMELEFTPIC, 7) X(ENDFRAMERIGHTPIC, 8) X(ENDFRAMEBOTTOMPIC, 9)            \
    X(MENUTITLEPIC, 10) X(MENUCURSOR1PIC, 11) X(MENUCURSOR2PIC, 12) X(CHECKOFFPIC, 13)                \
    X(CHECKONPIC, 14) X(SOUNDEFFECTSHEADPIC, 15) X(SOUNDDIGIHEADPIC, 16) X(SOUNDMUSICHEADPIC, 17)     \
    X(MENUBOTTOMBARPIC, 18) X(DIFFICULTY0PIC, 19) X(MENUSPAREPIC0, 23) X(DISK1PIC, 24) X(DISK2PIC, 25) \
    X(CONTROLSTITLEPIC, 26) X(BINDINGTITLEPIC, 27) X(LOADTITLEPIC, 28) X(SAVETITLEPIC, 29)            \
    X(EPISODE1PIC, 30) X(MENUSPAREPIC1, 36) X(TIMECODEPIC, 37) X(SCORELEVELHEADPIC, 38)                \
    X(SCORENAMEHEADPIC, 39) X(SCOREPOINTSHEADPIC, 40) X(MENUSPAREPIC2, 41) X(MENUSPAREPIC3, 42)       \
    X(INTERMISSION1PIC, 43) X(BIGCOLONPIC, 44) X(BIGDIGIT0PIC, 45) X(BIGPERCENTPIC, 55)               \
    X(BIGLETTERAPIC, 56) X(BIGEXCLAIMPIC, 82) X(BIGAPOSTROPHEPIC, 83) X(INTERMISSION2PIC, 84)          \
    X(VICTORYFIGUREPIC, 85) X(STATUSBARPIC, 86) X(TITLEPIC, 87) X(RATINGPIC, 88) X(CREDITSPIC, 89)    \
    X(SCORETITLEPIC, 90) X(LATCHPICSTART, 91)

// The one-episode chunk of a picture given by its full-edition chunk (10 and above, or 6-9).
constexpr int GfxShareFromFull(int fullChunk)
{
    return fullChunk >= 6 && fullChunk <= 9 ? fullChunk + 11 : fullChunk + 12;
}

namespace gfx_full {
inline constexpr int PICSIZECHUNK = 0;
inline constexpr int FONTCHUNK = 1;
inline constexpr int FIRSTPICCHUNK = 3;
inline constexpr int PICCOUNT = 132;
inline constexpr int TILE8CHUNK = 135;
inline constexpr int DEMOCHUNK = 139;
inline constexpr int ENDTEXTCHUNK = 143;
inline constexpr int NUMCHUNKS = 149;
#define BK_FULL_PICTURE(name, chunk) inline constexpr int name = chunk;
BK_PICTURES(BK_FULL_PICTURE)
#undef BK_FULL_PICTURE
} // namespace gfx_full

namespace gfx_share {
inline constexpr int PICSIZECHUNK = 0;
inline constexpr int FONTCHUNK = 1;
inline constexpr int FIRSTPICCHUNK = 3;
inline constexpr int PICCOUNT = 144;
inline constexpr int TILE8CHUNK = 147;
inline constexpr int DEMOCHUNK = 151;
inline constexpr int ENDTEXTCHUNK = 155;
inline constexpr int NUMCHUNKS = 161;
#define BK_SHARE_PICTURE(name, chunk) inline constexpr int name = GfxShareFromFull(chunk);
BK_PICTURES(BK_SHARE_PICTURE)
#undef BK_SHARE_PICTURE
} // namespace gfx_share

inline constexpr int TILE8COUNT = 72;
inline constexpr int TILE8SIZE = TILE8COUNT * 64;
inline constexpr int LATCHPICCOUNT = 44;
inline constexpr int DEMOCOUNT = 4;
inline constexpr int ENDTEXTCOUNT = 6;

// Font chunks FONTCHUNK and FONTCHUNK + 1: s16 height, an s16 glyph offset per character, a u8 width
// per character, then the glyphs, each width x height bytes row by row.
inline constexpr int FONTCOUNT = 2;
inline constexpr int FONTOFFSETS = 2;
inline constexpr int FONTWIDTHS = FONTOFFSETS + 2 * 256;
inline constexpr int FONTGLYPHS = FONTWIDTHS + 256;

static_assert(gfx_full::LATCHPICSTART + LATCHPICCOUNT == gfx_full::FIRSTPICCHUNK + gfx_full::PICCOUNT);
static_assert(gfx_share::LATCHPICSTART + LATCHPICCOUNT == gfx_share::FIRSTPICCHUNK + gfx_share::PICCOUNT);
static_assert(gfx_share::STATUSBARPIC == 98 && gfx_share::ENDFRAMEBOTTOMPIC == 20);
static_assert(gfx_full::ENDTEXTCHUNK + ENDTEXTCOUNT == gfx_full::NUMCHUNKS);
static_assert(gfx_share::ENDTEXTCHUNK + ENDTEXTCOUNT == gfx_share::NUMCHUNKS);

#ifdef BK_SHARE
#if BK_SHARE
using namespace gfx_share;
#else
using namespace gfx_full;
#endif
#endif
