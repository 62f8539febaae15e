// The control panel: the menus the player opens with Escape and the function keys, the menu
// records and cursor driver every menu runs on, the boxes, message boxes and yes/no questions the
// menus and the screens around the game draw, the menu music and the menu fades.
#pragma once

#include <cstdint>

struct menuitem {
    int16_t state;  // MENU_INACTIVE .. MENU_UNAVAILABLE
    char text[36];  // may hold a line feed; empty for spacer rows
    int32_t (*routine)(int32_t);
};

// The item states; each also picks the entry's colours.
enum : int16_t { MENU_INACTIVE, MENU_NORMAL, MENU_MARKED, MENU_UNAVAILABLE };

struct menuinfo {
    int16_t x, y;      // cursor column (its low three bits cleared for the cursor) and first text row
    int16_t count;
    int16_t position;  // -1 lets the painter pick the first active entry
    int16_t indent;    // texts start at x + indent
};

// Entries are this many design pixels apart.
inline constexpr int MENU_ROWSTEP = 13;

// The control panel's colours, indices of the base palette. Under the cursor an entry takes the
// HIGHLIGHT colour of its state; an inactive one stays C_DEACTIVE.
enum : uint8_t {
    C_BACKDROP = 41,               // the screen behind the boxes
    C_BOX = 45,                    // inside a box: the paper of its entries
    C_TEXT = 23,                   // a normal entry; the inside of message boxes and raised cells
    C_DEACTIVE = 43,               // an inactive entry; the top and left edge of a box
    C_BORDERDARK = 35,             // the bottom and right edge of a box
    C_BAND = 0,                    // the title band behind a screen's caption
    C_BANDLINE = 44,               // the line along the foot of the title band
    C_HIGHLIGHT = 19,              // a normal entry under the cursor; the inner top and left edge of a
                                   // message box
    C_MARKED = 74,                 // a marked entry; captions printed in text
    C_MARKEDHIGHLIGHT = 71,        // a marked entry under the cursor; the captions of the episode,
                                   // difficulty and jukebox screens
    C_UNAVAILABLE = 107,           // an entry shown but not to be had (an episode not in the set)
    C_UNAVAILABLEHIGHLIGHT = 103,
};

enum : int32_t {
    MAIN_NEWGAME,
    MAIN_SOUND,
    MAIN_CONTROL,
    MAIN_LOADGAME,
    MAIN_SAVEGAME,
    MAIN_VIEWSIZE,
    MAIN_SCORES,
    MAIN_BACK,
    MAIN_QUIT,
    MAIN_COUNT,
};
extern menuinfo mainmenuinfo;
extern menuitem mainmenu[MAIN_COUNT];

extern bool leavepanel;
extern int32_t menusong;
extern int32_t previtem;
extern bool staleitem;
extern int32_t musicpausestate;

// Opens the control panel with the key that asked for it (0, Escape, or F1 .. F10) and returns
// when it closes.
void MN_Open(int32_t key);
void MN_Begin();
void MN_End();
void MN_PaintMain();
void MN_PaintItems(const menuinfo *info, const menuitem *items);
// Runs the cursor on a menu until an entry is chosen (its position; its routine has run) or the
// menu is backed out of (-1). The callback, if any, gets the position whenever the cursor is drawn.
int32_t MN_RunMenu(menuinfo *info, menuitem *items, void (*callback)(int32_t));
// The control panel's clock: 70 tics a second.
uint32_t MN_Tics();
// Waits, re-reading the controls every 5 ms, until no direction is held or `tics` have passed.
void MN_WaitDirectionUp(uint32_t tics);
// The Pause key inside a menu: stops the music, or lets it go on, turn about.
void MN_CheckPauseKey();
void MN_MessageBox(const char *text);
bool MN_AskYesNo(const char *text);
// Starts `song` afresh and returns where the stopped song was (16-bit words).
int32_t MN_StartMusic(int32_t song);
void MN_FrameRect(int x, int y, int w, int h, uint8_t bottomright, uint8_t topleft);
void MN_BoxRect(int x, int y, int w, int h);
void MN_Backdrop();
void MN_TitleBand();
// What a heading picture heads: a whole screen (its caption, standing on the title band) or a group
// of entries (standing over the box that holds them).
enum : int32_t { HEADING_CAPTION, HEADING_GROUP };
// Draws heading picture `picture` of the given kind with its top at y. Every heading picture of
// the menus is placed here. A caption stands with its left edge at x, on the title band drawn
// first. A group's heading is centred over its box, the `span` columns from x, as nearly as the
// columns a picture can stand on (multiples of 8) allow.
void MN_Heading(int32_t kind, int picture, int x, int y, int span = 0);
void MN_FadeOut();
void MN_FadeIn();
// The bottom bar every menu screen carries.
void MN_BottomBar();
// Switches the main menu's entry 6 between "End Game" (while a game runs) and "View Scores", and
// makes "Save Game" choosable only while a game runs. MN_Begin also sets "Save Game" every time
// the panel opens: choosable while a level is in play.
void MN_SetGameInProgress(bool inProgress);
