/*
 * Tests the input manager against fake devices: SDL events go in through a queue, while mouse,
 * joystick and waiting are played by the shared fake record. The path runs from translated key
 * events to the key state, then to raw device reads, and finally to acknowledgement waits and the
 * combined keyboard and menu controls. The fakes have to be installed before IN_Init, and device
 * counts set before it is called again. Hooks on the fake's wait let a test change the input in
 * the middle of a blocking call.
 */
#include <gtest/gtest.h>

#include "input/input_manager.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "support/fake_devices.h"

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessVideo();
        // The fakes go in before IN_Init so that it finds them and not real devices.
        FakeDevicesInstall();
        joystickIndex = 0;
        joystickHat = -1;
        screenWidth = 320;
        screenHeight = 200;
        // Ends whatever an earlier test or program start left open, so that IN_Init starts afresh
        // with the options just set.
        IN_Close();
        IN_Init();
        // Events already queued are taken in first and the key state is wiped afterwards; the
        // other way round they would leave keys set.
        IN_PumpEvents();
        IN_ResetKeys();
        pausepressed = false;
    }
    void TearDown() override
    {
        // Closed while the fakes are still in place, since the manager may hold a joystick opened
        // through them.
        IN_Close();
        FakeDevicesRemove();
        PF_UseRealTime();
    }
    // Reopens the input manager on a fake joystick.
    void AttachJoystick(int buttons, int hats, int hatOption)
    {
        // The number of buttons and hats is taken over when the manager opens, so they are set
        // between closing and opening it.
        IN_Close();
        fake.joysticks = 1;
        fake.buttons = buttons;
        fake.hats = hats;
        joystickHat = hatOption;
        IN_Init();
    }
};

// One key press and the state it must leave; sym is the raw SDL key and held the entry it is
// translated to, which differ for the right-hand modifiers and parts of the keypad.
struct keycase {
    const char *name;
    int sym;
    int mod;
    int held;        // the keydown entry set
    int lastkey;
    int lastchar;    // 0: none
};

// Caps lock works like shift on digits too, so 2 gives '@'. The keypad keys turn into arrows
// without num lock. The last row uses SDL's highest key code, to cover the end of the keydown
// table.
const keycase keycases[] = {
    {"right shift is left shift", SDLK_RSHIFT, KMOD_NONE, SDLK_LSHIFT, SDLK_LSHIFT, 0},
    {"right ctrl is left ctrl", SDLK_RCTRL, KMOD_NONE, SDLK_LCTRL, SDLK_LCTRL, 0},
    {"right alt is left alt", SDLK_RALT, KMOD_NONE, SDLK_LALT, SDLK_LALT, 0},
    {"keypad enter is return", SDLK_KP_ENTER, KMOD_NONE, SDLK_RETURN, SDLK_RETURN, 13},
    {"keypad 8 without num lock is up", SDLK_KP8, KMOD_NONE, SDLK_UP, SDLK_UP, 0},
    {"keypad 2 without num lock is down", SDLK_KP2, KMOD_NONE, SDLK_DOWN, SDLK_DOWN, 0},
    {"keypad 4 with num lock stays", SDLK_KP4, KMOD_NUM, SDLK_KP4, SDLK_KP4, 0},
    {"plain letter", SDLK_q, KMOD_NONE, SDLK_q, SDLK_q, 'q'},
    {"shifted letter", SDLK_q, KMOD_LSHIFT, SDLK_q, SDLK_q, 'Q'},
    {"caps lock letter", SDLK_q, KMOD_CAPS, SDLK_q, SDLK_q, 'Q'},
    {"caps lock digit gives its symbol", SDLK_2, KMOD_CAPS, SDLK_2, SDLK_2, '@'},
    {"right shift digit", SDLK_9, KMOD_RSHIFT, SDLK_9, SDLK_9, '('},
    {"plain digit", SDLK_0, KMOD_NONE, SDLK_0, SDLK_0, '0'},
    {"shifted apostrophe", SDLK_QUOTE, KMOD_SHIFT, SDLK_QUOTE, SDLK_QUOTE, '"'},
    {"shifted slash", SDLK_SLASH, KMOD_LSHIFT, SDLK_SLASH, SDLK_SLASH, '?'},
    {"shifted bracket", SDLK_RIGHTBRACKET, KMOD_LSHIFT, SDLK_RIGHTBRACKET, SDLK_RIGHTBRACKET, '}'},
    {"backquote has no character", SDLK_BACKQUOTE, KMOD_NONE, SDLK_BACKQUOTE, SDLK_BACKQUOTE, 0},
    {"function key has no character", SDLK_F1, KMOD_NONE, SDLK_F1, SDLK_F1, 0},
    {"the last key code", SDLK_UNDO, KMOD_NONE, SDLK_UNDO, SDLK_UNDO, 0},
};

TEST_F(Input, KeyPressesGiveTranslatedStateAndCharacter)
{
    for (const keycase &c : keycases) {
        SCOPED_TRACE(c.name);
        // Needed per row: a key without a character leaves lastchar alone, so the previous row's
        // character would show up where 0 is expected.
        IN_ResetKeys();
        PushKey(c.sym, true, SDLMod(c.mod));
        IN_PumpEvents();
        EXPECT_EQ(lastkey, c.lastkey);
        EXPECT_EQ(lastchar, c.lastchar);
        EXPECT_EQ(keydown[c.held], 1);
        int heldCount = 0;
        for (uint8_t flag : keydown)
            heldCount += flag;
        // Counting all the flags catches a raw key being set next to its translated one.
        EXPECT_EQ(heldCount, 1);
        PushKey(c.sym, false, SDLMod(c.mod));
        IN_PumpEvents();
        EXPECT_EQ(keydown[c.held], 0) << "the release must clear the same translated entry";
    }
}

TEST_F(Input, KeyWithoutCharacterKeepsThePreviousOne)
{
    // The tap leaves 'x' as the last character, and the arrow key after it changes lastkey alone.
    PushKeyTap(SDLK_x);
    PushKeyTap(SDLK_LEFT);
    IN_PumpEvents();
    EXPECT_EQ(lastkey, SDLK_LEFT);
    EXPECT_EQ(lastchar, 'x');
}

TEST_F(Input, GrabKeysToggleTheGrabAndNeverReachTheKeyState)
{
    for (int sym : {SDLK_F12, SDLK_SCROLLOCK}) {
        SCOPED_TRACE(sym);
        IN_ResetKeys();
        bool before = mousegrabbed;
        PushKey(sym, true);
        IN_PumpEvents();
        EXPECT_EQ(mousegrabbed, !before);
        EXPECT_EQ(lastkey, 0);
        EXPECT_EQ(keydown[sym], 0);
        // A second press with no release between them toggles back, so it is each key-down event
        // that counts.
        PushKey(sym, true);
        IN_PumpEvents();
        EXPECT_EQ(mousegrabbed, before);
    }
}

TEST_F(Input, PauseKeyRaisesThePauseRequest)
{
    PushKey(SDLK_PAUSE, true);
    IN_PumpEvents();
    EXPECT_TRUE(pausepressed);
    // Unlike the grab keys, pause also goes through to the key state.
    EXPECT_EQ(lastkey, SDLK_PAUSE);
}

TEST_F(Input, ResetKeysForgetsEverything)
{
    // Both keys are still down when the reset comes, so their entries are cleared without a
    // release event.
    PushKey(SDLK_a, true);
    PushKey(SDLK_UP, true);
    IN_PumpEvents();
    IN_ResetKeys();
    EXPECT_EQ(lastkey, 0);
    EXPECT_EQ(lastchar, 0);
    EXPECT_EQ(keydown[SDLK_a], 0);
    EXPECT_EQ(keydown[SDLK_UP], 0);
}

TEST_F(Input, AltF4AndWindowCloseEndTheProgramQuietly)
{
    // The exit status belongs to ExitProgram (it tells an early end from a normal quit); the
    // input manager's part is to end with no message.
    auto exited = [](int status) { return WIFEXITED(status); };
    // Any normal exit status passes, death by a signal does not, and the pattern demands empty
    // error output.
    EXPECT_EXIT(
        {
            PrepareDeathTest();
            PushKey(SDLK_RALT, true);
            PushKey(SDLK_F4, true);
            IN_PumpEvents();
        },
        exited, "^$");
    // Here the event is handed straight to the handler, without going through the queue.
    EXPECT_EXIT(
        {
            PrepareDeathTest();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            IN_HandleEvent(&quit);
        },
        exited, "^$");
    // The Alt press happened in the child process, so in this one F4 is alone.
    PushKey(SDLK_F4, true);
    IN_PumpEvents();
    EXPECT_EQ(lastkey, SDLK_F4) << "F4 alone is an ordinary key";
}

// A quit event that arrives while the program sleeps ends it there; without one the sleep runs its
// length and leaves the other events queued.
TEST_F(Input, DelayEndsTheProgramAtAWindowClose)
{
    PF_UseVirtualTime(0);
    auto exited = [](int status) { return WIFEXITED(status); };
    // Virtual time makes the 1,000,000 ms sleep pass at once. If the quit were missed, the child
    // would still exit normally with 7, so it is the printed text that makes the pattern fail.
    EXPECT_EXIT(
        {
            PrepareDeathTest();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            IN_Delay(125 * 8 * 1000);
            fprintf(stderr, "slept to the end");
            _exit(7);
        },
        exited, "^$");
    PushKey(SDLK_a, true);
    IN_Delay(1000);
    // The clock started at 0 and the sleep took exactly its length; the key stays queued until the
    // pump below.
    EXPECT_EQ(PF_GetTicks(), 1000u);
    EXPECT_EQ(lastkey, 0);
    IN_PumpEvents();
    EXPECT_EQ(lastkey, SDLK_a);
}

TEST_F(Input, JoystickHatOptionOutOfRangeEndsTheProgram)
{
    // The comma expression puts the attaching inside the child process, where the exit is
    // expected. Two hats allow the options 0 and 1, so 2 is refused.
    EXPECT_EXIT((PrepareDeathTest(), AttachJoystick(4, 2, 2)), ::testing::ExitedWithCode(1),
                "The joystickhat param must be between 0 and 1!");
    // With no hats the upper limit becomes -1, so even 0 is refused.
    EXPECT_EXIT((PrepareDeathTest(), AttachJoystick(4, 0, 0)), ::testing::ExitedWithCode(1),
                "The joystickhat param must be between 0 and -1!");
    // The highest valid option for two hats, together with more buttons than a 32-bit mask can
    // hold.
    AttachJoystick(40, 2, 1);
    EXPECT_NE(joystick, nullptr);
    EXPECT_EQ(joybuttoncount, 32) << "never more than 32 buttons";
    EXPECT_EQ(joyhatcount, 2);
}

TEST_F(Input, MissingJoystickReadsAsNothing)
{
    IN_Close();
    // Index 3 with one joystick present: nothing is opened, yet the fake has buttons and an axis
    // set, so a stray read would show.
    joystickIndex = 3;
    fake.joysticks = 1;
    fake.buttonMask = 0xF;
    fake.axis[0] = 20000;
    IN_Init();
    EXPECT_EQ(joystick, nullptr);
    // Start at 1 so that the zeros prove the call writes its results.
    int32_t x = 1, y = 1;
    IN_ReadJoystickAxes(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(IN_ReadJoystickButtons(), 0u);
}

struct axiscase {
    const char *name;
    Sint16 ax, ay;
    Uint8 hat;
    int32_t x, y;
};

// The axes are scaled by 256 and rounded down, so -1 stays -1 while 255 becomes 0. A hat direction
// adds 127 either way and the sum is held within -128 to 127: -128 + 127 gives -1, and 127 + 127
// stays at 127.
const axiscase axiscases[] = {
    {"centred", 0, 0, SDL_HAT_CENTERED, 0, 0},
    {"full left and up", -32768, -32768, SDL_HAT_CENTERED, -128, -128},
    {"full right and down", 32767, 32767, SDL_HAT_CENTERED, 127, 127},
    {"small negative rounds down", -1, 255, SDL_HAT_CENTERED, -1, 0},
    {"hat right alone", 0, 0, SDL_HAT_RIGHT, 127, 0},
    {"hat left and up", 0, 0, SDL_HAT_LEFTUP, -127, -127},
    {"hat right with stick right clamps", 32767, 0, SDL_HAT_RIGHT, 127, 0},
    {"hat down with stick up cancels", 0, -32768, SDL_HAT_DOWN, 0, -1},
    {"hat up with stick up clamps", 0, -32768, SDL_HAT_UP, 0, -128},
};

TEST_F(Input, JoystickAxesWithTheHat)
{
    AttachJoystick(4, 1, 0);
    for (const axiscase &c : axiscases) {
        SCOPED_TRACE(c.name);
        fake.axis[0] = c.ax;
        fake.axis[1] = c.ay;
        fake.hat = c.hat;
        int32_t x, y;
        IN_ReadJoystickAxes(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(Input, JoystickHatIgnoredWithoutTheOption)
{
    // The joystick has a hat, but the option -1 turns it off.
    AttachJoystick(4, 1, -1);
    fake.hat = SDL_HAT_RIGHT;
    int32_t x, y;
    IN_ReadJoystickAxes(&x, &y);
    EXPECT_EQ(x, 0);
}

TEST_F(Input, JoystickButtonsOnlyUpToTheButtonCount)
{
    AttachJoystick(3, 0, -1);
    // Eight bits are set on a joystick with three buttons, so the upper five are masked away.
    fake.buttonMask = 0xFF;
    EXPECT_EQ(IN_ReadJoystickButtons(), 0x7u);
}

TEST_F(Input, MouseButtonMaskSwapsSdlsMiddleAndRight)
{
    // SDL's mask has the middle button before the right one. The wheel has no bit in the result,
    // so even 0xFF comes down to 7.
    const struct {
        Uint8 sdl;
        uint32_t mask;
    } cases[] = {
        {SDL_BUTTON(SDL_BUTTON_LEFT), MOUSE_LEFT},
        {SDL_BUTTON(SDL_BUTTON_RIGHT), MOUSE_RIGHT},
        {SDL_BUTTON(SDL_BUTTON_MIDDLE), MOUSE_MIDDLE},
        {SDL_BUTTON(SDL_BUTTON_WHEELUP), 0},
        {0xFF, 7},
    };
    for (const auto &c : cases) {
        fake.mouseButtons = c.sdl;
        EXPECT_EQ(IN_ReadMouseButtons(), c.mask) << int(c.sdl);
    }
}

TEST_F(Input, RecenterWarpsToTheScreenCentre)
{
    screenWidth = 640;
    screenHeight = 400;
    IN_RecenterMouse();
    EXPECT_EQ(fake.mouseX, 320);
    EXPECT_EQ(fake.mouseY, 200);
}

TEST_F(Input, AckByKey)
{
    // Still queued when the wait begins, so IN_BeginAck has to discard it. IN_PollAck takes in new
    // events itself, which is why no pump is called here.
    PushKey(SDLK_a, true);
    IN_BeginAck();
    EXPECT_FALSE(IN_PollAck()) << "a key pressed before the wait began does not count";
    PushKey(SDLK_b, true);
    EXPECT_TRUE(IN_PollAck());
}

TEST_F(Input, HeldButtonMustBeReleasedAndPressedAgain)
{
    AttachJoystick(8, 0, -1);
    for (bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "joystick");
        // Lets the same sequence run on either device; the joystick uses button 5, within the
        // eight attached.
        auto press = [mouse](bool down) {
            if (mouse)
                fake.mouseButtons = down ? SDL_BUTTON(SDL_BUTTON_LEFT) : 0;
            else
                fake.buttonMask = down ? 1u << 5 : 0;
        };
        press(true);
        IN_BeginAck();
        EXPECT_FALSE(IN_PollAck());
        // Polling again must not turn the held button into a new press.
        EXPECT_FALSE(IN_PollAck());
        press(false);
        // The release alone is no acknowledgement, but from here on the next press counts.
        EXPECT_FALSE(IN_PollAck());
        press(true);
        fake.waits = 0;
        // IN_PollAck waits for the button to come up before it returns, so the hook has to release
        // it or the call would not end.
        fake.onWait = [](fakedevices *d) {
            d->mouseButtons = 0;
            d->buttonMask = 0;
        };
        EXPECT_TRUE(IN_PollAck()) << "a new press acknowledges";
        EXPECT_EQ(fake.waits, 1) << "and only once it has been released";
        // Removed before the next round, and before other waits in this test could release
        // buttons.
        fake.onWait = nullptr;
    }
}

TEST_F(Input, WaitAckReturnsOnAKeyPressedWhileWaiting)
{
    fake.onWait = [](fakedevices *) { PushKey(SDLK_SPACE, true); };
    IN_WaitAck();
    EXPECT_EQ(lastkey, SDLK_SPACE);
    EXPECT_EQ(fake.waits, 1);
}

TEST_F(Input, TimedAckUnderVirtualTime)
{
    PF_UseVirtualTime(50000);
    // One check costs 5 ms of virtual time, hence 50005.
    EXPECT_FALSE(IN_WaitAckTimed(0));
    EXPECT_EQ(PF_GetTicks(), 50005u) << "a zero wait still checks once";

    uint32_t start = PF_GetTicks();
    // The wait is given in tics, 70 to the second, so 70 should take 1000 ms, with 15 ms allowed
    // either way.
    EXPECT_FALSE(IN_WaitAckTimed(70));
    uint32_t waited = PF_GetTicks() - start;
    EXPECT_GE(waited, 1000u - 15u);
    EXPECT_LE(waited, 1000u + 15u);

    // A click 300 ms into the wait, released while the manager waits for the release.
    start = PF_GetTicks();
    fake.clickFrom = start + 300;
    // The button stays down until the hook ends the click, so the wait for the release is really
    // entered.
    fake.clickUntil = ~0u;
    fake.onWait = [](fakedevices *d) { d->clickUntil = 0; };
    // 700 tics would be ten seconds; coming back after 300 ms shows that the click ended the wait.
    EXPECT_TRUE(IN_WaitAckTimed(700));
    EXPECT_EQ(PF_GetTicks() - start, 300u);
    EXPECT_EQ(fake.waits, 1);
}

struct dircase {
    const char *name;
    std::initializer_list<int> keys;
    int32_t xstep, ystep, dir;
};

// Opposite keys do not cancel: up wins over down and left over right. A single arrow replaces its
// axis of a diagonal, so Page Up, which gives (1, -1), becomes (1, 1) with down.
const dircase dircases[] = {
    {"nothing", {}, 0, 0, CTL_NONE},
    {"up", {SDLK_UP}, 0, -1, CTL_NORTH},
    {"down right", {SDLK_PAGEDOWN}, 1, 1, CTL_SOUTHEAST},
    {"up left", {SDLK_HOME}, -1, -1, CTL_NORTHWEST},
    {"up beats down", {SDLK_UP, SDLK_DOWN}, 0, -1, CTL_NORTH},
    {"left beats right", {SDLK_LEFT, SDLK_RIGHT}, -1, 0, CTL_WEST},
    {"diagonal overridden by down", {SDLK_PAGEUP, SDLK_DOWN}, 1, 1, CTL_SOUTHEAST},
    {"keypad 6 as right", {SDLK_KP6}, 1, 0, CTL_EAST},
    {"down left", {SDLK_END}, -1, 1, CTL_SOUTHWEST},
};

TEST_F(Input, KeyboardControlDirections)
{
    for (const dircase &c : dircases) {
        SCOPED_TRACE(c.name);
        IN_ResetKeys();
        for (int k : c.keys)
            PushKey(k, true);
        ctlrec control;
        IN_ReadKeyboardControl(&control);
        EXPECT_EQ(control.xstep, c.xstep);
        EXPECT_EQ(control.ystep, c.ystep);
        // The keyboard has no partial deflection, so the speed is the step at full scale.
        EXPECT_EQ(control.xspeed, c.xstep * 127);
        EXPECT_EQ(control.yspeed, c.ystep * 127);
        EXPECT_EQ(control.dir, c.dir);
        EXPECT_EQ(control.button[0], 0);
    }
    // Right Ctrl is translated to left Ctrl and so reaches button 0. The event is still queued
    // here; the read takes it in.
    PushKey(SDLK_RCTRL, true);
    ctlrec control;
    IN_ReadKeyboardControl(&control);
    EXPECT_NE(control.button[0], 0);
    EXPECT_EQ(control.button[1], 0);
}

TEST_F(Input, MenuControlsFromMouseAndJoystick)
{
    AttachJoystick(4, 0, -1);
    usemouse = true;
    usejoystick = true;
    mousegrabbed = true;
    // The pointer rests at (160, 100) and has to be more than 60 pixels away to count: 220 and 40
    // do nothing, 161 means south. At (99, 39) both axes qualify and the horizontal one wins. A
    // direction taken from the mouse recentres the pointer once, and in the last row it also
    // suppresses the joystick's axis and button.
    const struct {
        const char *name;
        int mx, my;
        Uint8 mouseButtons;
        Sint16 jx, jy;
        uint32_t joyButtons;
        int32_t dir;
        uint8_t button0, button1;
        bool warped;
    } cases[] = {
        {"still", 160, 100, 0, 0, 0, 0, CTL_NONE, 0, 0, false},
        {"mouse just inside", 220, 40, 0, 0, 0, 0, CTL_NONE, 0, 0, false},
        {"mouse down", 160, 161, 0, 0, 0, 0, CTL_SOUTH, 0, 0, true},
        {"mouse left wins over up", 99, 39, 0, 0, 0, 0, CTL_WEST, 0, 0, true},
        {"mouse right button", 160, 100, SDL_BUTTON(SDL_BUTTON_RIGHT), 0, 0, 0, CTL_NONE, 0, 1, false},
        {"joystick up", 160, 100, 0, 0, -20000, 0, CTL_NORTH, 0, 0, false},
        {"joystick button 1", 160, 100, 0, 0, 0, 2, CTL_NONE, 0, 1, false},
        {"active mouse hides the joystick", 160, 0, 0, 30000, 0, 1, CTL_NORTH, 0, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fake.mouseX = c.mx;
        fake.mouseY = c.my;
        fake.mouseButtons = c.mouseButtons;
        fake.axis[0] = c.jx;
        fake.axis[1] = c.jy;
        fake.buttonMask = c.joyButtons;
        // Counted from zero per row, so that each recentring is charged to its own case.
        fake.warps = 0;
        ctlrec control;
        MN_ReadControls(&control);
        EXPECT_EQ(control.dir, c.dir);
        EXPECT_EQ(control.button[0] != 0, c.button0 != 0);
        EXPECT_EQ(control.button[1] != 0, c.button1 != 0);
        EXPECT_EQ(fake.warps, c.warped ? 1 : 0);
    }
    usemouse = false;
    usejoystick = false;
    // Both devices now point up, so a read of either would give a direction.
    fake.mouseY = 0;
    fake.axis[1] = -20000;
    ctlrec control;
    MN_ReadControls(&control);
    EXPECT_EQ(control.dir, CTL_NONE) << "disabled devices are not read";
}

TEST_F(Input, WaitControlsUpWaitsForTheRelease)
{
    PushKey(SDLK_RETURN, true);
    // The release arrives during the wait; with the key down at the start, the call has to wait
    // once and take in events before it can return.
    fake.onWait = [](fakedevices *) { PushKey(SDLK_RETURN, false); };
    MN_WaitControlsUp();
    EXPECT_EQ(fake.waits, 1);
    EXPECT_EQ(keydown[SDLK_RETURN], 0);
}

}  // namespace
