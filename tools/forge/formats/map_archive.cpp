// The map archive writer: the inverse of the engine's two expansion stages.
#include "map_archive.h"

#include <cstring>

// Packs level planes into the two archive files. FG_CompressPlane sends 64 x 64 words through
// FG_RunLengthCompress and the result through FG_NearFarCompress, with a size in front of each
// stage's data. FG_WriteMapArchive then lays the compressed planes and a header per present slot
// into `gamemaps`, and the header offsets into `maphead`. The run tag is stored once, at the start
// of `maphead`, so the planes must have been compressed with the same tag; FG_ChooseRunTag picks
// it from the levels beforehand.
static constexpr uint8_t NEARTAG = 0xA7;
static constexpr uint8_t FARTAG = 0xA8;
// A reference's count shares a 16-bit word with its tag and so has one byte.
static constexpr size_t MAXCOUNT = 255;
// Caps the candidates tried per position, giving up some longer matches to keep repetitive data
// from taking quadratic time.
static constexpr size_t CHAINLIMIT = 512;
static constexpr size_t HASHSIZE = 1 << 14;

// The match may run past `pos` into the words being coded, so a reference can repeat its own
// output; expansion has to copy forward word by word.
static size_t MatchLength(const uint16_t *words, size_t count, size_t from, size_t pos)
{
    size_t len = 0;
    while (pos + len < count && len < MAXCOUNT && words[from + len] == words[pos + len])
        len++;
    return len;
}

FgBytes FG_NearFarCompress(const uint16_t *words, size_t count)
{
    FgBytes out;
    // Hash chains over pairs of words find earlier occurrences quickly.
    std::vector<int32_t> head(HASHSIZE, -1), previous(count, -1);
    // Reads words[i + 1], so callers must make sure that i + 1 < count.
    auto hash = [&](size_t i) { return ((uint32_t)words[i] * 2654435761u ^ (uint32_t)words[i + 1] * 40503u) % HASHSIZE; };
    auto insert = [&](size_t i) {
        if (i + 1 < count) {
            const uint32_t h = hash(i);
            // Each entry links to the older position with the same hash, so a chain runs from the
            // newest position back, and on equal lengths the strict comparisons below keep the
            // nearest match.
            previous[i] = head[h];
            head[h] = (int32_t)i;
        }
    };

    size_t pos = 0;
    while (pos < count) {
        size_t bestNear = 0, nearFrom = 0, bestFar = 0, farFrom = 0;
        if (pos + 1 < count) {
            size_t steps = 0;
            for (int32_t cand = head[hash(pos)]; cand >= 0 && steps < CHAINLIMIT; cand = previous[cand], steps++) {
                const size_t from = (size_t)cand;
                const size_t len = MatchLength(words, count, from, pos);
                // A near reference stores the distance back in one byte, while a far one stores
                // the absolute word position in 16 bits.
                if (pos - from <= 255) {
                    if (len > bestNear) {
                        bestNear = len;
                        nearFrom = from;
                    }
                } else if (from <= 0xFFFF && len > bestFar) {
                    bestFar = len;
                    farFrom = from;
                }
            }
        }
        // A near reference costs 3 bytes and a far one 4, against 2 per literal word.
        size_t taken;
        // The near form wins unless the far match is at least two words longer: near 5 beats far 6
        // but loses to far 7. A far match of 2 words would cost 4 bytes, the same as two literals,
        // so far starts at 3.
        if (bestNear >= 2 && bestNear + 1 >= bestFar) {
            FG_Put16(out, (uint32_t)NEARTAG << 8 | (uint32_t)bestNear);
            FG_Put8(out, (uint32_t)(pos - nearFrom));
            taken = bestNear;
        } else if (bestFar >= 3) {
            FG_Put16(out, (uint32_t)FARTAG << 8 | (uint32_t)bestFar);
            FG_Put16(out, (uint32_t)farFrom);
            taken = bestFar;
        } else {
            const uint32_t w = words[pos];
            if ((w >> 8) == NEARTAG || (w >> 8) == FARTAG) {
                // Escapes a literal that looks like a reference: 0xA712 becomes the word 0xA700
                // and the byte 0x12. Real references have a count of at least 2, so count 0 is
                // free for this.
                FG_Put16(out, w & 0xFF00);
                FG_Put8(out, w & 0xFF);
            } else {
                FG_Put16(out, w);
            }
            taken = 1;
        }
        // Enters the words covered by a reference too, so that later matches can start in the
        // middle of it.
        for (size_t k = 0; k < taken; k++)
            insert(pos + k);
        pos += taken;
    }
    return out;
}

FgBytes FG_RunLengthCompress(const uint16_t *words, size_t count, uint16_t tag)
{
    FgBytes out;
    size_t pos = 0;
    while (pos < count) {
        size_t run = 1;
        while (pos + run < count && run < 0xFFFF && words[pos + run] == words[pos])
            run++;
        // A triple takes 6 bytes, as much as 3 plain words, so it pays from 4 on. The tag word
        // itself needs the triple even for a run of 1, or it would read as the start of one.
        if (run >= 4 || words[pos] == tag) {
            FG_Put16(out, tag);
            FG_Put16(out, (uint32_t)run);
            FG_Put16(out, words[pos]);
        } else {
            for (size_t k = 0; k < run; k++)
                FG_Put16(out, words[pos]);
        }
        pos += run;
    }
    return out;
}

FgBytes FG_CompressPlane(const uint16_t *plane, uint16_t tag)
{
    const FgBytes runs = FG_RunLengthCompress(plane, 64 * 64, tag);
    std::vector<uint16_t> intermediate(1 + runs.size() / 2);
    // The size in bytes of the expanded plane, 8192, travels inside the second stage's input.
    intermediate[0] = 64 * 64 * 2;
    // The run-length stage writes whole 16-bit words, so its size is even and turns back into
    // words without a remainder.
    for (size_t i = 0; i < runs.size() / 2; i++)
        intermediate[1 + i] = (uint16_t)FG_Get16(&runs[2 * i]);
    FgBytes out;
    FG_Put16(out, (uint32_t)(intermediate.size() * 2));
    FG_Append(out, FG_NearFarCompress(intermediate.data(), intermediate.size()));
    return out;
}

void FG_WriteMapArchive(const std::vector<FgMapSlot> &slots, uint16_t tag, FgBytes &maphead, FgBytes &gamemaps)
{
    maphead.clear();
    gamemaps.clear();
    FG_Put16(maphead, tag);
    // A short signature first, so that no map header sits at offset 0 by accident of layout.
    const char signature[] = "BKMAPS";
    gamemaps.insert(gamemaps.end(), signature, signature + 6);
    for (size_t i = 0; i < (size_t)FG_MAPSLOTS; i++) {
        // Slots without a map still take a directory entry, so an entry's place in `maphead` gives
        // its slot number.
        if (i >= slots.size() || !slots[i].present) {
            FG_Put32(maphead, 0xFFFFFFFFu);
            continue;
        }
        const FgMapSlot &slot = slots[i];
        uint32_t planeOffset[2];
        for (int p = 0; p < 2; p++) {
            planeOffset[p] = (uint32_t)gamemaps.size();
            FG_Append(gamemaps, slot.planes[p]);
        }
        // Taken after the planes are appended and before the header is, so it points at the header
        // that follows its planes.
        FG_Put32(maphead, (uint32_t)gamemaps.size());
        FG_Put32(gamemaps, planeOffset[0]);
        FG_Put32(gamemaps, planeOffset[1]);
        FG_Put32(gamemaps, 0);
        FG_Put16(gamemaps, (uint32_t)slot.planes[0].size());
        FG_Put16(gamemaps, (uint32_t)slot.planes[1].size());
        FG_Put16(gamemaps, 0);
        uint8_t spare[20] = {};
        // At most 19 of the 20 bytes are filled, so the name ends in a zero; a longer one is cut.
        memcpy(spare, slot.name.data(), std::min<size_t>(slot.name.size(), 19));
        gamemaps.insert(gamemaps.end(), spare, spare + 20);
    }
}

// Besides unused words it wants a high byte that is no reference tag, since the tag opens each run
// and would otherwise need the 3-byte escape in the second stage.
uint16_t FG_ChooseRunTag(const std::vector<FgLevel> &levels)
{
    std::vector<bool> used(65536);
    for (const FgLevel &level : levels)
        for (const auto &plane : level.planes)
            for (uint16_t w : plane)
                used[w] = true;
    // Start from a word well above any map code; move down until an unused one turns up.
    for (uint32_t tag = 0xFEED; tag > 0; tag--)
        if (!used[tag] && (tag >> 8) != NEARTAG && (tag >> 8) != FARTAG)
            return (uint16_t)tag;
    // Reached when no word qualifies. The planes still expand correctly, because
    // FG_RunLengthCompress wraps words equal to the tag in runs.
    return 0xFEED;
}
