/*
 * Checks how one pass of the play loop turns input into player controls, how damage and pickups
 * tint the palette, and how the menu, debug and pause keys act. Input is set up in `fake` and
 * through PushKey; ReadPlayerControls then turns it into controlDX, controlDY and buttonsNow for
 * the tics of the pass, and while a demo is recorded or played those controls also go through the
 * bytes between demoptr and lastdemoptr. The flash tests run a timer down with UpdatePaletteFlash
 * and compare livePalette with colours worked out here. All this state is global, so the fixtures
 * put it back around each test, and time is virtual wherever tics are counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/play_loop.h"
#include "input/input_manager.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "support/fake_devices.h"
#include "support/test_status.h"
#include "video/screen.h"
#include "world/gamerec.h"

namespace {

// Every setting the control polling reads, back at the compiled-in defaults.
void DefaultControls()
{
    // Eight initialisers fill the first eight bindings and leave the rest zero, which is how a
    // button without a key is stored. The position in this list is the button's number, so left
    // control is button 0 and the key 3 is button 6.
    const int32_t keys[NUMBUTTONS] = {SDLK_LCTRL, SDLK_LALT, SDLK_LSHIFT, SDLK_SPACE, SDLK_1, SDLK_2, SDLK_3, SDLK_4};
    std::memcpy(keyBindings, keys, sizeof keyBindings);
    const int32_t moves[NUMMOVEKEYS] = {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT};
    std::memcpy(moveKeys, moves, sizeof moveKeys);
    // Unlike the key table, the mouse and joystick tables hold button numbers. Zero is a real
    // button there, so -1 has to stand for no action.
    const int32_t mouse[4] = {BUTTON_FIRE, BUTTON_STRAFE, BUTTON_USE, -1};
    std::memcpy(mouseBindings, mouse, sizeof mouseBindings);
    for (int32_t i = 0; i < 32; i++)
        joyBindings[i] = -1;
    joyBindings[0] = BUTTON_FIRE;
    mousespeed = 0;
    usemouse = false;
    usejoystick = false;
    mousegrabbed = false;
    demoPlaying = false;
    demoRecording = false;
    // Tests point these into buffers of their own, so clearing them here also keeps a pointer from
    // outliving its buffer.
    demoptr = lastdemoptr = nullptr;
    levelend = LEVEL_PLAYING;
}

// Runs ReadPlayerControls on fake devices with the clock standing still unless a test or a demo
// pass moves it. The fakes are installed and described before input is closed and started again,
// so that start-up meets one joystick with four buttons and no hat.
class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessVideo();
        FakeDevicesInstall();
        screenWidth = 320;
        screenHeight = 200;
        joystickIndex = 0;
        joystickHat = -1;
        fake.joysticks = 1;
        fake.buttons = 4;
        IN_Close();
        IN_Init();
        PF_UseVirtualTime(100000);
        DefaultControls();
        IN_PumpEvents();
        IN_ResetKeys();
        std::memset(buttonsNow, 0, sizeof buttonsNow);
    }
    void TearDown() override
    {
        // Input is shut down while the fakes are still in place, so that what it opened through
        // them is also closed through them.
        IN_Close();
        FakeDevicesRemove();
        PF_UseRealTime();
        DefaultControls();
    }
    // One pass of ReadPlayerControls that measures `tics` tics.
    void Poll(int32_t tics)
    {
        // The pass measures its length as the clock less lasttic, so setting lasttic back by
        // `tics` fixes frametics. This relies on virtual time: a running clock could add a tic
        // before the pass reads it.
        lasttic = static_cast<int32_t>(TicClock()) - tics;
        ReadPlayerControls();
        ASSERT_EQ(frametics, tics);
    }
};

// One row of input and the controls it must give.
struct pollcase {
    const char *name;
    std::vector<int> keys;
    bool mouse;
    // The pointer's column on a screen 320 wide. 160 is the centre and means no movement.
    int mouseX;
    int32_t speed;
    bool stick;
    Sint16 stickX;
    // Totals for the whole pass, not per tic: walking is 35 a tic, so three tics give 105, and
    // running doubles that to 210. Forward and left are negative.
    int32_t dx, dy;
    // Has to be in rising button order, because the test collects the pressed buttons by counting
    // up through buttonsNow.
    std::vector<int32_t> buttons;
};

// The mouse turns by ten times its offset from the centre, divided by 13 less the sensitivity. So
// 130 right gives 1300 / 13 = 100, and 7 left gives -70 / 13, cut to -5. At sensitivity 9 the
// result would be 1300 / 4 = 325, but it is held to 100 a tic, 300 here. A joystick has no such
// scale: 20000 turns as fast as a key, while 16639 still counts as centred.
const pollcase pollcases[] = {
    {"nothing", {}, false, 160, 0, false, 0, 0, 0, {}},
    {"forward", {SDLK_UP}, false, 160, 0, false, 0, 0, -105, {}},
    {"run and forward", {SDLK_UP, SDLK_RSHIFT}, false, 160, 0, false, 0, 0, -210, {BUTTON_RUN}},
    {"forward and backward cancel", {SDLK_UP, SDLK_DOWN}, false, 160, 0, false, 0, 0, 0, {}},
    {"turn left by key", {SDLK_LEFT}, false, 160, 0, false, 0, -105, 0, {}},
    {"left key strafes with the mouse", {SDLK_LEFT}, true, 160, 0, false, 0, 0, 0, {BUTTON_STRAFELEFT}},
    {"right key strafes with the mouse", {SDLK_RIGHT}, true, 160, 0, false, 0, 0, 0, {BUTTON_STRAFERIGHT}},
    {"mouse 130 right at sensitivity 0", {}, true, 290, 0, false, 0, 100, 0, {}},
    {"mouse 7 left truncates toward zero", {}, true, 153, 0, false, 0, -5, 0, {}},
    {"mouse at sensitivity 9 is clamped", {}, true, 290, 9, false, 0, 300, 0, {}},
    {"mouse far left is clamped", {}, true, 0, 5, false, 0, -200, 0, {}},
    {"run forward and turn by mouse", {SDLK_UP, SDLK_LSHIFT}, true, 200, 3, false, 0, 40, -210, {BUTTON_RUN}},
    {"weapon keys", {SDLK_1, SDLK_4}, false, 160, 0, false, 0, 0, 0, {BUTTON_KNIFE, BUTTON_CHAINGUN}},
    {"joystick right", {}, false, 160, 0, true, 20000, 105, 0, {}},
    {"joystick just inside the dead zone", {}, false, 160, 0, true, 64 * 256 + 255, 0, 0, {}},
    {"joystick with run", {SDLK_LSHIFT}, false, 160, 0, true, -32768, -210, 0, {BUTTON_RUN}},
};

TEST_F(Controls, PollingAtThreeTics)
{
    for (const pollcase &c : pollcases) {
        SCOPED_TRACE(c.name);
        // Keys pushed for the previous row are never released, so they must be cleared before this
        // row's keys go down.
        IN_ResetKeys();
        for (int k : c.keys)
            PushKey(k, true);
        usemouse = c.mouse;
        mousegrabbed = c.mouse;
        mousespeed = c.speed;
        fake.mouseX = c.mouseX;
        fake.mouseY = 100;
        usejoystick = c.stick;
        fake.axis[0] = c.stickX;
        Poll(3);
        EXPECT_EQ(controlDX, c.dx);
        EXPECT_EQ(controlDY, c.dy);
        std::vector<int32_t> down;
        for (int32_t i = 0; i < NUMBUTTONS; i++)
            if (buttonsNow[i])
                down.push_back(i);
        EXPECT_EQ(down, c.buttons);
        if (c.mouse) {
            // Movement is measured from the centre, so a pointer left where it was would turn the
            // player again on the next pass.
            EXPECT_EQ(fake.mouseX, 160) << "the pointer goes back to the centre";
        }
    }
}

TEST_F(Controls, ButtonsBeforeHoldsThePreviousPass)
{
    PushKey(SDLK_SPACE, true);
    Poll(1);
    EXPECT_EQ(buttonsNow[BUTTON_USE], 1);
    EXPECT_EQ(buttonsBefore[BUTTON_USE], 0);
    // The release shows in buttonsNow while buttonsBefore still holds the press. Comparing the two
    // is how a fresh press can be told from a held button.
    PushKey(SDLK_SPACE, false);
    Poll(1);
    EXPECT_EQ(buttonsNow[BUTTON_USE], 0);
    EXPECT_EQ(buttonsBefore[BUTTON_USE], 1);
}

TEST_F(Controls, BindingsThatNameNothing)
{
    // Key code 0 can arrive from SDL for keys it has no symbol for; it must not press the ten
    // unbound buttons.
    PushKey(SDLK_UNKNOWN, true);
    // Key codes outside the range of the key table, one above and one below. They have to read as
    // not pressed.
    keyBindings[BUTTON_USE] = 5000;
    keyBindings[BUTTON_FIRE] = -3;
    usemouse = mousegrabbed = true;
    fake.mouseX = 160;
    fake.mouseButtons = SDL_BUTTON(SDL_BUTTON_LEFT) | SDL_BUTTON(SDL_BUTTON_MIDDLE);
    mouseBindings[0] = -1;
    // The eight bound buttons and the ten unbound ones make 18, so 18 is the first number past the
    // last button. The middle mouse button uses this entry and the left one uses entry 0.
    mouseBindings[2] = 18;
    usejoystick = true;
    // All four joystick buttons are held. Three lead to no button, the last through its default of
    // -1, so pause must be the one button that comes out pressed.
    fake.buttonMask = 0xF;
    joyBindings[0] = -1;
    joyBindings[1] = 99;
    joyBindings[2] = BUTTON_PAUSE;
    Poll(2);
    for (int32_t i = 0; i < NUMBUTTONS; i++)
        EXPECT_EQ(buttonsNow[i], i == BUTTON_PAUSE ? 1 : 0) << "button " << i;
}

TEST_F(Controls, MouseAndJoystickButtonsFollowTheirBindings)
{
    usemouse = mousegrabbed = true;
    fake.mouseX = 160;
    fake.mouseButtons = SDL_BUTTON(SDL_BUTTON_RIGHT) | SDL_BUTTON(SDL_BUTTON_MIDDLE);
    usejoystick = true;
    joyBindings[3] = BUTTON_NEXTWEAPON;
    fake.buttonMask = 1u << 3;
    Poll(1);
    EXPECT_EQ(buttonsNow[BUTTON_FIRE], 0);
    EXPECT_EQ(buttonsNow[BUTTON_STRAFE], 1) << "SDL's third button is the right one";
    EXPECT_EQ(buttonsNow[BUTTON_USE], 1);
    EXPECT_EQ(buttonsNow[BUTTON_NEXTWEAPON], 1);
    usemouse = false;
    Poll(1);
    EXPECT_EQ(buttonsNow[BUTTON_STRAFE], 0) << "the mouse is not read when disabled";
}

TEST_F(Controls, DemoRecordingStoresPerTicValuesAndEightButtons)
{
    // Four bytes in front, three passes of three bytes, and the eight bytes kept free at the end.
    // The 0xAA filling shows whether a pass writes beyond its own three bytes.
    std::vector<uint8_t> buffer(4 + 3 * 3 + 8, 0xAA);
    demoRecording = true;
    demoptr = buffer.data() + 4;
    lastdemoptr = buffer.data() + buffer.size();
    usemouse = mousegrabbed = true;
    keyBindings[BUTTON_PREVWEAPON] = SDLK_q;
    PushKey(SDLK_q, true);
    PushKey(SDLK_LCTRL, true);
    PushKey(SDLK_3, true);
    PushKey(SDLK_DOWN, true);
    fake.mouseX = 160 - 37;  // -370 / 13 = -28, seven per tic
    lasttic = static_cast<int32_t>(TicClock());
    uint32_t start = PF_GetTicks();
    ReadPlayerControls();
    EXPECT_EQ(frametics, 4);
    EXPECT_EQ(controlDX, -28);
    EXPECT_EQ(controlDY, 140);
    EXPECT_EQ(buttonsNow[BUTTON_PREVWEAPON], 1) << "the pass itself still sees button 9";
    // The button byte has one bit for each of the first eight buttons: fire is bit 0 and the key 3
    // is bit 6, together 0x41. The moves are stored per tic as signed bytes: -28 / 4 = -7 and 140
    // / 4 = 35. The previous-weapon button, held as well, has no bit and leaves no trace.
    const uint8_t expected[] = {0x41, static_cast<uint8_t>(-7), 35};
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 4, buffer.begin() + 7),
              std::vector<uint8_t>(expected, expected + 3));
    EXPECT_EQ(buffer[7], 0xAA);
    EXPECT_EQ(levelend, LEVEL_PLAYING);
    // The bounds are looser than four exact tics because the current tic may already be partly
    // over when lasttic is taken.
    EXPECT_GE(PF_GetTicks() - start, 42u) << "a demo pass waits for its four tics";
    EXPECT_LE(PF_GetTicks() - start, 58u);

    ReadPlayerControls();
    EXPECT_EQ(levelend, LEVEL_PLAYING);
    ReadPlayerControls();
    EXPECT_EQ(levelend, LEVEL_COMPLETED) << "the buffer is full eight bytes before its end";
    EXPECT_EQ(demoptr, buffer.data() + 13);
}

TEST_F(Controls, DemoPassesTakeFourTicsEach)
{
    // Room for far more than the 101 passes below, so the recording does not fill up and end the
    // level.
    std::vector<uint8_t> buffer(8192);
    demoRecording = true;
    demoptr = buffer.data() + 4;
    lastdemoptr = buffer.data() + buffer.size();
    lasttic = static_cast<int32_t>(TicClock());
    const uint32_t startTic = TicClock();
    for (int pass = 0; pass < 100; pass++) {
        ReadPlayerControls();
        ASSERT_EQ(frametics, 4);
    }
    // The sum is checked as well as each pass, since a wait that ran slightly long each time would
    // add up over 100 passes.
    EXPECT_EQ(TicClock() - startTic, 400u);
    // A pass far behind the clock does not try to catch up.
    PF_AdvanceVirtualTime(5000);
    ReadPlayerControls();
    // After the five-second jump lasttic lands on the present, so the backlog is dropped instead
    // of being played as a run of passes without waits.
    EXPECT_EQ(lasttic, static_cast<int32_t>(TicClock()));
}

// Records 40 passes of changing input until the buffer is full, then plays the bytes back and
// expects the same controls. Playback can give only multiples of four, so recording must itself
// play the rounded move: at pass 5 the mouse is 85 right, 850 / 13 = 65, stored as 16 a tic and
// played as 64 both times.
TEST_F(Controls, RecordedDemoPlaysBackTheSameControls)
{
    std::vector<uint8_t> buffer(4 + 3 * 40 + 8);
    demoRecording = true;
    demoptr = buffer.data() + 4;
    lastdemoptr = buffer.data() + buffer.size();
    usemouse = mousegrabbed = true;
    struct pass {
        int32_t dx, dy;
        uint8_t buttons[8];
    };
    std::vector<pass> recorded;
    const int keys[] = {SDLK_UP, SDLK_LCTRL, SDLK_LSHIFT, SDLK_2, SDLK_SPACE, SDLK_DOWN};
    lasttic = static_cast<int32_t>(TicClock());
    for (int i = 0; levelend == LEVEL_PLAYING; i++) {
        PushKey(keys[i % 6], true);
        // Releasing the key pressed three passes earlier leaves three keys down at a time. The mix
        // includes passes with both up and down held, where the two cancel.
        PushKey(keys[(i + 3) % 6], false);
        fake.mouseX = 160 + (i * 37) % 200 - 100;
        ReadPlayerControls();
        pass p{controlDX, controlDY, {}};
        std::memcpy(p.buttons, buttonsNow, 8);
        recorded.push_back(p);
    }
    ASSERT_EQ(recorded.size(), 40u);
    demoRecording = false;

    IN_ResetKeys();
    PushKey(SDLK_DOWN, true);  // keys held during playback change nothing
    demoPlaying = true;
    // The end of the demo is where recording stopped, so it has to be taken before demoptr is
    // wound back to the start.
    lastdemoptr = demoptr;
    demoptr = buffer.data() + 4;
    levelend = LEVEL_PLAYING;
    for (size_t i = 0; i < recorded.size(); i++) {
        SCOPED_TRACE(i);
        ReadPlayerControls();
        EXPECT_EQ(controlDX, recorded[i].dx);
        EXPECT_EQ(controlDY, recorded[i].dy);
        EXPECT_EQ(std::memcmp(buttonsNow, recorded[i].buttons, 8), 0);
        // A demo byte holds eight buttons, so the higher ones must be clear in playback whatever
        // they were before.
        for (int32_t b = 8; b < NUMBUTTONS; b++)
            EXPECT_EQ(buttonsNow[b], 0);
        // The level ends on the pass that uses up the last bytes, not on the one after it.
        EXPECT_EQ(levelend, i + 1 == recorded.size() ? LEVEL_COMPLETED : LEVEL_PLAYING);
    }
}

// The demo stops after two of a pass's three bytes. The pass keeps what it has, fire and a turn of
// 5 * 4 = 20, takes the missing forward move as 0 and ends the level. The 0xFF bytes past the end
// would show up as a move of -4 if they were read.
TEST_F(Controls, TruncatedDemoEndsWithoutReadingPastItsEnd)
{
    uint8_t demo[] = {0x01, 5, 0xFF, 0xFF};
    demoPlaying = true;
    demoptr = demo;
    lastdemoptr = demo + 2;
    lasttic = static_cast<int32_t>(TicClock());
    ReadPlayerControls();
    EXPECT_EQ(levelend, LEVEL_COMPLETED);
    EXPECT_EQ(buttonsNow[BUTTON_FIRE], 1);
    EXPECT_EQ(controlDX, 20);
    EXPECT_EQ(controlDY, 0);
    EXPECT_EQ(demoptr, demo + 2);
    // A further pass at the end reads nothing and leaves the player standing, with demoptr still
    // in place.
    ReadPlayerControls();
    EXPECT_EQ(demoptr, demo + 2);
    EXPECT_EQ(controlDX, 0);
}

// Opens an 8-bit screen and builds the shifted palettes from a state with no flash running.
// frametics is 1, so a timer loses one on each update unless a test changes it.
class Flashes : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessVideo();
        runFullScreen = false;
        screenDepth = 8;
        screenWidth = 320;
        screenHeight = 200;
        VL_OpenScreen();
        BuildFlashPalettes();
        bonusflash = damageflash = 0;
        paletteflashing = false;
        frametics = 1;
    }
    void TearDown() override
    {
        bonusflash = damageflash = 0;
        EndPaletteFlash();
    }
};

// What colour c looks like under red shift k (white when `white`), 0 meaning the base palette.
SDL_Color Shifted(int c, bool white, int k)
{
    SDL_Color b = basePalette[c];
    if (k == 0)
        return b;
    // A white shift moves k twentieths of the way to (256, 248, 0), a red one k eighths of the way
    // to (256, 0, 0), both in whole numbers. Red 100 under white shift 3 becomes 100 + 156 * 3 /
    // 20 = 123. The target of 256 does not overflow a byte, because k stays below the divisor.
    if (white)
        return SDL_Color{static_cast<uint8_t>(b.r + (256 - b.r) * k / 20),
                         static_cast<uint8_t>(b.g + (248 - b.g) * k / 20),
                         static_cast<uint8_t>(b.b - b.b * k / 20), 0};
    return SDL_Color{static_cast<uint8_t>(b.r + (256 - b.r) * k / 8), static_cast<uint8_t>(b.g - b.g * k / 8),
                     static_cast<uint8_t>(b.b - b.b * k / 8), 0};
}

void ExpectPalette(bool white, int k)
{
    // A sample across the palette including both ends, enough to tell the shifts apart without
    // comparing all 256 colours.
    for (int c : {0, 15, 40, 128, 200, 255}) {
        SDL_Color want = Shifted(c, white, k);
        EXPECT_EQ(livePalette[c].r, want.r) << "colour " << c;
        EXPECT_EQ(livePalette[c].g, want.g) << "colour " << c;
        EXPECT_EQ(livePalette[c].b, want.b) << "colour " << c;
    }
}

// Damage gives red shift timer / 10 + 1, at most 6: 35 gives 4 and 500 is held at 6. A bonus gives
// white shift timer / 6 + 1, at most 3: 11 gives 2, and 18 would give 4 but is held at 3. When
// both run, damage decides the colour, yet both timers count down. The shift comes from the timer
// before this update lowers it.
TEST_F(Flashes, ShiftChosenByTimer)
{
    const struct {
        int32_t damage, bonus;
        bool white;
        int shift;
    } cases[] = {
        {35, 0, false, 4}, {29, 0, false, 3}, {9, 0, false, 1}, {50, 0, false, 6}, {500, 0, false, 6},
        {0, 18, true, 3},  {0, 12, true, 3},  {0, 11, true, 2}, {0, 6, true, 2},   {0, 5, true, 1},
        {0, 1, true, 1},   {1, 18, false, 1}, {0, 0, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "damage " << c.damage << " bonus " << c.bonus);
        damageflash = c.damage;
        bonusflash = c.bonus;
        UpdatePaletteFlash();
        ExpectPalette(c.white, c.shift);
        EXPECT_EQ(paletteflashing, c.shift != 0);
        EXPECT_EQ(damageflash, c.damage > 0 ? c.damage - 1 : 0);
        EXPECT_EQ(bonusflash, c.bonus > 0 ? c.bonus - 1 : 0);
        // With both timers at zero the next update must bring the base palette back, which also
        // gives the following row a clean start.
        bonusflash = damageflash = 0;
        UpdatePaletteFlash();
        ExpectPalette(false, 0);
        EXPECT_FALSE(paletteflashing);
    }
}

TEST_F(Flashes, PickupFlashRunsDownToTheBasePalette)
{
    BeginBonusFlash();
    EXPECT_EQ(bonusflash, 18);
    frametics = 4;
    std::vector<int> seen;
    for (int pass = 0; pass < 6; pass++) {
        UpdatePaletteFlash();
        // Finds the shift from the screen's side, by matching one colour against the three white
        // shifts. Zero stands for no match, as with the base palette.
        int shown = 0;
        for (int k = 1; k <= 3; k++) {
            SDL_Color want = Shifted(40, true, k);
            if (livePalette[40].r == want.r && livePalette[40].g == want.g && livePalette[40].b == want.b)
                shown = k;
        }
        seen.push_back(shown);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 3, 2, 2, 1, 0})) << "timer 18, 14, 10, 6, 2, then 0 (never below)";
    EXPECT_EQ(bonusflash, 0);
}

TEST_F(Flashes, DamageAddsUpAndEndFlashRestores)
{
    // Hits add to the timer rather than replace it: 12 + 30 = 42, and 42 / 10 + 1 gives red shift
    // 5.
    BeginDamageFlash(12);
    BeginDamageFlash(30);
    EXPECT_EQ(damageflash, 42);
    UpdatePaletteFlash();
    ExpectPalette(false, 5);
    EndPaletteFlash();
    EXPECT_FALSE(paletteflashing);
    ExpectPalette(false, 0);
}

}  // namespace

namespace {

int debugKeyCalls;
int32_t debugKeyResult;
int32_t CountingDebugKey()
{
    debugKeyCalls++;
    return debugKeyResult;
}

// Calls CheckPlayKeys directly, with a counting debug hook and a third hook that does nothing in
// place of the unshown screens' work.
class PlayKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessVideo();
        FakeDevicesInstall();
        PF_UseVirtualTime(20000);
        runFullScreen = false;
        screenDepth = 8;
        screenWidth = 320;
        screenHeight = 200;
        VL_OpenScreen();
        VL_FadeUp(1);
        // The menu keys redraw the play screen afterwards.
        InstallTestStatusBar();
        IN_Close();
        IN_Init();
        IN_PumpEvents();
        IN_ResetKeys();
        DefaultControls();
        std::memset(buttonsNow, 0, sizeof buttonsNow);
        playkeys = playkeyhooks{nullptr, CountingDebugKey, [](int32_t) {}};
        debugKeyCalls = 0;
        pausepressed = false;
    }
    void TearDown() override
    {
        playkeys = playkeyhooks{};
        debugKeysUnlocked = false;
        loadingSavedGame = false;
        demoPlaying = false;
        VL_FadeUp(1);
        IN_Close();
        FakeDevicesRemove();
        PF_UseRealTime();
    }
};

TEST_F(PlayKeys, MenuAndDebugKeys)
{
    // Menu keys reset the keyboard and, apart from F8, leave the screen faded out. The debug hook
    // runs only with tab held and the unlock set, and a menu key goes before it. The row with
    // `loading` sets loadingSavedGame beforehand, because the hook here loads nothing, and expects
    // the level to be aborted.
    const struct {
        const char *name;
        int key;          // pressed (0 none)
        bool tabHeld;
        int32_t button;   // held in buttonsNow (-1 none)
        bool demo, dimmed, unlocked, loading;
        bool keysReset, fadedOut;
        int debugCalls;
        int32_t levelend;
    } cases[] = {
        {"ordinary key", SDLK_a, false, -1, false, false, false, false, false, false, 0, LEVEL_PLAYING},
        {"quick menu key", SDLK_F8, false, -1, false, false, false, false, true, false, 0, LEVEL_PLAYING},
        {"escape", SDLK_ESCAPE, false, -1, false, false, false, false, true, true, 0, LEVEL_PLAYING},
        {"function key menu", SDLK_F3, false, -1, false, false, false, false, true, true, 0, LEVEL_PLAYING},
        {"escape button", 0, false, BUTTON_ESCAPE, false, false, false, false, true, true, 0, LEVEL_PLAYING},
        {"game loaded from the menu", SDLK_ESCAPE, false, -1, false, false, false, true, true, true, 0,
         LEVEL_ABORTED},
        {"nothing while a demo plays", SDLK_ESCAPE, false, -1, true, false, false, false, false, false, 0,
         LEVEL_PLAYING},
        {"nothing while faded out", SDLK_ESCAPE, false, -1, false, true, false, false, false, true, 0,
         LEVEL_PLAYING},
        {"tab without the unlock", SDLK_g, true, -1, false, false, false, false, false, false, 0, LEVEL_PLAYING},
        {"debug key", SDLK_g, true, -1, false, false, true, false, false, false, 1, LEVEL_PLAYING},
        {"escape wins over the debug key", SDLK_ESCAPE, true, -1, false, false, true, false, true, true, 0,
         LEVEL_PLAYING},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        IN_ResetKeys();
        std::memset(buttonsNow, 0, sizeof buttonsNow);
        // An earlier row may have left the screen faded out, and a faded screen makes
        // CheckPlayKeys ignore its keys.
        VL_FadeUp(1);
        if (c.dimmed)
            VL_FadeDown(0, 1);
        if (c.tabHeld)
            PushKey(SDLK_TAB, true);
        if (c.key)
            PushKey(c.key, true);
        IN_PumpEvents();
        if (c.button >= 0)
            buttonsNow[c.button] = 1;
        demoPlaying = c.demo;
        debugKeysUnlocked = c.unlocked;
        loadingSavedGame = c.loading;
        levelend = LEVEL_PLAYING;
        debugKeyCalls = 0;
        // Taken after the events are pumped, so that it holds the key just pressed. Rows that must
        // not reset the keyboard compare against it.
        const int32_t keyBefore = lastkey;
        CheckPlayKeys();
        EXPECT_EQ(lastkey, c.keysReset ? 0 : keyBefore);
        EXPECT_EQ(paletteDimmed, c.fadedOut);
        EXPECT_EQ(debugKeyCalls, c.debugCalls);
        EXPECT_EQ(levelend, c.levelend);
        demoPlaying = false;
        loadingSavedGame = false;
    }
}

TEST_F(PlayKeys, PauseWaitsForAKeyAndDropsThePausedTime)
{
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "pause button" : "pause key");
        if (byButton) {
            buttonsNow[BUTTON_PAUSE] = 1;
        } else {
            PushKey(SDLK_PAUSE, true);
            IN_PumpEvents();
        }
        fake.waits = 0;
        // Runs while the pause waits for input: three seconds pass, then a key arrives to end it.
        // Without that key the wait would have nothing to end on.
        fake.onWait = [](fakedevices *) {
            PF_AdvanceVirtualTime(3000);
            PushKey(SDLK_RETURN, true);
        };
        // A value far behind the clock, which started at 20000, so the check below can pass only
        // if the pause itself brings lasttic up to date.
        lasttic = 0;
        CheckPlayKeys();
        fake.onWait = nullptr;
        EXPECT_EQ(fake.waits, 1);
        EXPECT_FALSE(pausepressed);
        EXPECT_EQ(lasttic, static_cast<int32_t>(TicClock())) << "the time paused is not handed out";
        // The pause button and the Return key are still down here and would carry over into
        // whatever runs next.
        std::memset(buttonsNow, 0, sizeof buttonsNow);
        IN_ResetKeys();
    }
}

}  // namespace
