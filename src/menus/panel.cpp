// The control panel framework: the main menu and its loop, the cursor driver, the drawing helpers,
// the message box and yes/no question, the menu music and fades. Owns the main menu's records and
// the panel's state between openings.
#include "menus/panel.h"

#include "game/game_loop.h"
#include "input/input_manager.h"
#include "menus/game_menus.h"
#include "menus/settings_menus.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/audio_chunks.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "sound/sound_manager.h"
#include "video/design.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"

#include <cstring>

// Draws and runs the panel's menus on top of the video, input and sound layers. MN_Open switches
// to the menu song, loads the graphics through MN_Begin, then either calls the single menu a
// function key names or loops over MN_PaintMain and MN_RunMenu until the panel is left, and MN_End
// drops the pictures again. MN_RunMenu drives a menu from its menuinfo and menuitem records,
// calling an entry's routine itself and handing entries without one back to the caller. Painting
// goes through the shared window, pen, ink and paper variables, so each helper sets those it needs
// first.
static const uint8_t itemcolours[4] = {C_DEACTIVE, C_TEXT, C_MARKED, C_UNAVAILABLE};
// Both tables are indexed by an item's state, so their order must follow the enum from
// MENU_INACTIVE to MENU_UNAVAILABLE.
static const uint8_t cursorcolours[4] = {C_DEACTIVE, C_HIGHLIGHT, C_MARKEDHIGHLIGHT, C_UNAVAILABLEHIGHLIGHT};

// The menu graphics MN_Begin loads: the menu pictures from the title to the last spare one.
static constexpr int FIRSTMENUPIC = MENUTITLEPIC;
static constexpr int LASTMENUPIC = MENUSPAREPIC3;
// The chunk that goes with curfont = 1; load it before that font is selected.
static constexpr int MENUFONT = FONTCHUNK + 1;

// Cursor blink half periods in tics: the second frame shows briefly, the first one long.
static constexpr uint32_t BLINK_SHORT = 8;
static constexpr uint32_t BLINK_LONG = 70;
// Holding a direction moves on to the next entry after this many tics.
static constexpr uint32_t REPEAT_TICS = 20;

// Texts start at column 76 + 24 = 100, while the cursor stands at 76 with its low three bits
// cleared, 72.
menuinfo mainmenuinfo = {76, 55, MAIN_COUNT, 0, 24};
// Save Game is active only while a game runs.
menuitem mainmenu[MAIN_COUNT] = {
    {MENU_NORMAL, "New Game", MN_PlayMenu},
    {MENU_NORMAL, "Sound", MN_SoundMenu},
    {MENU_NORMAL, "Control", MN_ControlsMenu},
    {MENU_NORMAL, "Load Game", MN_LoadMenu},
    {MENU_INACTIVE, "Save Game", MN_SaveMenu},
    {MENU_NORMAL, "Change View", MN_ViewSizeMenu},
    {MENU_NORMAL, "View Scores", MN_ShowScores},
    {MENU_NORMAL, "Back to Demo", nullptr},
    {MENU_NORMAL, "Quit", nullptr},
};

// Ends MN_Open's loop. When it is set while an entry's routine runs, the main menu is not painted
// again on return.
bool leavepanel;
int32_t menusong;
// Where the previous MN_RunMenu ended, shared by all menus; -1 matches no entry, so the first run
// always counts as a move.
int32_t previtem = -1;
bool staleitem = true;
// 1 while the next Pause press is to stop the music, 0 while it is to let it go on.
int32_t musicpausestate = 1;

uint32_t MN_Tics()
{
    // Milliseconds to tics: 1000 * 7 / 100 = 70. Multiplying first keeps short times from being
    // rounded away.
    return PF_GetTicks() * 7 / 100;
}

void MN_WaitDirectionUp(uint32_t tics)
{
    // The controls are read at least once, even with tics at 0.
    const uint32_t start = MN_Tics();
    ctlrec control;
    do {
        PF_Delay(5);
        MN_ReadControls(&control);
    } while (control.dir != CTL_NONE && MN_Tics() - start < tics);
}

void MN_FadeOut()
{
    VL_FadeDown(43, 10);
}

void MN_FadeIn()
{
    VL_FadeUp(10);
}

void MN_Backdrop()
{
    VL_SurroundDesign(true);
    VH_Bar(0, 0, 320, 200, C_BACKDROP);
}

void MN_TitleBand()
{
    VH_Bar(0, 10, 320, 24, C_BAND);
    // Drawn after the band, which covers rows 10 to 33 and would otherwise paint over it.
    VH_Bar(0, 32, 320, 1, C_BANDLINE);
}

void MN_Heading(int32_t kind, int picture, int x, int y, int span)
{
    if (kind == HEADING_CAPTION) {
        MN_TitleBand();
    } else {
        const int centred = x + (span - VH_PictureSize(picture).width) / 2;
        // Rounds to the nearest multiple of 8. A picture 80 wide over the span of 178 from 68
        // would centre at 68 + 49 = 117, and (117 + 4) & ~7 gives 120.
        x = (centred + 4) & ~7;
    }
    VH_DrawPic(x, y, picture);
}

void MN_FrameRect(int x, int y, int w, int h, uint8_t bottomright, uint8_t topleft)
{
    // The edges run from x to x + w and y to y + h inclusive, so the frame is one pixel wider and
    // higher than w by h. The bottom and right edges come last and take the top right and bottom
    // left corners.
    VH_Bar(x, y, w + 1, 1, topleft);
    VH_Bar(x, y, 1, h + 1, topleft);
    VH_Bar(x, y + h, w + 1, 1, bottomright);
    VH_Bar(x + w, y, 1, h + 1, bottomright);
}

void MN_BoxRect(int x, int y, int w, int h)
{
    VH_Bar(x, y, w, h, C_BOX);
    MN_FrameRect(x, y, w, h, C_BORDERDARK, C_DEACTIVE);
}

void MN_BottomBar()
{
    VH_DrawPic(112, 184, MENUBOTTOMBARPIC);
}

void MN_SetGameInProgress(bool inProgress)
{
    menuitem &scores = mainmenu[MAIN_SCORES];
    std::strcpy(scores.text, inProgress ? "End Game" : "View Scores");
    // The missing routine is what tells MN_Open that this entry now means "End Game".
    scores.routine = inProgress ? nullptr : MN_ShowScores;
    mainmenu[MAIN_SAVEGAME].state = inProgress ? MENU_NORMAL : MENU_INACTIVE;
}

int32_t MN_StartMusic(int32_t song)
{
    menusong = song;
    int32_t position = SD_StopMusic();
    // The chunk dropped is that of the song about to start, which may also be the one just
    // playing; hence the stop comes first.
    if (audiochunks[MUSICCHUNK + song])
        CA_DropAudioChunk(MUSICCHUNK + song);
    SD_BeginMusic(MUSICCHUNK + song);
    return position;
}

void MN_Begin()
{
    CA_LoadGrChunk(MENUFONT);
    for (int chunk = FIRSTMENUPIC; chunk <= LASTMENUPIC; chunk++)
        CA_LoadGrChunk(chunk);
    // MN_MessageBox centres its box on winh, so this puts message boxes in the middle of the 200
    // design rows.
    winh = 200;
    inkcolour = C_TEXT;
    papercolour = C_BOX;
    curfont = 1;
    if (screenHeight % 200)
        VL_FillScreen(0);
    // Set afresh each time, so that a game ended and then kept (F7 answered no) can be saved.
    mainmenu[MAIN_SAVEGAME].state = inLevel ? MENU_NORMAL : MENU_INACTIVE;
    if (!inLevel)
        CA_LoadSoundSet(effectmode);
    if (mousegrabbed)
        IN_RecenterMouse();
}

void MN_End()
{
    // Only the pictures go; the menu font stays loaded. The test passes over chunks that are
    // already gone.
    for (int chunk = FIRSTMENUPIC; chunk <= LASTMENUPIC; chunk++)
        if (grchunks[chunk])
            CA_DropGrChunk(chunk);
    curfont = 0;
}

// Prints entry i's text at its place in `colour`.
static void PrintItem(const menuinfo *info, const menuitem *items, int32_t i, uint8_t colour)
{
    winx = textx = static_cast<uint16_t>(info->x + info->indent);
    texty = static_cast<uint16_t>(info->y + MENU_ROWSTEP * i);
    inkcolour = colour;
    US_Write(items[i].text);
}

void MN_PaintItems(const menuinfo *info, const menuitem *items)
{
    winx = textx = static_cast<uint16_t>(info->x + info->indent);
    winy = texty = static_cast<uint16_t>(info->y);
    winw = 320;
    winh = 200;
    for (int32_t i = 0; i < info->count; i++) {
        papercolour = C_BOX;
        const int16_t state = items[i].state;
        // The state indexes the colour tables unchecked and must be 0 to 3. With a position of -1
        // no entry is highlighted here.
        PrintItem(info, items, i, i == info->position ? cursorcolours[state] : itemcolours[state]);
        if (state == MENU_INACTIVE)
            inkcolour = C_TEXT;
        // The line feed does not place the next row: PrintItem sets the pen afresh for each entry.
        US_Write("\n");
    }
}

void MN_PaintMain()
{
    MN_Backdrop();
    MN_BottomBar();
    MN_Heading(HEADING_CAPTION, MENUTITLEPIC, 80, 0);
    MN_BoxRect(68, 52, 178, 123);
    menuitem &back = mainmenu[MAIN_BACK];
    // Set at every painting, since a game may have started or ended since the last one. The nine
    // rows end with the one at 55 + 8 * 13 = 159, inside the box that reaches down to 175.
    std::strcpy(back.text, inLevel ? "Back to Game" : "Back to Demo");
    back.state = inLevel ? MENU_MARKED : MENU_NORMAL;
    MN_PaintItems(&mainmenuinfo, mainmenu);
    VH_Present();
}

static void EraseCursor(int cx, int cy)
{
    // Covers columns cx - 1 to cx + 23, so a menu's indent must keep its texts to the right of
    // that. In the main menu this clears 71 to 95 and the texts start at 100.
    VH_Bar(cx - 1, cy, 25, 16, C_BOX);
}

static void SetCursor(const menuinfo *info, const menuitem *items, int cx, int *cy, int32_t newpos, int base,
                      void (*callback)(int32_t))
{
    // *cy is still the old place here, possibly the half step MN_RunMenu has just drawn; it is
    // worked out anew from base afterwards, so no error adds up.
    EraseCursor(cx, *cy);
    *cy = base + MENU_ROWSTEP * newpos;
    VH_DrawPic(cx, *cy, MENUCURSOR1PIC);
    papercolour = C_BOX;
    PrintItem(info, items, newpos, cursorcolours[items[newpos].state]);
    // Called before the screen is presented, so that what it draws appears together with the moved
    // cursor.
    if (callback)
        callback(newpos);
    VH_Present();
    SD_PlaySound(4);
}

// The first entry after pos (wrapping) that is not inactive and starts with `letter`, or -1.
static int32_t FindLetter(const menuinfo *info, const menuitem *items, int32_t pos, uint8_t letter)
{
    // Stops short of a full round, so pos itself is never found and pressing a letter again goes
    // on to the next match. With Save Game active, S leads from Sound (1) to Save Game (4), and
    // from there to (4 + 6) % 9 = 1.
    for (int32_t step = 1; step < info->count; step++) {
        int32_t i = (pos + step) % info->count;
        if (items[i].state != MENU_INACTIVE && static_cast<uint8_t>(items[i].text[0]) == letter)
            return i;
    }
    return -1;
}

// The next active entry from pos in direction `step` (+1 or -1), wrapping.
static int32_t NextActive(const menuinfo *info, const menuitem *items, int32_t pos, int32_t step)
{
    // Adding count keeps the remainder from going negative: up from entry 0 of 9 gives (0 - 1 + 9)
    // % 9 = 8. The menu must have at least one entry that is not inactive, as only that ends the
    // loop; if it is the only one, pos comes back unchanged.
    do
        pos = (pos + step + info->count) % info->count;
    while (items[pos].state == MENU_INACTIVE);
    return pos;
}

void MN_CheckPauseKey()
{
    if (!pausepressed)
        return;
    if (musicpausestate)
        SD_StopMusic();
    else
        SD_ContinueMusic();
    musicpausestate ^= 1;
    PF_Delay(24);
    IN_ResetKeys();
    // Cleared so that one press switches the music once.
    pausepressed = false;
}

int32_t MN_RunMenu(menuinfo *info, menuitem *items, void (*callback)(int32_t))
{
    const int cx = info->x & ~7;
    const int base = info->y - 2;
    int32_t pos = info->position;
    // A position out of range starts the search at the last entry, so that the step forward wraps
    // to 0 and finds the first active one. An inactive position moves on to the next active entry.
    if (pos < 0 || pos >= info->count || items[pos].state == MENU_INACTIVE)
        pos = NextActive(info, items, pos < 0 || pos >= info->count ? info->count - 1 : pos, 1);
    int cy = base + MENU_ROWSTEP * pos;
    VH_DrawPic(cx, cy, MENUCURSOR1PIC);
    papercolour = C_BOX;
    // Set even if the entry is not printed now, because the way out prints it in whatever ink is
    // current.
    inkcolour = cursorcolours[items[pos].state];
    if (staleitem)
        PrintItem(info, items, pos, inkcolour);
    if (callback)
        callback(pos);
    VH_Present();

    int frame = MENUCURSOR1PIC;
    uint32_t interval = BLINK_SHORT;
    uint32_t t0 = MN_Tics();
    // Keeps the key that led here from choosing or leaving at once.
    IN_ResetKeys();

    bool chosen = false;
    for (;;) {
        if (MN_Tics() - t0 > interval) {
            t0 = MN_Tics();
            if (frame == MENUCURSOR1PIC) {
                frame = MENUCURSOR2PIC;
                interval = BLINK_SHORT;
            } else {
                frame = MENUCURSOR1PIC;
                interval = BLINK_LONG;
            }
            VH_DrawPic(cx, cy, frame);
            if (callback)
                callback(pos);
            VH_Present();
        } else {
            PF_Delay(5);
        }

        MN_CheckPauseKey();

        if (lastchar) {
            // Entry texts start with capitals, so 's' (115) is looked up as 'S' (83).
            uint8_t letter = lastchar >= 'a' ? static_cast<uint8_t>(lastchar - 32) : lastchar;
            int32_t found = FindLetter(info, items, pos, letter);
            if (found >= 0) {
                EraseCursor(cx, cy);
                papercolour = C_BOX;
                PrintItem(info, items, pos, itemcolours[items[pos].state]);
                VH_Present();
                SetCursor(info, items, cx, &cy, found, base, callback);
                pos = found;
                IN_ResetKeys();
            }
        }

        ctlrec control;
        MN_ReadControls(&control);
        if (control.dir == CTL_NORTH || control.dir == CTL_SOUTH) {
            const int32_t step = control.dir == CTL_NORTH ? -1 : 1;
            EraseCursor(cx, cy);
            papercolour = C_BOX;
            PrintItem(info, items, pos, itemcolours[items[pos].state]);
            VH_Present();
            const int32_t neighbour = pos + step;
            // Only a move to the directly adjoining row shows the cursor halfway, 6 of the 13
            // pixels on. Wrapping round or passing over an inactive entry jumps straight there.
            if (neighbour >= 0 && neighbour < info->count && items[neighbour].state != MENU_INACTIVE) {
                cy += 6 * step;
                VH_DrawPic(cx, cy, MENUCURSOR1PIC);
                VH_Present();
                SD_PlaySound(5);
                PF_Delay(114);
            }
            pos = NextActive(info, items, pos, step);
            SetCursor(info, items, cx, &cy, pos, base, callback);
            // Letting go ends the wait at once; a direction still held after it moves the cursor
            // again on the next pass.
            MN_WaitDirectionUp(REPEAT_TICS);
        }

        // Button 1 does not count while the left Alt key is held; Escape always does. Backing out
        // is tested before choosing and wins if both are pressed.
        const bool backout = (control.button[1] && !keydown[SDLK_LALT]) || keydown[SDLK_ESCAPE];
        if (backout)
            break;
        if (control.button[0] || keydown[SDLK_SPACE] || keydown[SDLK_RETURN]) {
            chosen = true;
            break;
        }
    }

    IN_ResetKeys();
    // Ending on the same entry as the run before leaves the cursor standing and lets the next run
    // skip printing its entry; otherwise the cursor is wiped and the next run prints it again.
    if (pos != previtem) {
        EraseCursor(cx, cy);
        PrintItem(info, items, pos, inkcolour);
        staleitem = true;
    } else {
        staleitem = false;
    }
    if (callback)
        callback(pos);
    VH_Present();
    // Kept even when the menu is backed out of, so it reopens on the same entry.
    info->position = static_cast<int16_t>(pos);
    previtem = pos;

    if (!chosen) {
        SD_PlaySound(39);
        return -1;
    }
    // An entry without a routine is returned with the screen still showing. With one, the screen
    // has been faded out, so whoever draws next must also fade it in.
    if (items[pos].routine) {
        SD_PlaySound(32);
        MN_FadeOut();
        items[pos].routine(0);
    }
    return pos;
}

void MN_MessageBox(const char *text)
{
    CA_LoadGrChunk(MENUFONT);
    curfont = 1;
    uint16_t w, h;
    // Only the height is used, as the height of one line; widths are added up character by
    // character below.
    VH_MeasurePropString("", &w, &h);

    int height = h;
    int widest = 0;
    int line = 0;
    for (const char *c = text; *c; c++) {
        if (*c == '\n') {
            if (line > widest)
                widest = line;
            line = 0;
            height += h;
        } else {
            const char one[2] = {*c, 0};
            uint16_t cw, ch;
            VH_MeasurePropString(one, &cw, &ch);
            line += cw;
        }
    }
    // The last line gets room for the yes/no cursor.
    const int width = line + 10 > widest ? line + 10 : widest;

    // Centred on the window's height and on column 160, half of the 320 design columns. The text's
    // own place is worked out here; the box reaches 5 pixels beyond it.
    texty = static_cast<uint16_t>(winh / 2 - height / 2);
    textx = winx = static_cast<uint16_t>(160 - width / 2);
    VH_Bar(textx - 5, texty - 5, width + 10, height + 10, C_TEXT);
    MN_FrameRect(textx - 5, texty - 5, width + 10, height + 10, C_BORDERDARK, C_DEACTIVE);
    MN_FrameRect(textx - 5, texty - 5, width + 10, height + 10, 0, C_HIGHLIGHT);
    inkcolour = 0;
    papercolour = C_TEXT;
    US_Write(text);
    VH_Present();
}

bool MN_AskYesNo(const char *text)
{
    MN_MessageBox(text);
    IN_ResetKeys();
    // The press that brought up the question must be released first, or it would also answer it.
    MN_WaitControlsUp();
    // US_Write has left the pen behind the last character, which is where the cursor blinks, in
    // the 10 columns MN_MessageBox keeps free.
    const int px = textx;
    const int py = texty;

    bool shown = false;
    uint32_t last = MN_Tics();
    bool yes;
    for (;;) {
        ctlrec control;
        MN_ReadControls(&control);
        // The cursor changes every 10 tics, a seventh of a second.
        if (MN_Tics() - last >= 10) {
            if (shown) {
                VH_Bar(px, py, 8, 13, C_TEXT);
            } else {
                penx = static_cast<uint16_t>(px);
                peny = static_cast<uint16_t>(py);
                VH_DrawPropString("_");
            }
            shown = !shown;
            VH_Present();
            last = MN_Tics();
        } else {
            PF_Delay(5);
        }
        if (keydown[SDLK_y] || control.button[0]) {
            yes = true;
            SD_PlaySound(32);
            break;
        }
        if (keydown[SDLK_n] || keydown[SDLK_ESCAPE] || control.button[1]) {
            yes = false;
            break;
        }
    }
    IN_ResetKeys();
    MN_WaitControlsUp();
    SD_PlaySound(yes ? 32 : 39);
    return yes;
}

// Asks the yes/no question of ending the game in progress; true when the player ended it.
static bool AskEndGame()
{
    bool yes = MN_AskYesNo(endgamequestion);
    // Removes the message box. No fade is needed, since an entry without a routine never faded the
    // screen out.
    MN_PaintMain();
    if (yes)
        MN_EndGame();
    return yes;
}

void MN_Open(int32_t key)
{
    if (inLevel) {
        // Tried before the music or any graphics are touched, so a key dealt with there leaves the
        // game as it was.
        if (MN_QuickKey(key))
            return;
        gamemusicpos = MN_StartMusic(SONG_MENU);
    } else {
        MN_StartMusic(SONG_MENU);
    }
    MN_Begin();

    // F1 .. F6 open single menus: help (there is none), save, load, sound, view size, controls.
    if (key >= SDLK_F1 && key <= SDLK_F6) {
        switch (key) {
        case SDLK_F2:
            // Called directly, the menu is not covered by the cursor's passing over inactive
            // entries, so the state is checked here.
            if (mainmenu[MAIN_SAVEGAME].state != MENU_INACTIVE)
                MN_SaveMenu(0);
            break;
        case SDLK_F3: MN_LoadMenu(0); break;
        case SDLK_F4: MN_SoundMenu(0); break;
        case SDLK_F5: MN_ViewSizeMenu(0); break;
        case SDLK_F6: MN_ControlsMenu(0); break;
        default: break;
        }
        MN_End();
        if (loadingSavedGame)
            MN_SetGameInProgress(true);
        return;
    }

    MN_PaintMain();
    MN_FadeIn();
    // Must be reset before the loop, as it is still true from the last time the panel was left by
    // the Back entry.
    leavepanel = false;
    while (!leavepanel) {
        int32_t r = MN_RunMenu(&mainmenuinfo, mainmenu, nullptr);
        // Backing out of the main menu counts as choosing Quit.
        if (r == -1 || r == MAIN_QUIT) {
            MN_QuitMenu();
        } else if (r == MAIN_SCORES && !mainmenu[MAIN_SCORES].routine) {
            if (AskEndGame())
                break;
        } else if (r == MAIN_BACK) {
            leavepanel = true;
            if (!inLevel)
                MN_StartMusic(SONG_TITLE);
            VL_FadeDown(0, 10);
        } else if (!leavepanel) {
            // The chosen entry's routine has returned to a faded-out screen, so the main menu is
            // painted before it is faded in.
            MN_PaintMain();
            MN_FadeIn();
        }
    }
    MN_End();
    if (newGameStarted || loadingSavedGame)
        MN_SetGameInProgress(true);
}
