// The play loop: one level pass by pass, the player-control record filled from keyboard, mouse,
// joystick or a playing demo, the keys that act outside the player's controls, the palette
// flashes, and levelend, which ends the loop.
#pragma once

#include <cstdint>

enum : int32_t {
    BUTTON_FIRE,
    BUTTON_STRAFE,
    BUTTON_RUN,
    BUTTON_USE,
    BUTTON_KNIFE,
    BUTTON_PISTOL,
    BUTTON_MACHINEGUN,
    BUTTON_CHAINGUN,
    BUTTON_NEXTWEAPON,
    BUTTON_PREVWEAPON,
    BUTTON_ESCAPE,
    BUTTON_PAUSE,
    BUTTON_STRAFELEFT,
    BUTTON_STRAFERIGHT,
    BUTTON_FORWARD,
    BUTTON_BACKWARD,
    BUTTON_TURNLEFT,
    BUTTON_TURNRIGHT,
    NUMBUTTONS,
};

enum : int32_t { MOVE_FORWARD, MOVE_RIGHT, MOVE_BACKWARD, MOVE_LEFT, NUMMOVEKEYS };

// Values of levelend.
enum : int32_t {
    LEVEL_PLAYING = 0,
    LEVEL_COMPLETED = 1,
    LEVEL_DIED = 2,
    LEVEL_WARPED = 3,
    LEVEL_VICTORIOUS = 6,
    LEVEL_ABORTED = 7,
    LEVEL_SECRET = 9,
};

// The player-control record, rebuilt every pass. controlDX > 0 turns right; controlDY < 0 moves
// forward; both within +-100 * frametics. controlStrafe > 0 moves right as controlDX does while
// BUTTON_STRAFE is held, and lets the strafe actions go along with a turn; a demo cannot carry it,
// so it stays 0 while one is recorded or played.
extern int32_t controlDX;
extern int32_t controlDY;
extern int32_t controlStrafe;
extern uint8_t buttonsNow[NUMBUTTONS];
extern uint8_t buttonsBefore[NUMBUTTONS];

// Bindings: key codes (0 is never down), and button indices for the mouse and joystick buttons
// (-1 unbound).
extern int32_t keyBindings[NUMBUTTONS];
extern int32_t moveKeys[NUMMOVEKEYS];
extern int32_t mouseBindings[4];
extern int32_t joyBindings[32];
// Mouse sensitivity 0..9.
extern int32_t mousespeed;
// The choices the configuration file has no room for (kept in the settings file): walking runs
// and the run button walks (0/1); the mouse's forward and back movement walks (0/1), the other
// way round with invertMouse (0/1); a second key that opens (BUTTON_USE), and the key that shows
// the player's map (0: none).
extern int32_t alwaysRun;
extern int32_t mouseMoves;
extern int32_t invertMouse;
extern int32_t secondUseKey;
extern int32_t mapKey;

extern int32_t levelend;

// The demo being played or recorded: the next byte to read or write, and the end of the demo
// (playing) or of its buffer (recording). Each pass is three bytes: buttons 0..7, then the turn
// and the movement per tic as signed bytes.
extern uint8_t *demoptr;
extern uint8_t *lastdemoptr;

extern int32_t bonusflash;
extern int32_t damageflash;
extern bool paletteflashing;

void BuildFlashPalettes();
void BeginBonusFlash();
void BeginDamageFlash(int32_t points);
void UpdatePaletteFlash();
void EndPaletteFlash();

// The control panel and the cheat and debug keys, which the program installs at start-up; each
// may be null. checkCombos runs first on every pass CheckPlayKeys looks at; debugKey runs while
// Tab is held once debugKeysUnlocked is set and returns 1 when the view border must be drawn
// again. The menu keys open the control panel through openPanel.
struct playkeyhooks {
    void (*checkCombos)();
    int32_t (*debugKey)();
    void (*openPanel)(int32_t key);
};
extern playkeyhooks playkeys;
extern bool debugKeysUnlocked;
// Slow motion: each pass waits this many 8 ms steps more (0..50).
extern int32_t singleStepDelay;

void ReadPlayerControls();
void CheckPlayKeys();
// After a menu that faded the play screen out: the screen drawn again, the level's song taken up
// from `songposition` unless the menu started or loaded another game (a loaded one ends the level),
// and the clock restarted so that the time in the menu is not played.
void ResumePlay(int32_t songposition);
// One pass of the play loop: the controls read, a shot heard on the pass before forgotten, the
// doors, the pushwall and every actor advanced by frametics, the frame drawn, the keys outside
// the player's controls looked at, and the slow-motion and extra waits.
void PlayPass();
// Plays passes until levelend leaves LEVEL_PLAYING, a game is started or loaded from the panel,
// or a key or button cuts a playing demo short.
void PlayLevel();
