// The two levels of checking a level put into a set: "playable", only what the game needs to run
// the map (the very check its level set-up makes, through the engine's own routine, against the
// wall pages of the set the map goes into), and "full", that and every rule of the validator,
// which the project's own levels keep.
#pragma once

#include <cstdint>
#include <string>

#include "levels/compile.h"

enum FgCheck {
    FG_CHECK_BY_KIND,   // full for level sources, playable for maps from the editor
    FG_CHECK_PLAYABLE,
    FG_CHECK_FULL,
};

// --check playable|full; false for any other word.
bool FG_ParseCheck(const std::string &word, FgCheck &check);

// The wall pages of the project's own art, which paints every wall code and the door pages.
inline constexpr uint32_t FG_PROJECT_WALL_PAGES = 2 * 63 + 8;

// The problems of `level`, read from `path`, under `check`, on a set of `wallPages` wall pages.
std::vector<LvProblem> FG_CheckLevel(const LvLevel &level, const std::string &path, FgCheck check, uint32_t wallPages);

// FG_CheckLevel as the routine the level loader runs on each level.
LvCheckRoutine FG_CheckRoutine(FgCheck check, uint32_t wallPages);

// The words the messages use for what `check` holds a level from `path` to.
const char *FG_CheckName(FgCheck check, const std::string &path);
