// The end-text layout engine on small texts, through a device that records what it is asked to
// draw: every character is 6 pixels wide, and a few picture chunks have known sizes. Each text is
// copied into a buffer of exactly its length, so that a read past its end is a sanitizer error.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "menus/textlayout.h"

namespace {

constexpr int32_t GLYPH = 6;
constexpr int32_t WIDEPIC = 50;   // 64 x 40
constexpr int32_t SMALLPIC = 51;  // 32 x 32

struct Drawn {
    char what;  // 'w' word, 'p' picture, 'b' bar, 's' present, 'z' pause
    std::string text;
    int32_t x, y, a, b;  // a = colour (word), chunk (picture), width (bar), tics (pause); b = height
};

struct Recorder {
    std::vector<Drawn> drawn;
    std::vector<int32_t> loaded;
    std::map<int32_t, std::pair<int32_t, int32_t>> sizes = {
        {6, {320, 8}}, {7, {8, 192}}, {8, {8, 192}}, {9, {304, 24}}, {WIDEPIC, {64, 40}}, {SMALLPIC, {32, 32}},
    };
};

Recorder &R(void *context)
{
    return *static_cast<Recorder *>(context);
}

const layoutdevice recording = {
    {6, 7, 8, 9},
    nullptr,
    [](void *c, int32_t chunk) {
        R(c).loaded.push_back(chunk);
        return R(c).sizes.count(chunk) > 0;
    },
    [](void *c, int32_t chunk, int32_t *w, int32_t *h) {
        auto found = R(c).sizes.find(chunk);
        if (found == R(c).sizes.end())
            return false;
        *w = found->second.first;
        *h = found->second.second;
        return true;
    },
    [](void *c, int32_t chunk, int32_t x, int32_t y) { R(c).drawn.push_back({'p', "", x, y, chunk, 0}); },
    [](void *c, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour) {
        R(c).drawn.push_back({'b', "", x, y, w, h});
        EXPECT_EQ(colour, LAYOUTPAPER);
    },
    [](void *, const char *word) { return GLYPH * static_cast<int32_t>(std::string(word).size()); },
    [](void *c, const char *text, int32_t x, int32_t y, uint8_t colour) {
        R(c).drawn.push_back({'w', text, x, y, colour, 0});
    },
    [](void *c) { R(c).drawn.push_back({'s', "", 0, 0, 0, 0}); },
    [](void *c, int32_t tics) { R(c).drawn.push_back({'z', "", 0, 0, tics, 0}); },
};

class Layout : public ::testing::Test {
protected:
    // Opens the text and lays out its first page; the message when either fails.
    std::string First(const std::string &text)
    {
        Open(text);
        if (!LayoutOpen(&device, buffer.data(), static_cast<uint32_t>(buffer.size())))
            return layouterror;
        return Next();
    }
    std::string Next()
    {
        recorder.drawn.clear();
        return PageLayout() ? "" : layouterror;
    }
    void Open(const std::string &text)
    {
        buffer.assign(text.begin(), text.end());
        recorder = Recorder{};
        device = recording;
        device.context = &recorder;
    }
    // The words of the page with their places, in order, leaving out the footer.
    std::vector<Drawn> Words() const
    {
        std::vector<Drawn> words;
        for (const Drawn &d : recorder.drawn)
            if (d.what == 'w' && d.y != 183)
                words.push_back(d);
        return words;
    }
    const Drawn *Word(const std::string &text) const
    {
        for (const Drawn &d : recorder.drawn)
            if (d.what == 'w' && d.text == text)
                return &d;
        return nullptr;
    }
    // Whether the word was drawn at (x, y).
    ::testing::AssertionResult At(const std::string &text, int32_t x, int32_t y) const
    {
        const Drawn *d = Word(text);
        if (!d)
            return ::testing::AssertionFailure() << "\"" << text << "\" was not drawn";
        if (d->x != x || d->y != y)
            return ::testing::AssertionFailure() << "\"" << text << "\" at (" << d->x << ", " << d->y << ")";
        return ::testing::AssertionSuccess();
    }

    std::vector<uint8_t> buffer;
    Recorder recorder;
    layoutdevice device;
};

TEST_F(Layout, WordsFillRowsTenPixelsApart)
{
    ASSERT_EQ(First("^P a note nobody sees\nHello   world\nnext\n\n   after an empty row\n^E"), "");
    EXPECT_TRUE(At("Hello", 16, 16));
    // Each space straight after a word moves the pen 7 pixels.
    EXPECT_TRUE(At("world", 16 + 5 * GLYPH + 3 * 7, 16));
    EXPECT_TRUE(At("next", 16, 26));
    // Spaces at the start of a row do not move the pen.
    EXPECT_TRUE(At("after", 16, 46));
    EXPECT_EQ(Word("note"), nullptr);
    // The page colour over the whole page, then the frame in its four places.
    ASSERT_GE(recorder.drawn.size(), 5u);
    EXPECT_EQ(recorder.drawn[0].what, 'b');
    EXPECT_EQ(recorder.drawn[0].a * 1000 + recorder.drawn[0].b, 320 * 1000 + 200);
    const int32_t frame[4][3] = {{6, 0, 0}, {7, 0, 8}, {8, 312, 8}, {9, 8, 176}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(recorder.drawn[1 + i].a, frame[i][0]);
        EXPECT_EQ(recorder.drawn[1 + i].x, frame[i][1]);
        EXPECT_EQ(recorder.drawn[1 + i].y, frame[i][2]);
    }
}

TEST_F(Layout, AWordPastTheRightEdgeGoesToTheNextRow)
{
    // 48 characters fill the 288 pixels of a row exactly; one more pixel does not fit.
    ASSERT_EQ(First("^P\n" + std::string(47, 'a') + " b\n" + std::string(48, 'c') + " d\n^E"), "");
    EXPECT_TRUE(At("b", 16, 26));
    EXPECT_TRUE(At(std::string(48, 'c'), 16, 36));
    EXPECT_TRUE(At("d", 16, 46));
}

TEST_F(Layout, TabsSpacesAndTheMiddle)
{
    const struct {
        const char *text;
        const char *word;
        int32_t x;
    } cases[] = {
        {"^P\na\tb\n^E", "b", 24},          // a ends at 22; the next multiple of 8
        {"^P\nabcd\tb\n^E", "b", 48},       // 40 is a multiple already: the tab still moves on
        {"^P\n\t  b\n^E", "b", 24},         // spaces after a tab do not count
        {"^P\n^C0F  b\n^E", "b", 16},       // nor after a command
        {"^P\naaa ^>b\n^E", "b", 160},
        {"^P\n^>\tb\n^E", "b", 168},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(First(c.text), "");
        EXPECT_TRUE(At(c.word, c.x, 16));
    }
}

TEST_F(Layout, PicturesMoveTheEdgesOfTheRowsTheyCover)
{
    const struct {
        const char *name;
        const char *command;
        int32_t left, right;  // the edges of rows 1 .. 5 (covered by the 40 rows from y 30)
        int32_t firstRow, lastRow;
    } cases[] = {
        // Centre 48: the text starts 8 pixels right of the picture.
        {"left half", "^G 30,16,50\n", 16 + 64 + 8, 304, 1, 5},
        // Centre 160 still counts as the left half.
        {"centre on the middle", "^G 30,128,50\n", 128 + 64 + 8, 304, 1, 5},
        // Centre 161: the right edge is pulled 8 pixels left of the picture.
        {"right half", "^G 30,129,50\n", 16, 129 - 8, 1, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(First(std::string("^P\n") + c.command + "top\n^E"), "");
        for (int32_t row = 0; row < LAYOUTROWS; row++) {
            const bool covered = row >= c.firstRow && row <= c.lastRow;
            EXPECT_EQ(leftedge[row], covered ? c.left : 16) << "row " << row;
            EXPECT_EQ(rightedge[row], covered ? c.right : 304) << "row " << row;
        }
        // The command line does not break the row.
        EXPECT_TRUE(At("top", 16, 16));
    }
    // Drawn at x rounded down to a multiple of 8; the edges use x as written.
    ASSERT_EQ(First("^P\n^G 30,21,50\n\nbeside\n^E"), "");
    const Drawn &picture = recorder.drawn[5];
    EXPECT_EQ(picture.what, 'p');
    EXPECT_EQ(picture.x, 16);
    EXPECT_EQ(picture.y, 30);
    EXPECT_TRUE(At("beside", 21 + 64 + 8, 26));
    // The rows covered are clamped to the page; a picture below the last row moves no edge.
    ASSERT_EQ(First("^P\n^G 0,16,51\n^G 150,240,50\n^G 180,16,51\n^E"), "");
    EXPECT_EQ(leftedge[0], 16 + 32 + 8);
    EXPECT_EQ(leftedge[1], 16 + 32 + 8);
    EXPECT_EQ(leftedge[2], 16);
    EXPECT_EQ(rightedge[13], 232);
    EXPECT_EQ(rightedge[14], 232);
    EXPECT_EQ(leftedge[14], 16);
}

TEST_F(Layout, ATimedPictureShowsThePageSoFarWaitsAndLeavesTheFlowAlone)
{
    ASSERT_EQ(First("^P\nbefore\n^T 30,16,51,35\nafter\n^T 60,16,51,0\n^E"), "");
    std::string order;
    for (const Drawn &d : recorder.drawn)
        order += d.what;
    // Page colour, frame, a word, present, wait, picture, a word, present without a wait, picture.
    EXPECT_EQ(order, "bppppwszpwspw");
    EXPECT_EQ(recorder.drawn[7].a, 35);
    EXPECT_TRUE(At("after", 16, 26));
    EXPECT_EQ(leftedge[1], 16);
}

TEST_F(Layout, InkColours)
{
    const struct {
        const char *text;
        uint8_t ink;
    } cases[] = {
        {"^P\nx\n^E", 0x00},               // every page starts in black
        {"^P\n^C4Fx\n^E", 0x4F},
        {"^P\n^c1ax\n^E", 0x1A},           // either case
        {"^P\n^C4F^CX0x\n^E", 0xF0},       // no digit first: the ink's low four bits
        {"^P\n^C4F^C3Zx\n^E", 0x30},       // no digit second: 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(First(c.text), "");
        ASSERT_NE(Word("x"), nullptr);
        EXPECT_EQ(Word("x")->a, c.ink);
    }
}

TEST_F(Layout, CommandsAndTheirArguments)
{
    // ^L: the row holding y, and x.
    ASSERT_EQ(First("^P\n^L 63,100\nthere\nbelow\n^E"), "");
    EXPECT_TRUE(At("there", 100, 56));
    EXPECT_TRUE(At("below", 16, 66));
    // ^B: y, x, width, height.
    ASSERT_EQ(First("^P\n^B 20,30,40,50\n^E"), "");
    const Drawn &bar = recorder.drawn[5];
    EXPECT_EQ(bar.what, 'b');
    EXPECT_EQ(bar.x, 30);
    EXPECT_EQ(bar.y, 20);
    EXPECT_EQ(bar.a, 40);
    EXPECT_EQ(bar.b, 50);
    // Anything but digits between the numbers is skipped, line ends too; the rest of the last
    // number's line is skipped with them.
    ASSERT_EQ(First("^P\n^B y=1 x=2\nw=3, h=4 lost words\nkept\n^E"), "");
    EXPECT_EQ(recorder.drawn[5].b, 4);
    EXPECT_EQ(Word("lost"), nullptr);
    EXPECT_TRUE(At("kept", 16, 16));
    // A number of 79 digits counts as the largest number.
    ASSERT_EQ(First("^P\n^G 30," + std::string(79, '9') + ",51\n^E"), "");
    EXPECT_EQ(cmdx, LAYOUTNUMBERMAX);
    EXPECT_EQ(recorder.drawn[5].x, LAYOUTNUMBERMAX & ~7);
    EXPECT_EQ(rightedge[1], LAYOUTNUMBERMAX - 8);
    // A comment line, and a caret before any other character, which is dropped.
    ASSERT_EQ(First("^P\n^; not shown\nshown ^Xtra ^\n^E"), "");
    EXPECT_EQ(Word("not"), nullptr);
    EXPECT_TRUE(At("shown", 16, 16));
    EXPECT_TRUE(At("Xtra", 16 + 5 * GLYPH + 7, 16));
    // A caret inside a word is part of the word.
    ASSERT_EQ(First("^P\nword^Cxx\n^E"), "");
    EXPECT_TRUE(At("word^Cxx", 16, 16));
}

TEST_F(Layout, PagesTheirFootersAndPagingBack)
{
    Open("^P\none\n^p\ntwo\n^P\nthree\n^E");
    ASSERT_TRUE(LayoutOpen(&device, buffer.data(), static_cast<uint32_t>(buffer.size())));
    EXPECT_EQ(totalpages, 3);
    const char *words[3] = {"one", "two", "three"};
    for (int page = 1; page <= 3; page++) {
        ASSERT_EQ(Next(), "");
        EXPECT_EQ(shownpage, page);
        EXPECT_TRUE(At(words[page - 1], 16, 16));
        const Drawn *footer = Word("pg " + std::to_string(page) + " of 3");
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->x, 213);
        EXPECT_EQ(footer->y, 183);
        EXPECT_EQ(footer->a, LAYOUTFOOTERINK);
    }
    // The reading position stands on the ^E, and back goes to the page before the one shown.
    EXPECT_EQ(*layouttext, '^');
    ASSERT_TRUE(LayoutPreviousPage());
    ASSERT_EQ(Next(), "");
    EXPECT_EQ(shownpage, 2);
    EXPECT_TRUE(At("two", 16, 16));
    ASSERT_TRUE(LayoutPreviousPage());
    ASSERT_EQ(Next(), "");
    EXPECT_EQ(shownpage, 1);
    EXPECT_FALSE(LayoutPreviousPage());
}

TEST_F(Layout, TextThatDoesNotFitIsDroppedUpToTheNextPage)
{
    std::string full = "^P\n";
    for (int row = 0; row < 16; row++)
        full += "row" + std::to_string(row) + "\n";
    ASSERT_EQ(First(full + "  lost too\n^P\nnext\n^E"), "");
    EXPECT_NE(Word("row14"), nullptr);
    EXPECT_EQ(Word("row15"), nullptr);
    ASSERT_NE(layoutcut, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(layoutcut), 5), "row15");
    ASSERT_EQ(Next(), "");
    EXPECT_TRUE(At("next", 16, 16));
    EXPECT_EQ(layoutcut, nullptr);

    // Fifteen full rows and blank lines after them lose nothing.
    std::string exact = "^P\n";
    for (int row = 0; row < 15; row++)
        exact += "row\n";
    ASSERT_EQ(First(exact + "\n\n^E"), "");
    EXPECT_EQ(layoutcut, nullptr);

    // A word wider than every row ends the page there.
    ASSERT_EQ(First("^P\nbefore " + std::string(49, 'W') + " after\n^P\nnext\n^E"), "");
    EXPECT_EQ(Words().size(), 1u);
    ASSERT_NE(layoutcut, nullptr);
    EXPECT_EQ(*layoutcut, 'W');
    ASSERT_EQ(Next(), "");
    EXPECT_TRUE(At("next", 16, 16));
}

TEST_F(Layout, DamagedTextsEndWithTheirMessage)
{
    const struct {
        const char *name;
        std::string text;
        const char *error;
    } cases[] = {
        {"empty", "", "CacheLayoutGraphics: No ^E to terminate file!"},
        {"no ^E", "^P\nwords", "CacheLayoutGraphics: No ^E to terminate file!"},
        {"^E past 30000 bytes", "^P\n" + std::string(29997, ' ') + "^E", "CacheLayoutGraphics: No ^E to terminate file!"},
        {"a caret last", "^P\n^", "CacheLayoutGraphics: No ^E to terminate file!"},
        {"no ^P", "  words\n^E", "PageLayout: Text not headed with ^P"},
        {"blanks only before ^E", " \n\t^E", "PageLayout: Text not headed with ^P"},
        {"a word of 80 characters", "^P\n" + std::string(80, 'w') + "\n^E", "PageLayout: Word limit exceeded"},
        {"no picture", "^P\n^G 30,16,52\n^E", "CacheLayoutGraphics: Chunk 52 is not a picture"},
        {"a picture number of 79 digits", "^P\n^T 30,16," + std::string(79, '7') + ",1\n^E",
         "CacheLayoutGraphics: Chunk 99999 is not a picture"},
        {"a picture command without numbers", "^P\n^G\n^E", "CacheLayoutGraphics: Chunk 0 is not a picture"},
        // The scan for pictures reads a comment's ^G and with it the next line's numbers, so it
        // never sees the next line's command; the layout checks again.
        {"a picture the scan misses", "^P\n^; ^G 5\n^G 30,51,52\n^E", "PageLayout: Chunk 52 is not a picture"},
        {"^L above the rows", "^P\n^L 6,16\n^E", "LayoutCommand: ^L to y 6, which no text row holds"},
        {"^L below the rows", "^P\n^L 166,16\n^E", "LayoutCommand: ^L to y 166, which no text row holds"},
        // A ^P the scan counts inside a comment makes a second page that is not there.
        {"a page header in a comment", "^P\n^; ^P\none\n^E", "PageLayout: Text not headed with ^P"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.text);
        const char *error = LayoutEveryPage(&device, buffer.data(), static_cast<uint32_t>(buffer.size()), nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error, c.error);
    }
    // 79 characters make a word, and a text whose ^E ends the scan's range is whole.
    for (const std::string &text : {"^P\n" + std::string(79, 'w') + "\n^E", "^P\n" + std::string(29995, ' ') + "^E"}) {
        Open(text);
        EXPECT_EQ(LayoutEveryPage(&device, buffer.data(), static_cast<uint32_t>(buffer.size()), nullptr), nullptr);
    }
}

TEST_F(Layout, ThePicturesOfTheWholeTextAreLoadedBeforeTheFirstPage)
{
    Open("^P\n^G 30,16,50\n^P\n^t 30,200,51,10\n^E");
    ASSERT_TRUE(LayoutOpen(&device, buffer.data(), static_cast<uint32_t>(buffer.size())));
    EXPECT_EQ(recorder.loaded, (std::vector<int32_t>{WIDEPIC, SMALLPIC, 6, 7, 8, 9}));
    EXPECT_EQ(layouttext, buffer.data());
    EXPECT_EQ(totalpages, 2);
}

TEST_F(Layout, ThousandsOfPages)
{
    std::string text;
    for (int page = 0; page < 9000; page++)
        text += "^P\n";
    Open(text + "^E");
    ASSERT_EQ(LayoutEveryPage(&device, buffer.data(), static_cast<uint32_t>(buffer.size()),
                              [](void *c) { R(c).drawn.clear(); }),
              nullptr);
    EXPECT_EQ(shownpage, 9000);
    EXPECT_EQ(totalpages, 9000);
}

} // namespace
