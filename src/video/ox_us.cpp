// Text printing in a text window; owns the window and the text position.
#include "video/ox_us.h"

#include "frame/bk_main.h"
#include "video/ox_vh.h"

#include <cstring>

uint16_t winx, winy, winw, winh;
uint16_t textx, texty;

void US_CPrintLine(const char *s)
{
    char line[256];
    while (*s) {
        size_t length = strcspn(s, "\n");
        if (length >= sizeof line)
            ExitProgram("US_CPrintLine() - String exceeds width");
        memcpy(line, s, length);
        line[length] = 0;
        s += length;
        if (*s == '\n')
            s++;

        uint16_t width, height;
        VH_MeasurePropString(line, &width, &height);
        if (width > winw)
            ExitProgram("US_CPrintLine() - String exceeds width");
        penx = (uint16_t)(winx + (winw - width) / 2);
        peny = texty;
        VH_DrawPropString(line);
        texty = (uint16_t)(texty + height);
    }
}
