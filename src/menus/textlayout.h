// The end-text layout engine: reads the caret markup of an end text and lays out its pages of
// proportional text with pictures. It holds no edition setting and touches no screen: it reads a
// byte buffer of known length, never past its end, and draws and measures only through a table of
// routines. The page browser draws through it on the screen; the forge checks every text with it
// and exports the pages as images.
//
// The markup. A caret starts a command; the letter after it counts in either case:
//   ^P        starts a page (the rest of its line is ignored); every page begins with one
//   ^E        ends the text
//   ^;        comment: the rest of the line, its line end included, is skipped
//   ^>        the pen goes to x 160, the middle of the page
//   ^Cxy      ink = 16 x + y, two hex digits; a non-digit in the first place counts as the low
//             four bits of the current ink, in the second place as 0
//   ^G y,x,c  draws picture chunk c at (x rounded down to a multiple of 8, y); the rows it covers
//             get a new left edge (picture centre at x <= 160) or right edge, 8 pixels clear of it
//   ^T y,x,c,d  shows the page so far, waits d tics, then draws the picture as ^G does, leaving the
//             edges alone
//   ^L y,x    the pen goes to the row holding y (7 to 165) and to x
//   ^B y,x,w,h  fills the rectangle with the page colour
// A caret before any other character is dropped and the character is read as text. Arguments are
// runs of decimal digits; whatever lies between them is skipped (line ends too). A number above
// LAYOUTNUMBERMAX counts as LAYOUTNUMBERMAX, however many digits it has. After the last argument
// the rest of the line is skipped, so a command line never breaks a row.
//
// Everything else is words and the blanks between them. A word is a run of characters 33-127;
// a line feed ends the row, a tab moves the pen to the next multiple of 8, each space directly
// after a word moves it 7 pixels, and every other byte (CR, 0x80 and up) is passed over.
//
// A page: the page colour over 320 x 200, the four frame pictures, then 15 text rows at
// y = 16 + 10 r between the row's left and right edges (16 and 304 until a picture moves them),
// and "pg N of M" in LAYOUTFOOTERINK at (213, 183). A word that passes the right edge goes to the
// next row; text that does not fit the 15 rows is dropped up to the next page header.
#pragma once

#include <cstdint>

inline constexpr int32_t LAYOUTROWS = 15;
// ^E must come within this many bytes of the start.
inline constexpr uint32_t LAYOUTSCANLIMIT = 30000;
// A word is shorter than this.
inline constexpr int32_t LAYOUTWORDLIMIT = 80;
inline constexpr int32_t LAYOUTNUMBERMAX = 99999;
inline constexpr uint8_t LAYOUTPAPER = 17;
inline constexpr uint8_t LAYOUTFOOTERINK = 0x4F;
inline constexpr int32_t LAYOUTWIDTH = 320;
inline constexpr int32_t LAYOUTHEIGHT = 200;

// What the layout draws on. Coordinates are design pixels of the 320 x 200 page; a routine that
// draws must clip to the page, since a text may place anything anywhere.
struct layoutdevice {
    int32_t frame[4];  // picture chunks of the frame: top at (0, 0), left (0, 8), right (312, 8), bottom (8, 176)
    void *context;     // handed to every routine
    // Makes the chunk present; false when it is not a picture.
    bool (*load)(void *context, int32_t chunk);
    // The size of a present picture; false when the chunk is not one.
    bool (*size)(void *context, int32_t chunk, int32_t *width, int32_t *height);
    void (*picture)(void *context, int32_t chunk, int32_t x, int32_t y);
    void (*bar)(void *context, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t colour);
    int32_t (*measure)(void *context, const char *word);
    // Draws the string with its top-left corner at (x, y).
    void (*print)(void *context, const char *text, int32_t x, int32_t y, uint8_t colour);
    // Shows what is drawn so far; then waits `tics` seventieths of a second (^T).
    void (*present)(void *context);
    void (*pause)(void *context, int32_t tics);
};

// ---- The layout state
extern const layoutdevice *layoutdev;
extern const uint8_t *layoutstart;  // the text
extern const uint8_t *layoutend;    // one past its last byte
extern const uint8_t *layouttext;   // the reading position
extern int32_t layoutrow;           // 0..14 (15 for a moment when a page fills up)
extern int32_t leftedge[LAYOUTROWS];
extern int32_t rightedge[LAYOUTROWS];
extern int32_t layoutx, layouty;    // the pen
extern uint8_t layoutink;
extern bool pageended;
extern int32_t shownpage;           // the page laid out last, from 1
extern int32_t totalpages;          // how many ^P the text holds
extern int32_t cmdx, cmdy, cmdchunk, cmddelay;  // arguments of the last ^G or ^T
// Where the first word left out of the last page starts, null when the whole page was shown.
extern const uint8_t *layoutcut;
// What was wrong with the text when a routine below returned false.
extern char layouterror[96];

// Starts laying out `length` bytes of text: counts its pages and loads every picture it names
// (CacheLayoutGraphics), leaving the reading position at the start. False, with layouterror set,
// when no ^E comes within LAYOUTSCANLIMIT bytes or a ^G or ^T names no picture.
bool LayoutOpen(const layoutdevice *device, const uint8_t *text, uint32_t length);
// Lays out the page that begins at the reading position and leaves it on the next page header or
// the ^E. False, with layouterror set, when the text is damaged: no ^P heads the page, a word of
// LAYOUTWORDLIMIT characters or more, a picture that is none, a ^L to a y no text row holds.
bool PageLayout();
// Moves the reading position back to the page before the one laid out last; false on page 1.
bool LayoutPreviousPage();
// LayoutOpen, then PageLayout page after page (at least one, as the browser shows the first
// before anything else), calling pageDone after each. Null when every page was laid out, else the
// message. The entry point for laying out any buffer whatever it holds.
const char *LayoutEveryPage(const layoutdevice *device, const uint8_t *text, uint32_t length,
                            void (*pageDone)(void *context));
