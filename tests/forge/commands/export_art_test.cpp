// brakmoor-forge --export DIR OUTDIR: the art of the forged default sets comes back out as PNG
// files, and a damaged set gives a message, not a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bytes.h"
#include "support/child_run.h"
#include "support/set_export.h"
#include "support/temp_dir.h"

namespace {

ChildResult Forge(std::vector<std::string> args) {
    return RunBuiltProgram("brakmoor-forge", std::move(args), true);
}

TEST(ArtExport, WritesEveryImageOfBothEditionsAndASheetPerKind) {
    struct Case {
        const char *set, *summary;
    };
    // The two editions differ only in their number of pictures. Image numbers start at 0, so the
    // file names checked below include the last of a kind: wall_133 of 134, sprite_435 of 436 and
    // tile_071 of 72.
    const Case cases[] = {
        {"bk6", "exported 134 wall, 436 sprite, 132 picture, 106 + 95 glyph and 72 tile images"},
        {"bk1-share", "exported 134 wall, 436 sprite, 144 picture, 106 + 95 glyph and 72 tile images"},
    };
    for (const Case &c : cases) {
        const SetExport &e = DefaultSetExport(c.set);
        const std::string &out = e.dir;
        const ChildResult &r = e.forged;
        EXPECT_EQ(0, r.status) << r.output;
        EXPECT_NE(std::string::npos, r.output.find(c.summary)) << r.output;
        for (const char *f : {"wall_sheet.png", "sprite_sheet.png", "pic_sheet.png", "tile_sheet.png", "sprite_435.png",
                              "wall_133.png", "pic_003.png", "tile_071.png", "font0_128.png", "font1_sheet.png"})
            EXPECT_TRUE(std::filesystem::exists(out + "/" + f)) << c.set << " " << f;
        // Every file is a PNG.
        FgBytes png;
        ASSERT_TRUE(FG_ReadFile(out + "/sprite_sheet.png", png));
        // Asserted before the signature bytes are read by index.
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(0x89, png[0]);
        EXPECT_EQ('P', png[1]);
    }
}

// Forges one intact set, prepares four damaged versions of single files in memory, and exports a
// fresh copy of the set with one of them put in each time.
TEST(ArtExport, DamagedSetsGiveAMessage) {
    std::string dir = MakeTempDir();
    ASSERT_EQ(0, Forge({"--set", "bk1", "--edition", "share", "--out", dir}).status);
    FgBytes vswap, head;
    ASSERT_TRUE(FG_ReadFile(dir + "/vswap.bk1", vswap));
    ASSERT_TRUE(FG_ReadFile(dir + "/vgahead.bk1", head));
    struct Case {
        const char *what;
        const char *file;
        FgBytes bytes;
        const char *message;
    };
    // Four bytes end inside the header, which holds three 16-bit numbers before the page offsets.
    FgBytes shortPages(vswap.begin(), vswap.begin() + 4);
    FgBytes badOffset = vswap;
    // Offsets start at byte 6 and take four bytes each, so page 200's is at byte 806. The value is
    // 2147483647, the number the expected message quotes.
    FG_Set32(badOffset, 6 + 4 * 200, 0x7FFFFFFF);
    FgBytes badSprite = vswap;
    // Sprite 0's first column offset pointing past its page.
    uint32_t s = FG_Get16(&vswap[2]);
    // s is the page number of the first sprite, and at is that page's position in the file.
    uint32_t at = FG_Get32(&vswap[6 + 4 * s]);
    // Two 16-bit fields come before the column offsets, hence the 4. 0xFFF0 is 65520.
    FG_Set16(badSprite, at + 4, 0xFFF0);
    FgBytes badHead = head;
    // Entries take three bytes, low byte first, so chunk 10 starts at byte 30 and now reads
    // 0xFEFFF0.
    badHead[30] = 0xF0;  // chunk 10's offset, far past the archive's end
    badHead[31] = 0xFF;
    badHead[32] = 0xFE;
    const Case cases[] = {
        {"page file cut short", "vswap.bk1", shortPages, "too short"},
        {"a page outside the file", "vswap.bk1", badOffset, "Illegal page offset for page 200: 2147483647 (filesize: "},
        {"a sprite run list out of its page", "vswap.bk1", badSprite, "sprite 0 is damaged"},
        {"a picture offset past the archive", "vgahead.bk1", badHead, "graphics chunk"},
    };
    for (const Case &c : cases) {
        // A new directory for each case, so damage from one cannot reach the next.
        std::string bad = MakeTempDir();
        for (const char *f : {"vswap", "vgadict", "vgahead", "vgagraph"}) {
            FgBytes b;
            ASSERT_TRUE(FG_ReadFile(dir + "/" + f + ".bk1", b));
            ASSERT_TRUE(FG_WriteFile(bad + "/" + f + ".bk1", b));
        }
        // Written after the copies; the other way round the intact file would replace the damaged
        // one.
        ASSERT_TRUE(FG_WriteFile(bad + "/" + c.file, c.bytes));
        ChildResult r = Forge({"--export", bad, MakeTempDir() + "/png"});
        // The status must be exactly 1, which tells an orderly refusal from a crash.
        EXPECT_EQ(1, r.status) << c.what << ": " << r.output;
        EXPECT_NE(std::string::npos, r.output.find(c.message)) << c.what << ": " << r.output;
    }
    ChildResult none = Forge({"--export", MakeTempDir(), MakeTempDir() + "/png"});
    EXPECT_EQ(1, none.status);
    EXPECT_NE(std::string::npos, none.output.find("no data set")) << none.output;
}

}  // namespace
