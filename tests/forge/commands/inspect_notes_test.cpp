// The inspector on a set another tool wrote, which the game plays: its page file, written here by
// a small writer of its own, pads every page to an odd length with an alignment byte and holds
// only the 24 wall pages its maps need. The inspector notes what the project's own sets would not
// do and reports no problem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bytes.h"
#include "formats/map_archive.h"
#include "support/child_run.h"
#include "support/temp_dir.h"

namespace {

// The page file: 24 wall pages of 4096 bytes and an alignment byte, 436 sprites of one empty
// column, 46 digitized sounds of one page each and the sound list.
FgBytes PaddedPageFile()
{
    constexpr uint32_t WALLS = 24, SPRITES = 436, SOUNDS = 46;
    std::vector<FgBytes> pages;
    for (uint32_t w = 0; w < WALLS; w++)
        pages.push_back(FgBytes(4097, (uint8_t)(16 + w)));
    for (uint32_t s = 0; s < SPRITES; s++)
        pages.push_back({0, 0, 0, 0, 6, 0, 0, 0});
    for (uint32_t d = 0; d < SOUNDS; d++)
        pages.push_back(FgBytes(100, 128));
    FgBytes list;
    for (uint32_t d = 0; d < SOUNDS; d++) {
        FG_Put16(list, d);
        FG_Put16(list, 100);
    }
    pages.push_back(list);
    FgBytes file;
    const uint32_t count = (uint32_t)pages.size();
    FG_Put16(file, count);
    FG_Put16(file, WALLS);
    FG_Put16(file, WALLS + SPRITES);
    uint32_t at = 6 + 6 * count;
    for (const FgBytes &page : pages) {
        FG_Put32(file, at);
        at += (uint32_t)page.size();
    }
    for (const FgBytes &page : pages)
        FG_Put16(file, (uint32_t)page.size());
    for (const FgBytes &page : pages)
        FG_Append(file, page);
    return file;
}

TEST(ForgeInspector, NotesWhatTheGameTakesAsItIsOnASetAnotherToolWrote)
{
    const std::string dir = MakeTempDir();
    for (const char *base : {"vgadict", "vgahead", "vgagraph", "audiohed", "audiot"}) {
        FgBytes bytes;
        ASSERT_TRUE(FG_ReadFile(std::string(BRAKMOOR_BUILD_DIR "/data/bk1-share/") + base + ".bk1", bytes));
        ASSERT_TRUE(FG_WriteFile(dir + "/" + base + ".bk1", bytes));
    }
    ASSERT_TRUE(FG_WriteFile(dir + "/vswap.bk1", PaddedPageFile()));
    // Ten maps of one room walled with codes 1 to 8, the highest the 24 wall pages hold.
    constexpr uint16_t TAG = 0xABCD;
    std::vector<FgMapSlot> slots(FG_MAPSLOTS);
    for (int slot = 0; slot < 10; slot++) {
        std::vector<uint16_t> plane0(64 * 64), plane1(64 * 64, 0);
        for (int i = 0; i < 64 * 64; i++) {
            const int x = i % 64, y = i / 64;
            plane0[(size_t)i] = x == 0 || y == 0 || x == 63 || y == 63 ? (uint16_t)(1 + (x + y) % 8) : 108;
        }
        plane1[20 * 64 + 20] = 19;
        slots[(size_t)slot].present = true;
        slots[(size_t)slot].name = "room";
        slots[(size_t)slot].planes[0] = FG_CompressPlane(plane0.data(), TAG);
        slots[(size_t)slot].planes[1] = FG_CompressPlane(plane1.data(), TAG);
    }
    FgBytes head, maps;
    FG_WriteMapArchive(slots, TAG, head, maps);
    ASSERT_TRUE(FG_WriteFile(dir + "/maphead.bk1", head));
    ASSERT_TRUE(FG_WriteFile(dir + "/gamemaps.bk1", maps));

    ChildResult r = RunBuiltProgram("brakmoor-forge", {"--inspect", dir}, true);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("PROBLEM"), std::string::npos) << r.output;
    for (const char *note : {"NOTE: wall page 0 holds 4097 bytes, a wall page is 4096\n",
                             "NOTE: 24 wall pages; the doors and wall codes up to 22 need at least 52",
                             "notes: what the program takes as it is\n", "no problems found\n"})
        EXPECT_NE(r.output.find(note), std::string::npos) << note << "\n" << r.output;
}

}  // namespace
