// The page file: the forge's writer against the engine's loader, alignment, the digitized-sound
// list, and damaged files.
#include "res_fixture.h"

#include "formats/pagefile.h"

namespace {

// Steps of 7 run through all 256 byte values before repeating, so a page read a few bytes off
// fails the comparison. Bytes(4, 3) holds 3, 10, 17, 24.
FgPage Bytes(size_t size, uint8_t seed)
{
    FgPage page;
    for (size_t i = 0; i < size; i++)
        page.bytes.push_back((uint8_t)(seed + i * 7));
    return page;
}

// Takes up a page number without holding bytes, so the pages after it keep their indices.
FgPage Sparse()
{
    FgPage page;
    page.present = false;
    return page;
}

class PageFile : public ResourceDir {};

TEST_F(PageFile, SparseAndOddPagesGetAlignmentAndKeepTheirBytes)
{
    // Two walls (one sparse), two sprites that would start at odd positions, two sound pages and an
    // info page that would too.
    std::vector<FgPage> pages = {Bytes(4097, 1), Sparse(), Bytes(7, 2), Bytes(4, 3), Bytes(3, 4), Bytes(2, 5)};
    FgPage info;
    FG_Put16(info.bytes, 0);
    // One record: first sound page 0, length 5, which is the 3 + 2 bytes of the two sound pages.
    FG_Put16(info.bytes, 5);
    pages.push_back(info);
    Write("vswap", FG_WritePageFile(pages, 2, 4));
    PM_Load();

    ASSERT_EQ(pagecount, 7u);
    EXPECT_EQ(spritestartpage, 2u);
    EXPECT_EQ(soundstartpage, 4u);
    // Sizes include the padding byte put in front of an aligned page. The wall ends at 4097, so
    // sparse page 1 becomes 1 byte and page 2 starts at 4098; page 2 grows from 7 to 8. Sound page
    // 5 may start at the odd offset 4113, but it grows from 2 to 3 so that the info page starts at
    // 4116. The sum is 4120, checked below.
    const uint32_t sizes[] = {4097, 1, 8, 4, 3, 3, 4};
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(PM_GetPageSize(i), sizes[i]) << "page " << i;
        if (pages[(size_t)i].present) {
            EXPECT_EQ(0, memcmp(PM_GetPage(i), pages[(size_t)i].bytes.data(), pages[(size_t)i].bytes.size())) << i;
        }
    }
    EXPECT_EQ((PM_GetSpritePage(0) - PM_GetPage(0)) % 2, 0);
    EXPECT_EQ((PM_GetSpritePage(1) - PM_GetPage(0)) % 2, 0);
    EXPECT_EQ(PM_GetPage(2)[-1], 0);
    EXPECT_TRUE(soundinfopadded);
    EXPECT_EQ(PM_GetPageDataEnd() - PM_GetPage(0), 4120);

    SD_BuildDigiList();
    ASSERT_EQ(digicount, 1);
    EXPECT_EQ(DigiList[0].firstpage, 0u);
    EXPECT_EQ(DigiList[0].length, 5u); // the alignment byte in front of the info page is not sound
    free(DigiList);
    DigiList = nullptr;
}

// A record has only 16 bits for a length, so anything above 65535 has to be recovered from the
// sizes of the pages the sound covers. 70000 is stored as 70000 - 65536 = 4464, and 65536 leaves 0
// in the field.
TEST_F(PageFile, DigiListRebuildsLengthsFromPageSizes)
{
    struct Case {
        const char *name;
        std::vector<size_t> lengths;
        // Records to write after the real ones: (first page, low length).
        std::vector<std::pair<uint16_t, uint16_t>> extra;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"70000 bytes stored as 4464", {70000, 100}, {}, {70000, 100}},
        {"exactly 65536", {65536}, {}, {65536}},
        {"a first page past the sounds ends the list", {300, 200}, {{60000, 1}, {0, 9}}, {300, 200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FgDigiSound> sounds;
        for (size_t length : c.lengths) {
            FgDigiSound sound;
            sound.samples.assign(length, 0x80);
            sounds.push_back(sound);
        }
        // The wall page is page 0, so sounds start at page 1 and the sprite range between them is
        // empty.
        std::vector<FgPage> pages = {Bytes(4096, 1)};
        FgPage info;
        FG_DigiPages(sounds, 4096, pages, info);
        // Appended after the real records, so the list builder meets them last. With 60000 as
        // first page the list stops there, and the record {0, 9} behind it must not be counted
        // either.
        for (auto [first, low] : c.extra) {
            FG_Put16(info.bytes, first);
            FG_Put16(info.bytes, low);
        }
        pages.push_back(info);
        Write("vswap", FG_WritePageFile(pages, 1, 1));
        PM_Load();
        SD_BuildDigiList();
        ASSERT_EQ(digicount, (int32_t)c.expected.size());
        for (size_t i = 0; i < c.expected.size(); i++)
            EXPECT_EQ(DigiList[i].length, c.expected[i]) << "sound " << i;
        // The list is freed here and the page file released below because the fixture cleans up
        // once per test, not once per case.
        free(DigiList);
        DigiList = nullptr;
        PM_Release();
    }
}

// A following record normally marks where a sound's pages end. Zero there cannot serve as an end,
// so sound 0 takes both sound pages, 10 + 20 = 30 bytes.
TEST_F(PageFile, NextRecordWithFirstPageZeroRunsToTheLastSoundPage)
{
    std::vector<FgPage> pages = {Bytes(4096, 1), Bytes(10, 2), Bytes(20, 3)};
    FgPage info;
    const uint16_t records[][2] = {{0, 30}, {0, 0}};
    for (auto &r : records) {
        FG_Put16(info.bytes, r[0]);
        FG_Put16(info.bytes, r[1]);
    }
    pages.push_back(info);
    Write("vswap", FG_WritePageFile(pages, 1, 1));
    PM_Load();
    SD_BuildDigiList();
    ASSERT_EQ(digicount, 2);
    EXPECT_EQ(DigiList[0].length, 30u);
    free(DigiList);
    DigiList = nullptr;
}

// Each case patches a fresh copy of one valid file, so a message can only come from that single
// change.
TEST_F(PageFile, DamagedFilesEndWithAMessage)
{
    // No wall pages, so that every page may be small.
    std::vector<FgPage> pages = {Bytes(8, 1), Bytes(8, 2), Bytes(8, 3), Sparse(), Bytes(8, 4)};
    // Five pages need 6 + 5 * 4 + 5 * 2 = 36 bytes of header and tables. The four real pages then
    // start at 36, 44, 52 and 60, and the file ends at 68; the expected messages quote these
    // numbers.
    const FgBytes good = FG_WritePageFile(pages, 0, 4);
    struct Case {
        const char *name;
        uint32_t at;    // byte to patch (offset table starts at 6, length table at 6 + 4N)
        uint32_t value; // 32-bit value written there
        const char *message;
    };
    const Case cases[] = {
        {"offset past the end", 6 + 4 * 1, 9999,
         "Illegal page offset for page 1: 9999 \\(filesize: 68\\)"},
        {"offset before the data", 6 + 4 * 4, 3, "Illegal page offset for page 4: 3 \\(filesize: "},
        {"decreasing offsets", 6 + 4 * 2, 40, "vswap.bk6: page 2 starts at 40, before page 1 at 44"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FgBytes bytes = good;
        FG_Set32(bytes, c.at, c.value);
        Write("vswap", bytes);
        // The load runs in the death test's child process, so the parent holds no page file
        // between cases and needs no release.
        EXPECT_FATAL(PM_Load(), c.message);
    }
    // A length-table entry (used before the sparse page) that reaches past the data.
    FgBytes bytes = good;
    // The length table starts at 6 + 20 = 26 and its entries are 2 bytes wide, so page 2's entry
    // is at byte 30.
    FG_Set16(bytes, 6 + 20 + 2 * 2, 60000);
    Write("vswap", bytes);
    EXPECT_FATAL(PM_Load(), "vswap.bk6: page 2 \\(60000 bytes at offset 52\\) runs past the page data");
}

TEST_F(PageFile, FilesTooShortForTheirTablesOrWallsAreRefused)
{
    // The order matters: crossed copies the whole two-page file before cut is shortened below.
    FgBytes noPages, cut = FG_WritePageFile({Bytes(8, 1), Bytes(8, 2)}, 0, 1), crossed = cut;
    FG_Put16(noPages, 0);
    FG_Put16(noPages, 0);
    FG_Put16(noPages, 0);
    // Two pages need 6 + 2 * 4 + 2 * 2 = 18 bytes of tables, so 10 bytes end inside the offset
    // table.
    cut.resize(10);
    // Byte 2 holds the first sprite page. Setting it to 2 while sounds still start at 1 puts the
    // two ranges out of order.
    FG_Set16(crossed, 2, 2);
    const struct {
        const char *name;
        FgBytes file;
        const char *message;
    } cases[] = {
        {"empty", {}, "vswap.bk6 is too short: 0 bytes, its header needs 6"},
        {"half a header", {2, 0, 1}, "vswap.bk6 is too short: 3 bytes, its header needs 6"},
        {"no pages", noPages, "vswap.bk6 holds no pages"},
        {"cut inside the tables", cut, "vswap.bk6 is cut short: the tables of its 2 pages need 18 bytes, the file holds 10"},
        {"sprites after the sounds", crossed, "vswap.bk6: sprites from page 2 and sounds from page 1 do not fit its 2 pages"},
        {"a short wall page", FG_WritePageFile({Bytes(4096, 1), Bytes(4095, 2), Bytes(8, 3)}, 2, 2),
         "vswap.bk6: wall page 1 holds 4095 bytes, a wall page needs 4096"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Write("vswap", c.file);
        EXPECT_FATAL(PM_Load(), c.message);
    }
}

// The first load fails in a child process, so the parent can write a valid file and load it
// normally afterwards.
TEST_F(PageFile, MissingFileAndIllegalPages)
{
    EXPECT_FATAL(PM_Load(), "Can't open vswap.bk6!");
    Write("vswap", FG_WritePageFile({Bytes(4096, 1), Bytes(4, 2)}, 1, 1));
    PM_Load();
    EXPECT_FATAL(PM_GetPage(2), "PM_GetPage: Tried to access illegal page: 2");
    EXPECT_FATAL(PM_GetPageSize(-1), "PM_GetPageSize: Tried to access illegal page: -1");
    // Sprite numbers count from the first sprite page: sprite 1 is page 1 + 1 = 2, one past the
    // end, and the message names the page rather than the sprite.
    EXPECT_FATAL(PM_GetSpritePage(1), "PM_GetPage: Tried to access illegal page: 2");
}

} // namespace
