// View geometry: the wall-face page tables, the place and size of the 3-D view on the screen,
// the projection constants and per-column ray angles, and SetViewPoint, which puts the frame's
// eye behind the player. Owns every table and variable declared here.
#pragma once

#include <cstdint>

// How far the eye stands behind the player's centre, against the view direction.
constexpr int32_t focaloffset = 0x5700;
// Nearest distance along the view direction at which walls and sprites are projected.
constexpr int32_t MINDIST = 0x5800;

// Wall page of wall code t on faces met across horizontal grid lines (2t - 2) and across
// vertical grid lines (2t - 1); entry 0 of both is 0.
extern int16_t facePageEW[64];
extern int16_t facePageNS[64];

extern int32_t viewsizenum;
extern int32_t viewcols;
extern int32_t viewrows;
// The width of the view the game sees through: the view of the same size and height that a
// screen of the design's shape would show. The projection is that view's, and only the columns of
// its window, centred in the view (sightleft .. sightleft + sightcols - 1), tell the game what the
// player sees and aims at; the columns beside it are drawn and nothing more. Equal to viewcols but
// on a widescreen view wider than that shape.
extern int32_t sightcols;
extern int32_t sightleft;
extern int16_t viewmidx;
extern int32_t aimwindow;
extern int32_t viewleft;
extern int32_t viewtop;
extern int32_t viewoffset;
extern int32_t projscale;
extern int32_t heightfactor;

void BuildFacePageTables();
// n is 4..21: 21 fills the screen, 20 is full width above the status bar, 4..19 a centred view.
void ApplyViewSize(int32_t n);
// The view of size n below 21 before rounding: full width above the status bar for 20, and
// 16n x 8n design pixels for 4..19; on a widescreen, n / 20 of size 20 both ways.
void ViewSizeOf(int32_t n, uint32_t &width, uint32_t &height);
bool SetViewWindow(uint32_t width, uint32_t height);
void ComputeProjection();
// Sets the eye of the frame (world/level.h): the player's angle, focaloffset behind his centre.
void SetViewPoint();
