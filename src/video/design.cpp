// The design's place on the screen and the fill around it.
#include "video/design.h"

#include "platform/options.h"
#include "video/screen.h"

// Works out where the 320 x 200 design starts from screenWidth, screenHeight and scaleFactor on
// every call, so a mode change needs no update here. The row and column conversions build on those
// two offsets, and the fill paints four bars around the same rectangle. The flag below is the one
// state kept, and the fill has to run after the design is drawn, because it takes its colour from
// the finished pixels.
static bool surrounded;

int32_t VL_DesignLeft()
{
    if (!widescreen)
        return 0;
    // Dividing by 16 halves the spare width and rounds down in one step: 854 pixels at scale 2
    // leave 214, and 214 / 16 * 8 gives 104.
    return static_cast<int32_t>((screenWidth - 320 * scaleFactor) / 16 * 8);
}

// As near the middle as whole squares allow, counted up from the screen's last row.
int32_t VL_DesignTop()
{
    if (!widescreen)
        return 0;
    const uint32_t below = screenHeight - 200 * scaleFactor;
    // At height 900 and scale 4, 100 rows are spare: 12 whole squares (48 rows) go below and the
    // top becomes 52.
    return static_cast<int32_t>(below - below / (2 * scaleFactor) * scaleFactor);
}

int32_t VL_DesignHeight()
{
    return static_cast<int32_t>((screenHeight - static_cast<uint32_t>(VL_DesignTop())) / scaleFactor);
}

int32_t VL_DesignX(int32_t x)
{
    return VL_DesignLeft() + x * static_cast<int32_t>(scaleFactor);
}

int32_t VL_DesignY(int32_t y)
{
    return VL_DesignTop() + y * static_cast<int32_t>(scaleFactor);
}

void VL_SurroundDesign(bool surround)
{
    surrounded = surround;
}

// The colour that most of the design's outermost ring of screen pixels shows.
static uint8_t EdgeColour(const uint8_t *pixels, int left, int top, int width, int height)
{
    uint32_t counts[256] = {};
    const uint8_t *first = pixels + static_cast<size_t>(top) * drawPitch + left;
    const uint8_t *last = first + static_cast<size_t>(height - 1) * drawPitch;
    // Corner pixels are counted twice, by the row pass and the column pass. On a tie the lowest
    // colour index wins.
    for (int x = 0; x < width; x++) {
        counts[first[x]]++;
        counts[last[x]]++;
    }
    for (int y = 0; y < height; y++) {
        counts[first[static_cast<size_t>(y) * drawPitch]]++;
        counts[first[static_cast<size_t>(y) * drawPitch + width - 1]]++;
    }
    int most = 0;
    for (int c = 1; c < 256; c++)
        if (counts[c] > counts[most])
            most = c;
    return static_cast<uint8_t>(most);
}

void VL_FillAroundDesign()
{
    const int s = static_cast<int>(scaleFactor);
    const int w = static_cast<int>(screenWidth), h = static_cast<int>(screenHeight);
    const int left = VL_DesignLeft(), top = VL_DesignTop();
    const int right = left + 320 * s, bottom = top + 200 * s;
    if (!widescreen || !surrounded || !drawBuffer || (left == 0 && top == 0 && right == w && bottom == h))
        return;
    const uint8_t colour = EdgeColour(VL_LockDrawBuffer(), left, top, 320 * s, 200 * s);
    // Unlocked before the bars, since VL_BarScaledCoord takes its own lock.
    VL_UnlockDrawBuffer();
    VL_BarScaledCoord(0, 0, w, top, colour);
    VL_BarScaledCoord(0, bottom, w, h - bottom, colour);
    // The side bars span just the design's rows; the top and bottom bars already cover the
    // corners. A bar of zero width or height passes the bounds check and draws nothing.
    VL_BarScaledCoord(0, top, left, 200 * s, colour);
    VL_BarScaledCoord(right, top, w - right, 200 * s, colour);
}
