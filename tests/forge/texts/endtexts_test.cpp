// The end texts in the forge: the compiler's checks, each naming the source and line of what it
// refuses, the renumbering of pictures for the one-episode edition, and --export's page images.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/png_read.h"
#include "content.h"
#include "support/child_run.h"
#include "support/set_export.h"
#include "texts/endtexts.h"
#include "video/palette.h"

namespace {

struct forgedart {
    std::vector<FgPicture> pictures;
    FgFont fonts[2];
};

// Makes the art of an edition on first use and keeps it until the program ends, so the returned
// reference stays valid. The choice rests on `share` alone: two sets with the same flag would get
// the same art.
const forgedart &Art(const FgSet &set)
{
    static forgedart full, share;
    forgedart &art = set.share ? share : full;
    // An empty picture list means that this edition's art has not been made yet.
    if (art.pictures.empty()) {
        fgProviders.pictures(set, art.pictures);
        fgProviders.fonts(set, art.fonts);
    }
    return art;
}

// Data set name, number of episodes, and whether it is the one-episode edition.
const FgSet FULL = {"bk6", 6, false};
const FgSet SHARE = {"bk1", 1, true};

// Compiles `text` as t.txt; the chunk, or the message with an X in front.
std::string Compile(const std::string &text, const FgSet &set = FULL)
{
    std::string chunk, error;
    const forgedart &art = Art(set);
    if (!TXT_CompileEndText(set, {"t.txt", text}, art.fonts[0], art.pictures, chunk, error))
        return "X" + error;
    return chunk;
}

// Compiles one faulty text per case and compares the message from its start, line number included.
TEST(EndTextCompiler, RefusesWhatTheLayoutWouldNotShowAsWritten)
{
    std::string fifteenRows;
    for (int row = 0; row < 15; row++)
        fifteenRows += "row\n";
    // Commands take y before x, while messages give the place as (x, y). Picture 30 is 24 high, so
    // at y 180 it would end at 204, below the 200 lines of the page.
    const struct {
        const char *name;
        std::string text;
        const char *message;
    } cases[] = {
        {"words before ^P", "\nwords\n^P\n^E", "t.txt:2: the text must start with ^P"},
        {"nothing at all", "", "t.txt:1: the text must start with ^P"},
        {"no ^E", "^P\nwords\n", "t.txt:3: no ^E ends the text"},
        {"words after ^E", "^P\n^E\nmore", "t.txt:3: ^E must end the text: nothing but blanks may follow it"},
        {"a byte above 127", "^P\nna\xefve\n^E", "t.txt:2: byte 239: end texts are 7-bit text"},
        {"an unknown command", "^P\n^X\n^E", "t.txt:2: ^X is no command"},
        {"a caret inside a word", "^P\nword^C4F\n^E", "t.txt:2: a caret inside a word is printed"},
        {"a caret last", "^P\n^", "t.txt:2: a caret ends the text"},
        {"a command in a comment", "^P\n^; see ^G\n^E", "t.txt:2: the rest of a comment line is not read"},
        {"a command on the page header's line", "^P title ^C4F\n^E", "t.txt:1: the rest of a ^P line is not read"},
        {"a word of 80 characters", "^P\n\n" + std::string(80, 'w') + "\n^E",
         "t.txt:3: a word of 80 characters; words must be shorter than 80"},
        {"^C without two hex digits", "^P\n^C4\n^E", "t.txt:2: ^C takes two hex digits"},
        {"^G short of its picture", "^P\n^G 16,16\n^E", "t.txt:2: ^G takes y, x and a picture on its line"},
        {"^T with a word after its numbers", "^P\n^T 16,16,30,10 now\n^E",
         "t.txt:2: ^T takes y, x, a picture and a wait on its line"},
        {"^G a frame picture of one edition only", "^P\n^G 16,16,5\n^E",
         "t.txt:2: ^G names chunk 5, which is no picture of both editions"},
        {"^G past the last picture", "^P\n^G 16,16,500\n^E", "t.txt:2: ^G names chunk 500"},
        {"^G a number of 79 digits", "^P\n^G 16,16," + std::string(79, '9') + "\n^E", "t.txt:2: a number above 99999"},
        {"a picture off the page", "^P\n^G 180,16,30\n^E", "t.txt:2: picture 30 (48 x 24) at (16, 180) runs off the page"},
        {"^T waiting too long", "^P\n^T 16,16,30,351\n^E", "t.txt:2: ^T waits 351 tics, at most 350"},
        {"^L to no row", "^P\n^L 166,16\n^E", "t.txt:2: ^L to y 166, which no text row holds (7 to 165)"},
        {"^L off the page", "^P\n^L 16,321\n^E", "t.txt:2: ^L to x 321, off the page"},
        {"^B off the page", "^P\n^B 16,300,21,10\n^E", "t.txt:2: ^B rectangle runs off the page"},
        {"a page of 16 rows", "^P\n" + fifteenRows + "lost\n^P\n^E",
         "t.txt:17: page 1 does not fit its 15 rows: the words from here on would not be shown"},
        {"a word wider than the page",
         "^P\n^G 16,16,30\n" + std::string(79, 'W') + "\n^E", "t.txt:3: page 1 does not fit its 15 rows"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string result = Compile(c.text);
        // Matches the beginning of the message, so an expected text may stop early, as the one for
        // chunk 500 does.
        EXPECT_EQ(result.rfind(std::string("X") + c.message, 0), 0u) << result;
    }
    // Fifteen full rows fit; comments, centring and a word of 79 characters are fine.
    EXPECT_EQ(Compile("^P\n" + fifteenRows + "^E\n")[0], '^');
    EXPECT_EQ(Compile("^P\n^; a note\n^>" + std::string(20, 'w') + "\n^C4f\n^E")[0], '^');
}

TEST(EndTextCompiler, PicturesAreRenumberedForTheEditionAndLinesKept)
{
    // The one-episode edition numbers these pictures 12 higher: 30 becomes 42 and 24 becomes 36.
    // The y, x and wait values, the blanks between them and the line breaks must come through
    // unchanged, and for the full edition the whole text does.
    const std::string source = "^P heading\n^G 16,232,30\n^t 40, 240, 24, 70\nwords\n^E\n";
    EXPECT_EQ(Compile(source), source);
    EXPECT_EQ(Compile(source, SHARE), "^P heading\n^G 16,232,42\n^t 40, 240, 36, 70\nwords\n^E\n");
}

// Every forged text compiles for both editions (the builder refuses the set otherwise) and has
// three to six pages: checked on the chunks by the menus' tests; here, the pages as images.
TEST(EndTextExport, EveryPageOfEveryTextAsTheLayoutDrawsIt)
{
    const SetExport &e = DefaultSetExport("bk6");
    const std::string &out = e.dir;
    ASSERT_EQ(e.forged.status, 0) << e.forged.output;

    std::vector<FgEndText> texts;
    fgProviders.endtexts(FULL, texts);
    ASSERT_EQ(texts.size(), 6u);
    int total = 0;
    // Within this loop `e` is the episode's index; after it the name means the export again.
    for (size_t e = 0; e < texts.size(); e++) {
        SCOPED_TRACE("episode " + std::to_string(e + 1));
        const std::string chunk = Compile(texts[e].text);
        ASSERT_EQ(chunk[0], '^') << chunk;
        static uint8_t pixels[LAYOUTWIDTH * LAYOUTHEIGHT];
        // Static, like `pixels`, so that the callback below can use them without capturing
        // anything. They outlast a round of the loop, which is why the pages are cleared for each
        // episode.
        static std::vector<std::vector<uint8_t>> pages;
        pages.clear();
        TxtPage page = {&Art(FULL).fonts[0], &Art(FULL).pictures, pixels};
        const layoutdevice device = TXT_PageDevice(FULL, &page);
        // Draws one page after another into the same buffer, so the callback has to copy each
        // before the next overwrites it. A null return means that the layout went through.
        ASSERT_EQ(LayoutEveryPage(&device, reinterpret_cast<const uint8_t *>(chunk.data()),
                                  static_cast<uint32_t>(chunk.size()),
                                  [](void *) { pages.emplace_back(pixels, pixels + sizeof pixels); }),
                  nullptr);
        const std::string prefix = out + "/endtext-" + std::to_string(e + 1) + "-";
        // There must be no image beyond the last page; images are numbered from 1.
        EXPECT_FALSE(std::filesystem::exists(prefix + std::to_string(pages.size() + 1) + ".png"));
        for (size_t p = 0; p < pages.size(); p++) {
            int width, height;
            std::vector<uint8_t> rgba;
            std::string error;
            ASSERT_TRUE(FG_ReadPng(prefix + std::to_string(p + 1) + ".png", width, height, rgba, error)) << error;
            ASSERT_EQ(width, 640);
            ASSERT_EQ(height, 400);
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++) {
                    // The image is twice the page's size in both directions, so each page pixel
                    // covers a 2 x 2 block. Image pixel (5, 3) belongs to page pixel (2, 1), index
                    // 1 * 320 + 2 = 322, whose palette entry gives the expected colour.
                    const uint8_t *expected = BASE_PALETTE[pages[p][static_cast<size_t>((y / 2) * LAYOUTWIDTH + x / 2)]];
                    const uint8_t *got = &rgba[static_cast<size_t>(y * width + x) * 4];
                    // Compares red, green and blue but not alpha, and stops at the first wrong
                    // pixel instead of reporting up to 256000 of them.
                    ASSERT_TRUE(got[0] == expected[0] && got[1] == expected[1] && got[2] == expected[2])
                        << "page " << p + 1 << " at " << x << ", " << y;
                }
        }
        total += static_cast<int>(pages.size());
    }
    EXPECT_NE(e.forged.output.find("exported " + std::to_string(total) + " end-text pages"), std::string::npos) << e.forged.output;
}

}  // namespace
