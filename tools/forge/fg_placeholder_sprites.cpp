// Placeholder sprites: a filled diamond standing on the floor row, its colour and width taken from
// the sprite number, so that neighbouring frames differ; weapons sit low in their image.
#include "fg_content.h"

static constexpr uint8_t CLEAR = 0xFF;

void FG_PlaceholderSprites(const FgSet &, std::vector<FgSprite> &sprites)
{
    sprites.assign(FG_SPRITECOUNT, FgSprite{});
    for (int n = 0; n < FG_SPRITECOUNT; n++) {
        FgSprite &sprite = sprites[(size_t)n];
        sprite.transparent = CLEAR;
        const bool weapon = n >= 416;
        const int top = weapon ? 36 : 8;
        const int centre = 32 + (n % 8) - 4;
        const int half = 8 + n % 13;
        const uint8_t colour = (uint8_t)(16 + (n * 7) % 200);
        for (int x = 0; x < 64; x++) {
            for (int y = 0; y < 64; y++) {
                const int dy = y - (top + 63) / 2;
                const int reach = half - (dy < 0 ? -dy : dy) * half / ((63 - top) / 2 + 1);
                const int dx = x - centre;
                const bool inside = y >= top && (dx < 0 ? -dx : dx) <= reach;
                sprite.pixels[x * 64 + y] = inside ? (uint8_t)(colour + (y & 3)) : CLEAR;
            }
        }
    }
}
