// The game menus of the control panel: new game (episode and difficulty), loading and saving in
// the ten slots, the score view, ending the game in progress, quitting, and the quick keys F7 to
// F10 during play.
#include "menus/game_menus.h"

#include "menus/savegame.h"
#include "game/level_setup.h"
#include "game/game_loop.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/intermission.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "render/playscreen.h"
#include "resources/audio_chunks.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "sound/sound_manager.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

// Runs the panel's pages as loops: a painter draws a whole page, MN_RunMenu returns the chosen row
// or a negative number for backing out, and the page acts on it or goes round again. Loading and
// saving each serve two callers: with 0 they show the slot page, with 1 they act at once on the
// slot last chosen, whose number stays in slotinfo.position. quicksaved links the two: a finished
// slot menu opened by F8 or F9 sets it, and starting or ending a game clears it. A page that must
// close the panel sets leavepanel before it returns.
menuinfo episodeinfo = {10, 23, 2 * EPISODE_COUNT - 1, 0, 88};
// Each label takes two lines, so an inactive filler row follows every episode but the last.
// Episodes therefore sit at the even rows, and row 2 * e belongs to episode e; PaintEpisodes and
// MN_PlayMenu both count on this.
menuitem episodemenu[2 * EPISODE_COUNT - 1] = {
    {MENU_NORMAL, "Episode 1\nThe Gatehouse Cells", nullptr},
    {MENU_INACTIVE, "", nullptr},
    {MENU_UNAVAILABLE, "Episode 2\nThe Flooded Armoury", nullptr},
    {MENU_INACTIVE, "", nullptr},
    {MENU_UNAVAILABLE, "Episode 3\nThe Warden's Tower", nullptr},
    {MENU_INACTIVE, "", nullptr},
    {MENU_UNAVAILABLE, "Episode 4\nSalt Mines of Brakmoor", nullptr},
    {MENU_INACTIVE, "", nullptr},
    {MENU_UNAVAILABLE, "Episode 5\nThe Drowned Chapel", nullptr},
    {MENU_INACTIVE, "", nullptr},
    {MENU_UNAVAILABLE, "Episode 6\nThe Last Bastion", nullptr},
};

menuinfo skillinfo = {50, 100, 4, 2, 24};
menuitem skillmenu[4] = {
    {MENU_NORMAL, "Can I play, Daddy?", nullptr},
    {MENU_NORMAL, "Don't hurt me.", nullptr},
    {MENU_NORMAL, "Bring 'em on!", nullptr},
    {MENU_NORMAL, "I am Death incarnate!", nullptr},
};

// MN_QuitMessage can produce any index from 0 to 8, so a shorter table would be read past its end.
const char quitmessages[QUITMESSAGES][80] = {
    "Dost thou wish to\nleave with such hasty\nabandon?",
    "The moor keeps its\nprisoners. Leave\nanyway? (Y or N)",
    "The guards will be\nhere when you come\nback. Quit?",
    "Press N to stay and\nfight, Y to slink\nback home.",
    "Surely one more\nfloor before supper?",
    "Your rations will\ngo stale. Really\nquit? (Y or N)",
    "The warden laughs\nat deserters.\nQuit anyway?",
    "Nobody escapes\nBrakmoor twice.\nLeave now?",
    "Walls have ears and\nthese ones heard\nthat. Quit?",
};

bool quicksaved;

const char endgamequestion[] = "Are you sure you want\nto end the game you\nare playing? (Y or N):";

// The low bit of the second byte picks the mask for the first: mask 7 gives 0 to 7, mask 8 gives 0
// or 8. With a = 13, an even b gives 13 & 7 = 5 and an odd b gives 13 & 8 = 8. The bytes are drawn
// in separate statements because the order of two calls inside one expression would not be fixed.
const char *MN_QuitMessage()
{
    const uint8_t a = RandomByte();
    const uint8_t b = RandomByte();
    return quitmessages[a & ((b & 1) + 7)];
}

// Does not return, so callers put the code for the answer "no" straight after the call without an
// else.
[[noreturn]] static void QuitProgram()
{
    VH_Present();
    SD_StopMusic();
    SD_HaltEffects();
    MN_FadeOut();
    PF_Quit();
}

void MN_QuitMenu()
{
    if (MN_AskYesNo(MN_QuitMessage()))
        QuitProgram();
    MN_PaintMain();
}

// Lives must be 0 along with LEVEL_DIED, otherwise the death would cost a life instead of the
// game. Clearing quicksaved makes the next F8 or F9 open the slot menu, and the save entry is
// switched off because there is no longer a game to save.
void MN_EndGame()
{
    gamerec.lives = 0;
    killer = nullptr;
    quicksaved = false;
    mainmenu[MAIN_SAVEGAME].state = MENU_INACTIVE;
    levelend = LEVEL_DIED;
    MN_SetGameInProgress(false);
}

// The full save or load menu during play, for F8 and F9 before a quick save or load is possible:
// without MN_Begin, so the menu pictures are loaded here, and the level's song is taken up again
// after it. The result becomes quicksaved, so that backing out makes the next key open the menu
// again.
static void QuickKeyMenu(bool saving)
{
    static const int pictures[] = {MENUCURSOR1PIC, MENUCURSOR2PIC, DISK1PIC, DISK2PIC, MENUBOTTOMBARPIC};
    const int title = saving ? SAVETITLEPIC : LOADTITLEPIC;
    CA_LoadGrChunk(FONTCHUNK + 1);
    for (int chunk : pictures)
        CA_LoadGrChunk(chunk);
    CA_LoadGrChunk(title);
    VL_FadeDown(0, 30);
    // A height such as 480 is not a whole number of 200-line pages (2 * 200 leaves 80 lines), so
    // the whole screen is blanked first and no remains of the play view surround the menu.
    if (screenHeight % 200)
        VL_FillScreen(0);
    // Starting the menu song yields the position of the song it replaces, which ResumePlay needs
    // further down; this has to happen before the slot menu runs.
    gamemusicpos = MN_StartMusic(SONG_MENU);

    // The argument 0 forces the full slot page even when the current slot is already in use.
    quicksaved = (saving ? MN_SaveMenu(0) : MN_LoadMenu(0)) != 0;
    ResumePlay(gamemusicpos);
    for (int chunk : pictures)
        CA_DropGrChunk(chunk);
    CA_DropGrChunk(title);
}

bool MN_QuickKey(int32_t key)
{
    const int32_t slot = slotinfo.position;
    // The range test stands before the array access, so a position outside the slots is never used
    // as an index. All conditions must hold for F8 and F9 to skip the slot page.
    const bool quick = quicksaved && slot >= 0 && slot < SAVESLOTS && saveSlotAvailable[slot];
    switch (key) {
    case SDLK_F7:
        CA_LoadGrChunk(FONTCHUNK + 1);
        // A window of 160 lines keeps the question over the play view, clear of the status bar in
        // the lower 40; it goes back to 200 afterwards.
        winh = 160;
        if (MN_AskYesNo(endgamequestion)) {
            levelend = LEVEL_DIED;
            killer = nullptr;
            gamerec.lives = 0;
            quicksaved = false;
        }
        curfont = 0;
        winh = 200;
        mainmenu[MAIN_SAVEGAME].state = MENU_INACTIVE;
        return true;
    case SDLK_F8:
        if (!quick) {
            QuickKeyMenu(true);
            return true;
        }
        CA_LoadGrChunk(FONTCHUNK + 1);
        curfont = 1;
        MN_MessageBox("Saving...");
        // The slot is known to be in use here, so this takes the quick branch and keeps the old
        // name. The result can be dropped because MN_SaveMenu reports a failure itself.
        MN_SaveMenu(1);
        curfont = 0;
        return true;
    case SDLK_F9: {
        if (!quick) {
            QuickKeyMenu(false);
            return true;
        }
        char question[80];
        // A long name is cut to fit the buffer, terminator included.
        std::snprintf(question, sizeof question, "Load Game called\n\"%s\"?", saveSlotNames[slot]);
        CA_LoadGrChunk(FONTCHUNK + 1);
        curfont = 1;
        if (MN_AskYesNo(question))
            MN_LoadMenu(1);
        curfont = 0;
        return true;
    }
    case SDLK_F10:
        CA_LoadGrChunk(FONTCHUNK + 1);
        // Play may have left the text window anywhere, so it is set to the full width above the
        // status bar before the question is placed.
        winx = winy = 0;
        winw = 320;
        winh = 160;
        if (MN_AskYesNo(MN_QuitMessage()))
            QuitProgram();
        // Reached when the player stays: the border is drawn again where the question may have
        // covered it.
        DrawViewBorder();
        curfont = 0;
        winh = 200;
        return true;
    default:
        return false;
    }
}

// The menu song is started again before fading out, so the page that follows finds it playing.
int32_t MN_ShowScores(int32_t)
{
    curfont = 0;
    MN_StartMusic(SONG_SCORES);
    DrawScoreTable();
    MN_FadeIn();
    curfont = 1;
    IN_WaitAck();
    MN_StartMusic(SONG_MENU);
    MN_FadeOut();
    return 0;
}

// The row states come from episodeavailable on every painting, so the states written in the table
// do not last beyond the first one. Waiting for the controls to be released at the end keeps the
// press that opened this page from choosing an episode too.
static void PaintEpisodes()
{
    MN_Backdrop();
    MN_BottomBar();
    MN_BoxRect(6, 19, 308, 162);
    inkcolour = C_MARKEDHIGHLIGHT;
    papercolour = C_BOX;
    texty = 2;
    winx = 0;
    winw = 320;
    US_CPrintLine("Which episode to play?");
    inkcolour = C_TEXT;
    for (int32_t e = 0; e < EPISODE_COUNT; e++)
        episodemenu[2 * e].state = episodeavailable[e] ? MENU_NORMAL : MENU_UNAVAILABLE;
    MN_PaintItems(&episodeinfo, episodemenu);
    // The pictures stand 26 lines apart, two menu rows each, so the last one starts at 23 + 26 * 5
    // = 153.
    for (int32_t e = 0; e < EPISODE_COUNT; e++)
        VH_DrawPic(40, 23 + 26 * e, EPISODE1PIC + e);
    VH_Present();
    MN_FadeIn();
    MN_WaitControlsUp();
}

// MN_RunMenu calls this with the current row, so the difficulty pictures must be numbered
// consecutively in the order of the menu. PaintSkills draws the first face itself, before the menu
// runs.
static void SkillFace(int32_t position)
{
    VH_DrawPic(232, 107, DIFFICULTY0PIC + position);
}

static void PaintSkills()
{
    MN_Backdrop();
    MN_BottomBar();
    inkcolour = C_MARKEDHIGHLIGHT;
    papercolour = C_BOX;
    textx = 70;
    texty = 68;
    US_Write("How tough are you?");
    MN_BoxRect(45, 90, 225, 67);
    MN_PaintItems(&skillinfo, skillmenu);
    SkillFace(skillinfo.position);
    VH_Present();
    MN_FadeIn();
    MN_WaitControlsUp();
}

// Backing out of the difficulty page leads back to the episodes, while backing out of the episodes
// or declining to give up the current game returns to the caller. Nothing of a running game is
// touched until a difficulty has been chosen.
int32_t MN_PlayMenu(int32_t)
{
    for (;;) {
        PaintEpisodes();
        const int32_t r = MN_RunMenu(&episodeinfo, episodemenu, nullptr);
        if (r < 0) {
            MN_FadeOut();
            return 0;
        }
        // Halving undoes the filler rows: row 4 is episode 2, counted from 0.
        const int32_t episode = r / 2;
        if (!episodeavailable[episode]) {
            SD_PlaySound(6);
            MN_MessageBox("Please select \"Read This!\"\nfrom the Options menu to\nfind out how to order this\n"
                          "episode from Halcyne.");
            // Without the reset, the key that chose the episode could also dismiss the message.
            IN_ResetKeys();
            IN_WaitAck();
            continue;
        }
        SD_PlaySound(32);
        if (inLevel && !MN_AskYesNo("You are currently in\na game. Continuing will\nerase old game. Ok?")) {
            MN_FadeOut();
            return 0;
        }
        MN_FadeOut();
        PaintSkills();
        const int32_t difficulty = MN_RunMenu(&skillinfo, skillmenu, SkillFace);
        if (difficulty < 0) {
            MN_FadeOut();
            continue;
        }
        SD_PlaySound(32);
        StartNewGame(difficulty, episode);
        leavepanel = true;
        MN_FadeOut();
        // The slot used for quick saves belongs to the previous game; clearing the flag makes the
        // first F8 of the new one ask for a slot instead of overwriting it.
        quicksaved = false;
        return 0;
    }
}

menuinfo slotinfo = {85, 55, SAVESLOTS, 0, 24};
menuitem slotmenu[SAVESLOTS] = {
    {MENU_NORMAL, "", nullptr}, {MENU_NORMAL, "", nullptr}, {MENU_NORMAL, "", nullptr},
    {MENU_NORMAL, "", nullptr}, {MENU_NORMAL, "", nullptr}, {MENU_NORMAL, "", nullptr},
    {MENU_NORMAL, "", nullptr}, {MENU_NORMAL, "", nullptr}, {MENU_NORMAL, "", nullptr},
    {MENU_NORMAL, "", nullptr},
};

// The row SlotCursor lit last, remembered so that it can be put back to the plain colour when the
// cursor moves on.
static int32_t litslot;

// Where the disk animation turns while a slot is written or read.
static constexpr int32_t DISK_X = 104;
static constexpr int32_t DISK_Y = 85;

// The name area of slot n starts this far right of the slot menu's column.
static int SlotTextX()
{
    return slotinfo.x + slotinfo.indent + 2;
}

static int SlotTextY(int32_t n)
{
    // One line below the top of the row's frame, which SlotLine draws at 55 + MENU_ROWSTEP * n;
    // the two must move together.
    return 56 + MENU_ROWSTEP * n;
}

// Draws frame and name in one colour, so calling it again with another colour is all that lighting
// or dimming a row takes. The small font is used for the name and font 1 is left selected for the
// menu code.
static void SlotLine(int32_t n, uint8_t colour)
{
    inkcolour = colour;
    papercolour = C_BOX;
    MN_FrameRect(slotinfo.x + slotinfo.indent, 55 + MENU_ROWSTEP * n, 160 - slotinfo.indent, 11, colour, colour);
    curfont = 0;
    winx = textx = static_cast<uint16_t>(SlotTextX());
    texty = static_cast<uint16_t>(SlotTextY(n));
    US_Write(saveSlotAvailable[n] ? saveSlotNames[n] : "      - empty -");
    curfont = 1;
}

// The old row is dimmed before the new one is lit. In the other order, a call with the row already
// lit would leave it dark.
static void SlotCursor(int32_t n)
{
    SlotLine(litslot, C_TEXT);
    SlotLine(n, C_HIGHLIGHT);
    litslot = n;
}

// Covers the inside of the row's frame and leaves its edges standing, so the name can be rewritten
// without redrawing the frame.
static void ClearSlotText(int32_t n)
{
    VH_Bar(SlotTextX() - 1, SlotTextY(n), 159 - slotinfo.indent, 10, C_BOX);
}

// Every row is drawn in the plain colour, so a caller that wants one lit has to draw it again
// afterwards.
static void PaintSlots(bool saving)
{
    MN_Backdrop();
    MN_BottomBar();
    curfont = 1;
    MN_BoxRect(75, 50, 175, 140);
    MN_Heading(HEADING_CAPTION, saving ? SAVETITLEPIC : LOADTITLEPIC, 56, 0);
    for (int32_t n = 0; n < SAVESLOTS; n++)
        SlotLine(n, C_TEXT);
    MN_PaintItems(&slotinfo, slotmenu);
    VH_Present();
    MN_FadeIn();
    MN_WaitControlsUp();
}

static void DiskBox(bool saving)
{
    VH_Bar(96, 80, 130, 42, C_TEXT);
    MN_FrameRect(96, 80, 130, 42, C_BORDERDARK, C_DEACTIVE);
    MN_FrameRect(96, 80, 130, 42, 0, C_HIGHLIGHT);
    // The same coordinates are handed to LoadTheGame and SaveTheGame, so their animation turns
    // exactly over this first picture.
    VH_DrawPic(DISK_X, DISK_Y, DISK1PIC);
    curfont = 1;
    inkcolour = 0;
    papercolour = C_TEXT;
    winx = textx = 142;
    texty = 93;
    US_Write(saving ? "Saving..." : "Loading...");
    VH_Present();
}

int32_t MN_LoadMenu(int32_t quick)
{
    const int32_t slot = slotinfo.position;
    // A quick call for an empty slot falls through to the full page. The slot number is not
    // checked here; MN_QuickKey has done so before it passes 1.
    if (quick && saveSlotAvailable[slot]) {
        // The level goes on in the same play loop with the loaded state and its song.
        const bool loaded = LoadTheGame(slot, 0, 0);
        // No panel is waiting to close on a quick load, so the flag is taken back whether the load
        // worked or not.
        loadingSavedGame = false;
        if (!loaded)
            return 0;
        DrawStatusElements();
        ResumeLevelMusic(gamemusicpos);
        return 1;
    }
    PaintSlots(false);
    for (;;) {
        const int32_t n = MN_RunMenu(&slotinfo, slotmenu, SlotCursor);
        if (n < 0) {
            MN_FadeOut();
            return 0;
        }
        // Choosing an empty slot does nothing and the menu simply runs again; the page has not
        // changed, so it needs no repainting.
        if (!saveSlotAvailable[n])
            continue;
        SD_PlaySound(32);
        DiskBox(false);
        if (!LoadTheGame(n, DISK_X, DISK_Y)) {
            // The file went missing or was refused with its message: the game in play, if any,
            // is untouched and the slots are offered again.
            loadingSavedGame = false;
            IN_ResetKeys();
            PaintSlots(false);
            continue;
        }
        leavepanel = true;
        SD_PlaySound(32);
        MN_FadeOut();
        return 1;
    }
}

// The old file, if any, is kept; say so rather than pretend the game was saved.
static void ReportSaveFailed()
{
    MN_MessageBox("The game could not\nbe saved here.");
    IN_ResetKeys();
    IN_WaitAck();
}

int32_t MN_SaveMenu(int32_t quick)
{
    const int32_t slot = slotinfo.position;
    if (quick && saveSlotAvailable[slot]) {
        // Where the level's song stands now goes into the file: no menu has stopped it.
        gamemusicpos = SD_MusicPosition();
        // The existing name is written again, since a quick save never asks for one.
        if (SaveTheGame(slot, saveSlotNames[slot], 0, 0))
            return 1;
        ReportSaveFailed();
        return 0;
    }
    PaintSlots(true);
    int32_t saved = 0;
    for (;;) {
        const int32_t n = MN_RunMenu(&slotinfo, slotmenu, SlotCursor);
        if (n < 0)
            break;
        if (saveSlotAvailable[n]) {
            const bool overwrite =
                MN_AskYesNo("There's already a game\nsaved at this position.\n      Overwrite?");
            // The question has covered part of the page, so everything is painted again for either
            // answer. That leaves all rows plain, which is why the chosen one is lit again below
            // before its name is edited.
            PaintSlots(true);
            if (!overwrite)
                continue;
            SlotLine(n, C_HIGHLIGHT);
            VH_Present();
        }
        SD_PlaySound(32);
        char name[SAVENAMESIZE] = {};
        if (saveSlotAvailable[n])
            std::strcpy(name, saveSlotNames[n]);
        curfont = 0;
        // Removes the "empty" label so that typing starts on a blank line.
        if (!saveSlotAvailable[n])
            ClearSlotText(n);
        VH_Present();
        char typed[SAVENAMESIZE] = {};
        // The text goes into its own buffer and saveSlotNames stays unchanged, so after a
        // cancelled edit SlotLine can restore the row from it. One byte is held back for the
        // terminator, and the line may be 145 less the indent wide.
        if (!US_EditLine(SlotTextX(), SlotTextY(n), typed, name, SAVENAMESIZE - 1, 145 - slotinfo.indent)) {
            ClearSlotText(n);
            SlotLine(n, C_HIGHLIGHT);
            VH_Present();
            SD_PlaySound(39);
            continue;
        }
        DiskBox(true);
        // After a failure the slots are offered again and saved stays 0, so leaving afterwards
        // still reports that nothing was saved.
        if (!SaveTheGame(n, typed, DISK_X, DISK_Y)) {
            ReportSaveFailed();
            PaintSlots(true);
            continue;
        }
        SD_PlaySound(32);
        curfont = 1;
        saved = 1;
        break;
    }
    // Both ways out of the loop end here. Unlike loading, saving does not set leavepanel, so the
    // panel stays open.
    MN_FadeOut();
    return saved;
}
