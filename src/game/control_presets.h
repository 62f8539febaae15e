// Whole sets of controls put in place in one step, as the Control menu offers them: the classic
// set, which is the compiled-in bindings, and the modern set on top of it. Either also switches
// off always-run and the mouse's walking, and takes the mouse into use where there is one.
#pragma once

// The compiled-in bindings, the map on M.
void UseClassicControls();
// W and S walk, A and D strafe, the arrow keys turn (up and down walk), E and Space open, Ctrl and
// the left mouse button fire, Shift runs, the mouse turns and does not walk; everything else
// classic.
void UseModernControls();
