// Writer of the page file: wall, sprite and sound pages and the sound-info page.
#pragma once

#include <vector>

#include "content.h"

// One page; an absent page is written with offset 0 (sparse) and its true length 0.
struct FgPage {
    bool present = true;
    FgBytes bytes;
};

// The sprite page of a 64 x 64 image: leftcol, rightcol, one run-list offset per column, the
// opaque pixels of every run, then the run lists (end2, base, start2 per run, 0 at the end).
FgBytes FG_EncodeSprite(const FgSprite &sprite);
// The same for an image whose drawn pixels are marked in `solid` (1 = drawn), pixels[x * 64 + y].
FgBytes FG_EncodeSpriteMasked(const uint8_t pixels[64 * 64], const uint8_t solid[64 * 64]);

// Splits each sound into pages of at most pageSize bytes, appending them to `pages`, and builds the
// sound-info page (first page counted from the first sound page, low 16 bits of the length).
void FG_DigiPages(const std::vector<FgDigiSound> &sounds, uint32_t pageSize, std::vector<FgPage> &pages,
                  FgPage &info);

// The whole file. The pages are written in index order with no gaps; the last page is the
// sound-info page. Pages longer than 65535 bytes cannot precede a sparse page.
FgBytes FG_WritePageFile(const std::vector<FgPage> &pages, uint32_t spriteStart, uint32_t soundStart);
