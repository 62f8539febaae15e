// The page file writer: the inverse of the engine's page loader.
#include "pagefile.h"

#include <algorithm>

// Builds the sprite and sound pages and joins pages into one file. FG_EncodeSprite turns the
// transparent colour into a mask and leaves the encoding to FG_EncodeSpriteMasked, which trims
// empty columns at both sides and stores the pixels before the run lists that point at them.
// FG_DigiPages appends sound pages to the caller's list and fills a separate info page, which the
// caller must add last before FG_WritePageFile writes the tables and the data.
FgBytes FG_EncodeSpriteMasked(const uint8_t pixels[64 * 64], const uint8_t solid[64 * 64])
{
    int left = 64, right = -1;
    for (int x = 0; x < 64; x++) {
        for (int y = 0; y < 64; y++) {
            if (solid[x * 64 + y]) {
                if (x < left)
                    left = x;
                right = x;
                break;
            }
        }
    }
    if (right < 0) {
        // Nothing opaque: one column with an empty run list.
        left = right = 0;
    }
    const int columns = right - left + 1;
    FgBytes page;
    FG_Put16(page, (uint32_t)left);
    FG_Put16(page, (uint32_t)right);
    // Leaves room for the column offsets, which are known only once the pixels are in place.
    page.resize(4 + 2 * columns);

    struct Run {
        int start, end, base;
    };
    std::vector<std::vector<Run>> runs(columns);
    for (int c = 0; c < columns; c++) {
        const uint8_t *column = pixels + (left + c) * 64, *drawn = solid + (left + c) * 64;
        int y = 0;
        while (y < 64) {
            if (!drawn[y]) {
                y++;
                continue;
            }
            const int start = y;
            while (y < 64 && drawn[y])
                y++;
            const int at = (int)page.size();
            page.insert(page.end(), column + start, column + y);
            // The base is chosen so that base + row addresses a pixel: a run from row 10 stored at
            // 200 gets base 190.
            runs[c].push_back({start, y, at - start});
        }
    }
    for (int c = 0; c < columns; c++) {
        FG_Set16(page, 4 + 2 * c, (uint32_t)page.size());
        for (const Run &run : runs[c]) {
            FG_Put16(page, (uint32_t)(run.end * 2));
            // The base can be negative: with one column the pixels start at 6, so a run from row
            // 20 has base -14, stored as 0xFFF2.
            FG_Put16(page, (uint32_t)(uint16_t)(int16_t)run.base);
            FG_Put16(page, (uint32_t)(run.start * 2));
        }
        // Ends the list without ambiguity, as a run's first word, end * 2, is at least 2.
        FG_Put16(page, 0);
    }
    return page;
}

FgBytes FG_EncodeSprite(const FgSprite &sprite)
{
    uint8_t solid[64 * 64];
    for (int i = 0; i < 64 * 64; i++)
        solid[i] = sprite.pixels[i] != sprite.transparent;
    return FG_EncodeSpriteMasked(sprite.pixels, solid);
}

void FG_DigiPages(const std::vector<FgDigiSound> &sounds, uint32_t pageSize, std::vector<FgPage> &pages,
                  FgPage &info)
{
    const size_t first = pages.size();
    info.present = true;
    info.bytes.clear();
    for (const FgDigiSound &sound : sounds) {
        FG_Put16(info.bytes, (uint32_t)(pages.size() - first));
        FG_Put16(info.bytes, (uint32_t)sound.samples.size());
        // With pages of 4096, 10000 samples give 4096, 4096 and 1808. An empty sound adds an info
        // entry but no page. `pageSize` must be above 0 or the loop would not advance.
        for (size_t at = 0; at < sound.samples.size(); at += pageSize) {
            const size_t end = std::min(sound.samples.size(), at + pageSize);
            FgPage page;
            page.bytes.assign(sound.samples.begin() + (long)at, sound.samples.begin() + (long)end);
            pages.push_back(std::move(page));
        }
    }
}

FgBytes FG_WritePageFile(const std::vector<FgPage> &pages, uint32_t spriteStart, uint32_t soundStart)
{
    const uint32_t count = (uint32_t)pages.size();
    FgBytes out;
    FG_Put16(out, count);
    FG_Put16(out, spriteStart);
    FG_Put16(out, soundStart);
    // Data starts after the 6-byte header and 4 + 2 table bytes per page, at 24 for three pages.
    // Absent pages do not move the offset.
    uint32_t offset = 6 + 6 * count;
    for (const FgPage &page : pages) {
        FG_Put32(out, page.present ? offset : 0);
        if (page.present)
            offset += (uint32_t)page.bytes.size();
    }
    for (const FgPage &page : pages)
        FG_Put16(out, page.present ? (uint32_t)page.bytes.size() : 0);
    for (const FgPage &page : pages) {
        if (page.present)
            FG_Append(out, page.bytes);
    }
    return out;
}
