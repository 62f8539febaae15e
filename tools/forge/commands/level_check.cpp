// The levels of checking (see level_check.h).
#include "commands/level_check.h"

#include "game/level_setup.h"
#include "levels/tiled_map.h"

namespace {

// Decides for both FG_CheckLevel and FG_CheckName, so the word in a message agrees with the check
// that was run. An explicit playable or full ignores the path; only FG_CHECK_BY_KIND looks at it.
bool Full(FgCheck check, const std::string &path)
{
    return check == FG_CHECK_FULL || (check == FG_CHECK_BY_KIND && !LV_IsTiledMapFile(path));
}

}  // namespace

bool FG_ParseCheck(const std::string &word, FgCheck &check)
{
    // An unknown word leaves `check` as the caller set it.
    if (word == "playable")
        check = FG_CHECK_PLAYABLE;
    else if (word == "full")
        check = FG_CHECK_FULL;
    else
        return false;
    return true;
}

std::vector<LvProblem> FG_CheckLevel(const LvLevel &level, const std::string &path, FgCheck check, uint32_t wallPages)
{
    std::vector<LvProblem> problems;
    char fault[160];
    if (LevelPlanesFault(level.plane[0], level.plane[1], wallPages, fault, sizeof fault))
        problems.push_back({RULE_SETUP, -1, -1, std::string("the game refuses the map: ") + fault});
    if (Full(check, path)) {
        // The rules run even when the set-up has already found a fault, so a full check reports
        // both, with the set-up fault first.
        const std::vector<LvProblem> rules = LV_Validate(level);
        problems.insert(problems.end(), rules.begin(), rules.end());
    }
    return problems;
}

LvCheckRoutine FG_CheckRoutine(FgCheck check, uint32_t wallPages)
{
    // Both values are captured by copy, so the routine may outlive this call.
    return [check, wallPages](const LvLevel &level, const std::string &path) {
        return FG_CheckLevel(level, path, check, wallPages);
    };
}

const char *FG_CheckName(FgCheck check, const std::string &path)
{
    return Full(check, path) ? "full" : "playable";
}
