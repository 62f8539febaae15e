/*
 * Plays a player's part from inside the program's own input polling: the fake mouse and wait hooks
 * call in here, and each call performs at most one step once virtual time has reached it.
 * `script`, `nextstep` and `due` hold the progress. Installing the player clears the script, so
 * UseScript comes after PlayScriptOnMouse.
 */
#include "support/key_script.h"

#include <SDL.h>

#include "input/input_manager.h"
#include "platform/clock.h"
#include "platform/options.h"

std::vector<keystep> script;
size_t nextstep;
static uint32_t due;

void PlayScript(fakedevices *)
{
    if (nextstep >= script.size() || PF_GetTicks() < due)
        return;
    const keystep &s = script[nextstep++];
    // Counted from now, not from when this step was due: a step due at 150 but played at 170 puts
    // a next one with wait 150 at 320. Both this and `nextstep` are settled before the check runs,
    // so a check that polls the mouse cannot replay its own step.
    if (nextstep < script.size())
        due = PF_GetTicks() + script[nextstep].wait;
    if (s.check)
        s.check();
    if (s.quit) {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    } else if (s.key) {
        PushKey(s.key, s.down);
    }
}

void WaitAndPlay(fakedevices *devices)
{
    PF_AdvanceVirtualTime(5);
    PlayScript(devices);
}

void Tap(std::vector<keystep> &steps, int key)
{
    steps.push_back({key, true, nullptr, false});
    steps.push_back({key, false, nullptr, false});
}

std::vector<keystep> Taps(std::initializer_list<int> keys)
{
    std::vector<keystep> steps;
    for (int key : keys)
        Tap(steps, key);
    return steps;
}

void Then(std::vector<keystep> &steps, const std::vector<keystep> &more)
{
    steps.insert(steps.end(), more.begin(), more.end());
}

keystep Check(void (*check)(), unsigned wait)
{
    return {0, false, check, false, wait};
}

void UseScript(std::vector<keystep> steps)
{
    script = std::move(steps);
    nextstep = 0;
    due = PF_GetTicks() + (script.empty() ? 0 : script[0].wait);
}

bool ScriptDone()
{
    // True only while exactly the last step is unplayed: of four steps, when nextstep is 3. An
    // empty or fully played script gives false.
    return nextstep + 1 == script.size();
}

void PlayScriptOnMouse()
{
    FakeDevicesInstall();
    mouseavailable = usemouse = mousegrabbed = true;
    fake.mouseX = static_cast<int>(screenWidth / 2);
    fake.mouseY = static_cast<int>(screenHeight / 2);
    fake.onMouseRead = PlayScript;
    fake.onWait = WaitAndPlay;
    UseScript({});
}

static std::vector<int> typing;
static size_t typed;

static void TypeNextKey(fakedevices *)
{
    PF_AdvanceVirtualTime(10);
    // One key at a time: a key typed while the last one waits to be taken (still queued, or read
    // but not yet taken) would go to whatever reads the keys next.
    SDL_Event queued;
    if (typed < typing.size() && !lastkey && SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0)
        PushKeyTap(typing[typed++]);
}

void TypeKeys(std::vector<int> keys)
{
    typing = std::move(keys);
    typed = 0;
    PlayScriptOnMouse();
    // Replaces the hooks PlayScriptOnMouse has just set, so it must follow that call.
    fake.onMouseRead = TypeNextKey;
    fake.onWait = TypeNextKey;
}

size_t KeysTyped()
{
    return typed;
}
