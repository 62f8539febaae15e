// The levels' provider for the data-set builder: the project's level sources, compiled and
// validated, for the episodes of the set being built.
#pragma once

#include <vector>

#include "fg_content.h"

// Delivers 10 levels per episode of the set from data/levels. A source that is missing or breaks
// a rule is reported on standard error and nothing is delivered, so the builder refuses the set.
void LV_ProvideLevels(const FgSet &set, std::vector<FgLevel> &levels);
