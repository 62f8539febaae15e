// The forge's way in to the levels: reads a level source from the level directory, compiles it
// and validates it, so that a level that breaks a rule stops the forge with every problem named.
#pragma once

#include <string>

#include "levels/level_source.h"

// Loads level `level` (1..10) of `episode` (1..6) from `dir` (LV_SourceDir() for the project's
// own levels). The file's header must name the same episode and level.
bool LV_LoadLevel(const std::string &dir, int episode, int level, LvLevel *out, std::string *error);
