// The binding editor of the control panel, in two screens of the same rows: which mouse buttons,
// joystick buttons and keys run, open, fire and strafe, with the keys that move; and which strafe
// left and right and turn, with the second keys that walk and open and the key of the map. Owns
// their menus and the names shown for the key codes.
#pragma once

#include <cstdint>

#include "menus/panel.h"

// Rows of the binding editor that can be chosen; the rows between them are spacers. The last row
// holds keys of its own: the movement keys on the first screen, the second keys on the other.
enum : int32_t { BINDROW_MOUSE = 0, BINDROW_JOYSTICK = 3, BINDROW_KEYS = 6, BINDROW_MOVE = 8, BINDROW_COUNT = 9 };
// The cursor of each screen; both run on the same rows.
extern menuinfo bindinginfo;
extern menuinfo morebindinginfo;
extern menuitem bindingmenu[BINDROW_COUNT];

// The name the editor shows for a key code; "?" for a code it has no name for.
const char *MN_KeyName(int32_t code);

// The two screens; each returns 0 when the player backs out of it.
int32_t MN_BindingsMenu(int32_t);
int32_t MN_MoreBindingsMenu(int32_t);
