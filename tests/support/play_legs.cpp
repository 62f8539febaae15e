/*
 * Drives PlayLevel from its own checkCombos hook: each call of Pass counts a pass, and when the
 * leg is done releases its keys and presses the next leg's. The mouse hook reads the current leg
 * from the same shared `w`.
 */
#include "support/play_legs.h"

#include <utility>

#include "game/play_loop.h"
#include "input/input_manager.h"
#include "platform/options.h"
#include "support/fake_devices.h"
#include "world/level.h"

namespace {

struct walk {
    std::vector<leg> legs;
    int32_t end;
    void (*afterFrame)();
    void (*legEnded)(size_t);
    size_t at;
    int passes;
};
walk w;

void Hold(size_t at, bool down)
{
    // After the last leg `at` equals the number of legs, and the release that follows PlayLevel
    // does nothing; if the level ended earlier, it lets go of the current leg's keys.
    if (at < w.legs.size())
        for (int key : w.legs[at].keys)
            PushKey(key, down);
}

bool LegDone(const leg &l)
{
    if (l.facing < 0)
        return w.passes >= l.passes;
    // The difference wraps round the circle: facing 359 with a target of 1 gives 358, which is 2
    // degrees off and ends the leg.
    const int off = (player->facing - l.facing + 360) % 360;
    return off <= 2 || off >= 358;
}

void Pass()
{
    if (w.afterFrame)
        w.afterFrame();
    ++w.passes;
    if (!LegDone(w.legs[w.at]))
        return;
    if (w.legEnded)
        w.legEnded(w.at);
    Hold(w.at, false);
    w.passes = 0;
    if (++w.at == w.legs.size()) {
        levelend = w.end;
        return;
    }
    Hold(w.at, true);
}

void MouseOfLeg(fakedevices *devices)
{
    devices->mouseX = static_cast<int>(screenWidth / 2) + (w.at < w.legs.size() ? w.legs[w.at].mouse : 0);
    devices->mouseY = static_cast<int>(screenHeight / 2);
}

}  // namespace

void PlayLegs(std::vector<leg> legs, int32_t end, void (*afterFrame)(), void (*legEnded)(size_t))
{
    w = walk{std::move(legs), end, afterFrame, legEnded, 0, 0};
    if (w.legs.empty())
        return;
    void (*const mouseBefore)(fakedevices *) = fake.onMouseRead;
    fake.onMouseRead = MouseOfLeg;
    playkeys.checkCombos = Pass;
    IN_ResetKeys();
    Hold(0, true);
    PlayLevel();
    playkeys.checkCombos = nullptr;
    fake.onMouseRead = mouseBefore;
    Hold(w.at, false);
    IN_PumpEvents();
}
