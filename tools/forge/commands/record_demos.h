// The built-in demos recorded by playing the program itself (part of the forge program only: it
// runs the engine's simulation).
#pragma once

#include <string>
#include <vector>

#include "content.h"

// Starts the program headless under virtual time on the full-edition data set in dataDir and
// records FG_DEMOCOUNT demos on maps of the first episode, an autopilot at the controls. The
// same data set always gives the same bytes. False with a message when the set cannot be played.
bool FG_RecordDemos(const std::string &dataDir, std::vector<FgDemo> &demos, std::string &error);
