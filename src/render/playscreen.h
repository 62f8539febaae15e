// The play screen around the 3-D view: the border in bordercolor with the bevel round the view,
// the status bar's picture and frame, and the bar's live elements (face, numbers, keys, weapon).
// Owns bordercolor.
//
// The elements are drawn from the latch pictures straight into the draw buffer, placed in the
// 320 x 40 design coordinates of the bar at the bottom of the screen. No element is drawn while
// the view is full-screen during a level (viewsizenum 21 with inLevel set), nor before the latches
// exist (the simulation runs without a screen in tests).
#pragma once

#include <cstdint>

// Latch pictures, counted from LATCHPICSTART.
enum : int32_t {
    LATCH_KNIFE = 0,  // 0..3: knife, pistol, machine gun, chain gun
    LATCH_KEYEMPTY = 4,
    LATCH_KEY1 = 5,
    LATCH_KEY2 = 6,
    LATCH_BLANK = 7,
    LATCH_DIGIT0 = 8,  // 8..17: digits 0..9
    LATCH_FACE = 18,   // 18 + 3 * row + frame
    LATCH_DEAD = 39,
    LATCH_GRIN = 40,
    LATCH_DARTDEAD = 41,
};

// The colour around the view and the status bar; 127 at start.
extern uint8_t bordercolor;
// The play screen: the status-bar picture with every element on it, around the view's border.
void DrawGameScreen();
// The border around a view of viewcols x viewrows and the surroundings of the status bar.
void DrawViewBorder();
// The border only beside and above and below the view, after a menu or message covered it.
void DrawViewBorderSides();
void DrawStatusFrame(uint8_t colour);
// Every live element of the status bar; the numbers stay away while a full-screen level runs.
void DrawStatusElements();
// The status bar over the bottom of a full-screen view, without its frame.
void DrawStatusOverlay();
// Draws the border of a view of size n without changing the current view or projection.
void PreviewViewSize(int32_t n);

// Screen position of bar position (x, y): the bar is centred, its left margin rounded down to a
// multiple of 8 pixels.
int32_t StatusScreenX(int32_t x);
int32_t StatusScreenY(int32_t y);

// A number right-aligned in `width` cells of 8 pixels from cell x on, row 16: blank cells before
// it, only its last `width` digits when it is wider.
void StatusNumber(int32_t x, int32_t width, int32_t value);
// Latch picture k at bar position (x, y).
void StatusPicture(int32_t x, int32_t y, int32_t k);
// Whether the face grins, as the game decides it (level set-up installs it); none, no grin.
extern bool (*faceGrins)();
// The face latch for the current health, glance and last attacker.
int32_t FaceLatch();

void ShowFace();
void ShowHealth();
void ShowLives();
void ShowScore();
void ShowAmmo();
void ShowKeys();
void ShowWeapon();
