// Writer of the map archive: both compression stages and the two files.
#pragma once

#include <string>
#include <vector>

#include "content.h"

// The back-reference stage over 16-bit words: near references (up to 255 words back), far
// references (from any earlier word position below 65536) and literals; a literal whose high byte
// is a reference tag (0xA7 or 0xA8) is escaped as tag, count 0 and its low byte.
FgBytes FG_NearFarCompress(const uint16_t *words, size_t count);

// The run-length stage: runs of 4 or more equal words, and any word equal to the tag, become
// (tag, count, value).
FgBytes FG_RunLengthCompress(const uint16_t *words, size_t count, uint16_t tag);

// A plane as stored: u16 intermediate size, then the first stage over (u16 8192, run-length stream).
FgBytes FG_CompressPlane(const uint16_t *plane, uint16_t tag);

// One map slot as written; an absent slot gets a negative directory offset.
struct FgMapSlot {
    bool present = false;
    std::string name;
    FgBytes planes[2]; // compressed planes as FG_CompressPlane gives them
};

void FG_WriteMapArchive(const std::vector<FgMapSlot> &slots, uint16_t tag, FgBytes &maphead, FgBytes &gamemaps);

// A tag that no word of the levels uses (so no literal needs a run of 1).
uint16_t FG_ChooseRunTag(const std::vector<FgLevel> &levels);
