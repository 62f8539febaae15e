// View geometry: the trigonometric tables, the wall-face page tables, the place and size of the
// 3-D view on the screen, the projection constants and per-column ray angles, and the eye of the
// frame being drawn. Owns every table and variable declared here.
#pragma once

#include <cstdint>

constexpr int32_t ANGLES = 360;        // whole degrees to a turn
constexpr int32_t FINEANGLES = 3600;   // tenths of a degree to a turn
constexpr int32_t TILEGLOBAL = 0x10000;
// How far the eye stands behind the player's centre, against the view direction.
constexpr int32_t focaloffset = 0x5700;
// Nearest distance along the view direction at which walls and sprites are projected.
constexpr int32_t MINDIST = 0x5800;

// sintab by degree 0..449; costab[a] is sintab[a + 90].
extern int32_t sintab[450];
extern int32_t *const costab;
// tantab by fine angle 0..899 (a quarter turn).
extern int32_t tantab[900];

// Wall page of wall code t on faces met across horizontal grid lines (2t - 2) and across
// vertical grid lines (2t - 1); entry 0 of both is 0.
extern int16_t facePageEW[64];
extern int16_t facePageNS[64];

extern int32_t viewsizenum;
extern int32_t viewcols;
extern int32_t viewrows;
extern int16_t viewmidx;
extern int32_t aimwindow;
extern int32_t viewleft;
extern int32_t viewtop;
extern int32_t viewoffset;
extern int32_t projscale;
extern int32_t heightfactor;

// The eye of the current frame, valid from SetViewPoint to the end of the frame.
extern int16_t eyeangle;
extern int16_t eyefine;
extern int32_t eyesin;
extern int32_t eyecos;
extern int32_t eyex;
extern int32_t eyey;
extern int16_t eyetilex;
extern int16_t eyetiley;

// The rounding 16.16 product.
inline int32_t FixMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) * b + 0x8000) >> 16);
}

void BuildTrigTables();
void BuildFacePageTables();
// n is 4..21: 21 fills the screen, 20 is full width above the status bar, 4..19 a centred view.
void ApplyViewSize(int32_t n);
bool SetViewWindow(uint32_t width, uint32_t height);
void ComputeProjection();
// Draws the border of a view of size n without changing the current view or projection.
void PreviewViewSize(int32_t n);
void SetViewPoint();
