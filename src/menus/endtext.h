// The end-text pages: after the victory screen, the episode's end text laid out page by page
// (textlayout.h) on the screen, paged through with the keyboard, mouse or joystick.
#pragma once

#include <cstdint>

#include "menus/textlayout.h"

// The layout's device for the screen: draws into the draw buffer in the first font, loads the
// pictures from the graphics archive, frames the pages with this edition's frame pictures.
extern const layoutdevice screenlayout;

// Shows the end text of gamerec.episode, then fades to black, clears the input and lets go of the
// victory song. A damaged text ends the program with its message.
void ShowEpisodeText();
// Lays out, shows and pages through `length` bytes of text until the player leaves with Escape
// or button 1. Forward: Return, Down, Right, Page Down, button 0; back: Up, Left, Page Up; a held
// control turns a page every PAGEREPEAT tics.
void BrowsePages(const uint8_t *text, uint32_t length);

inline constexpr uint32_t PAGEREPEAT = 20;
