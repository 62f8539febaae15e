// The play loop, control polling and the palette flashes.
#include "game/play_loop.h"

#include <cstring>

#include "game/actors.h"
#include "game/game_loop.h"
#include "game/player.h"
#include "game/sight_damage.h"
#include "game/doors_statics.h"
#include "game/items.h"
#include "game/map_screen.h"
#include "input/input_manager.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "render/compose.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "sound/sound_manager.h"
#include "sound/positional.h"
#include "video/design.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"

int32_t controlDX;
int32_t controlDY;
int32_t controlStrafe;
uint8_t buttonsNow[NUMBUTTONS];
uint8_t buttonsBefore[NUMBUTTONS];

// The compiled-in bindings, in force until the configuration file replaces them.
int32_t keyBindings[NUMBUTTONS] = {SDLK_LCTRL, SDLK_LALT, SDLK_LSHIFT, SDLK_SPACE, SDLK_1, SDLK_2, SDLK_3, SDLK_4};
int32_t moveKeys[NUMMOVEKEYS] = {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT};
int32_t mouseBindings[4] = {BUTTON_FIRE, BUTTON_STRAFE, BUTTON_USE, -1};
int32_t joyBindings[32] = {
    BUTTON_FIRE, BUTTON_STRAFE, BUTTON_USE, BUTTON_RUN, BUTTON_STRAFELEFT, BUTTON_STRAFERIGHT,
    BUTTON_ESCAPE, BUTTON_PAUSE, BUTTON_PREVWEAPON, BUTTON_NEXTWEAPON,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};
int32_t mousespeed;
int32_t alwaysRun;
int32_t mouseMoves;
int32_t invertMouse;
int32_t secondUseKey;
int32_t mapKey = SDLK_m;

int32_t levelend;
uint8_t *demoptr;
uint8_t *lastdemoptr;

int32_t bonusflash;
int32_t damageflash;
bool paletteflashing;

playkeyhooks playkeys;
bool debugKeysUnlocked;
int32_t singleStepDelay;

constexpr int32_t REDSHIFTS = 6;
constexpr int32_t WHITESHIFTS = 3;
static SDL_Color redshifts[REDSHIFTS][256];
static SDL_Color whiteshifts[WHITESHIFTS][256];

// The latch picture shown over the view while the game is paused, counted from LATCHPICSTART.
constexpr int32_t LATCH_PAUSED = 42;

// Recording stops this many bytes before the end of the buffer.
constexpr int32_t DEMOMARGIN = 8;
// Every pass of a demo advances exactly this many tics, so that it replays exactly.
constexpr int32_t DEMOTICS = 4;

static bool Held(int32_t key)
{
    return key > 0 && key < NUMKEYS && keydown[key];
}

static void Press(int32_t button)
{
    if (button >= 0 && button < NUMBUTTONS)
        buttonsNow[button] = 1;
}

static void DemoTiming()
{
    lasttic += DEMOTICS;
    uint32_t now = PF_GetTicks();
    int64_t wait = TicStartMs(static_cast<uint32_t>(lasttic)) - now;
    // A pass never waits longer than a tic beyond its own four, whatever lasttic holds.
    constexpr int64_t longest = (DEMOTICS + 1) * 100 / 7;
    if (wait > 0 && wait <= longest)
        PF_Delay(static_cast<uint32_t>(wait));
    if (-wait > 8 || wait > longest)
        lasttic = static_cast<int32_t>(TicClock());
    frametics = DEMOTICS;
}

static void ReadDemoPass()
{
    uint8_t record[3] = {};
    for (uint8_t &byte : record)
        if (demoptr && demoptr < lastdemoptr)
            byte = *demoptr++;
    for (int32_t i = 0; i < 8; i++)
        buttonsNow[i] = (record[0] >> i) & 1;
    if (!demoptr || demoptr >= lastdemoptr)
        levelend = LEVEL_COMPLETED;
    controlDX = static_cast<int8_t>(record[1]) * frametics;
    controlDY = static_cast<int8_t>(record[2]) * frametics;
}

static void RecordDemoPass()
{
    controlDX /= frametics;
    controlDY /= frametics;
    if (demoptr && lastdemoptr - demoptr >= 3) {
        uint8_t buttons = 0;
        for (int32_t i = 0; i < 8; i++)
            buttons |= static_cast<uint8_t>(buttonsNow[i] << i);
        *demoptr++ = buttons;
        *demoptr++ = static_cast<uint8_t>(static_cast<int8_t>(controlDX));
        *demoptr++ = static_cast<uint8_t>(static_cast<int8_t>(controlDY));
    }
    if (!demoptr || lastdemoptr - demoptr <= DEMOMARGIN)
        levelend = LEVEL_COMPLETED;
    controlDX *= frametics;
    controlDY *= frametics;
}

void ReadPlayerControls()
{
    IN_PumpEvents();
    if (demoRecording || demoPlaying)
        DemoTiming();
    else
        MeasureTics();

    std::memcpy(buttonsBefore, buttonsNow, sizeof buttonsBefore);
    std::memset(buttonsNow, 0, sizeof buttonsNow);
    controlDX = 0;
    controlDY = 0;
    controlStrafe = 0;

    if (demoPlaying) {
        ReadDemoPass();
        return;
    }

    for (int32_t i = 0; i < NUMBUTTONS; i++)
        if (Held(keyBindings[i]))
            buttonsNow[i] = 1;
    if (Held(secondUseKey))
        buttonsNow[BUTTON_USE] = 1;

    const bool mouse = usemouse && mousegrabbed;
    if (mouse && mouseavailable) {
        uint32_t buttons = IN_ReadMouseButtons();
        if (buttons & MOUSE_LEFT)
            Press(mouseBindings[0]);
        if (buttons & MOUSE_RIGHT)
            Press(mouseBindings[1]);
        if (buttons & MOUSE_MIDDLE)
            Press(mouseBindings[2]);
    }
    if (usejoystick) {
        uint32_t buttons = IN_ReadJoystickButtons();
        for (int32_t i = 0; i < joybuttoncount && i < 32; i++)
            if (buttons & (1u << i))
                Press(joyBindings[i]);
    }
    if (alwaysRun)
        buttonsNow[BUTTON_RUN] ^= 1;

    // The strafe actions step sideways as the strafe button with a turn does, which a demo can
    // carry; the arrow keys of the mouse player below press the same two buttons for their own
    // slower step.
    const int32_t strafe = buttonsNow[BUTTON_STRAFERIGHT] - buttonsNow[BUTTON_STRAFELEFT];
    buttonsNow[BUTTON_STRAFELEFT] = buttonsNow[BUTTON_STRAFERIGHT] = 0;

    const int32_t d = frametics * (buttonsNow[BUTTON_RUN] ? 70 : 35);
    if (Held(moveKeys[MOVE_FORWARD]))
        controlDY -= d;
    if (Held(moveKeys[MOVE_BACKWARD]))
        controlDY += d;
    if (mouse) {
        if (Held(moveKeys[MOVE_LEFT]))
            buttonsNow[BUTTON_STRAFELEFT] = 1;
        if (Held(moveKeys[MOVE_RIGHT]))
            buttonsNow[BUTTON_STRAFERIGHT] = 1;
    } else {
        if (Held(moveKeys[MOVE_LEFT]))
            controlDX -= d;
        if (Held(moveKeys[MOVE_RIGHT]))
            controlDX += d;
    }

    if (mouse) {
        int32_t x, y;
        IN_ReadMouse(&x, &y);
        IN_RecenterMouse();
        const int32_t speed = mousespeed < 0 ? 0 : mousespeed > 9 ? 9 : mousespeed;
        controlDX += (x - static_cast<int32_t>(screenWidth / 2)) * 10 / (13 - speed);
        if (mouseMoves) {
            // The pointer pushed up the screen walks forward, unless inverted.
            const int32_t walk = (y - static_cast<int32_t>(screenHeight / 2)) * 10 / (13 - speed);
            controlDY += invertMouse ? -walk : walk;
        }
    }

    // The turn and walk buttons act like the stick, whichever device pressed them.
    int32_t jx = 0, jy = 0;
    if (usejoystick)
        IN_ReadJoystickAxes(&jx, &jy);
    if (jx > 64 || buttonsNow[BUTTON_TURNRIGHT])
        controlDX += d;
    else if (jx < -64 || buttonsNow[BUTTON_TURNLEFT])
        controlDX -= d;
    if (jy > 64 || buttonsNow[BUTTON_BACKWARD])
        controlDY += d;
    else if (jy < -64 || buttonsNow[BUTTON_FORWARD])
        controlDY -= d;

    // Held with the strafe button, the step adds to the sideways move; a demo being recorded
    // carries it as that button with a turn, in place of any turn of this pass.
    if (strafe) {
        if (buttonsNow[BUTTON_STRAFE]) {
            controlDX += strafe * d;
        } else if (demoRecording) {
            buttonsNow[BUTTON_STRAFE] = 1;
            controlDX = strafe * d;
        } else {
            controlStrafe = strafe * d;
        }
    }

    const int32_t limit = 100 * frametics;
    controlDX = controlDX < -limit ? -limit : controlDX > limit ? limit : controlDX;
    controlDY = controlDY < -limit ? -limit : controlDY > limit ? limit : controlDY;

    if (demoRecording)
        RecordDemoPass();
}

static void RecenterIfGrabbed()
{
    if (mouseavailable && mousegrabbed)
        IN_RecenterMouse();
}

static void Pause()
{
    SD_StopMusic();
    SDL_Surface *paused = latchsurfaces[2 + LATCH_PAUSED];
    if (paused)
        VL_LatchToScreenScaledCoord(paused, 0, 0, paused->w, paused->h, VL_DesignX(128), VL_DesignY(64));
    VH_Present();
    IN_WaitAck();
    pausepressed = false;
    SD_ContinueMusic();
    RecenterIfGrabbed();
    lasttic = static_cast<int32_t>(TicClock());
}

static bool IsMenuKey(int32_t key)
{
    return key == SDLK_ESCAPE || (key >= SDLK_F1 && key <= SDLK_F6);
}

static void OpenPanel(int32_t key)
{
    if (playkeys.openPanel)
        playkeys.openPanel(key);
}

// F7 .. F10 act over the view: the panel draws only a box, and the border beside the view is
// drawn again after it.
static void QuickKey(int32_t key)
{
    winx = 0;
    winy = 0;
    winw = 320;
    winh = 160;
    SD_HaltDigitized();
    OpenPanel(key);
    DrawViewBorderSides();
    inkcolour = 0;
    papercolour = 15;
    IN_ResetKeys();
}

void ResumePlay(int32_t songposition)
{
    inkcolour = 0;
    papercolour = 15;
    IN_ResetKeys();
    VL_FadeDown(0, 30);
    if (viewsizenum != 21)
        DrawGameScreen();
    if (!newGameStarted && !loadingSavedGame)
        ResumeLevelMusic(songposition);
    if (loadingSavedGame)
        levelend = LEVEL_ABORTED;
    lasttic = static_cast<int32_t>(TicClock());
    RecenterIfGrabbed();
}

// Escape and F1 .. F6 open the panel over a faded screen, with its own song; the level's song
// takes up again where it stopped, unless the panel started or loaded another game.
static void MenuKey(int32_t key)
{
    const bool playing = musicplaying;
    int32_t position = SD_StopMusic();
    // A song that was not playing (the music is off) has no place to go on from.
    if (!playing)
        position = 0;
    CA_DropAudioChunk(MUSICCHUNK + LevelSong());
    SD_HaltDigitized();
    VL_FadeDown(0, 30);
    OpenPanel(key);
    ResumePlay(position);
}

void CheckPlayKeys()
{
    if (paletteDimmed || demoPlaying)
        return;
    if (playkeys.checkCombos)
        playkeys.checkCombos();

    if (buttonsNow[BUTTON_PAUSE])
        pausepressed = true;
    if (pausepressed) {
        Pause();
        return;
    }

    const int32_t key = lastkey;
    if (key >= SDLK_F7 && key <= SDLK_F10) {
        QuickKey(key);
    } else if (IsMenuKey(key) || buttonsNow[BUTTON_ESCAPE]) {
        MenuKey(IsMenuKey(key) ? key : SDLK_ESCAPE);
    } else if (keydown[SDLK_TAB] && debugKeysUnlocked && playkeys.debugKey) {
        curfont = 0;
        inkcolour = 0;
        papercolour = 15;
        if (playkeys.debugKey() == 1 && viewsizenum < 20)
            DrawViewBorder();
        RecenterIfGrabbed();
        lasttic = static_cast<int32_t>(TicClock());
    } else if (key && key == mapKey) {
        // Below the debug keys: with Tab held a letter is theirs, even the map's.
        ShowPlayerMap();
    }
}

void BuildFlashPalettes()
{
    for (int32_t k = 1; k <= REDSHIFTS; k++)
        for (int32_t c = 0; c < 256; c++) {
            const SDL_Color &base = basePalette[c];
            SDL_Color &out = redshifts[k - 1][c];
            out.r = static_cast<uint8_t>(base.r + (256 - base.r) * k / 8);
            out.g = static_cast<uint8_t>(base.g - base.g * k / 8);
            out.b = static_cast<uint8_t>(base.b - base.b * k / 8);
            out.unused = 0;
        }
    for (int32_t k = 1; k <= WHITESHIFTS; k++)
        for (int32_t c = 0; c < 256; c++) {
            const SDL_Color &base = basePalette[c];
            SDL_Color &out = whiteshifts[k - 1][c];
            out.r = static_cast<uint8_t>(base.r + (256 - base.r) * k / 20);
            out.g = static_cast<uint8_t>(base.g + (248 - base.g) * k / 20);
            out.b = static_cast<uint8_t>(base.b - base.b * k / 20);
            out.unused = 0;
        }
}

void BeginBonusFlash()
{
    bonusflash = 18;
}

void BeginDamageFlash(int32_t points)
{
    damageflash += points;
}

// Takes frametics off a flash timer and gives the shift it showed, 1..maximum, or 0.
static int32_t RunFlash(int32_t *timer, int32_t ticsPerShift, int32_t maximum)
{
    if (*timer <= 0)
        return 0;
    int32_t shift = *timer / ticsPerShift + 1;
    if (shift > maximum)
        shift = maximum;
    *timer -= frametics;
    if (*timer < 0)
        *timer = 0;
    return shift;
}

void UpdatePaletteFlash()
{
    int32_t white = RunFlash(&bonusflash, 6, WHITESHIFTS);
    int32_t red = RunFlash(&damageflash, 10, REDSHIFTS);
    if (red) {
        VL_SetPalette(redshifts[red - 1]);
        paletteflashing = true;
    } else if (white) {
        VL_SetPalette(whiteshifts[white - 1]);
        paletteflashing = true;
    } else if (paletteflashing) {
        VL_SetPalette(basePalette);
        paletteflashing = false;
    }
}

void EndPaletteFlash()
{
    if (!paletteflashing)
        return;
    paletteflashing = false;
    VL_SetPalette(basePalette);
    if (screenDepth != 8)
        VH_Present();
}

void PlayPass()
{
    ReadPlayerControls();
    shotHeard = false;
    UpdateDoors();
    UpdatePushwall();
    AdvanceActors(AdvanceActor);
    UpdatePaletteFlash();
    RenderFrame();
    gamerec.levelTics += frametics;
    SD_UpdatePanning();
    if (paletteDimmed)
        VL_FadeUp(30);
    CheckPlayKeys();
    if (singleStepDelay) {
        IN_Delay(static_cast<uint32_t>(singleStepDelay) * 8);
        lasttic = static_cast<int32_t>(TicClock());
    }
    if (extraVbls > 0)
        IN_Delay(static_cast<uint32_t>(extraVbls) * 8);
}

void PlayLevel()
{
    levelend = LEVEL_PLAYING;
    lasttic = static_cast<int32_t>(TicClock());
    std::memset(buttonsNow, 0, sizeof buttonsNow);
    turnRemainder = 0;
    faceTimer = 0;
    bonusflash = damageflash = 0;
    paletteflashing = false;
    RecenterIfGrabbed();
    if (demoPlaying)
        IN_BeginAck();

    for (;;) {
        PlayPass();
        if (demoPlaying && IN_PollAck()) {
            IN_ResetKeys();
            levelend = LEVEL_ABORTED;
            break;
        }
        if (levelend == LEVEL_DIED)
            return;
        if (levelend != LEVEL_PLAYING || newGameStarted || loadingSavedGame)
            break;
    }
    EndPaletteFlash();
}
