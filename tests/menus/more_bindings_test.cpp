// The binding editor's second screen ("More controls"): a key or a mouse button captured in a
// column of its own, and what the play loop then does with it. On the forged full data set, the
// player a script of key presses played on every reading of the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "game/control_presets.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/bindings_menu.h"
#include "menus/settings_menus.h"
#include "support/key_script.h"
#include "support/panel_fixture.h"
#include "world/gamerec.h"

namespace {

class MoreBindings : public Panel {
protected:
    void TearDown() override
    {
        UseClassicControls();
        fake.mouseButtons = 0;
        usemouse = false;
        Panel::TearDown();
    }
};

TEST_F(MoreBindings, ACapturedBindingIsWhatThePlayLoopReads)
{
    const struct {
        const char *name;
        int16_t row;
        std::vector<keystep> edit;   // on the row, its first column boxed
        const int32_t *binding;
        int32_t expected;
        int key;                     // held afterwards in the play loop (0: the right mouse button)
        int32_t strafe, button;      // what the play loop makes of it: the sideways step, a button
    } cases[] = {
        {"a key strafes left", BINDROW_KEYS, Taps({SDLK_RETURN, SDLK_q}), &keyBindings[BUTTON_STRAFELEFT], SDLK_q,
         SDLK_q, -35, -1},
        {"a key turns right", BINDROW_KEYS, Taps({SDLK_LEFT, SDLK_RETURN, SDLK_p}), &keyBindings[BUTTON_TURNRIGHT],
         SDLK_p, SDLK_p, 0, BUTTON_TURNRIGHT},
        {"a second key opens", BINDROW_MOVE, Taps({SDLK_RIGHT, SDLK_RIGHT, SDLK_RETURN, SDLK_f}), &secondUseKey,
         SDLK_f, SDLK_f, 0, BUTTON_USE},
        {"the map's key", BINDROW_MOVE, Taps({SDLK_LEFT, SDLK_RETURN, SDLK_TAB}), &mapKey, SDLK_TAB, 0, 0, -1},
        {"a mouse button strafes right", BINDROW_MOUSE,
         [] {
             std::vector<keystep> steps = Taps({SDLK_RIGHT});
             steps.push_back(Check([] { fake.mouseButtons = SDL_BUTTON(SDL_BUTTON_RIGHT); }));
             steps.push_back(Check([] { fake.mouseButtons = 0; }));
             return steps;
         }(),
         &mouseBindings[1], BUTTON_STRAFERIGHT, 0, 35, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UseClassicControls();
        controlsinfo.position = CONTROL_MORE;
        morebindinginfo.position = c.row;
        bindinginfo.position = BINDROW_JOYSTICK;
        PlayOnBindingRow(c.edit);
        EXPECT_EQ(*c.binding, c.expected);
        EXPECT_EQ(bindinginfo.position, BINDROW_JOYSTICK) << "the first screen's cursor is its own";

        if (!c.key && !c.strafe)
            continue;
        IN_ResetKeys();
        fake.onMouseRead = nullptr;
        fake.mouseX = static_cast<int>(screenWidth / 2);
        fake.mouseY = static_cast<int>(screenHeight / 2);
        if (c.key)
            PushKey(c.key, true);
        else
            fake.mouseButtons = SDL_BUTTON(SDL_BUTTON_RIGHT);
        lasttic = static_cast<int32_t>(TicClock()) - 1;
        ReadPlayerControls();
        EXPECT_EQ(controlStrafe, c.strafe * frametics);
        if (c.button >= 0) {
            EXPECT_TRUE(buttonsNow[c.button]);
        }
        if (c.key)
            PushKey(c.key, false);
        fake.mouseButtons = 0;
        IN_PumpEvents();
        fake.onMouseRead = PlayScript;
    }
}

}  // namespace
