// Text printing in a text window, framed windows and the line editor.
//
// The editor is one polling loop. Each pass reads the controls, hides the cursor, takes the last
// key and character, then lets the controller's direction act, then its buttons, then the key;
// whichever acts first in that order keeps the later ones from acting in the same pass, so that a
// Left arrow (which the menu control reader also reports as a direction west) moves the cursor
// once and not twice. The line is drawn again only when its text changed, by drawing the old text
// in the paper colour and the new one in ink. The cursor is a glyph drawn and erased the same way;
// it stands in the clear column between two letters, so that erasing it never takes a letter's
// pixels with it. It blinks with a half period of 36 tics and shows at once after every move.
#include "video/text_window.h"

#include "input/input_manager.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "video/design.h"
#include "video/pictures.h"
#include "video/screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint16_t winx, winy, winw, winh;
uint16_t textx, texty;
bool cursorshown;

// The whole line the editor works on, its terminator included.
static constexpr int MAXLINE = 128;
static constexpr char CURSORGLYPH[] = "\x80";

// A held direction steps again after this many tics, then every REPEAT_TICS.
static constexpr int32_t FIRSTREPEAT_TICS = 17;
static constexpr int32_t REPEAT_TICS = 8;
// Controller buttons wait this long after the editor opens (twice) and after button 2.
static constexpr int32_t BUTTON_TICS = 17;
static constexpr int32_t BLINK_TICS = 35;

void US_Write(const char *s)
{
    char line[256];
    while (*s) {
        size_t length = strcspn(s, "\n");
        size_t kept = length < sizeof line ? length : sizeof line - 1;
        memcpy(line, s, kept);
        line[kept] = 0;
        s += length;
        uint16_t width, height;
        VH_MeasurePropString(line, &width, &height);
        penx = textx;
        peny = texty;
        VH_DrawPropString(line);
        if (*s == '\n') {
            s++;
            textx = winx;
            texty = (uint16_t)(texty + height);
        } else {
            textx = (uint16_t)(textx + width);
        }
    }
}

void US_CPrintLine(const char *s)
{
    char line[256];
    while (*s) {
        size_t length = strcspn(s, "\n");
        if (length >= sizeof line)
            PF_Fatal("US_CPrintLine() - String exceeds width");
        memcpy(line, s, length);
        line[length] = 0;
        s += length;
        if (*s == '\n')
            s++;

        uint16_t width, height;
        VH_MeasurePropString(line, &width, &height);
        if (width > winw)
            PF_Fatal("US_CPrintLine() - String exceeds width");
        penx = (uint16_t)(winx + (winw - width) / 2);
        peny = texty;
        VH_DrawPropString(line);
        texty = (uint16_t)(texty + height);
    }
}

void US_FrameWindow(int x, int y, int w, int h)
{
    const int X = 8 * x, Y = 8 * y, W = 8 * w, H = 8 * h;
    winx = textx = static_cast<uint16_t>(X);
    winy = texty = static_cast<uint16_t>(Y);
    winw = static_cast<uint16_t>(W);
    winh = static_cast<uint16_t>(H);
    VH_Bar(X, Y, W, H, 15);

    SDL_Surface *tiles = latchsurfaces[0];
    if (!tiles)
        return;
    auto tile = [&](int n, int dx, int dy) {
        VL_LatchToScreenScaledCoord(tiles, 8 * n, 0, 8, 8, VL_DesignX(dx), VL_DesignY(dy));
    };
    tile(0, X - 8, Y - 8);
    tile(2, X + W, Y - 8);
    tile(5, X - 8, Y + H);
    tile(7, X + W, Y + H);
    for (int c = X; c < X + W; c += 8) {
        tile(1, c, Y - 8);
        tile(6, c, Y + H);
    }
    for (int r = Y; r < Y + H; r += 8) {
        tile(3, X - 8, r);
        tile(4, X + W, r);
    }
}

void US_CenterWindow(int w, int h)
{
    US_FrameWindow((320 / 8 - w) / 2, (160 / 8 - h) / 2, w, h);
}

// Draws s at (x, y) in colour.
static void DrawLine(int x, int y, const char *s, uint8_t colour)
{
    const uint8_t ink = inkcolour;
    inkcolour = colour;
    penx = static_cast<uint16_t>(x);
    peny = static_cast<uint16_t>(y);
    VH_DrawPropString(s);
    inkcolour = ink;
}

static uint16_t Width(const char *s)
{
    uint16_t width, height;
    VH_MeasurePropString(s, &width, &height);
    return width;
}

void US_BlinkCursor(int x, int y, const char *s, int pos)
{
    char head[MAXLINE];
    const size_t length = strnlen(s, MAXLINE - 1);
    const size_t kept = pos < 0 ? 0 : static_cast<size_t>(pos) < length ? static_cast<size_t>(pos) : length;
    memcpy(head, s, kept);
    head[kept] = 0;
    cursorshown = !cursorshown;
    DrawLine(x + Width(head) - 1, y, CURSORGLYPH, cursorshown ? inkcolour : papercolour);
}

char US_CycleChar(char c, int step)
{
    const char *at = c ? strchr(CYCLECHARS, c) : nullptr;
    int i = (at ? static_cast<int>(at - CYCLECHARS) : 0) + step;
    if (i < 0)
        i = NUMCYCLECHARS - 1;
    else if (i >= NUMCYCLECHARS)
        i = 0;
    return CYCLECHARS[i];
}

static int32_t Tics()
{
    return static_cast<int32_t>(PF_GetTicks() * 7 / 100);
}

namespace {

// The line being edited and the limits on it.
struct editline {
    char s[MAXLINE];
    int cursor;
    int maxchars;
    int maxwidth;

    int Length() const { return static_cast<int>(strlen(s)); }
    // Whether the line may grow by one character.
    bool Room() const { return Length() < maxchars && (!maxwidth || Width(s) < maxwidth); }
    void RemoveAt(int at) { memmove(s + at, s + at + 1, strlen(s + at)); }
    void InsertAtCursor(char ch)
    {
        memmove(s + cursor + 1, s + cursor, strlen(s + cursor) + 1);
        s[cursor++] = ch;
    }
};

// The editor from pass to pass: the line and what the screen shows of it, the controller's
// timing, and the cursor's blink.
struct editor {
    editline line;
    char drawn[MAXLINE];
    bool redraw;       // the text changed since it was drawn
    bool cursormoved;  // the cursor shows at once and blinks afresh
    bool done;
    bool accepted;
    int32_t lastdir;     // the direction of the pass before
    int32_t dirtime;     // when that direction was first held
    int32_t steptime;    // when it last stepped
    int32_t buttontime;  // the buttons count again BUTTON_TICS after this
    bool cursorvisible;
    int32_t lastblink;
};

}  // namespace

static void DeleteBeforeCursor(editor &e)
{
    if (e.line.cursor > 0) {
        e.line.RemoveAt(--e.line.cursor);
        e.redraw = true;
    }
    e.cursormoved = true;
}

// The controller's direction acts when it changes and then at the repeat rate: west and east move
// the cursor, north and south cycle the character under it. True when it acted, so that the key
// of the same pass (a Left arrow is also reported as west) does not act again.
static bool Steer(editor &e, int32_t dir, int32_t now)
{
    if (dir == e.lastdir && (now - e.dirtime <= FIRSTREPEAT_TICS || now - e.steptime <= REPEAT_TICS))
        return false;
    if (dir != e.lastdir) {
        e.lastdir = dir;
        e.dirtime = now;
    }
    e.steptime = now;
    editline &line = e.line;
    char *at = line.s + line.cursor;
    switch (dir) {
    case CTL_WEST:
        if (line.cursor > 0) {
            // A space the controller appended at the end goes again when it walks back.
            if (at[0] == ' ' && at[1] == 0)
                at[0] = 0;
            line.cursor--;
        }
        e.cursormoved = true;
        return true;
    case CTL_EAST:
        if (line.cursor >= MAXLINE - 1 || (!*at && !line.Room()))
            return false;
        if (!*at) {
            at[0] = ' ';
            at[1] = 0;
        }
        line.cursor++;
        e.cursormoved = true;
        return true;
    case CTL_NORTH:
    case CTL_SOUTH:
        if (!*at) {
            if (!line.Room())
                return false;
            at[1] = 0;
        }
        *at = US_CycleChar(*at, dir == CTL_NORTH ? 1 : -1);
        e.redraw = true;
        return true;
    default:
        return false;
    }
}

// The controller's buttons, once they count: 0 accepts, 1 cancels (after 0, so that it wins), 2
// deletes before the cursor and makes them wait again. True when one acted.
static bool PressButtons(editor &e, const ctlrec &control, int32_t now)
{
    if (now - e.buttontime <= BUTTON_TICS)
        return false;
    bool acted = false;
    if (control.button[0]) {
        e.accepted = true;
        e.done = true;
        acted = true;
    }
    if (control.button[1]) {
        e.accepted = false;
        e.done = true;
        acted = true;
    }
    if (control.button[2]) {
        e.buttontime = now;
        DeleteBeforeCursor(e);
        acted = true;
    }
    return acted;
}

// The key and the character of one pass: an editing key acts and swallows the character that came
// with it; a printable character is inserted at the cursor while the line has room.
static void TypeKey(editor &e, int32_t key, uint8_t ch)
{
    editline &line = e.line;
    switch (key) {
    case SDLK_RETURN:
        e.accepted = true;
        e.done = true;
        ch = 0;
        break;
    case SDLK_ESCAPE:
        e.accepted = false;
        e.done = true;
        ch = 0;
        break;
    case SDLK_BACKSPACE:
        DeleteBeforeCursor(e);
        ch = 0;
        break;
    case SDLK_DELETE:
        if (line.s[line.cursor]) {
            line.RemoveAt(line.cursor);
            e.redraw = true;
        }
        e.cursormoved = true;
        ch = 0;
        break;
    case SDLK_LEFT:
        if (line.cursor > 0)
            line.cursor--;
        e.cursormoved = true;
        ch = 0;
        break;
    case SDLK_RIGHT:
        if (line.s[line.cursor])
            line.cursor++;
        e.cursormoved = true;
        ch = 0;
        break;
    case SDLK_HOME:
        line.cursor = 0;
        e.cursormoved = true;
        ch = 0;
        break;
    case SDLK_END:
        line.cursor = line.Length();
        e.cursormoved = true;
        ch = 0;
        break;
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_INSERT:
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN:
    case SDLK_KP5:
        ch = 0;
        break;
    default:
        break;
    }
    if (ch >= ' ' && ch <= '~' && line.Room()) {
        line.InsertAtCursor(static_cast<char>(ch));
        e.redraw = true;
    }
}

// Draws the field again once its text changed: the text shown before in the paper colour, then
// the new one in ink.
static void RedrawField(editor &e, int x, int y)
{
    if (!e.redraw)
        return;
    DrawLine(x, y, e.drawn, papercolour);
    memcpy(e.drawn, e.line.s, sizeof e.drawn);
    DrawLine(x, y, e.line.s, inkcolour);
    e.redraw = false;
}

// Every draw of the cursor toggles it: while it is visible this takes it off the line before the
// line changes, and puts it back at the end of the pass.
static void FlipCursor(const editor &e, int x, int y)
{
    if (e.cursorvisible)
        US_BlinkCursor(x, y, e.line.s, e.line.cursor);
}

// Turns the cursor on or off every BLINK_TICS, and on at once after it moved; true when it did.
static bool BlinkCursor(editor &e, int32_t now)
{
    if (e.cursormoved) {
        e.cursorvisible = false;
        e.lastblink = now - 2 * BLINK_TICS;
        e.cursormoved = false;
    }
    if (now - e.lastblink <= BLINK_TICS)
        return false;
    e.cursorvisible = !e.cursorvisible;
    e.lastblink = now;
    return true;
}

bool US_EditLine(int x, int y, char *buffer, const char *initial, int maxchars, int maxwidth)
{
    editor e = {};
    e.line.maxchars = maxchars < 0 ? 0 : maxchars > MAXLINE - 1 ? MAXLINE - 1 : maxchars;
    e.line.maxwidth = maxwidth;
    if (initial)
        snprintf(e.line.s, static_cast<size_t>(e.line.maxchars) + 1, "%s", initial);
    e.line.cursor = e.line.Length();
    e.redraw = true;
    e.cursormoved = true;
    const int32_t t0 = Tics();
    e.lastdir = CTL_NONE;
    e.dirtime = e.steptime = e.lastblink = t0;
    e.buttontime = t0 + BUTTON_TICS;
    lastkey = 0;
    lastchar = 0;

    while (!e.done) {
        ctlrec control;
        MN_ReadControls(&control);
        FlipCursor(e, x, y);
        const int32_t key = lastkey;
        const uint8_t ch = lastchar;
        lastkey = 0;
        lastchar = 0;
        const int32_t now = Tics();
        const bool steered = Steer(e, control.dir, now);
        const bool pressed = PressButtons(e, control, now);
        if (!steered && !pressed)
            TypeKey(e, key, ch);
        RedrawField(e, x, y);
        if (!BlinkCursor(e, now))
            PF_Delay(5);
        FlipCursor(e, x, y);
        VH_Present();
    }

    FlipCursor(e, x, y);
    if (e.accepted)
        memcpy(buffer, e.line.s, strlen(e.line.s) + 1);
    else
        DrawLine(x, y, e.drawn, inkcolour);
    VH_Present();
    IN_ResetKeys();
    return e.accepted;
}

int32_t US_ReadNumber(int maxchars)
{
    char line[MAXLINE];
    if (!US_EditLine(textx, texty, line, nullptr, maxchars, 0) || !line[0])
        return -1;
    int32_t value = 0;
    for (const char *c = line; *c; c++) {
        if (*c < '0' || *c > '9' || value > (INT32_MAX - 9) / 10)
            return -1;
        value = value * 10 + (*c - '0');
    }
    return value;
}
