// The control panel's settings menus: the sound devices, the mouse and joystick switches and the
// other switches of the controls, the sets of controls put in place in one step, the mouse
// sensitivity slider and the view size chooser (the binding editor is bindings_menu.h). A change
// takes effect at once; the configuration file keeps it when the program ends. Owns the sound and
// controls menus.
#pragma once

#include <cstdint>

#include "menus/panel.h"

// Sound menu entries: the three devices' choices, spacer rows between them.
enum : int32_t {
    SOUND_EFFECTSOFF,
    SOUND_PCSPEAKER,
    SOUND_EFFECTSADLIB,
    SOUND_DIGIOFF = 5,
    SOUND_SOUNDSOURCE,
    SOUND_SOUNDBLASTER,
    SOUND_MUSICOFF = 10,
    SOUND_MUSICADLIB,
    SOUND_COUNT,
};
extern menuinfo soundinfo;
extern menuitem soundmenu[SOUND_COUNT];

enum : int32_t {
    CONTROL_MOUSE,
    CONTROL_SENSITIVITY,
    CONTROL_JOYSTICK,
    CONTROL_CUSTOMIZE,
    CONTROL_MORE,
    CONTROL_ALWAYSRUN,
    CONTROL_MOUSEMOVES,
    CONTROL_INVERTMOUSE,
    CONTROL_MODERN,
    CONTROL_CLASSIC,
    CONTROL_COUNT,
};
extern menuinfo controlsinfo;
extern menuitem controlsmenu[CONTROL_COUNT];

// The menus; each returns 0 when the player backs out of it.
int32_t MN_SoundMenu(int32_t);
int32_t MN_ControlsMenu(int32_t);
// Cancelling restores the sensitivity the slider started from.
int32_t MN_SensitivityMenu(int32_t);
// Accepting a new size applies it (with a "Thinking..." box while the tables are rebuilt);
// cancelling keeps the old one.
int32_t MN_ViewSizeMenu(int32_t);

// Draws the sound menu with its entries gated by the devices found and the marks of the settings
// in force, and presents it.
void MN_PaintSound();
// Draws the controls menu with its entries gated by the devices found and the switches they
// depend on, and presents it.
void MN_PaintControls();
