// The end texts: reading their sources, compiling them for an edition, and the layout's device
// over the forge's own font and pictures.
//
// The compiler walks the text the way the layout reads it (commands between words, words between
// blanks) and refuses what the layout would do differently from what the author wrote: a caret it
// would print, a command line it would read into the next line, a number it would cut short. It
// then lays out every page with the program's own layout, so a page that would lose words at its
// bottom is refused with the line of the first lost word. The chunk keeps the source's line
// structure (only picture numbers change), so a line in the chunk is a line in the file.
#include "texts/endtexts.h"

#include <cstdarg>
#include <cstdio>

#include "bytes.h"
#include "data_dir.h"

namespace {

constexpr int32_t FIRSTCOMMONPICTURE = 6;  // below it the editions' numberings do not correspond

int Upper(char c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (Upper(c) >= 'A' && Upper(c) <= 'F');
}

// The signed cast makes bytes from 0x80 up negative, so they count as blanks along with the
// control characters. Run refuses such bytes before it splits words.
bool IsWordChar(char c)
{
    return static_cast<signed char>(c) > ' ';
}

// The first caret in [from, to), or `to`.
size_t CaretIn(const std::string &text, size_t from, size_t to)
{
    while (from < to && text[from] != '^')
        from++;
    return from;
}

// Compiles one end text in a single pass. Run checks the source and appends to the chunk as it
// goes, so out.size() is the offset the next byte will have in the finished chunk, and LayOut then
// tries the result. The members are references, so what they name must outlive the object.
class Compiler {
public:
    Compiler(const FgSet &set, const FgEndText &source, const FgFont &font, const std::vector<FgPicture> &pictures,
             std::string &chunk, std::string &error)
        : set(set), source(source), in(source.text), font(font), pictures(pictures), out(chunk), error(error)
    {
    }
    bool Run();

private:
    bool Refuse(const std::string &text, size_t at, const char *format, ...) __attribute__((format(printf, 4, 5)));
    bool Command(size_t &i);
    bool Arguments(char letter, size_t from, size_t lineEnd);
    bool LayOut();

    const FgSet &set;
    const FgEndText &source;
    const std::string &in;
    const FgFont &font;
    const std::vector<FgPicture> &pictures;
    std::string &out;
    std::string &error;
    // Set by ^E only. It stops the loop in Run, and a text that runs out while it is still false
    // is refused.
    bool ended = false;
};

bool Compiler::Refuse(const std::string &text, size_t at, const char *format, ...)
{
    int line = 1;
    for (size_t i = 0; i < at && i < text.size(); i++)
        line += text[i] == '\n';
    char what[256];
    va_list args;
    va_start(args, format);
    vsnprintf(what, sizeof what, format, args);
    va_end(args);
    error = source.source + ":" + std::to_string(line) + ": " + what;
    return false;
}

bool Compiler::Run()
{
    out.clear();
    for (size_t i = 0; i < in.size(); i++)
        if (static_cast<uint8_t>(in[i]) >= 0x80 || in[i] == 0)
            return Refuse(in, i, "byte %u: end texts are 7-bit text", static_cast<uint8_t>(in[i]));
    // Blanks before the first ^P are accepted, and they are copied as they stand so that line
    // numbers in the chunk still match the file.
    size_t i = in.find_first_not_of(" \t\r\n");
    if (i == std::string::npos || in[i] != '^' || i + 1 == in.size() || Upper(in[i + 1]) != 'P')
        return Refuse(in, i == std::string::npos ? in.size() : i, "the text must start with ^P");
    out.append(in, 0, i);
    // Each branch moves i forward or returns. A command that takes its whole line leaves i on the
    // newline, which the last branch then copies like any other blank.
    while (i < in.size() && !ended) {
        const char c = in[i];
        if (c == '^') {
            if (!Command(i))
                return false;
        } else if (IsWordChar(c)) {
            size_t end = i;
            while (end < in.size() && IsWordChar(in[end]))
                end++;
            // A command counts only at the start of a word: "end^P" is refused at its caret, while
            // "end ^P" is read as a word and a command.
            const size_t caret = CaretIn(in, i, end);
            if (caret < end)
                return Refuse(in, caret, "a caret inside a word is printed, not obeyed: put a blank before the command");
            // The longest word accepted has LAYOUTWORDLIMIT - 1 characters.
            if (end - i >= static_cast<size_t>(LAYOUTWORDLIMIT))
                return Refuse(in, i, "a word of %zu characters; words must be shorter than %d", end - i,
                              LAYOUTWORDLIMIT);
            out.append(in, i, end - i);
            i = end;
        } else {
            out += c;
            i++;
        }
    }
    if (!ended)
        return Refuse(in, in.size(), "no ^E ends the text");
    return LayOut();
}

// At a caret: checks the command and copies it, renumbered for the edition, leaving i behind it.
bool Compiler::Command(size_t &i)
{
    if (i + 1 == in.size())
        return Refuse(in, i, "a caret ends the text");
    const char letter = static_cast<char>(Upper(in[i + 1]));
    // lineEnd is the offset of the newline itself, or the end of the text on a last line without
    // one. Commands copy up to it and never include it.
    size_t lineEnd = in.find('\n', i);
    if (lineEnd == std::string::npos)
        lineEnd = in.size();
    switch (letter) {
    case 'P':
    case ';': {
        const size_t caret = CaretIn(in, i + 2, lineEnd);
        if (caret < lineEnd)
            return Refuse(in, caret, "the rest of a %s line is not read, so it holds no command",
                          letter == 'P' ? "^P" : "comment");
        out.append(in, i, lineEnd - i);
        i = lineEnd;
        return true;
    }
    case 'E': {
        const size_t after = in.find_first_not_of(" \t\r\n", i + 2);
        if (after != std::string::npos)
            return Refuse(in, after, "^E must end the text: nothing but blanks may follow it");
        // The place is measured in the chunk, not in the source, because renumbered pictures may
        // have changed the length of the text before it. The 2 counts the caret and its letter, so
        // both must lie inside the limit.
        if (out.size() + 2 > LAYOUTSCANLIMIT)
            return Refuse(in, i, "^E must come within the first %u bytes", LAYOUTSCANLIMIT);
        out.append(in, i, std::string::npos);
        ended = true;
        return true;
    }
    case '>':
        // Nothing else on the line belongs to this command, so Run reads on right behind it, and
        // words may follow on the same line.
        out.append(in, i, 2);
        i += 2;
        return true;
    case 'C':
        // The length test comes first so that both digits exist before they are read. Text may
        // follow the digits at once: in "^C0fThe" the next word is "The".
        if (i + 3 >= in.size() || !IsHex(in[i + 2]) || !IsHex(in[i + 3]))
            return Refuse(in, i, "^C takes two hex digits, the ink colour");
        out.append(in, i, 4);
        i += 4;
        return true;
    case 'G':
    case 'T':
    case 'L':
    case 'B':
        if (!Arguments(letter, i, lineEnd))
            return false;
        i = lineEnd;
        return true;
    default:
        return Refuse(in, i, "^%c is no command (^P ^E ^; ^> ^C ^G ^T ^L ^B)", in[i + 1]);
    }
}

// The numbers of ^G, ^T, ^L or ^B on the rest of its line, checked and copied.
bool Compiler::Arguments(char letter, size_t from, size_t lineEnd)
{
    // Each number keeps its place and length as well as its value, so that a picture number can be
    // replaced later without touching the rest of the line.
    struct Number {
        size_t at, length;
        int32_t value;
    } numbers[4];
    const size_t wanted = letter == 'L' ? 2 : letter == 'G' ? 3 : 4;
    const char *names = letter == 'G' ? "y, x and a picture" : letter == 'T' ? "y, x, a picture and a wait"
                        : letter == 'L' ? "y and x" : "y, x, width and height";
    size_t count = 0;
    for (size_t i = from + 2; i < lineEnd;) {
        const char c = in[i];
        if (c == ' ' || c == ',' || c == '\t' || c == '\r') {
            i++;
            continue;
        }
        // The count is tested here, before a new entry is taken, which keeps the array within its
        // four places. A minus sign is refused too, so no value is negative. In "12a" the digits
        // end at the letter, which the next turn of the loop refuses.
        if (c < '0' || c > '9' || count == wanted)
            return Refuse(in, i, "^%c takes %s on its line, separated by commas or blanks", letter, names);
        Number &n = numbers[count++];
        n.at = i;
        n.value = 0;
        while (i < lineEnd && in[i] >= '0' && in[i] <= '9') {
            if (n.value > LAYOUTNUMBERMAX / 10)
                return Refuse(in, n.at, "a number above %d", LAYOUTNUMBERMAX);
            n.value = n.value * 10 + (in[i++] - '0');
        }
        n.length = i - n.at;
    }
    if (count != wanted)
        return Refuse(in, from, "^%c takes %s on its line, separated by commas or blanks", letter, names);

    const int32_t y = numbers[0].value, x = numbers[1].value;
    if (letter == 'L') {
        // Division rounds toward zero, so y 7 gives -9 / 10 = 0, the first row, while y 6 gives -1
        // and is refused. At the other end y 165 gives 14, the last row, and y 166 gives 15.
        if ((y - 16) / 10 < 0 || (y - 16) / 10 >= LAYOUTROWS)
            return Refuse(in, from, "^L to y %d, which no text row holds (7 to 165)", y);
        if (x > LAYOUTWIDTH)
            return Refuse(in, from, "^L to x %d, off the page", x);
    } else if (letter == 'B') {
        if (x + numbers[2].value > LAYOUTWIDTH || y + numbers[3].value > LAYOUTHEIGHT)
            return Refuse(in, from, "^B rectangle runs off the page");
    } else {
        // Sources write the picture in the full edition's numbering, and FG_PicChunk turns it into
        // this edition's. Pictures start at chunk 3, hence the subtraction. A number below 6
        // becomes chunk 0 and index -3, so the test below refuses it before the list is read.
        const int32_t full = numbers[2].value;
        const int32_t chunk = full >= FIRSTCOMMONPICTURE ? FG_PicChunk(set, full) : 0;
        const int32_t picture = chunk - 3;
        if (full < FIRSTCOMMONPICTURE || picture < 0 || picture >= static_cast<int32_t>(pictures.size()))
            return Refuse(in, from, "^%c names chunk %d, which is no picture of both editions (6 and above)",
                          letter, full);
        const FgPicture &p = pictures[static_cast<size_t>(picture)];
        // x is rounded down to a multiple of 8 before the width is added: a picture written at x
        // 29 is measured from 24. The message names the rounded place, which may differ from the
        // one in the source.
        if ((x & ~7) + p.width > LAYOUTWIDTH || y + p.height > LAYOUTHEIGHT)
            return Refuse(in, from, "picture %d (%d x %d) at (%d, %d) runs off the page", full, p.width, p.height,
                          x & ~7, y);
        if (letter == 'T' && numbers[3].value > TXT_LONGESTWAIT)
            return Refuse(in, from, "^T waits %d tics, at most %d", numbers[3].value, TXT_LONGESTWAIT);
        // The chunk in the edition's own numbering takes the place of the one written.
        out.append(in, from, numbers[2].at - from);
        // If picture 45 has chunk 37 in this edition, "^G 10,20,45" becomes "^G 10,20,37". Moving
        // `from` behind the old number lets the copy at the end add only what follows it, such as
        // the wait of ^T.
        out += std::to_string(chunk);
        from = numbers[2].at + numbers[2].length;
    }
    out.append(in, from, lineEnd - from);
    return true;
}

// The first page that would lose words at its bottom, and where the first lost word starts.
int32_t cutPage;
// Holds an offset into the chunk, and means something only while cutPage is not 0. Both are shared
// by all compilers, so two texts must not be laid out at the same time.
size_t cutAt;

void NotePageCut(void *)
{
    // Called during the layout; later cut pages are ignored once cutPage is set, so the author is
    // told of the earliest one.
    if (layoutcut && !cutPage) {
        cutPage = shownpage;
        cutAt = static_cast<size_t>(layoutcut - layoutstart);
    }
}

bool Compiler::LayOut()
{
    // Without pixels the drawing routines return at once, while sizes and word widths are still
    // answered, which is all that the check of the pages needs.
    TxtPage page = {&font, &pictures, nullptr};
    const layoutdevice device = TXT_PageDevice(set, &page);
    cutPage = 0;
    // The chunk is laid out rather than the source, because PageSize looks pictures up by the
    // edition's own numbers. LayOut resets cutPage first, or a cut from an earlier text would be
    // reported for this one.
    const char *problem = LayoutEveryPage(&device, reinterpret_cast<const uint8_t *>(out.data()),
                                          static_cast<uint32_t>(out.size()), NotePageCut);
    // The layout's position becomes an offset into `out`, so Refuse must be given `out` to count
    // the lines up to it.
    if (problem)
        return Refuse(out, static_cast<size_t>(layouttext - layoutstart), "%s", problem);
    if (cutPage)
        return Refuse(out, cutAt, "page %d does not fit its %d rows: the words from here on would not be shown",
                      cutPage, LAYOUTROWS);
    return true;
}

// ---- The device

bool PageSize(void *context, int32_t chunk, int32_t *width, int32_t *height)
{
    const TxtPage *page = static_cast<const TxtPage *>(context);
    if (chunk < 3 || chunk - 3 >= static_cast<int32_t>(page->pictures->size()))
        return false;
    const FgPicture &p = (*page->pictures)[static_cast<size_t>(chunk - 3)];
    // The pixel count must match the size exactly, since PagePicture indexes the pixels by row and
    // column without a check of its own.
    if (p.width <= 0 || p.height <= 0 || p.pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height))
        return false;
    *width = p.width;
    *height = p.height;
    return true;
}

// The pictures are in memory already, so loading only answers whether the chunk is one that
// PageSize accepts.
bool PageLoad(void *context, int32_t chunk)
{
    int32_t width, height;
    return PageSize(context, chunk, &width, &height);
}

// The last guard before the page's buffer, which must hold LAYOUTWIDTH * LAYOUTHEIGHT bytes, row
// after row.
void Plot(const TxtPage *page, int32_t x, int32_t y, uint8_t colour)
{
    if (x >= 0 && y >= 0 && x < LAYOUTWIDTH && y < LAYOUTHEIGHT)
        page->pixels[y * LAYOUTWIDTH + x] = colour;
}

void PagePicture(void *context, int32_t chunk, int32_t x, int32_t y)
{
    const TxtPage *page = static_cast<const TxtPage *>(context);
    if (!page->pixels)
        return;
    const FgPicture &p = (*page->pictures)[static_cast<size_t>(chunk - 3)];
    // The loops stop at the right and bottom edges, and Plot drops what lies left of or above the
    // page. The chunk itself is not checked here: it must be one PageSize accepts.
    for (int32_t row = 0; row < p.height && y + row < LAYOUTHEIGHT; row++)
        for (int32_t column = 0; column < p.width && x + column < LAYOUTWIDTH; column++)
            Plot(page, x + column, y + row, p.pixels[static_cast<size_t>(row * p.width + column)]);
}

void PageBar(void *context, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t colour)
{
    const TxtPage *page = static_cast<const TxtPage *>(context);
    if (!page->pixels)
        return;
    for (int32_t row = y; row < y + height && row < LAYOUTHEIGHT; row++)
        for (int32_t column = x; column < x + width && column < LAYOUTWIDTH; column++)
            Plot(page, column, row, colour);
}

// Adds up the same widths by which PagePrint advances, so a word takes exactly the room that was
// measured for it. The cast keeps a character above 127 from becoming a negative index.
int32_t PageMeasure(void *context, const char *word)
{
    const TxtPage *page = static_cast<const TxtPage *>(context);
    int32_t width = 0;
    for (const char *c = word; *c; c++)
        width += page->font->widths[static_cast<uint8_t>(*c)];
    return width;
}

void PagePrint(void *context, const char *text, int32_t x, int32_t y, uint8_t colour)
{
    const TxtPage *page = static_cast<const TxtPage *>(context);
    if (!page->pixels)
        return;
    const int32_t height = page->font->height;
    for (const char *c = text; *c && x < LAYOUTWIDTH; c++) {
        const uint8_t ch = static_cast<uint8_t>(*c);
        const int32_t width = page->font->widths[ch];
        const FgBytes &glyph = page->font->glyphs[ch];
        for (int32_t row = 0; row < height; row++)
            for (int32_t column = 0; column < width; column++)
                if (glyph[static_cast<size_t>(row * width + column)])
                    Plot(page, x + column, y + row, colour);
        x += width;
    }
}

void PageNothing(void *) {}
// Takes the place of a real wait, so laying out every page never pauses.
void PageNoWait(void *, int32_t) {}

}  // namespace

bool TXT_CompileEndText(const FgSet &set, const FgEndText &source, const FgFont &font,
                        const std::vector<FgPicture> &pictures, std::string &chunk, std::string &error)
{
    return Compiler(set, source, font, pictures, chunk, error).Run();
}

// The device keeps the pointer to `page`, which must therefore outlive it. The values are matched
// to the fields of layoutdevice by position, so their order here must follow its declaration. The
// four leading chunks are given in the full edition's numbers and turned into this edition's.
layoutdevice TXT_PageDevice(const FgSet &set, TxtPage *page)
{
    return {
        {FG_PicChunk(set, 6), FG_PicChunk(set, 7), FG_PicChunk(set, 8), FG_PicChunk(set, 9)},
        page,
        PageLoad,
        PageSize,
        PagePicture,
        PageBar,
        PageMeasure,
        PagePrint,
        PageNothing,
        PageNoWait,
    };
}

// A file that can't be read is reported and left out, and the loop goes on. The list may then be
// shorter than the number of episodes, with later texts moved up.
void TXT_ProvideEndTexts(const FgSet &set, std::vector<FgEndText> &texts)
{
    texts.clear();
    for (int e = 1; e <= set.episodes; e++) {
        const std::string path = FG_DataDir() + "/texts/e" + std::to_string(e) + ".txt";
        FgBytes bytes;
        if (!FG_ReadFile(path, bytes)) {
            fprintf(stderr, "brakmoor-forge: can't read the end text %s\n", path.c_str());
            continue;
        }
        // The path is kept with the text because Refuse puts it before the line number in its
        // messages.
        texts.push_back({path, std::string(bytes.begin(), bytes.end())});
    }
}
