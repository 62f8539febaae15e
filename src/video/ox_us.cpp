// Text printing in a text window; owns the window and the text position.
#include "video/ox_us.h"

#include "input/ox_in.h"
#include "platform/pf_fatal.h"
#include "video/ox_vh.h"

#include <cstdio>
#include <cstring>

// Splits text at line feeds, measures each line with VH_MeasurePropString, sets the pen from the
// text position and draws through VH_DrawPropString. The two printing functions share the window
// and text position, so callers set these first and successive calls continue down the window. The
// line editor takes its own coordinates and leaves both alone.
uint16_t winx, winy, winw, winh;
uint16_t textx, texty;

void US_Write(const char *s)
{
    char line[256];
    while (*s) {
        size_t length = strcspn(s, "\n");
        // A line longer than 255 bytes is cut for measuring and drawing alike, yet s still
        // advances by the full length, so the next line starts in the right place.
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

// Draws s at (x, y) in colour.
static void DrawLine(int x, int y, const char *s, uint8_t colour)
{
    // VH_DrawPropString takes its colour from the global, so the caller's ink is put back
    // afterwards.
    const uint8_t ink = inkcolour;
    inkcolour = colour;
    penx = (uint16_t)x;
    peny = (uint16_t)y;
    VH_DrawPropString(s);
    inkcolour = ink;
}

bool US_EditLine(int x, int y, char *buffer, const char *initial, int maxchars, int maxwidth)
{
    char s[128] = "";
    if (initial)
        snprintf(s, sizeof s, "%s", initial);
    if (maxchars > (int)sizeof s - 1)
        maxchars = (int)sizeof s - 1;
    IN_ResetKeys();
    DrawLine(x, y, s, inkcolour);
    VH_Present();
    bool accepted = false;
    for (;;) {
        IN_WaitEvents();
        const int32_t key = lastkey;
        const uint8_t ch = lastchar;
        // Both are cleared once read, so one key press is not handled again on the next pass.
        lastkey = 0;
        lastchar = 0;
        if (key == SDLK_ESCAPE)
            break;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            accepted = true;
            break;
        }
        char before[sizeof s];
        memcpy(before, s, sizeof s);
        size_t length = strlen(s);
        if (key == SDLK_BACKSPACE && length) {
            s[length - 1] = 0;
        } else if (ch >= ' ' && ch < 127 && (int)length < maxchars) {
            s[length] = (char)ch;
            s[length + 1] = 0;
            uint16_t width, height;
            VH_MeasurePropString(s, &width, &height);
            // The character is added first and measured with the whole string, then taken off
            // again if the line became too wide.
            if (maxwidth && width > maxwidth)
                s[length] = 0;
        }
        if (strcmp(before, s)) {
            // Text drawing leaves the background untouched, so the old string is erased by drawing
            // it again in papercolour before the new one goes on top.
            DrawLine(x, y, before, papercolour);
            DrawLine(x, y, s, inkcolour);
            VH_Present();
        }
    }
    // On Escape buffer keeps its former contents.
    if (accepted)
        memcpy(buffer, s, strlen(s) + 1);
    IN_ResetKeys();
    return accepted;
}
