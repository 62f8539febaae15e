// The forge's way in to the levels: reads a level source from the level directory, compiles it
// and validates it, so that a level that breaks a rule stops the forge with every problem named.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "levels/validate.h"

// The rules a loaded level must keep: the problems `level`, read from `path`, has. LV_Validate's
// rules when none is given.
using LvCheckRoutine = std::function<std::vector<LvProblem>(const LvLevel &level, const std::string &path)>;

// The file level `level` of `episode` is read from in `dir`: its level source (e1l01.txt), or a
// map of the editor named for it (e1l01.tmx or .json) or for its map number as the export names
// them (map-00.tmx or .json). Exactly one of them must be there; false with the reason when none
// or several are.
bool LV_FindLevelFile(const std::string &dir, int episode, int level, std::string *path, std::string *error);

// Loads level `level` (1..10) of `episode` (1..6) from `dir` (LV_SourceDir() for the project's
// own levels). The file's header must name the same episode and level.
bool LV_LoadLevel(const std::string &dir, int episode, int level, LvLevel *out, std::string *error,
                  const LvCheckRoutine &check = nullptr);
