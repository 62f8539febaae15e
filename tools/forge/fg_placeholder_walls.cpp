// Placeholder walls: for each wall code a brick pattern in a colour of its own (the east/west face a
// shade darker), then the eight door pages in grey, blue and gold.
#include "fg_content.h"

static void Bricks(FgImage64 &page, uint8_t mortar, uint8_t brick)
{
    for (int x = 0; x < 64; x++) {
        for (int y = 0; y < 64; y++) {
            const int row = y / 8;
            const int shift = (row & 1) * 8;
            const bool joint = y % 8 == 7 || (x + shift) % 16 == 15;
            page.pixels[x * 64 + y] = joint ? mortar : brick;
        }
    }
}

static void Door(FgImage64 &page, uint8_t face, uint8_t edge)
{
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++)
            page.pixels[x * 64 + y] = (x < 2 || x > 61 || y < 2 || y > 61 || (x > 28 && x < 35)) ? edge : face;
}

void FG_PlaceholderWalls(const FgSet &, std::vector<FgImage64> &walls)
{
    const int codes = 63;
    walls.assign(2 * codes + 8, FgImage64{});
    for (int c = 1; c <= codes; c++) {
        const uint8_t base = (uint8_t)(32 + (c * 8) % 192);
        Bricks(walls[(size_t)(2 * c - 2)], 24, base);
        Bricks(walls[(size_t)(2 * c - 1)], 24, (uint8_t)(base + 3));
    }
    const size_t door = 2 * codes;
    Door(walls[door + 0], 22, 26);
    Door(walls[door + 1], 22, 26);
    Door(walls[door + 2], 26, 24);
    Door(walls[door + 3], 26, 24);
    Door(walls[door + 4], 150, 152);
    Door(walls[door + 5], 150, 152);
    Door(walls[door + 6], 70, 74);
    Door(walls[door + 7], 70, 74);
}
