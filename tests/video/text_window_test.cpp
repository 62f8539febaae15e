// Framed windows and the line editor, on a headless screen with the small test font (the forge's
// own small font where the look of the cursor between its letters matters). The player is a script
// of keys, mouse and joystick moves played while the editor polls the mouse.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "input/input_manager.h"
#include "platform/clock.h"
#include "support/key_script.h"
#include "support/screen.h"
#include "support/test_font.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "video/text_window.h"

namespace {

constexpr uint8_t INK = 5;
constexpr uint8_t PAPER = 9;
// Where the tests edit, in design pixels.
constexpr int EDITX = 20;
constexpr int EDITY = 30;

// Any non-null handle serves as the open joystick: the fake devices never look behind it.
char stick;

class LineEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenTestScreen(640, 400, 8);  // scaleFactor 2
        InstallTestFont(0);
        curfont = 0;
        inkcolour = INK;
        papercolour = PAPER;
        VL_FillScreen(PAPER);
        PlayScriptOnMouse();
        IN_ResetKeys();
        cursorshown = false;
    }
    void TearDown() override
    {
        FakeDevicesInstall();
        usemouse = mousegrabbed = usejoystick = false;
        joystick = nullptr;
        IN_ResetKeys();
    }

    static void UseJoystick()
    {
        fake.joysticks = 1;
        fake.buttons = 4;
        joystick = reinterpret_cast<SDL_Joystick *>(&stick);
        joybuttoncount = 4;
        usejoystick = true;
    }

    // Edits with the script played; the accepted text, or "cancelled".
    static std::string Edit(const std::vector<keystep> &steps, const char *initial = nullptr, int maxchars = 20,
                            int maxwidth = 0)
    {
        UseScript(steps);
        char buffer[128] = "untouched";
        const bool accepted = US_EditLine(EDITX, EDITY, buffer, initial, maxchars, maxwidth);
        EXPECT_TRUE(ScriptDone()) << "the editor closed before the script ended";
        if (!accepted) {
            EXPECT_STREQ(buffer, "untouched");
            return "cancelled";
        }
        return buffer;
    }
};

uint8_t At(int x, int y)
{
    return VL_GetPixel(2 * x, 2 * y);
}

TEST_F(LineEditor, Keys)
{
    const struct {
        const char *name;
        std::vector<int> keys;
        const char *initial;
        int maxchars, maxwidth;
        const char *result;
    } cases[] = {
        {"typing goes in at the cursor", {'a', 'b', SDLK_LEFT, 'c', SDLK_HOME, 'd', SDLK_RETURN}, nullptr, 20, 0, "dacb"},
        {"delete takes the character at the cursor",
         {'a', 'b', 'c', SDLK_LEFT, SDLK_LEFT, SDLK_DELETE, SDLK_RETURN}, nullptr, 20, 0, "ac"},
        {"backspace the one before it", {'a', 'b', 'c', SDLK_HOME, SDLK_DELETE, SDLK_END, SDLK_BACKSPACE, SDLK_RETURN},
         nullptr, 20, 0, "b"},
        // The arrow keys are also the controller's directions, and east at the end adds a space.
        {"right moves on, at the end it adds a space",
         {'a', 'b', SDLK_HOME, SDLK_RIGHT, 'x', SDLK_END, SDLK_RIGHT, 'y', SDLK_RETURN}, nullptr, 20, 0, "axb y"},
        {"backspace and left stop at the start", {'a', SDLK_HOME, SDLK_BACKSPACE, SDLK_LEFT, 'b', SDLK_RETURN},
         nullptr, 20, 0, "ba"},
        {"the initial text is kept, the cursor at its end", {'.', SDLK_RETURN}, "hi", 20, 0, "hi."},
        {"an initial text longer than the limit is cut", {SDLK_RETURN}, "abcdef", 3, 0, "abc"},
        {"no more characters than the limit", {'a', 'b', 'c', SDLK_RETURN}, nullptr, 2, 0, "ab"},
        // 8 pixels wide is still narrower than 10, so a third glyph goes in; 12 is not.
        {"no character once the line is as wide as the limit", {'a', 'a', 'a', 'a', SDLK_RETURN}, nullptr, 20, 10,
         "aaa"},
        {"the arrow keys up and down cycle the character", {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_RETURN}, nullptr, 20,
         0, "A9"},
        {"up on Z gives the full stop", {SDLK_LEFT, SDLK_UP, SDLK_RETURN}, "Z", 20, 0, "."},
        {"keys with nothing to do", {SDLK_INSERT, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_F1, SDLK_LSHIFT, SDLK_RETURN}, "q",
         20, 0, "q"},
        {"return on an empty line accepts it", {SDLK_RETURN}, nullptr, 20, 0, ""},
        {"escape cancels", {'a', SDLK_ESCAPE}, "keep", 20, 0, "cancelled"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<keystep> steps;
        for (int key : c.keys)
            Tap(steps, key);
        EXPECT_EQ(Edit(steps, c.initial, c.maxchars, c.maxwidth), c.result);
        EXPECT_EQ(lastkey, 0);
        EXPECT_FALSE(keydown[SDLK_RETURN] || keydown[SDLK_ESCAPE]) << "the keys are cleared when the editor closes";
        EXPECT_FALSE(cursorshown) << "the cursor is taken away";
    }
}

TEST_F(LineEditor, DrawsTheTextAndTakesTheCursorAway)
{
    // "ab", then Backspace: the second glyph is drawn in paper again; the cursor just after the
    // first glyph is gone once the line is accepted.
    EXPECT_EQ(Edit(Taps({'a', 'b', SDLK_BACKSPACE, SDLK_RETURN})), "a");
    EXPECT_EQ(At(EDITX, EDITY), INK);
    EXPECT_EQ(At(EDITX + 2, EDITY + 4), INK);
    EXPECT_EQ(At(EDITX + TEST_GLYPH_WIDTH, EDITY), PAPER);
    EXPECT_EQ(At(EDITX + TEST_GLYPH_WIDTH + 1, EDITY + 2), PAPER);

    // Cancelled, the line shows what was on it.
    VL_FillScreen(PAPER);
    EXPECT_EQ(Edit(Taps({'x', SDLK_ESCAPE}), "w"), "cancelled");
    EXPECT_EQ(At(EDITX, EDITY), INK);
    EXPECT_EQ(At(EDITX + TEST_GLYPH_WIDTH, EDITY), INK);
    EXPECT_EQ(At(EDITX + 2 * TEST_GLYPH_WIDTH, EDITY + 1), PAPER);
}

TEST_F(LineEditor, HeldDirectionRepeats)
{
    // Up held from an empty line: 'A' at once, 'B' 18 tics later, then one more every 9 tics.
    const struct {
        unsigned heldMs;
        const char *result;
    } cases[] = {{200, "A"}, {300, "B"}, {450, "C"}, {600, "D"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heldMs);
        std::vector<keystep> steps = {{SDLK_UP, true, nullptr, false}, {SDLK_UP, false, nullptr, false, c.heldMs}};
        Then(steps, Taps({SDLK_RETURN}));
        EXPECT_EQ(Edit(steps), c.result);
    }
}

// What the player does with the joystick.
void North() { fake.axis[1] = -32000; }
void South() { fake.axis[1] = 32000; }
void East() { fake.axis[0] = 32000; }
void West() { fake.axis[0] = -32000; }
void Centre() { fake.axis[0] = fake.axis[1] = 0; }
void Button0() { fake.buttonMask = 1; }
void Button1() { fake.buttonMask = 2; }
void Button2() { fake.buttonMask = 4; }
void Buttons01() { fake.buttonMask = 3; }
void Release() { fake.buttonMask = 0; }

TEST_F(LineEditor, Controller)
{
    UseJoystick();
    const struct {
        const char *name;
        std::vector<keystep> steps;
        const char *initial;
        int maxchars;
        const char *result;
    } cases[] = {
        {"north on an empty line", {Check(North), Check(Centre), Check(Button0, 600), Check(Release)}, nullptr, 20, "A"},
        {"south on an empty line", {Check(South), Check(Centre), Check(Button0, 600), Check(Release)}, nullptr, 20, "9"},
        // East at the end adds a space only while there is room; north then finds none.
        {"east at the end within the limit",
         {Check(East), Check(Centre), Check(East), Check(Centre), Check(North), Check(Centre), Check(Button0, 600),
          Check(Release)},
         "a", 2, "a "},
        // West takes back a space east appended once the cursor stands on it as the last character.
        {"west after east",
         {Check(East), Check(Centre), Check(East), Check(Centre), Check(West), Check(Centre), Check(West),
          Check(Centre), {SDLK_b, true, nullptr, false}, {SDLK_b, false, nullptr, false}, Check(Button0, 600),
          Check(Release)},
         "a", 20, "ab "},
        {"button 2 deletes before the cursor", {Check(Button2, 600), Check(Release), Check(Button0, 600), Check(Release)},
         "xyz", 20, "xy"},
        {"button 1 cancels", {Check(Button1, 600), Check(Release)}, "xyz", 20, "cancelled"},
        {"button 1 wins over button 0", {Check(Buttons01, 600), Check(Release)}, "xyz", 20, "cancelled"},
        // Buttons count from 35 tics after the editor opened: pressed and let go before, a button
        // is not seen; the key is. have passed, the button is not seen; the key is.
        {"buttons wait after the editor opens",
         {Check(Button1, 100), Check(Release, 300), {SDLK_RETURN, true, nullptr, false},
          {SDLK_RETURN, false, nullptr, false}},
         "xyz", 20, "xyz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fake.axis[0] = fake.axis[1] = 0;
        fake.buttonMask = 0;
        EXPECT_EQ(Edit(c.steps, c.initial, c.maxchars), c.result);
    }
}

TEST_F(LineEditor, ReadNumber)
{
    const struct {
        std::vector<int> keys;
        int32_t number;
    } cases[] = {
        {{'4', '2', SDLK_RETURN}, 42},
        {{'0', '7', SDLK_RETURN}, 7},
        {{SDLK_RETURN}, -1},
        {{'x', SDLK_RETURN}, -1},
        {{'-', '1', SDLK_RETURN}, -1},
        {{'7', SDLK_ESCAPE}, -1},
    };
    for (const auto &c : cases) {
        std::vector<keystep> steps;
        for (int key : c.keys)
            Tap(steps, key);
        UseScript(steps);
        textx = EDITX;
        texty = EDITY;
        EXPECT_EQ(US_ReadNumber(2), c.number) << c.keys.size() << " keys";
    }
}

TEST(CycleChar, WrapsThroughTheCycle)
{
    const struct {
        char c;
        int step;
        char next;
    } cases[] = {
        {' ', 1, 'A'}, {'A', 1, 'B'}, {'Z', 1, '.'}, {'?', 1, '0'}, {'9', 1, ' '},
        {' ', -1, '9'}, {'A', -1, ' '}, {'.', -1, 'Z'},
        // Characters outside the cycle count as the space.
        {'a', 1, 'A'}, {0, 1, 'A'}, {0, -1, '9'}, {'~', -1, '9'},
    };
    for (const auto &c : cases)
        EXPECT_EQ(US_CycleChar(c.c, c.step), c.next) << "'" << c.c << "' " << c.step;
    EXPECT_EQ(NUMCYCLECHARS, 42);
}

TEST_F(LineEditor, BlinkCursorToggles)
{
    const char *s = "abc";
    US_BlinkCursor(EDITX, EDITY, s, 2);
    EXPECT_TRUE(cursorshown);
    // Just after two glyphs, one pixel to the left.
    const int cx = EDITX + 2 * TEST_GLYPH_WIDTH - 1;
    EXPECT_EQ(At(cx, EDITY), INK);
    EXPECT_EQ(At(cx + TEST_GLYPH_WIDTH - 1, EDITY + TEST_FONT_HEIGHT - 1), INK);
    EXPECT_EQ(At(cx - 1, EDITY), PAPER);
    US_BlinkCursor(EDITX, EDITY, s, 2);
    EXPECT_FALSE(cursorshown);
    EXPECT_EQ(At(cx, EDITY), PAPER);
    // A position past the end puts it after the last glyph.
    US_BlinkCursor(EDITX, EDITY, s, 100);
    EXPECT_EQ(At(EDITX + 3 * TEST_GLYPH_WIDTH - 1, EDITY), INK);
    US_BlinkCursor(EDITX, EDITY, s, 100);
}

// The cursor test's edit: a key, then the line and the cursor position it leaves.
struct editstep {
    int key;
    const char *text;
    int cursor;
};
const editstep CURSORWALK[] = {
    {'g', "g", 1}, {'a', "ga", 2}, {'t', "gat", 3}, {'e', "gate", 4},
    {SDLK_LEFT, "gate", 3}, {SDLK_LEFT, "gate", 2}, {'x', "gaxte", 3},
    {SDLK_HOME, "gaxte", 0}, {'y', "ygaxte", 1}, {SDLK_RIGHT, "ygaxte", 2}, {SDLK_RIGHT, "ygaxte", 3},
    {SDLK_END, "ygaxte", 6}, {SDLK_BACKSPACE, "ygaxt", 5}, {SDLK_LEFT, "ygaxt", 4}, {SDLK_LEFT, "ygaxt", 3},
    {SDLK_DELETE, "ygat", 3}, {SDLK_HOME, "ygat", 0}, {SDLK_DELETE, "gat", 0}, {SDLK_END, "gat", 3},
};
constexpr size_t WALKSTEPS = sizeof CURSORWALK / sizeof CURSORWALK[0];

// The field the cursor test compares, in design pixels: from the cursor's place before the first
// character to well past the longest line.
constexpr int FIELDX = EDITX - 1;
constexpr int FIELDW = 48;

// The step of CURSORWALK the screen shows now, and the blink phases each step was seen in.
int walkstep = -1;
bool seenShown[WALKSTEPS], seenHidden[WALKSTEPS];

uint16_t FontHeight()
{
    uint16_t width, height;
    VH_MeasurePropString("", &width, &height);
    return height;
}

uint16_t TextWidth(const std::string &s)
{
    uint16_t width, height;
    VH_MeasurePropString(s.c_str(), &width, &height);
    return width;
}

// The field's screen pixels, row by row.
std::vector<uint8_t> GrabField()
{
    const int s = static_cast<int>(scaleFactor);
    std::vector<uint8_t> pixels;
    for (int y = EDITY * s; y < (EDITY + FontHeight()) * s; y++)
        for (int x = FIELDX * s; x < (FIELDX + FIELDW) * s; x++)
            pixels.push_back(VL_GetPixel(x, y));
    return pixels;
}

void PutField(const std::vector<uint8_t> &pixels)
{
    const int s = static_cast<int>(scaleFactor);
    size_t i = 0;
    for (int y = EDITY * s; y < (EDITY + FontHeight()) * s; y++)
        for (int x = FIELDX * s; x < (FIELDX + FIELDW) * s; x++)
            VL_BarScaledCoord(x, y, 1, 1, pixels[i++]);
}

// Compares the field as the editor shows it with its line drawn afresh on paper: all of it while
// the cursor is hidden; while it shows, all but the cursor's own cells, which then hold its ink.
void CheckField()
{
    const editstep &want = CURSORWALK[walkstep];
    const bool shown = cursorshown;
    SCOPED_TRACE(std::string("\"") + want.text + "\" with the cursor at " + std::to_string(want.cursor) +
                 (shown ? ", shown" : ", hidden"));
    (shown ? seenShown : seenHidden)[walkstep] = true;

    const std::vector<uint8_t> onScreen = GrabField();
    VH_Bar(FIELDX, EDITY, FIELDW, FontHeight(), PAPER);
    penx = EDITX;
    peny = EDITY;
    VH_DrawPropString(want.text);
    const std::vector<uint8_t> fresh = GrabField();
    PutField(onScreen);

    const int s = static_cast<int>(scaleFactor);
    const int cursorx = EDITX + TextWidth(std::string(want.text, static_cast<size_t>(want.cursor))) - 1;
    const int cursorw = TextWidth("\x80");
    int damaged = 0, cursorInk = 0;
    for (size_t i = 0; i < fresh.size(); i++) {
        const int x = FIELDX + static_cast<int>(i % (FIELDW * s)) / s;
        if (shown && x >= cursorx && x < cursorx + cursorw) {
            cursorInk += onScreen[i] == INK && fresh[i] != INK;
        } else {
            damaged += onScreen[i] != fresh[i];
        }
    }
    EXPECT_EQ(damaged, 0) << "pixels that differ from the line drawn afresh";
    if (shown) {
        EXPECT_GT(cursorInk, 0) << "the cursor shows in its cells";
    }
}

void CheckNextStep()
{
    walkstep++;
    CheckField();
}

TEST_F(LineEditor, TheCursorLeavesTheTextWhole)
{
    // The small font of the data sets, whose letters the cursor stands between.
    InstallForgedFont(0);
    walkstep = -1;
    std::fill(std::begin(seenShown), std::end(seenShown), false);
    std::fill(std::begin(seenHidden), std::end(seenHidden), false);
    // After each key, checks spread over more than a whole blink, so that each line is seen with
    // the cursor shown and hidden.
    std::vector<keystep> steps;
    for (const editstep &step : CURSORWALK) {
        Tap(steps, step.key);
        steps.push_back(Check(CheckNextStep));
        for (int i = 0; i < 5; i++)
            steps.push_back(Check(CheckField, 250));
    }
    Then(steps, Taps({SDLK_RETURN}));
    EXPECT_EQ(Edit(steps), CURSORWALK[WALKSTEPS - 1].text);
    for (size_t i = 0; i < WALKSTEPS; i++) {
        EXPECT_TRUE(seenShown[i]) << "step " << i << " with the cursor shown";
        EXPECT_TRUE(seenHidden[i]) << "step " << i << " with the cursor hidden";
    }
}

class FrameWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenTestScreen(640, 400, 8);
        VL_FillScreen(0);
        saved = latchsurfaces[0];
        // Tile n a solid block of colour 100 + n.
        tiles = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 72, 8, 0, 0, 0, 0);
        ASSERT_NE(tiles, nullptr);
        for (int n = 0; n < 8; n++) {
            SDL_Rect r = {static_cast<Sint16>(8 * n), 0, 8, 8};
            SDL_FillRect(tiles, &r, static_cast<Uint32>(100 + n));
        }
        latchsurfaces[0] = tiles;
    }
    void TearDown() override
    {
        latchsurfaces[0] = saved;
        SDL_FreeSurface(tiles);
    }
    SDL_Surface *tiles = nullptr;
    SDL_Surface *saved = nullptr;
};

TEST_F(FrameWindow, FillsTheWindowAndRingsItWithTheBorderTiles)
{
    // Cells (2, 3) to (5, 4): X 16, Y 24, W 32, H 16.
    US_FrameWindow(2, 3, 4, 2);
    EXPECT_EQ(winx, 16);
    EXPECT_EQ(winy, 24);
    EXPECT_EQ(winw, 32);
    EXPECT_EQ(winh, 16);
    EXPECT_EQ(textx, 16);
    EXPECT_EQ(texty, 24);
    const struct {
        int x, y;
        uint8_t colour;
    } cases[] = {
        {16, 24, 15}, {47, 39, 15},             // the inside
        {8, 16, 100}, {15, 23, 100},            // top-left corner
        {16, 16, 101}, {47, 23, 101},           // top edge
        {48, 16, 102}, {55, 23, 102},           // top-right corner
        {8, 24, 103}, {15, 39, 103},            // left edge
        {48, 24, 104}, {55, 39, 104},           // right edge
        {8, 40, 105}, {16, 40, 106}, {47, 47, 106}, {48, 40, 107}, {55, 47, 107},
        {7, 16, 0}, {56, 47, 0}, {16, 48, 0},   // nothing outside the ring
    };
    for (const auto &c : cases)
        EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(FrameWindow, CentredInTheAreaAboveTheStatusBar)
{
    // 26 x 3 cells in the 40 x 20 cells above the status bar: from cell (7, 8).
    US_CenterWindow(26, 3);
    EXPECT_EQ(winx, 56);
    EXPECT_EQ(winy, 64);
    EXPECT_EQ(winw, 208);
    EXPECT_EQ(winh, 24);
    EXPECT_EQ(At(48, 56), 100);
    EXPECT_EQ(At(264, 88), 107);
}

}  // namespace
