// The settings menus (sound devices, controls, sensitivity, bindings, view size) driven through
// the control panel's keys on the forged full data set, and what the play loop and the
// configuration file make of their settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "frame/config.h"
#include "game/play_loop.h"
#include "menus/bindings_menu.h"
#include "menus/settings_menus.h"
#include "platform/clock.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "sound/sound_manager.h"
#include "support/panel_fixture.h"
#include "support/screen.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"

namespace {

// The sound devices as they were, put back after a test that changes them.
class Settings : public Panel {
protected:
    void SetUp() override
    {
        Panel::SetUp();
        effect = effectmode;
        digi = digimode;
        music = musicmode;
        std::memcpy(keys, keyBindings, sizeof keys);
        std::memcpy(moves, moveKeys, sizeof moves);
        std::memcpy(mouse, mouseBindings, sizeof mouse);
        std::memcpy(joy, joyBindings, sizeof joy);
        speed = mousespeed;
        size = viewsizenum;
    }
    void TearDown() override
    {
        SD_SetMusicDevice(music);
        SD_SetSoundMode(effect);
        digimode = digi;
        CA_LoadSoundSet(effectmode);
        std::memcpy(keyBindings, keys, sizeof keys);
        std::memcpy(moveKeys, moves, sizeof moves);
        std::memcpy(mouseBindings, mouse, sizeof mouse);
        std::memcpy(joyBindings, joy, sizeof joy);
        mousespeed = speed;
        ApplyViewSize(size);
        usemouse = usejoystick = false;
        fake.onJoystickRead = nullptr;
        fake.buttonMask = 0;
        if (joystick)
            SetJoystick(0);
        inLevel = false;
        Panel::TearDown();
    }
    // Devices with AdLib and digitized output, as the tests of the choices need them.
    bool AllDevices() const { return adlibavailable && digiavailable; }
    // Restarts the input manager on a fake joystick of four buttons and no hat, or on none (0).
    static void SetJoystick(int sticks)
    {
        IN_Close();
        fake.joysticks = sticks;
        fake.buttons = 4;
        joystickIndex = 0;
        joystickHat = -1;
        IN_Init();
    }

    int32_t effect, digi, music, speed, size;
    int32_t keys[NUMBUTTONS], moves[NUMMOVEKEYS], mouse[4], joy[32];
};

TEST_F(Settings, SoundEntriesAreGatedByTheDevicesFound)
{
    const bool adlib = adlibavailable, digitized = digiavailable;
    constexpr int16_t O = MENU_INACTIVE, N = MENU_NORMAL;
    const struct {
        const char *name;
        bool adlib, digi;
        int16_t states[SOUND_COUNT];
    } cases[] = {
        {"no devices", false, false, {N, O, O, O, O, O, O, O, O, O, O, O}},
        {"AdLib only", true, false, {N, O, N, O, O, O, O, O, O, O, N, N}},
        {"AdLib and digitized", true, true, {N, O, N, O, O, N, O, N, O, O, N, N}},
    };
    MN_Begin();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        adlibavailable = c.adlib;
        digiavailable = c.digi;
        MN_PaintSound();
        for (int32_t i = 0; i < SOUND_COUNT; i++)
            EXPECT_EQ(soundmenu[i].state, c.states[i]) << "entry " << i;
        EXPECT_NE(soundmenu[soundinfo.position].state, MENU_INACTIVE) << "the cursor stands on a choosable entry";
    }
    adlibavailable = adlib;
    digiavailable = digitized;
    MN_End();
}

// The first and last screen columns in rows top .. top + rows - 1 (design) that show something
// other than the backdrop; first > last when there is none.
std::pair<int, int> DrawnColumns(int top, int rows)
{
    const int s = static_cast<int>(scaleFactor);
    int first = static_cast<int>(screenWidth), last = -1;
    for (int y = top * s; y < (top + rows) * s; y++)
        for (int x = 0; x < static_cast<int>(screenWidth); x++)
            if (VL_GetPixel(x, y) != C_BACKDROP) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Each group's heading stands over the middle of its box: the middle of its lettering is no
// further from the box's than half the 8-pixel step pictures are placed by, at either scale.
TEST_F(Settings, SoundHeadingsStandOverTheMiddleOfTheirBoxes)
{
    const struct {
        const char *name;
        int heading;  // the heading's top row
        int box;      // the box's top row
    } groups[] = {{"sound effects", 0, 17}, {"digitized sounds", 65, 82}, {"music", 130, 147}};
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        OpenTestScreen(320 * scale, 200 * scale, 8);
        MN_Begin();
        MN_PaintSound();
        const int rows = VH_PictureSize(SOUNDEFFECTSHEADPIC).height;
        for (const auto &g : groups) {
            SCOPED_TRACE(g.name);
            const auto [letterFirst, letterLast] = DrawnColumns(g.heading, rows);
            const auto [boxFirst, boxLast] = DrawnColumns(g.box, 1);
            EXPECT_LT(letterFirst, letterLast) << "the heading shows";
            // Twice the distance between the two middles, in screen pixels.
            const int offset = letterFirst + letterLast - boxFirst - boxLast;
            EXPECT_LE(std::abs(offset), 2 * 4 * scale)
                << "the lettering's middle is " << offset / (2.0 * scale) << " pixels off the box's";
        }
        MN_End();
    }
    // The screen the program was started on, for the tests after this one.
    OpenTestScreen(320, 200, 8);
}

TEST_F(Settings, SoundChoicesTakeEffectAtOnce)
{
    if (!AllDevices())
        GTEST_SKIP() << "the choices need AdLib and digitized output";
    const struct {
        const char *name;
        int16_t entry;
        int32_t effect, digi, music;        // before
        int32_t effectAfter, digiAfter, musicAfter;
        bool playing;                       // the music afterwards
    } cases[] = {
        {"music none silences the music", SOUND_MUSICOFF, EFFECT_ADLIB, DIGI_SOUNDBLASTER, MUSIC_ADLIB, EFFECT_ADLIB,
         DIGI_SOUNDBLASTER, MUSIC_OFF, false},
        {"music AdLib starts the menu song", SOUND_MUSICADLIB, EFFECT_ADLIB, DIGI_SOUNDBLASTER, MUSIC_OFF,
         EFFECT_ADLIB, DIGI_SOUNDBLASTER, MUSIC_ADLIB, true},
        {"effects none", SOUND_EFFECTSOFF, EFFECT_ADLIB, DIGI_SOUNDBLASTER, MUSIC_ADLIB, EFFECT_OFF, DIGI_SOUNDBLASTER,
         MUSIC_ADLIB, true},
        {"effects AdLib", SOUND_EFFECTSADLIB, EFFECT_OFF, DIGI_SOUNDBLASTER, MUSIC_ADLIB, EFFECT_ADLIB,
         DIGI_SOUNDBLASTER, MUSIC_ADLIB, true},
        {"digitized none", SOUND_DIGIOFF, EFFECT_ADLIB, DIGI_SOUNDBLASTER, MUSIC_ADLIB, EFFECT_ADLIB, DIGI_OFF,
         MUSIC_ADLIB, true},
        {"digitized on", SOUND_SOUNDBLASTER, EFFECT_ADLIB, DIGI_OFF, MUSIC_ADLIB, EFFECT_ADLIB, DIGI_SOUNDBLASTER,
         MUSIC_ADLIB, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        IN_ResetKeys();
        SD_SetMusicDevice(c.music);
        SD_SetSoundMode(c.effect);
        digimode = c.digi;
        soundinfo.position = c.entry;
        UseScript(Taps({SDLK_RETURN, SDLK_ESCAPE}));
        MN_Open(SDLK_F4);
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(effectmode, c.effectAfter);
        EXPECT_EQ(digimode, c.digiAfter);
        EXPECT_EQ(musicmode, c.musicAfter);
        EXPECT_EQ(musicplaying, c.playing);
        EXPECT_EQ(menusong, 14);
        EXPECT_EQ(soundinfo.position, c.entry);
    }
}

TEST_F(Settings, SensitivitySliderStopsAtItsEndsAndEscapeRestores)
{
    std::vector<keystep> held = {{SDLK_RIGHT, true, nullptr, false}, {SDLK_RIGHT, false, nullptr, false, 700}};
    Then(held, Taps({SDLK_RETURN}));
    const struct {
        const char *name;
        int32_t from;
        std::vector<keystep> slider;   // after the slider opens
        int32_t expected;
    } cases[] = {
        {"east and south raise it", 4, Taps({SDLK_RIGHT, SDLK_DOWN, SDLK_RETURN}), 6},
        {"west and north lower it", 4, Taps({SDLK_LEFT, SDLK_UP, SDLK_RETURN}), 2},
        {"stops at 0", 1, Taps({SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_SPACE}), 0},
        {"stops at 9", 8, Taps({SDLK_RIGHT, SDLK_RIGHT, SDLK_RETURN}), 9},
        {"escape restores the old value", 4, Taps({SDLK_RIGHT, SDLK_RIGHT, SDLK_ESCAPE}), 4},
        // Held for 49 tics: a step at once and one after each 20 tics.
        {"a held direction repeats every 20 tics", 2, held, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mousespeed = c.from;
        controlsinfo.position = CONTROL_SENSITIVITY;
        IN_ResetKeys();
        std::vector<keystep> steps = Taps({SDLK_RETURN});
        Then(steps, c.slider);
        Then(steps, Taps({SDLK_ESCAPE}));
        UseScript(steps);
        MN_Open(SDLK_F6);
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(mousespeed, c.expected);
    }
}

TEST_F(Settings, SwitchingTheMouseOffGreysItsSensitivityAndBindingRow)
{
    // With the mouse switched off the menus stop reading it, so the player's script goes on
    // through the joystick.
    SetJoystick(1);
    mouseavailable = usemouse = mousegrabbed = true;
    usejoystick = true;
    fake.onJoystickRead = PlayScript;
    controlsinfo.position = CONTROL_MOUSE;

    std::vector<keystep> steps = Taps({SDLK_RETURN});
    steps.push_back(Check([] {
        EXPECT_FALSE(usemouse);
        EXPECT_EQ(controlsmenu[CONTROL_SENSITIVITY].state, MENU_INACTIVE);
        EXPECT_EQ(controlsmenu[CONTROL_JOYSTICK].state, MENU_NORMAL);
    }));
    // Down skips the sensitivity entry: joystick, then the binding editor.
    Then(steps, Taps({SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}));
    steps.push_back(Check([] {
        EXPECT_EQ(bindingmenu[BINDROW_MOUSE].state, MENU_INACTIVE);
        EXPECT_EQ(bindinginfo.position, BINDROW_JOYSTICK) << "the cursor starts on the first row it can take";
    }));
    // Back out, up past the sensitivity entry to the mouse, and switch it on again.
    Then(steps, Taps({SDLK_ESCAPE, SDLK_UP, SDLK_UP, SDLK_RETURN, SDLK_ESCAPE}));
    UseScript(steps);
    MN_Open(SDLK_F6);
    EXPECT_TRUE(ScriptDone());
    EXPECT_TRUE(usemouse);
    EXPECT_EQ(controlsmenu[CONTROL_SENSITIVITY].state, MENU_NORMAL);
}

TEST_F(Settings, ACapturedKeyIsWhatThePlayLoopReads)
{
    const struct {
        const char *name;
        int16_t row;
        std::vector<keystep> edit;   // on the row, its first column boxed
        const int32_t *binding;
        int32_t expected;            // -1: the binding is left as it was
        int32_t button;              // set in the play loop by the expected key
    } cases[] = {
        {"Return captures the next key", BINDROW_KEYS, Taps({SDLK_RETURN, SDLK_k}), &keyBindings[BUTTON_RUN], SDLK_k,
         BUTTON_RUN},
        {"escape cancels the capture", BINDROW_KEYS, Taps({SDLK_RETURN, SDLK_ESCAPE}), &keyBindings[BUTTON_RUN], -1,
         BUTTON_RUN},
        {"the second column is open", BINDROW_KEYS, Taps({SDLK_RIGHT, SDLK_RETURN, SDLK_F11}),
         &keyBindings[BUTTON_USE], SDLK_F11, BUTTON_USE},
        // West from the first column wraps to the last, strafe.
        {"west wraps to the last column", BINDROW_KEYS, Taps({SDLK_LEFT, SDLK_RETURN, SDLK_LSHIFT}),
         &keyBindings[BUTTON_STRAFE], SDLK_LSHIFT, BUTTON_STRAFE},
        // With the mouse in use the right key strafes.
        {"a movement key", BINDROW_MOVE, Taps({SDLK_RIGHT, SDLK_RETURN, SDLK_d}), &moveKeys[MOVE_RIGHT], SDLK_d,
         BUTTON_STRAFERIGHT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = *c.binding;
        controlsinfo.position = CONTROL_CUSTOMIZE;
        bindinginfo.position = c.row;
        IN_ResetKeys();
        std::vector<keystep> steps = Taps({SDLK_RETURN, SDLK_RETURN});
        Then(steps, c.edit);
        Then(steps, Taps({SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE}));
        UseScript(steps);
        MN_Open(SDLK_F6);
        EXPECT_TRUE(ScriptDone());
        const int32_t key = c.expected < 0 ? before : c.expected;
        EXPECT_EQ(*c.binding, key);

        IN_ResetKeys();
        PushKey(key, true);
        lasttic = static_cast<int32_t>(TicClock()) - 1;
        ReadPlayerControls();
        EXPECT_TRUE(buttonsNow[c.button]);
        PushKey(key, false);
        IN_PumpEvents();
    }
}

TEST_F(Settings, AClickedMouseButtonTakesTheColumnFromTheButtonThatHadIt)
{
    const int32_t bindings[4] = {BUTTON_STRAFE, BUTTON_FIRE, BUTTON_USE, -1};
    std::memcpy(mouseBindings, bindings, sizeof mouseBindings);
    controlsinfo.position = CONTROL_CUSTOMIZE;
    bindinginfo.position = BINDROW_MOUSE;
    // The mouse row starts on its second column (open: the first, run, takes no mouse button);
    // east moves to fire. Return does not start a capture there; the left button does.
    std::vector<keystep> steps = Taps({SDLK_RETURN, SDLK_RETURN, SDLK_RIGHT, SDLK_RETURN});
    steps.push_back(Check([] { fake.mouseButtons = SDL_BUTTON(SDL_BUTTON_LEFT); }));
    steps.push_back(Check([] { fake.mouseButtons = 0; }));
    Then(steps, Taps({SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE}));
    UseScript(steps);
    MN_Open(SDLK_F6);
    EXPECT_TRUE(ScriptDone());
    const int32_t expected[4] = {BUTTON_FIRE, -1, BUTTON_USE, -1};
    for (int32_t j = 0; j < 4; j++)
        EXPECT_EQ(mouseBindings[j], expected[j]) << "mouse button " << j;
}

// A joystick button pressed and let go, as long as a key tap.
template <uint32_t buttons>
std::vector<keystep> JoyTap()
{
    return {Check([] { fake.buttonMask = buttons; }), Check([] { fake.buttonMask = 0; })};
}

// The ink-coloured pixels of the text area of a binding cell whose text starts at (x, y).
std::vector<bool> InkAt(int x, int y, uint8_t ink)
{
    const int s = static_cast<int>(scaleFactor);
    std::vector<bool> pattern;
    for (int dy = 0; dy < 11; dy++)
        for (int dx = 0; dx < 56; dx++)
            pattern.push_back(VL_GetPixel((x + dx) * s, (y + dy) * s) == ink);
    return pattern;
}

// The name of a joystick button whose shape in the current font is `pattern` ("" for none, "?"
// for a shape that is no button's), found by drawing each on a strip at the foot of the screen.
std::string ButtonNameOf(const std::vector<bool> &pattern)
{
    const uint8_t ink = inkcolour;
    std::string found = "?";
    for (const char *name : {"", "b0", "b1", "b2", "b3"}) {
        VH_Bar(0, 189, 60, 11, 45);
        penx = 0;
        peny = 189;
        inkcolour = 19;
        VH_DrawPropString(name);
        if (InkAt(0, 189, 19) == pattern) {
            found = name;
            break;
        }
    }
    inkcolour = ink;
    return found;
}

// The joystick row as the screen shows it: the button named in each column and the column boxed
// for capture, -1 when the row is not being edited.
struct rowview {
    std::string cells[4];
    int boxed;
};
rowview joystickrow;

void ReadJoystickRow()
{
    constexpr int y = 113;
    const int s = static_cast<int>(scaleFactor);
    joystickrow.boxed = -1;
    for (int c = 0; c < 4; c++) {
        const int x = 60 + 60 * c;
        // The boxed cell's paper reaches past its text area; its text is black.
        const bool boxed = VL_GetPixel((x + 57) * s, (y + 5) * s) == 23;
        if (boxed)
            joystickrow.boxed = c;
        joystickrow.cells[c] = ButtonNameOf(InkAt(x, y, boxed ? 0 : 19));
    }
}

TEST_F(Settings, AJoystickButtonPressedOnItsRowTakesTheBoxedColumn)
{
    constexpr int32_t FIRE = BUTTON_FIRE, STRAFE = BUTTON_STRAFE, USE = BUTTON_USE, RUN = BUTTON_RUN;
    constexpr int32_t DEFAULTS[4] = {FIRE, STRAFE, USE, RUN};
    constexpr int32_t TWOFIRE[4] = {FIRE, FIRE, USE, RUN};
    // Escape and button 2 both held in one reading of the controls.
    const std::vector<keystep> escapeWithButton = {{SDLK_ESCAPE, true, nullptr, false},
                                                   Check([] { fake.buttonMask = 4; }, 0),
                                                   {SDLK_ESCAPE, false, nullptr, false},
                                                   Check([] { fake.buttonMask = 0; })};
    const std::vector<keystep> toFire = Taps({SDLK_RIGHT, SDLK_RIGHT});
    const struct {
        const char *name;
        const int32_t *before;       // joystick buttons 0 .. 3
        std::vector<keystep> move;   // on the row, from its first column (run)
        std::vector<keystep> press;
        int32_t after[4];
        const char *shown[4];        // run, open, fire, strafe
        int boxed;
    } cases[] = {
        {"the button that had the column gives it up", DEFAULTS, toFire, JoyTap<4>(), {-1, STRAFE, FIRE, RUN},
         {"b3", "", "b2", "b1"}, 2},
        {"button 1 is bound like the others and does not leave the row", DEFAULTS, {}, JoyTap<2>(),
         {FIRE, RUN, USE, -1}, {"b1", "b2", "b0", ""}, 0},
        {"a button keeps the column it has", DEFAULTS, toFire, JoyTap<1>(), {FIRE, STRAFE, USE, RUN},
         {"b3", "b2", "b0", "b1"}, 2},
        {"of two buttons with the column only the lowest gives it up", TWOFIRE, toFire, JoyTap<8>(),
         {-1, FIRE, USE, FIRE}, {"", "b2", "b1", ""}, 2},
        {"of two buttons pressed together the lowest is bound", DEFAULTS, toFire, JoyTap<10>(), {-1, FIRE, USE, RUN},
         {"b3", "b2", "b1", ""}, 2},
        {"escape held with the button neither undoes it nor leaves the row", DEFAULTS, {}, escapeWithButton,
         {FIRE, STRAFE, RUN, -1}, {"b2", "", "b0", "b1"}, 0},
        {"the keyboard's Ctrl, the panel's button 0, starts no capture", DEFAULTS, {}, Taps({SDLK_LCTRL}),
         {FIRE, STRAFE, USE, RUN}, {"b3", "b2", "b0", "b1"}, 0},
        {"the keyboard's Alt, the panel's button 1, neither captures nor leaves the row", DEFAULTS, {},
         Taps({SDLK_LALT}), {FIRE, STRAFE, USE, RUN}, {"b3", "b2", "b0", "b1"}, 0},
    };
    SetJoystick(1);
    usejoystick = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::copy_n(c.before, 4, joyBindings);
        controlsinfo.position = CONTROL_CUSTOMIZE;
        bindinginfo.position = BINDROW_JOYSTICK;
        joystickrow = rowview{};
        IN_ResetKeys();
        std::vector<keystep> steps = Taps({SDLK_RETURN, SDLK_RETURN});
        Then(steps, c.move);
        Then(steps, c.press);
        steps.push_back(Check(ReadJoystickRow));
        Then(steps, Taps({SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE}));
        UseScript(steps);
        MN_Open(SDLK_F6);
        EXPECT_TRUE(ScriptDone());
        for (int32_t j = 0; j < 4; j++)
            EXPECT_EQ(joyBindings[j], c.after[j]) << "joystick button " << j;
        for (int col = 0; col < 4; col++)
            EXPECT_EQ(joystickrow.cells[col], c.shown[col]) << "column " << col;
        EXPECT_EQ(joystickrow.boxed, c.boxed);
    }
}

TEST_F(Settings, KeyNames)
{
    const struct {
        int32_t code;
        const char *name;
    } cases[] = {
        {SDLK_BACKSPACE, "BkSp"}, {SDLK_TAB, "Tab"},     {SDLK_RETURN, "Return"}, {SDLK_PAUSE, "Pause"},
        {SDLK_ESCAPE, "Esc"},     {SDLK_SPACE, "Space"}, {'!', "!"},             {'%', "?"},
        {'a', "a"},               {'~', "~"},            {SDLK_KP_ENTER, "Enter"}, {SDLK_LEFT, "Left"},
        {SDLK_PAGEUP, "PgUp"},    {SDLK_F1, "F1"},       {SDLK_F12, "F12"},       {SDLK_NUMLOCK, "NumLk"},
        {SDLK_LSHIFT, "Shift"},   {SDLK_RSHIFT, "RShft"}, {SDLK_LALT, "Alt"},      {SDLK_PRINT, "PrtSc"},
        {0, "?"},                 {SDLK_DELETE, "?"},    {SDLK_F13, "?"},         {322, "?"},
        // Codes a damaged configuration file could hold.
        {-1, "?"},                {5000, "?"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(MN_KeyName(c.code), c.name) << "code " << c.code;
}

// Presses shorter than the chooser's 10-tic repeat: one step each.
std::vector<keystep> ShortTaps(std::initializer_list<int> keys)
{
    std::vector<keystep> steps;
    for (int key : keys) {
        steps.push_back({key, true, nullptr, false});
        steps.push_back({key, false, nullptr, false, 60});
    }
    return steps;
}

TEST_F(Settings, ViewSizeChooser)
{
    const struct {
        const char *name;
        int32_t from;
        std::vector<keystep> steps;
        int32_t expected;
        bool thinking;   // the box shown while the new size is set up
    } cases[] = {
        {"two sizes smaller", 15, ShortTaps({SDLK_DOWN, SDLK_LEFT, SDLK_RETURN}), 13, true},
        {"larger", 15, ShortTaps({SDLK_UP, SDLK_RIGHT, SDLK_RETURN}), 17, true},
        {"space does not accept", 15, ShortTaps({SDLK_DOWN, SDLK_SPACE, SDLK_ESCAPE}), 15, false},
        {"21 is the largest", 20, ShortTaps({SDLK_UP, SDLK_UP, SDLK_RETURN}), 21, true},
        {"4 is the smallest", 5, ShortTaps({SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}), 4, true},
        {"an unchanged size shows no box", 15, ShortTaps({SDLK_DOWN, SDLK_UP, SDLK_RETURN}), 15, false},
        {"escape cancels", 15, ShortTaps({SDLK_DOWN, SDLK_ESCAPE}), 15, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ApplyViewSize(c.from);
        const int32_t rows = viewrows;
        VL_FillScreen(0);
        IN_ResetKeys();
        UseScript(c.steps);
        MN_Open(SDLK_F5);
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(viewsizenum, c.expected);
        EXPECT_EQ(viewrows != rows, c.expected != c.from) << "the view's tables follow the size";
        // The message box's inside, above its text in the middle of the screen.
        EXPECT_EQ(VL_GetPixel(160 * static_cast<int>(scaleFactor), 92 * static_cast<int>(scaleFactor)) == 23,
                  c.thinking);
    }
}

TEST_F(Settings, AViewSizeChosenDuringPlayIsDrawnAfterThePanel)
{
    StartGame();
    ApplyViewSize(15);
    const int s = static_cast<int>(scaleFactor);
    // A corner of the old view, which the smaller view leaves to the border.
    const int x = static_cast<int>(screenWidth) / 2 - viewcols / 2 + s;
    const int y = (static_cast<int>(screenHeight) - 40 * s - viewrows) / 2 + s;
    VL_FadeUp(1);
    IN_ResetKeys();
    UseScript(ShortTaps({SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}));
    PushKey(SDLK_F5, true);
    IN_PumpEvents();
    CheckPlayKeys();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(viewsizenum, 13);
    EXPECT_EQ(VL_GetPixel(x, y), bordercolor);
    MN_SetGameInProgress(false);
}

TEST_F(Settings, SettingsChosenInTheMenusSurviveARestart)
{
    char saved[sizeof configDir];
    std::strcpy(saved, configDir);
    char tmpl[] = "/tmp/bk-settings-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::snprintf(configDir, sizeof configDir, "%s", tmpl);

    ApplyViewSize(15);
    IN_ResetKeys();
    UseScript(ShortTaps({SDLK_DOWN, SDLK_RETURN}));
    MN_Open(SDLK_F5);
    mousespeed = 3;
    controlsinfo.position = CONTROL_SENSITIVITY;
    IN_ResetKeys();
    UseScript(Taps({SDLK_RETURN, SDLK_RIGHT, SDLK_RETURN, SDLK_ESCAPE}));
    MN_Open(SDLK_F6);
    controlsinfo.position = CONTROL_CUSTOMIZE;
    bindinginfo.position = BINDROW_KEYS;
    IN_ResetKeys();
    UseScript(Taps({SDLK_RETURN, SDLK_RETURN, SDLK_RETURN, SDLK_k, SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE}));
    MN_Open(SDLK_F6);
    controlsinfo.position = CONTROL_CUSTOMIZE;
    SetJoystick(1);
    usejoystick = true;
    const int32_t joydefaults[4] = {BUTTON_FIRE, BUTTON_STRAFE, BUTTON_USE, BUTTON_RUN};
    std::memcpy(joyBindings, joydefaults, sizeof joydefaults);
    bindinginfo.position = BINDROW_JOYSTICK;
    IN_ResetKeys();
    // Button 2 takes the fire column from button 0.
    std::vector<keystep> steps = Taps({SDLK_RETURN, SDLK_RETURN, SDLK_RIGHT, SDLK_RIGHT});
    Then(steps, JoyTap<4>());
    Then(steps, Taps({SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE}));
    UseScript(steps);
    MN_Open(SDLK_F6);
    const bool sound = AllDevices();
    if (sound) {
        SD_SetMusicDevice(MUSIC_ADLIB);
        soundinfo.position = SOUND_MUSICOFF;
        IN_ResetKeys();
        UseScript(Taps({SDLK_RETURN, SDLK_ESCAPE}));
        MN_Open(SDLK_F4);
    }
    ASSERT_EQ(viewsizenum, 14);
    ASSERT_EQ(mousespeed, 4);
    ASSERT_EQ(keyBindings[BUTTON_RUN], SDLK_k);
    ASSERT_EQ(joyBindings[2], BUTTON_FIRE);
    ASSERT_EQ(joyBindings[0], -1);
    char why[300] = "";
    ASSERT_TRUE(SaveConfig(why, sizeof why)) << why;

    // The next start reads them back.
    viewsizenum = 20;
    mousespeed = 0;
    keyBindings[BUTTON_RUN] = SDLK_LSHIFT;
    std::memcpy(joyBindings, joydefaults, sizeof joydefaults);
    SD_SetMusicDevice(MUSIC_ADLIB);
    LoadConfig();
    EXPECT_EQ(viewsizenum, 14);
    EXPECT_EQ(mousespeed, 4);
    EXPECT_EQ(keyBindings[BUTTON_RUN], SDLK_k);
    EXPECT_EQ(joyBindings[2], BUTTON_FIRE);
    EXPECT_EQ(joyBindings[0], -1);
    if (sound) {
        EXPECT_EQ(musicmode, MUSIC_OFF);
    }

    char path[300];
    ConfigPath(path, sizeof path);
    std::remove(path);
    rmdir(configDir);
    std::strcpy(configDir, saved);
}

}  // namespace
