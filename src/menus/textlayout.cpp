// The end-text layout engine (see textlayout.h for the markup and the page).
//
// One pass over the text lays out one page: PageLayout dispatches on each character (a caret to
// LayoutCommand, a word to LayoutWord, a line feed to LayoutNewRow) until a page header, the ^E or
// a full page ends it, and leaves the reading position on the header of the next page, so pages
// are laid out in order without an index of where they start. Paging back searches backwards for
// headers instead. Every read is bounded by layoutend: a text is data from a file, and nothing in
// it may move the reading position outside the buffer or an index outside the edge tables.
#include "menus/textlayout.h"

#include <cstdarg>
#include <cstdio>

const layoutdevice *layoutdev;
const uint8_t *layoutstart;
const uint8_t *layoutend;
const uint8_t *layouttext;
int32_t layoutrow;
int32_t leftedge[LAYOUTROWS];
int32_t rightedge[LAYOUTROWS];
int32_t layoutx, layouty;
uint8_t layoutink;
bool pageended;
int32_t shownpage;
int32_t totalpages;
int32_t cmdx, cmdy, cmdchunk, cmddelay;
const uint8_t *layoutcut;
char layouterror[96];

static bool layoutfailed;
// The start of the word being placed, so that a word that overflows the page counts as cut.
static const uint8_t *wordstart;

static constexpr int32_t FIRSTROWY = 16;
static constexpr int32_t ROWHEIGHT = 10;
static constexpr int32_t LEFTMARGIN = 16;
static constexpr int32_t RIGHTMARGIN = 304;
static constexpr int32_t PAGECENTRE = 160;
static constexpr int32_t PICTUREGAP = 8;
static constexpr int32_t SPACEWIDTH = 7;
static constexpr int32_t FOOTERX = 213;
static constexpr int32_t FOOTERY = 183;
static const int32_t framex[4] = {0, 0, 312, 8};
static const int32_t framey[4] = {0, 8, 8, 176};

// Ends the page with the message; the routines return false (or stop) once it is set.
static bool LayoutFail(const char *format, ...) __attribute__((format(printf, 1, 2)));
static bool LayoutFail(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(layouterror, sizeof layouterror, format, args);
    va_end(args);
    layoutfailed = true;
    pageended = true;
    return false;
}

// Characters are compared signed, so bytes from 0x80 up separate words like the blanks.
static bool AboveSpace(uint8_t c)
{
    return static_cast<int8_t>(c) > ' ';
}

static int Upper(uint8_t c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

static int HexValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (Upper(c) >= 'A' && Upper(c) <= 'F')
        return Upper(c) - 'A' + 10;
    return -1;
}

// A caret followed by one of the two letters (either case).
static bool IsCommand(const uint8_t *p, int a, int b)
{
    return p[0] == '^' && p + 1 < layoutend && (Upper(p[1]) == a || Upper(p[1]) == b);
}

// Blanks can push the pen far off the page, never so far that the sums below it overflow.
static void PenTo(int32_t x)
{
    layoutx = x < LAYOUTNUMBERMAX ? x : LAYOUTNUMBERMAX;
}

static void SkipLine()
{
    while (layouttext < layoutend && *layouttext++ != '\n') {
    }
}

static int32_t ReadNumber()
{
    while (layouttext < layoutend && (*layouttext < '0' || *layouttext > '9'))
        layouttext++;
    int32_t value = 0;
    while (layouttext < layoutend && *layouttext >= '0' && *layouttext <= '9') {
        value = value * 10 + (*layouttext++ - '0');
        if (value > LAYOUTNUMBERMAX)
            value = LAYOUTNUMBERMAX;
    }
    return value;
}

static void ReadGraphicArgs()
{
    cmdy = ReadNumber();
    cmdx = ReadNumber();
    cmdchunk = ReadNumber();
    SkipLine();
}

static void ReadTimedArgs()
{
    cmdy = ReadNumber();
    cmdx = ReadNumber();
    cmdchunk = ReadNumber();
    cmddelay = ReadNumber();
    SkipLine();
}

static bool PictureSize(int32_t chunk, int32_t *width, int32_t *height)
{
    if (!layoutdev->size(layoutdev->context, chunk, width, height))
        return LayoutFail("PageLayout: Chunk %d is not a picture", chunk);
    return true;
}

static bool CacheLayoutGraphics(uint32_t length)
{
    const uint8_t *start = layouttext;
    shownpage = 0;
    totalpages = 0;
    const uint8_t *limit = layoutstart + (length < LAYOUTSCANLIMIT ? length : LAYOUTSCANLIMIT);
    while (layouttext < limit) {
        if (*layouttext++ != '^' || layouttext == limit)
            continue;
        const int c = Upper(*layouttext);
        if (c == 'P') {
            totalpages++;
        } else if (c == 'E') {
            for (int32_t chunk : layoutdev->frame)
                if (!layoutdev->load(layoutdev->context, chunk))
                    return LayoutFail("CacheLayoutGraphics: Chunk %d is not a picture", chunk);
            layouttext = start;
            return true;
        } else if (c == 'G' || c == 'T') {
            if (c == 'G')
                ReadGraphicArgs();
            else
                ReadTimedArgs();
            if (!layoutdev->load(layoutdev->context, cmdchunk))
                return LayoutFail("CacheLayoutGraphics: Chunk %d is not a picture", cmdchunk);
        }
    }
    return LayoutFail("CacheLayoutGraphics: No ^E to terminate file!");
}

bool LayoutOpen(const layoutdevice *device, const uint8_t *text, uint32_t length)
{
    layoutdev = device;
    layoutstart = layouttext = text;
    layoutend = text + length;
    layoutfailed = false;
    return CacheLayoutGraphics(length);
}

static void LayoutNewRow()
{
    layoutrow++;
    if (layoutrow < LAYOUTROWS) {
        layoutx = leftedge[layoutrow];
        layouty += ROWHEIGHT;
        return;
    }
    pageended = true;
    const uint8_t *dropped = wordstart ? wordstart : layouttext;
    while (layouttext < layoutend && !IsCommand(layouttext, 'E', 'P'))
        layouttext++;
    for (; dropped < layouttext && !layoutcut; dropped++)
        if (AboveSpace(*dropped))
            layoutcut = dropped;
}

static void LayoutWord()
{
    char word[LAYOUTWORDLIMIT];
    int32_t length = 0;
    wordstart = layouttext;
    word[length++] = static_cast<char>(*layouttext++);
    while (layouttext < layoutend && AboveSpace(*layouttext)) {
        if (length == LAYOUTWORDLIMIT - 1) {
            wordstart = nullptr;
            LayoutFail("PageLayout: Word limit exceeded");
            return;
        }
        word[length++] = static_cast<char>(*layouttext++);
    }
    word[length] = 0;

    const int32_t width = layoutdev->measure(layoutdev->context, word);
    while (layoutx + width > rightedge[layoutrow]) {
        LayoutNewRow();
        if (pageended) {
            wordstart = nullptr;
            return;
        }
    }
    wordstart = nullptr;
    layoutdev->print(layoutdev->context, word, layoutx, layouty, layoutink);
    layoutx += width;
    while (layouttext < layoutend && *layouttext == ' ') {
        layouttext++;
        PenTo(layoutx + SPACEWIDTH);
    }
}

static void PlaceGraphic()
{
    ReadGraphicArgs();
    int32_t width, height;
    if (!PictureSize(cmdchunk, &width, &height))
        return;
    layoutdev->picture(layoutdev->context, cmdchunk, cmdx & ~7, cmdy);
    const int32_t centre = cmdx + width / 2;
    int32_t first = (cmdy - FIRSTROWY) / ROWHEIGHT;
    int32_t last = (cmdy + height - FIRSTROWY) / ROWHEIGHT;
    if (first < 0)
        first = 0;
    if (last >= LAYOUTROWS)
        last = LAYOUTROWS - 1;
    for (int32_t row = first; row <= last; row++) {
        if (centre <= PAGECENTRE)
            leftedge[row] = cmdx + width + PICTUREGAP;
        else
            rightedge[row] = cmdx - PICTUREGAP;
    }
    if (layoutx < leftedge[layoutrow])
        layoutx = leftedge[layoutrow];
}

static void TimedGraphic()
{
    ReadTimedArgs();
    int32_t width, height;
    if (!PictureSize(cmdchunk, &width, &height))
        return;
    layoutdev->present(layoutdev->context);
    if (cmddelay > 0)
        layoutdev->pause(layoutdev->context, cmddelay);
    layoutdev->picture(layoutdev->context, cmdchunk, cmdx & ~7, cmdy);
}

static void MovePen()
{
    const int32_t y = ReadNumber();
    const int32_t row = (y - FIRSTROWY) / ROWHEIGHT;
    if (row < 0 || row >= LAYOUTROWS) {
        LayoutFail("LayoutCommand: ^L to y %d, which no text row holds", y);
        return;
    }
    layoutrow = row;
    layouty = FIRSTROWY + ROWHEIGHT * row;
    layoutx = ReadNumber();
    SkipLine();
}

static void SetInk()
{
    if (layoutend - layouttext < 2) {
        layouttext = layoutend;
        pageended = true;
        return;
    }
    const int high = HexValue(layouttext[0]), low = HexValue(layouttext[1]);
    layoutink = static_cast<uint8_t>((high >= 0 ? high : layoutink & 15) * 16 + (low >= 0 ? low : 0));
    layouttext += 2;
}

// The reading position stands on a caret.
static void LayoutCommand()
{
    if (++layouttext == layoutend) {
        pageended = true;
        return;
    }
    switch (Upper(*layouttext)) {
    case ';':
        SkipLine();
        break;
    case '>':
        layouttext++;
        layoutx = PAGECENTRE;
        break;
    case 'B': {
        const int32_t y = ReadNumber(), x = ReadNumber(), width = ReadNumber(), height = ReadNumber();
        layoutdev->bar(layoutdev->context, x, y, width, height, LAYOUTPAPER);
        SkipLine();
        break;
    }
    case 'C':
        layouttext++;
        SetInk();
        break;
    case 'E':
    case 'P':
        layouttext--;
        pageended = true;
        break;
    case 'G':
        PlaceGraphic();
        break;
    case 'L':
        MovePen();
        break;
    case 'T':
        TimedGraphic();
        break;
    default:
        break;
    }
}

bool PageLayout()
{
    layoutfailed = false;
    layoutcut = nullptr;
    layoutink = 0;
    layoutdev->bar(layoutdev->context, 0, 0, LAYOUTWIDTH, LAYOUTHEIGHT, LAYOUTPAPER);
    for (int i = 0; i < 4; i++) {
        int32_t width, height;
        if (!PictureSize(layoutdev->frame[i], &width, &height))
            return false;
        layoutdev->picture(layoutdev->context, layoutdev->frame[i], framex[i], framey[i]);
    }
    for (int32_t row = 0; row < LAYOUTROWS; row++) {
        leftedge[row] = LEFTMARGIN;
        rightedge[row] = RIGHTMARGIN;
    }
    layoutx = LEFTMARGIN;
    layouty = FIRSTROWY;
    layoutrow = 0;
    pageended = false;

    while (layouttext < layoutend && !AboveSpace(*layouttext))
        layouttext++;
    if (layouttext == layoutend || !IsCommand(layouttext, 'P', 'P'))
        return LayoutFail("PageLayout: Text not headed with ^P");
    SkipLine();

    while (!pageended) {
        if (layouttext == layoutend) {
            pageended = true;
            break;
        }
        const uint8_t c = *layouttext;
        if (c == '^') {
            LayoutCommand();
        } else if (c == '\t') {
            PenTo((layoutx + 8) & ~7);
            layouttext++;
        } else if (AboveSpace(c)) {
            LayoutWord();
        } else {
            layouttext++;
            if (c == '\n')
                LayoutNewRow();
        }
    }
    if (layoutfailed)
        return false;

    shownpage++;
    char footer[40];
    snprintf(footer, sizeof footer, "pg %d of %d", shownpage, totalpages);
    layoutdev->print(layoutdev->context, footer, FOOTERX, FOOTERY, LAYOUTFOOTERINK);
    return true;
}

// The nearest page header before `from`, or the start of the text when there is none.
static const uint8_t *HeaderBefore(const uint8_t *from)
{
    for (const uint8_t *p = from; p > layoutstart;) {
        p--;
        if (IsCommand(p, 'P', 'P'))
            return p;
    }
    return layoutstart;
}

bool LayoutPreviousPage()
{
    if (shownpage < 2)
        return false;
    // Back over the header of the page shown, then to the one before it.
    shownpage -= 2;
    layouttext = HeaderBefore(HeaderBefore(layouttext));
    return true;
}

const char *LayoutEveryPage(const layoutdevice *device, const uint8_t *text, uint32_t length,
                            void (*pageDone)(void *context))
{
    if (!LayoutOpen(device, text, length))
        return layouterror;
    do {
        if (!PageLayout())
            return layouterror;
        if (pageDone)
            pageDone(device->context);
    } while (shownpage < totalpages);
    return nullptr;
}
