// The end texts: their sources in data/texts/ (one per episode, e1.txt to e6.txt), compiled and
// checked for an edition, and laid out by the program's own layout engine onto the forge's font
// and pictures, to check that every page fits and to draw pages as images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content.h"
#include "menus/textlayout.h"

// Reads data/texts/e<episode>.txt for every episode of the set. A file that cannot be read is
// reported on standard error and left out, which the builder then refuses.
void TXT_ProvideEndTexts(const FgSet &set, std::vector<FgEndText> &texts);

// A ^T waits at most this many tics (five seconds).
inline constexpr int32_t TXT_LONGESTWAIT = 350;

// Turns an end text as written into the chunk the set's edition reads, or says why it cannot,
// as "source:line: what is wrong". Besides the layout's own rules, the text must start with ^P and
// end with ^E; every caret must begin a known command and stand between words, outside comments
// and page-header lines; ^C takes two hex digits; ^G, ^T, ^L and ^B take exactly their numbers
// on their own line; pictures must be ones both editions hold (full chunk 6 and above) and lie on
// the page, ^B rectangles too; ^L names a text row; a ^T waits at most TXT_LONGESTWAIT tics; and
// laid out with font 0 and the set's pictures, every word of every page fits its 15 rows.
bool TXT_CompileEndText(const FgSet &set, const FgEndText &source, const FgFont &font,
                        const std::vector<FgPicture> &pictures, std::string &chunk, std::string &error);

// The layout's device over a font and the pictures of an edition (picture chunk c is
// pictures[c - 3]). It measures always; it draws into `pixels` (320 x 200, row by row) when that is
// not null.
struct TxtPage {
    const FgFont *font;
    const std::vector<FgPicture> *pictures;
    uint8_t *pixels;
};
layoutdevice TXT_PageDevice(const FgSet &set, TxtPage *page);
