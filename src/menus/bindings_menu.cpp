// The binding editor.
//
// Four rows of four columns: the mouse buttons, the joystick buttons and the keys that press the
// buttons of the screen's columns (run, open, fire and strafe on the first screen; strafe left and
// right, turn left and right on the other), and a row of keys of their own (the movement keys; the
// second keys that walk and open, and the map's key). Choosing a row lights it and boxes one
// cell; east and west move the box, and the row's trigger (a mouse or joystick button, or Return
// on the key rows) starts a capture, which blinks a "?" in the cell until the new button or key
// arrives. A key may serve several buttons; a mouse or joystick button serves one, so capturing
// one takes the button away from whichever mouse or joystick button held it before. Both screens
// are drawn by the same code from a table of what their columns stand for.
#include "menus/bindings_menu.h"

#include "game/play_loop.h"
#include "input/input_manager.h"
#include "platform/clock.h"
#include "resources/audio_chunks.h"
#include "resources/graphics_chunks.h"
#include "sound/sound_manager.h"
#include "video/text_window.h"
#include "video/pictures.h"

#include <cstdint>
#include <cstdio>

menuinfo bindinginfo = {8, 74, BINDROW_COUNT, -1, 0};
menuinfo morebindinginfo = {8, 74, BINDROW_COUNT, -1, 0};
menuitem bindingmenu[BINDROW_COUNT] = {
    {MENU_NORMAL, "", nullptr},   {MENU_INACTIVE, "", nullptr}, {MENU_INACTIVE, "", nullptr},
    {MENU_NORMAL, "", nullptr},   {MENU_INACTIVE, "", nullptr}, {MENU_INACTIVE, "", nullptr},
    {MENU_NORMAL, "", nullptr},   {MENU_INACTIVE, "", nullptr}, {MENU_NORMAL, "", nullptr},
};

// The row lit by the cursor, -1 none.
static int32_t litrow = -1;

namespace {

enum bindkind { BIND_MOUSE, BIND_JOYSTICK, BIND_KEYS, BIND_MOVE };

// One screen of the editor: its cursor, the button each column of the mouse, joystick and key
// rows stands for with the columns a mouse button may take, and the key each column of the last
// row holds.
struct bindpage {
    menuinfo *info;
    const char *buttonheads[4];
    int32_t buttons[4];
    bool mousecolumns[4];
    const char *keyheads[4];
    int32_t *keys[4];
};

// A mouse button cannot make the player run; turning is the mouse's own.
const bindpage firstpage = {
    &bindinginfo,
    {"Run", "Open", "Fire", "Strafe"},
    {BUTTON_RUN, BUTTON_USE, BUTTON_FIRE, BUTTON_STRAFE},
    {false, true, true, true},
    {"Left", "Right", "Frwd", "Bkwrd"},
    {&moveKeys[MOVE_LEFT], &moveKeys[MOVE_RIGHT], &moveKeys[MOVE_FORWARD], &moveKeys[MOVE_BACKWARD]},
};
const bindpage morepage = {
    &morebindinginfo,
    {"Strafe L", "Strafe R", "Turn L", "Turn R"},
    {BUTTON_STRAFELEFT, BUTTON_STRAFERIGHT, BUTTON_TURNLEFT, BUTTON_TURNRIGHT},
    {true, true, false, false},
    {"Frwd", "Bkwrd", "Open", "Map"},
    {&keyBindings[BUTTON_FORWARD], &keyBindings[BUTTON_BACKWARD], &secondUseKey, &mapKey},
};

// The screen being shown.
const bindpage *page = &firstpage;

// One key's name per character code 33 .. 126, the letters lower case.
struct charnames {
    char name[127][2];
};

constexpr charnames BuildCharNames()
{
    charnames n{};
    for (int c = 33; c < 127; c++)
        n.name[c][0] = static_cast<char>(c);
    return n;
}
constexpr charnames chars = BuildCharNames();

}  // namespace

const char *MN_KeyName(int32_t code)
{
    static const char *const fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    // Of the printable characters only '%' has no name.
    if (code >= 33 && code <= 126 && code != '%')
        return chars.name[code];
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return fkeys[code - SDLK_F1];
    switch (code) {
    case SDLK_BACKSPACE: return "BkSp";
    case SDLK_TAB: return "Tab";
    case SDLK_RETURN: return "Return";
    case SDLK_PAUSE: return "Pause";
    case SDLK_ESCAPE: return "Esc";
    case SDLK_SPACE: return "Space";
    case SDLK_KP_ENTER: return "Enter";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_RIGHT: return "Right";
    case SDLK_LEFT: return "Left";
    case SDLK_INSERT: return "Ins";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
    case SDLK_PAGEUP: return "PgUp";
    case SDLK_PAGEDOWN: return "PgDn";
    case SDLK_NUMLOCK: return "NumLk";
    case SDLK_CAPSLOCK: return "CapsLk";
    case SDLK_SCROLLOCK: return "ScrlLk";
    case SDLK_RSHIFT: return "RShft";
    case SDLK_LSHIFT: return "Shift";
    case SDLK_RCTRL: return "RCtrl";
    case SDLK_LCTRL: return "Ctrl";
    case SDLK_RALT: return "RAlt";
    case SDLK_LALT: return "Alt";
    case SDLK_PRINT: return "PrtSc";
    default: return "?";
    }
}

// Column c of every row starts here.
static int ColumnX(int32_t c)
{
    return 60 + 60 * c;
}

static void PrintAt(int x, int y, const char *s)
{
    penx = static_cast<uint16_t>(x);
    peny = static_cast<uint16_t>(y);
    VH_DrawPropString(s);
}

// Column c of the mouse or joystick row: the lowest button bound to the column's button, if any.
static void ButtonCell(const int32_t *bindings, int32_t c)
{
    for (int32_t j = 0; j < 4; j++)
        if (bindings[j] == page->buttons[c]) {
            char name[4];
            std::snprintf(name, sizeof name, "b%d", j);
            PrintAt(ColumnX(c), texty, name);
            return;
        }
}

static void MouseCell(int32_t c)
{
    ButtonCell(mouseBindings, c);
}

static void JoystickCell(int32_t c)
{
    ButtonCell(joyBindings, c);
}

// A key cell; an unbound key (0) shows nothing.
static void PrintKey(int32_t c, int32_t code)
{
    if (code)
        PrintAt(ColumnX(c), texty, MN_KeyName(code));
}

static void KeyCell(int32_t c)
{
    PrintKey(c, keyBindings[page->buttons[c]]);
}

static void MoveCell(int32_t c)
{
    PrintKey(c, *page->keys[c]);
}

static void PrintCells(void (*cell)(int32_t))
{
    for (int32_t c = 0; c < 4; c++)
        cell(c);
}

// The mouse and joystick rows can be chosen only while their device is switched on, and show
// grey while it is off.
static void DeviceRow(int32_t row, bool on, bool lit, void (*cell)(int32_t))
{
    inkcolour = lit ? C_HIGHLIGHT : C_TEXT;
    papercolour = C_BOX;
    bindingmenu[row].state = on ? MENU_NORMAL : MENU_INACTIVE;
    if (!on)
        inkcolour = C_DEACTIVE;
    PrintCells(cell);
}

static void MouseRow(bool lit)
{
    DeviceRow(BINDROW_MOUSE, usemouse, lit, MouseCell);
}

static void JoystickRow(bool lit)
{
    DeviceRow(BINDROW_JOYSTICK, usejoystick, lit, JoystickCell);
}

static void KeyRow(bool lit)
{
    inkcolour = lit ? C_HIGHLIGHT : C_TEXT;
    papercolour = C_BOX;
    PrintCells(KeyCell);
}

static void MoveRow(bool lit)
{
    inkcolour = lit ? C_HIGHLIGHT : C_TEXT;
    papercolour = C_BOX;
    PrintCells(MoveCell);
}

// The printer of each choosable row, by row.
static void (*RowPrinter(int32_t row))(bool)
{
    switch (row) {
    case BINDROW_MOUSE: return MouseRow;
    case BINDROW_JOYSTICK: return JoystickRow;
    case BINDROW_KEYS: return KeyRow;
    case BINDROW_MOVE: return MoveRow;
    default: return nullptr;
    }
}

static int RowY(int32_t row)
{
    return page->info->y + MENU_ROWSTEP * row;
}

static void RowBox()
{
    MN_BoxRect(5, texty - 1, 310, 13);
}

static void Headings(const char *const names[4])
{
    inkcolour = C_TEXT;
    papercolour = C_BOX;
    for (int32_t c = 0; c < 4; c++) {
        winx = textx = static_cast<uint16_t>(ColumnX(c));
        US_Write(names[c]);
    }
    winx = 0;
    US_Write("\n");
    RowBox();
}

static void PaintBindings()
{
    MN_Backdrop();
    winx = 0;
    winw = 320;
    MN_BottomBar();
    MN_Heading(HEADING_CAPTION, BINDINGTITLEPIC, 80, 0);

    inkcolour = C_MARKED;
    papercolour = C_BOX;
    texty = 48;
    US_CPrintLine("Mouse\n");
    Headings(page->buttonheads);
    MouseRow(false);
    US_Write("\n");

    inkcolour = C_MARKED;
    US_CPrintLine("Joystick/Game Pad\n");
    Headings(page->buttonheads);
    JoystickRow(false);
    US_Write("\n");

    inkcolour = C_MARKED;
    US_CPrintLine("Keyboard\n");
    Headings(page->buttonheads);
    KeyRow(false);
    US_Write("\n");

    Headings(page->keyheads);
    MoveRow(false);

    if (page->info->position < 0)
        for (int16_t row = 0; row < BINDROW_COUNT; row++)
            if (bindingmenu[row].state != MENU_INACTIVE) {
                page->info->position = row;
                break;
            }
    VH_Present();
    MN_FadeIn();
}

// The frame lines of a row's box and the backdrop around it where the cursor picture lay.
static void RestoreRowLines(int32_t row)
{
    const int y = 72 + MENU_ROWSTEP * row;
    VH_Bar(7, y + 1, 26, 1, C_DEACTIVE);
    VH_Bar(7, y + 14, 26, 1, C_BORDERDARK);
    VH_Bar(7, y, 26, 1, C_BACKDROP);
    VH_Bar(7, y + 15, 26, 1, C_BACKDROP);
}

static void PrintRow(int32_t row, bool lit)
{
    void (*print)(bool) = RowPrinter(row);
    if (!print)
        return;
    texty = static_cast<uint16_t>(RowY(row));
    print(lit);
}

static void BindingCursor(int32_t row)
{
    RestoreRowLines(row);
    PrintRow(row, true);
    if (litrow >= 0) {
        RestoreRowLines(litrow);
        if (litrow != row)
            PrintRow(litrow, false);
    }
    litrow = row;
}

// Stores `button` on mouse or joystick button `to`, taking it from the lowest one that had it.
static void MoveButton(int32_t *bindings, int32_t to, int32_t button)
{
    for (int32_t j = 0; j < 4; j++)
        if (bindings[j] == button) {
            bindings[j] = -1;
            break;
        }
    bindings[to] = button;
}

// Blinks a "?" in the cell at x until the new binding for `column` arrives or the capture is
// cancelled; `control` is the reading that started it.
static void Capture(bindkind kind, int32_t column, int x, ctlrec control)
{
    uint32_t t0 = MN_Tics();
    bool shown = false;
    inkcolour = 0;
    papercolour = C_TEXT;
    if (kind == BIND_KEYS || kind == BIND_MOVE)
        IN_ResetKeys();
    const int32_t button = page->buttons[column];
    for (;;) {
        if (MN_Tics() - t0 > 10) {
            if (shown) {
                PrintAt(x, texty, "?");
                SD_PlaySound(SND_BLINK);
            } else {
                VH_Bar(x, texty + 1, 58, 10, C_TEXT);
            }
            shown = !shown;
            VH_Present();
            t0 = MN_Tics();
        } else {
            PF_Delay(5);
        }

        bool captured = false;
        switch (kind) {
        case BIND_MOUSE:
            if (mouseavailable) {
                const uint32_t mask = IN_ReadMouseButtons();
                const int32_t m = mask == MOUSE_LEFT ? 0 : mask == MOUSE_RIGHT ? 1 : mask == MOUSE_MIDDLE ? 2 : -1;
                if (m >= 0) {
                    MoveButton(mouseBindings, m, button);
                    captured = true;
                    SD_PlaySound(SND_CAPTURED);
                }
            }
            break;
        case BIND_JOYSTICK:
            for (int32_t j = 0; j < 4; j++)
                if (control.button[j]) {
                    MoveButton(joyBindings, j, button);
                    captured = true;
                    SD_PlaySound(SND_CAPTURED);
                    break;
                }
            break;
        case BIND_KEYS:
        case BIND_MOVE:
            if (lastkey && lastkey != SDLK_ESCAPE) {
                if (kind == BIND_KEYS)
                    keyBindings[button] = lastkey;
                else
                    *page->keys[column] = lastkey;
                SD_PlaySound(SND_CHOOSE);
                captured = true;
                IN_ResetKeys();
            }
            break;
        }

        // On the joystick row button 1 is a button to bind, not a way out.
        if (keydown[SDLK_ESCAPE] || (control.button[1] && kind != BIND_JOYSTICK)) {
            SD_PlaySound(SND_BACK);
            return;
        }
        if (captured)
            return;
        MN_ReadControls(&control);
    }
}

// Edits the bindings of one row on text line `line` until the player leaves it.
static void EditBindingRow(int32_t line, const bool allowed[4], void (*rowprint)(bool), void (*cellprint)(int32_t),
                           bindkind kind)
{
    SD_PlaySound(SND_CHOOSE);
    texty = static_cast<uint16_t>(48 + MENU_ROWSTEP * line);
    IN_ResetKeys();
    int32_t column = 0;
    while (!allowed[column])
        column++;
    bool redraw = true;
    const bool buttonrow = kind == BIND_MOUSE || kind == BIND_JOYSTICK;
    for (;;) {
        const int x = ColumnX(column);
        if (redraw) {
            RowBox();
            rowprint(true);
            VH_Bar(x - 2, texty, 60, 11, C_TEXT);
            MN_FrameRect(x - 2, texty, 60, 11, C_BORDERDARK, C_DEACTIVE);
            MN_FrameRect(x - 2, texty, 60, 11, 0, C_HIGHLIGHT);
            inkcolour = 0;
            papercolour = C_TEXT;
            cellprint(column);
            textx = static_cast<uint16_t>(x);
            inkcolour = C_TEXT;
            papercolour = C_BOX;
            VH_Present();
            MN_WaitControlsUp();
            redraw = false;
        }

        PF_Delay(5);
        ctlrec control;
        MN_ReadControls(&control);
        // The keyboard's button keys must not start a capture on the mouse and joystick rows.
        if (buttonrow && (keydown[SDLK_RETURN] || keydown[SDLK_LCTRL] || keydown[SDLK_LALT])) {
            IN_ResetKeys();
            control.button[0] = control.button[1] = 0;
        }

        const bool start = buttonrow ? control.button[0] || control.button[1] || control.button[2] || control.button[3]
                                     : lastkey == SDLK_RETURN;
        if (start) {
            Capture(kind, column, x, control);
            inkcolour = C_TEXT;
            papercolour = C_BOX;
            redraw = true;
            MN_WaitControlsUp();
            continue;
        }

        const bool leaving = control.button[1] || keydown[SDLK_ESCAPE];
        if (control.dir == CTL_EAST || control.dir == CTL_WEST) {
            const int32_t step = control.dir == CTL_EAST ? 1 : 3;
            do
                column = (column + step) % 4;
            while (!allowed[column]);
            SD_PlaySound(SND_STEP);
            // However long the direction is held, it moves one column.
            MN_WaitDirectionUp(UINT32_MAX);
            IN_ResetKeys();
            redraw = true;
        } else if (control.dir == CTL_NORTH || control.dir == CTL_SOUTH) {
            break;
        }
        if (leaving)
            break;
    }
    SD_PlaySound(SND_BACK);
    MN_WaitControlsUp();
    RowBox();
}

// Runs the editor on screen `shown` until the player backs out.
static void RunBindings(const bindpage *shown)
{
    static const bool allcolumns[4] = {true, true, true, true};
    page = shown;
    litrow = -1;
    PaintBindings();
    for (;;) {
        const int32_t r = MN_RunMenu(page->info, bindingmenu, BindingCursor);
        if (r < 0)
            break;
        switch (r) {
        case BINDROW_MOUSE:
            EditBindingRow(2, page->mousecolumns, MouseRow, MouseCell, BIND_MOUSE);
            MouseRow(true);
            break;
        case BINDROW_JOYSTICK:
            EditBindingRow(5, allcolumns, JoystickRow, JoystickCell, BIND_JOYSTICK);
            JoystickRow(false);
            break;
        case BINDROW_KEYS:
            EditBindingRow(8, allcolumns, KeyRow, KeyCell, BIND_KEYS);
            KeyRow(false);
            break;
        case BINDROW_MOVE:
            EditBindingRow(10, allcolumns, MoveRow, MoveCell, BIND_MOVE);
            MoveRow(false);
            break;
        default:
            break;
        }
    }
    MN_FadeOut();
}

int32_t MN_BindingsMenu(int32_t)
{
    RunBindings(&firstpage);
    return 0;
}

int32_t MN_MoreBindingsMenu(int32_t)
{
    RunBindings(&morepage);
    return 0;
}
