// The levels' provider for the data-set builder: the project's level sources, compiled and
// validated, for the episodes of the set being built.
#pragma once

#include <string>
#include <vector>

#include "content.h"
#include "levels/compile.h"

// Loads the 10 levels of each of the first `episodes` episodes from the level sources in `dir`,
// in map-slot order, each held to `check`. On any missing or broken source it names every problem
// in `error`; a directory that is not there is named once.
bool LV_LoadLevels(const std::string &dir, int episodes, std::vector<FgLevel> &levels, std::string *error,
                   const LvCheckRoutine &check = nullptr);

// Delivers the set's levels from data/levels. A source that is missing or breaks a rule is
// reported on standard error and nothing is delivered, so the builder refuses the set.
void LV_ProvideLevels(const FgSet &set, std::vector<FgLevel> &levels);
