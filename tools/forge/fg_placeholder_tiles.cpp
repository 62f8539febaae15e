// Placeholder 8 x 8 tiles: a window frame in tiles 0-7, numbered squares after them.
#include "fg_content.h"

void FG_PlaceholderTiles(const FgSet &, std::vector<FgTile> &tiles)
{
    tiles.assign(FG_TILECOUNT, FgTile{});
    // Which edges of the tile carry the frame line: top, left, right, bottom.
    static const bool edges[8][4] = {{1, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 0},
                                     {0, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 1}};
    for (int t = 0; t < FG_TILECOUNT; t++) {
        for (int y = 0; y < 8; y++) {
            for (int x = 0; x < 8; x++) {
                uint8_t colour = 15;
                if (t < 8) {
                    const bool line = (edges[t][0] && y < 2) || (edges[t][1] && x < 2) || (edges[t][2] && x > 5) ||
                                      (edges[t][3] && y > 5);
                    colour = line ? 8 : 15;
                } else {
                    colour = (uint8_t)(t * 3);
                }
                tiles[(size_t)t].pixels[y * 8 + x] = colour;
            }
        }
    }
}
