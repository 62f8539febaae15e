// Each map of a data set as a picture of its two planes, 8 x 8 pixels a tile: plane 0 with every
// wall and door drawn as a miniature of its own page and the floor in a dark shade that changes
// with the floor area, plane 1 on top as marks: the player's start in yellow with a nose towards
// its facing, enemies red (bosses larger), treasure yellow, food, ammunition and weapons green,
// keys cyan, blocking statics grey, other statics dark grey, pushwalls a white frame, patrol turns
// blue, the victory tile white; a code the game does not know is magenta.
#include "commands.h"

#include <cstdio>

#include "formats/png_write.h"
#include "levels/level_source.h"

namespace {

constexpr int TILE = 8;
constexpr uint8_t BLACK = 0, BLUE = 9, GREEN = 10, CYAN = 11, RED = 12, MAGENTA = 13, YELLOW = 14, WHITE = 15;
constexpr uint8_t GREY = 7, DARKGREY = 8;

void Fill(ExportImage &im, int x, int y, int w, int h, uint8_t colour)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            im.px[(size_t)j * im.w + i] = colour;
}

// A wall page shrunk to a tile by taking the middle pixel of each 8 x 8 block.
void Miniature(ExportImage &im, int tx, int ty, const uint8_t *page)
{
    for (int y = 0; y < TILE; y++)
        for (int x = 0; x < TILE; x++)
            im.px[(size_t)(ty * TILE + y) * im.w + tx * TILE + x] = page[(x * 8 + 4) * 64 + y * 8 + 4];
}

void DrawPlane0(const FgLoadedSet &set, ExportImage &im, int tx, int ty, int code)
{
    const uint32_t walls = set.spriteStart;
    int page = -1;
    if (IsWallCode(code))
        page = 2 * code - 2;
    else if (IsDoorCode(code)) {
        // The door pages close the wall pages: ordinary, (frames), elevator, locked.
        static const int fromEnd[6] = {8, 2, 2, 2, 2, 4};
        page = (int)walls - fromEnd[DoorLockOf(code)] + (DoorIsVertical(code) ? 1 : 0);
    }
    if (page >= 0 && (uint32_t)page < walls && FG_LoadedPageBytes(set, (uint32_t)page) &&
        set.pages[(uint32_t)page].size >= 4096) {
        Miniature(im, tx, ty, FG_LoadedPageBytes(set, (uint32_t)page));
        return;
    }
    uint8_t colour = MAGENTA;
    if (IsFloorCode(code))
        colour = (uint8_t)(28 + (code - CODE_FLOOR_FIRST) % 4);   // the darkest four of the grey ramp
    else if (code == CODE_AMBUSH || code == 0)
        colour = BLACK;
    Fill(im, tx * TILE, ty * TILE, TILE, TILE, colour);
}

void DrawPlane1(ExportImage &im, int tx, int ty, int code)
{
    if (code == 0)
        return;
    const int x = tx * TILE, y = ty * TILE;
    if (code >= CODE_START_FIRST && code < CODE_START_FIRST + 4) {
        Fill(im, x + 1, y + 1, 6, 6, YELLOW);
        static const int nose[4][2] = {{3, 0}, {6, 3}, {3, 6}, {0, 3}};   // north, east, south, west
        Fill(im, x + nose[code - CODE_START_FIRST][0], y + nose[code - CODE_START_FIRST][1], 2, 2, RED);
        return;
    }
    if (code == CODE_PUSHWALL) {
        Fill(im, x, y, TILE, 1, WHITE);
        Fill(im, x, y + TILE - 1, TILE, 1, WHITE);
        Fill(im, x, y, 1, TILE, WHITE);
        Fill(im, x + TILE - 1, y, 1, TILE, WHITE);
        return;
    }
    uint8_t colour = MAGENTA;
    int size = 4;
    if (IsStaticCode(code)) {
        static const uint8_t kinds[] = {DARKGREY, GREY, GREEN, YELLOW, CYAN, CYAN};
        colour = kinds[StaticKindOf(code - CODE_STATIC_FIRST)];
    } else if (code >= CODE_TURN_FIRST && code < CODE_TURN_FIRST + 8) {
        colour = BLUE;
        size = 2;
    } else if (code == CODE_VICTORY) {
        colour = WHITE;
    } else {
        const ActorClass cls = ActorCodeOf(code).cls;
        if (cls == ACTOR_BOSS)
            size = 6;
        if (cls != ACTOR_NONE)
            colour = cls == ACTOR_DEAD_GUARD ? DARKGREY : RED;
    }
    Fill(im, x + (TILE - size) / 2, y + (TILE - size) / 2, size, size, colour);
}

}  // namespace

bool FG_ExportMaps(const FgLoadedSet &set, const std::string &outdir, std::string &error)
{
    for (size_t slot = 0; slot < set.maps.size(); slot++) {
        const FgLoadedMap &map = set.maps[slot];
        if (!map.present)
            continue;
        ExportImage im;
        im.w = im.h = 64 * TILE;
        im.px.assign((size_t)im.w * im.h, BLACK);
        for (int ty = 0; ty < 64; ty++)
            for (int tx = 0; tx < 64; tx++) {
                DrawPlane0(set, im, tx, ty, map.planes[0][ty * 64 + tx]);
                DrawPlane1(im, tx, ty, map.planes[1][ty * 64 + tx]);
            }
        char name[32];
        snprintf(name, sizeof name, "/map_%02zu.png", slot);
        if (!EXP_WritePng(outdir + name, im, &error))
            return false;
    }
    return true;
}
