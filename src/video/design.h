// Where the 320 x 200 design lies on the screen, and what fills the screen around it. Every screen
// but the 3-D view is drawn in design pixels, each a scaleFactor square. On a widescreen the design
// stands in the middle: its left edge on a multiple of 8 pixels, as the status bar's pieces are,
// and its grid of squares ending on the screen's last row, so that the status bar, drawn from the
// bottom, lies on design rows too. The screens drawn in the design alone (menus, pictures, texts)
// have the rest of the screen filled with their edge colour when they are presented; the play
// screen draws the whole screen itself. Owns which of the two the screen is.
#pragma once

#include <cstdint>

// The screen pixel of design pixel (0, 0): (0, 0) unless a widescreen centres the design.
int32_t VL_DesignLeft();
int32_t VL_DesignTop();
// Design rows from the design's top to the screen's last row: screenHeight / scaleFactor without a
// widescreen, 200 and the whole squares below the design with one.
int32_t VL_DesignHeight();
// The screen column of design column x and the screen row of design row y.
int32_t VL_DesignX(int32_t x);
int32_t VL_DesignY(int32_t y);

// true: the screen shows the design alone, and the presents fill what lies around it with the
// colour seen most along its edge. false (at start and for the play screen): the presents leave
// the screen as it was drawn.
void VL_SurroundDesign(bool surround);
// Fills the screen around the design when the current screen asks for it; VH_Present does it
// before every present.
void VL_FillAroundDesign();
