// The binding editor of the control panel: which mouse buttons, joystick buttons, keys and
// movement keys run, open, fire and strafe, or move the player. Owns its menu and the names shown
// for the key codes.
#pragma once

#include <cstdint>

#include "menus/panel.h"

// Rows of the binding editor that can be chosen; the rows between them are spacers.
enum : int32_t { BINDROW_MOUSE = 0, BINDROW_JOYSTICK = 3, BINDROW_KEYS = 6, BINDROW_MOVE = 8, BINDROW_COUNT = 9 };
extern menuinfo bindinginfo;
extern menuitem bindingmenu[BINDROW_COUNT];

// The button (BUTTON_RUN, BUTTON_USE, BUTTON_FIRE, BUTTON_STRAFE) shown in each column, and the
// movement key (MOVE_LEFT, MOVE_RIGHT, MOVE_FORWARD, MOVE_BACKWARD) of each movement column.
extern const int32_t buttoncolumns[4];
extern const int32_t movecolumns[4];

// The name the editor shows for a key code; "?" for a code it has no name for.
const char *MN_KeyName(int32_t code);

// Returns 0 when the player backs out of it.
int32_t MN_BindingsMenu(int32_t);
