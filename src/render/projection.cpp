// View geometry and projection tables.
#include "render/projection.h"

#include <cmath>

#include "platform/options.h"
#include "video/screen.h"
#include "world/level.h"
#include "world/trig.h"

int16_t facePageEW[64];
int16_t facePageNS[64];

int32_t viewsizenum = 19;
int32_t viewcols;
int32_t viewrows;
int32_t sightcols;
int32_t sightleft;
int16_t viewmidx;
int32_t aimwindow;
int32_t viewleft;
int32_t viewtop;
int32_t viewoffset;
int32_t projscale;
int32_t heightfactor;

// The projection plane distance, 0x5700 + 0x5800, and the fine angles per radian in single
// precision as the column angles use them.
constexpr double PROJECTION_DISTANCE = 44800.0;
constexpr float FINE_PER_RADIAN_F = 572.9578f;

void BuildFacePageTables()
{
    facePageEW[0] = 0;
    facePageNS[0] = 0;
    for (int t = 1; t < 64; t++) {
        facePageEW[t] = static_cast<int16_t>(2 * t - 2);
        facePageNS[t] = static_cast<int16_t>(2 * t - 1);
    }
}

static uint32_t StatusBarRows()
{
    return 40 * scaleFactor;
}

void ViewSizeOf(int32_t n, uint32_t &width, uint32_t &height)
{
    if (n == 20) {
        width = screenWidth;
        height = screenHeight - StatusBarRows();
    } else if (widescreen) {
        // Every size keeps the shape of the largest one above the status bar.
        width = screenWidth * static_cast<uint32_t>(n) / 20;
        height = (screenHeight - StatusBarRows()) * static_cast<uint32_t>(n) / 20;
    } else {
        width = (screenWidth * static_cast<uint32_t>(n) * 16) / 320;
        height = static_cast<uint32_t>(n * 16 * 0.5 * screenHeight / 200);
    }
}

void ApplyViewSize(int32_t n)
{
    viewsizenum = n;
    if (n == 21) {
        SetViewWindow(screenWidth, screenHeight);
    } else {
        uint32_t width, height;
        ViewSizeOf(n, width, height);
        SetViewWindow(width, height);
    }
}

// The design's views are twice as wide as they are high above the status bar, and 320 x 200 where
// they fill the screen; a widescreen view sees as much upwards and downwards as the design's view
// of its height and widens to the sides. A screen narrower than the design's shape keeps the
// design's width.
static int32_t SightColumns()
{
    if (!widescreen)
        return viewcols;
    const int32_t designWidth = static_cast<uint32_t>(viewrows) == screenHeight ? viewrows * 8 / 5 : viewrows * 2;
    const int32_t sight = designWidth & ~15;
    return sight >= 16 && sight < viewcols ? sight : viewcols;
}

bool SetViewWindow(uint32_t width, uint32_t height)
{
    viewcols = static_cast<int32_t>(width & ~15u);
    viewrows = static_cast<int32_t>(height & ~1u);
    viewmidx = static_cast<int16_t>(viewcols / 2 - 1);
    if (static_cast<uint32_t>(viewrows) == screenHeight) {
        viewleft = 0;
        viewtop = 0;
        viewoffset = 0;
    } else {
        viewleft = static_cast<int32_t>((screenWidth - static_cast<uint32_t>(viewcols)) >> 1);
        viewtop = static_cast<int32_t>((screenHeight - StatusBarRows() - static_cast<uint32_t>(viewrows)) >> 1);
        viewoffset = static_cast<int32_t>(static_cast<uint32_t>(viewtop) * drawPitch + static_cast<uint32_t>(viewleft));
    }
    ComputeProjection();
    return true;
}

// The columns beside the sight window continue its angles outwards, so that a texel is as wide on
// the screen as it is high across the whole view.
void ComputeProjection()
{
    sightcols = SightColumns();
    sightleft = (viewcols - sightcols) / 2;
    aimwindow = sightcols / 10;
    const int32_t halfview = viewcols / 2;
    const int32_t halfsight = sightcols / 2;
    projscale = static_cast<int32_t>(halfsight * PROJECTION_DISTANCE * (1.0 / 32768));
    heightfactor = static_cast<int32_t>(static_cast<uint32_t>(projscale) << 16) >> 6;
    for (int32_t i = 0; i < halfview; i++) {
        int32_t k = (i * 65536) / sightcols;
        double t = k / PROJECTION_DISTANCE;
        float alpha = static_cast<float>(std::atan(t));
        int16_t angle = static_cast<int16_t>(alpha * FINE_PER_RADIAN_F);
        columnAngle[halfview - 1 - i] = angle;
        columnAngle[halfview + i] = static_cast<int16_t>(-angle);
    }
}

void SetViewPoint()
{
    eyeangle = player->facing;
    eyefine = static_cast<int16_t>(eyeangle * 10);
    eyesin = sintab[eyeangle];
    eyecos = costab[eyeangle];
    eyex = player->posX - FixMul(focaloffset, eyecos);
    eyetilex = static_cast<int16_t>(eyex >> 16);
    eyey = player->posY + FixMul(focaloffset, eyesin);
    eyetiley = static_cast<int16_t>(eyey >> 16);
}
