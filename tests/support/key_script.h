// A player for tests: a script of key presses and releases, checks and the closing of the window,
// spaced out in virtual time and played while the program polls the mouse (every menu, line edit
// and acknowledgement wait reads it while the mouse is in use) or waits for an event.
#pragma once

#include <initializer_list>
#include <vector>

#include "support/fake_devices.h"

struct keystep {
    int key;            // pressed or released; 0 with `check` or `quit`
    bool down;
    void (*check)();    // run when the step is reached
    bool quit;          // the window is closed
    unsigned wait = 150;  // virtual milliseconds before the step
};

extern std::vector<keystep> script;
extern size_t nextstep;

// Plays the step that is due, if any.
void PlayScript(fakedevices *devices);
// For fake.onWait: a blocking wait lets a little time pass while the player acts.
void WaitAndPlay(fakedevices *devices);

// A press held long enough for a menu to see it, then the release.
void Tap(std::vector<keystep> &steps, int key);
std::vector<keystep> Taps(std::initializer_list<int> keys);
// Appends `more` to `steps`.
void Then(std::vector<keystep> &steps, const std::vector<keystep> &more);
// A step that only runs `check`, `wait` ms after the one before.
keystep Check(void (*check)(), unsigned wait = 150);

// Starts the script: its first step is due its wait from now.
void UseScript(std::vector<keystep> steps);
// Whether the script has been played up to its last step, the release of the key that closed
// whatever was waiting.
bool ScriptDone();

// Installs the fake devices with the mouse in use, still at the centre of the screen, and plays
// the script on every reading of it and every blocking wait; the script starts empty.
void PlayScriptOnMouse();

// A simpler player: keys tapped one at each reading of the mouse or blocking wait, each after 10
// virtual milliseconds and once the key before has been taken (lastkey is 0 again), with the mouse
// in use as PlayScriptOnMouse leaves it.
void TypeKeys(std::vector<int> keys);
// How many of them have been tapped.
size_t KeysTyped();
