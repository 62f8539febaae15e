// The play screen: the border and the status bar.
#include "render/playscreen.h"

#include "platform/fatal.h"
#include "platform/options.h"
#include "render/projection.h"
#include "resources/graphics_chunks.h"
#include "video/design.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

// Paints what surrounds the 3-D view: the border, its bevel and the status bar. Sizes are design
// units multiplied by scaleFactor, with the bar taking the bottom 40 units. A full redraw goes
// from back to front: bar picture, border, then the live elements. Those elements all end in
// StatusPicture, which drops them while the bar is hidden. The border code reads viewcols and
// viewrows, so PreviewViewSize can borrow it by swapping those two for a moment.
uint8_t bordercolor = 127;

// The screen beside the status-bar picture: the picture centred, on a widescreen on the design's
// grid, where the bar's pieces lie.
struct barmargins {
    int left, right;
};

// On a widescreen the right margin is whatever remains, so left + 320 * s + right is exactly the
// screen width even when the two sides differ. Otherwise both are half the spare width: 700 pixels
// at scale 2 leave 30 on each side.
static barmargins BarMargins()
{
    const int w = static_cast<int>(screenWidth);
    const int s = static_cast<int>(scaleFactor);
    if (widescreen)
        return {VL_DesignLeft(), w - 320 * s - VL_DesignLeft()};
    const int m = (w - 320 * s) / 2;
    return {m, m};
}

// Fills everything around the bar's inside, then edges that inside at the bottom and right in
// shades up to three palette entries below c. The inside, from 8 units in on either side, is left
// alone so that the bar picture stays visible there.
void DrawStatusFrame(uint8_t c)
{
    const int s = static_cast<int>(scaleFactor);
    const int w = static_cast<int>(screenWidth);
    const int h = static_cast<int>(screenHeight);
    const barmargins m = BarMargins();
    VL_BarScaledCoord(0, 0, w, h - 37 * s, c);
    VL_BarScaledCoord(0, h - 37 * s, m.left + 8 * s, 36 * s, c);
    VL_BarScaledCoord(0, h - 2 * s, w, 2 * s, c);
    VL_BarScaledCoord(w - 8 * s - m.right, h - 37 * s, m.right + 8 * s, 36 * s, c);
    // The three pieces join end to end: 9 + 97 = 106, 106 + 161 = 267, 267 + 44 = 311, which is
    // where the right-hand edge, 9 units from the bar's end, begins.
    VL_BarScaledCoord(m.left + 9 * s, h - 3 * s, 97 * s, s, static_cast<uint8_t>(c - 1));
    VL_BarScaledCoord(m.left + 106 * s, h - 3 * s, 161 * s, s, static_cast<uint8_t>(c - 2));
    VL_BarScaledCoord(m.left + 267 * s, h - 3 * s, 44 * s, s, static_cast<uint8_t>(c - 3));
    VL_BarScaledCoord(w - 9 * s - m.right, h - 36 * s, s, 20 * s, static_cast<uint8_t>(c - 2));
    VL_BarScaledCoord(w - 9 * s - m.right, h - 16 * s, s, 14 * s, static_cast<uint8_t>(c - 3));
}

// The bevel around the view, or one line under it when the view spans the screen's width.
static void DrawViewBevel(int xl, int yl)
{
    const int s = static_cast<int>(scaleFactor);
    const int vw = viewcols;
    const int vh = viewrows;
    const uint8_t light = static_cast<uint8_t>(bordercolor - 2);
    // At xl 0 there is no room for side strips; xl - s would lie off the screen.
    if (xl == 0) {
        VL_BarScaledCoord(0, yl + vh, vw, s, light);
        return;
    }
    // Colour 0 on the top and left against the lighter bottom and right makes the view look
    // sunken. The bottom left corner, where the two meet, gets a shade of its own.
    VL_BarScaledCoord(xl - s, yl - s, vw + s, s, 0);
    VL_BarScaledCoord(xl, yl + vh, vw + s, s, light);
    VL_BarScaledCoord(xl - s, yl - s, s, vh + s, 0);
    VL_BarScaledCoord(xl + vw, yl - s, s, vh + 2 * s, light);
    VL_BarScaledCoord(xl - s, yl + vh, s, s, static_cast<uint8_t>(bordercolor - 3));
}

// Repaints the whole border and blanks the view's rectangle, so the view has to be drawn again
// afterwards.
void DrawViewBorder()
{
    const int s = static_cast<int>(scaleFactor);
    const int w = static_cast<int>(screenWidth);
    const int h = static_cast<int>(screenHeight);
    const barmargins m = BarMargins();
    const int vw = viewcols;
    const int vh = viewrows;
    VL_SurroundDesign(false);
    // With colour 127 only the margins beside the bar are filled and the picture keeps its own
    // frame; another colour needs the frame redrawn to match.
    if (bordercolor == 127) {
        VL_BarScaledCoord(0, h - 40 * s, m.left + 8 * s, 40 * s, 127);
        VL_BarScaledCoord(w - 8 * s - m.right, h - 40 * s, m.right + 8 * s, 40 * s, bordercolor);
    } else {
        DrawStatusFrame(bordercolor);
    }
    // A view as high as the screen leaves nothing to frame, and the fill below would cover it.
    if (vh == h)
        return;
    VL_BarScaledCoord(0, 0, w, h - 40 * s, bordercolor);
    // Centred in the area above the bar: on 640 x 400 at scale 2, a 608 x 304 view gets xl = 320 -
    // 304 = 16 and yl = (400 - 80 - 304) / 2 = 8.
    const int xl = w / 2 - vw / 2;
    const int yl = (h - 40 * s - vh) / 2;
    VL_BarScaledCoord(xl, yl, vw, vh, 0);
    DrawViewBevel(xl, yl);
}

// Unlike DrawViewBorder, leaves the view's pixels and the bar's inside as they are.
void DrawViewBorderSides()
{
    if (viewsizenum == 21)
        return;
    const int s = static_cast<int>(scaleFactor);
    const int w = static_cast<int>(screenWidth);
    const int h = static_cast<int>(screenHeight) - 40 * s;
    const int xl = w / 2 - viewcols / 2;
    const int yl = (h - viewrows) / 2;
    // The strips stop s short of the view, where the bevel goes. A zero margin must be skipped, as
    // xl - s would be a negative width.
    if (xl != 0) {
        VL_BarScaledCoord(0, 0, xl - s, h, bordercolor);
        // Mirrors the left strip and reaches the screen's right edge.
        VL_BarScaledCoord(xl + viewcols + s, 0, w - xl - viewcols - s, h, bordercolor);
    }
    if (yl != 0) {
        VL_BarScaledCoord(0, 0, w, yl - s, bordercolor);
        VL_BarScaledCoord(0, yl + viewrows + s, w, yl - s, bordercolor);
    }
    DrawViewBevel(xl, yl);
}

void DrawStatusElements()
{
    ShowFace();
    ShowHealth();
    ShowLives();
    // levelIndex counts from 0, the bar from 1.
    StatusNumber(2, 2, gamerec.levelIndex + 1);
    ShowAmmo();
    ShowKeys();
    ShowWeapon();
    ShowScore();
}

static int StatusBarLeft()
{
    return BarMargins().left;
}

// The order matters: the border may paint over the picture's frame, and the elements must land on
// top of the picture.
void DrawGameScreen()
{
    const pictabletype size = VH_PictureSize(STATUSBARPIC);
    VL_MemToScreenScaledCoord(grchunks[STATUSBARPIC], size.width, size.height, StatusBarLeft(),
                              static_cast<int>(screenHeight - 40 * scaleFactor));
    DrawViewBorder();
    DrawStatusElements();
}

void DrawStatusOverlay()
{
    const pictabletype size = VH_PictureSize(STATUSBARPIC);
    const int s = static_cast<int>(scaleFactor);
    // The picture's frame (9 units at the sides, 4 above, 3 below) is left out.
    VL_MemToScreenScaledCoord(grchunks[STATUSBARPIC], size.width, size.height, 9, 4, StatusBarLeft() + 9 * s,
                              static_cast<int>(screenHeight) - s * (size.height - 4), size.width - 18,
                              size.height - 7);
    // StatusHidden would suppress the elements in a full-screen level, so the flag is lowered
    // while they are drawn. It is set to true afterwards whatever it was before, so call this only
    // during a level.
    inLevel = false;
    DrawStatusElements();
    inLevel = true;
}

// The preview shows the size exactly as chosen, without the rounding of the real view.
void PreviewViewSize(int32_t n)
{
    // The border code takes its size from these globals. They are restored at the end, and the
    // projection tables, never recomputed here, still match them.
    const int32_t savedCols = viewcols;
    const int32_t savedRows = viewrows;
    if (n == 21) {
        viewcols = static_cast<int32_t>(screenWidth);
        viewrows = static_cast<int32_t>(screenHeight);
        VL_SurroundDesign(false);
        VL_BarScaledCoord(0, 0, static_cast<int>(screenWidth), static_cast<int>(screenHeight), 0);
    } else {
        uint32_t width, height;
        ViewSizeOf(n, width, height);
        viewcols = static_cast<int32_t>(width);
        viewrows = static_cast<int32_t>(height);
        DrawViewBorder();
    }
    viewcols = savedCols;
    viewrows = savedRows;
}

static bool StatusHidden()
{
    return viewsizenum == 21 && inLevel;
}

// Works in steps of 8 pixels, so x also rounds down to a multiple of 8. At 700 pixels and scale 2,
// the margin is 60 / 16 = 3 steps, and x = 136 gives (3 + 17 * 2) * 8 = 296. The screen must be at
// least 320 * s wide, because the subtraction is unsigned.
int32_t StatusScreenX(int32_t x)
{
    const uint32_t s = scaleFactor;
    return static_cast<int32_t>(((screenWidth - 320 * s) / 16 + static_cast<uint32_t>(x) / 8 * s) * 8);
}

// Counts up from the screen's bottom edge, which is y = 40: on 400 rows at scale 2, y = 16 gives
// 400 - 24 * 2 = 352.
int32_t StatusScreenY(int32_t y)
{
    return static_cast<int32_t>(screenHeight - static_cast<uint32_t>(40 - y) * scaleFactor);
}

void StatusPicture(int32_t x, int32_t y, int32_t k)
{
    // Checked before the early return, so a wrong number is fatal even when nothing would be
    // drawn.
    if (k < 0 || k >= LATCHPICCOUNT)
        PF_Fatal("StatusPicture: latch picture %i does not exist", static_cast<int>(k));
    SDL_Surface *latch = latchsurfaces[2 + k];
    if (StatusHidden() || !latch || !drawBuffer)
        return;
    const int64_t right = StatusScreenX(x) + (int64_t)latch->w * scaleFactor;
    const int64_t bottom = StatusScreenY(y) + (int64_t)latch->h * scaleFactor;
    // Ending exactly on the screen's edge still fits.
    if (right > screenWidth || bottom > screenHeight)
        PF_Fatal("Status-bar picture %i (%i x %i) does not fit at bar position %i, %i!", static_cast<int>(k),
                 latch->w, latch->h, static_cast<int>(x), static_cast<int>(y));
    VL_LatchToScreenScaledCoord(latch, 0, 0, latch->w, latch->h, StatusScreenX(x), StatusScreenY(y));
}

// Negative values show as 0. Health 75 in 3 cells from cell 21 puts a blank at x = 168, the 7 at
// 176 and the 5 at 184; 12 in a single cell shows just the 2.
void StatusNumber(int32_t x, int32_t width, int32_t value)
{
    char digits[12];
    int32_t count = 0;
    uint32_t rest = static_cast<uint32_t>(value < 0 ? 0 : value);
    // Runs at least once, so that 0 still yields a digit.
    do {
        digits[count++] = static_cast<char>(rest % 10);
        rest /= 10;
    } while (rest);
    // digits[] holds the number from its last digit on; the cells fill left to right.
    int32_t cell = x;
    for (int32_t i = count; i < width; i++)
        StatusPicture(8 * cell++, 16, LATCH_BLANK);
    for (int32_t i = (count < width ? count : width) - 1; i >= 0; i--)
        StatusPicture(8 * cell++, 16, LATCH_DIGIT0 + digits[i]);
}

bool (*faceGrins)();

// A grin overrides everything, even death. A living face drops one row for each 16 points of
// health lost, down to row 6: 40 points lost and frame 1 give 18 + 3 * 2 + 1 = 25. Clamping row
// and frame keeps the result at 38 or below, just short of LATCH_DEAD.
int32_t FaceLatch()
{
    if (faceGrins && faceGrins())
        return LATCH_GRIN;
    if (gamerec.health > 0) {
        int32_t row = (MAXHEALTH - gamerec.health) / 16;
        row = row < 0 ? 0 : row > 6 ? 6 : row;
        const int32_t frame = gamerec.faceIndex < 0 || gamerec.faceIndex > 2 ? 0 : gamerec.faceIndex;
        return LATCH_FACE + 3 * row + frame;
    }
    return lastAttacker && lastAttacker->kind == KIND_DART ? LATCH_DARTDEAD : LATCH_DEAD;
}

void ShowFace()
{
    StatusPicture(136, 4, FaceLatch());
}

void ShowHealth()
{
    StatusNumber(21, 3, gamerec.health);
}

void ShowLives()
{
    StatusNumber(14, 1, gamerec.lives);
}

void ShowScore()
{
    StatusNumber(6, 6, gamerec.score);
}

void ShowAmmo()
{
    StatusNumber(27, 2, gamerec.ammo);
}

// Missing keys are drawn too, as the empty slot, which wipes a key shown earlier.
void ShowKeys()
{
    StatusPicture(240, 4, gamerec.keyMask & 1 ? LATCH_KEY1 : LATCH_KEYEMPTY);
    StatusPicture(240, 20, gamerec.keyMask & 2 ? LATCH_KEY2 : LATCH_KEYEMPTY);
}

// No weapon is in hand (-1) while the player dies.
void ShowWeapon()
{
    // Any other value draws nothing, so the picture already on the bar stays.
    if (gamerec.weapon >= 0 && gamerec.weapon <= 3)
        StatusPicture(256, 8, LATCH_KNIFE + gamerec.weapon);
}
