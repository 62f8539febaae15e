// Reading, compiling and validating level sources for the forge.
#include "levels/compile.h"

#include <filesystem>

#include "bytes.h"
#include "levels/tiled_map.h"

// Finds the one file that holds a level, reads it and judges it by a set of rules. LV_LoadLevel
// gets its path from LV_FindLevelFile, and each step runs only when the one before it succeeded,
// so the error comes from the first that failed. When several of the accepted names exist the
// level is refused, as no name takes precedence.
bool LV_FindLevelFile(const std::string &dir, int episode, int level, std::string *path, std::string *error)
{
    const std::string source = LV_SourceName(episode, level), stem = source.substr(0, source.size() - 4);
    // Map numbers run from 0 through all episodes: at ten levels each, level 3 of episode 2 is
    // map-12.
    const std::string number = FG_Format("map-%02d", (episode - 1) * LV_PER_EPISODE + level - 1);
    std::vector<std::string> found;
    for (const std::string &name : {source, stem + ".tmx", stem + ".json", number + ".tmx", number + ".json"}) {
        std::error_code failed;
        if (std::filesystem::exists(dir + "/" + name, failed))
            found.push_back(dir + "/" + name);
    }
    if (found.size() == 1) {
        *path = found[0];
        return true;
    }
    if (found.empty())
        *error = "can't open level source " + dir + "/" + source + " (nor " + stem + ".tmx or " + number + ".tmx)";
    else
        *error = found[0] + " and " + found[1] + " are both level " + std::to_string(level) + " of episode " +
                 std::to_string(episode) + "; keep one of them";
    return false;
}

bool LV_LoadLevel(const std::string &dir, int episode, int level, LvLevel *out, std::string *error,
                  const LvCheckRoutine &check)
{
    std::string path;
    if (!LV_FindLevelFile(dir, episode, level, &path, error) || !LV_ReadLevelFile(path, out, error))
        return false;
    // `out` is already filled here, so after a false result its contents must not be used.
    if (out->episode != episode || out->level != level) {
        *error = path + ": the header names episode " + std::to_string(out->episode) + " level " +
                 std::to_string(out->level) + ", not the level the file name says";
        return false;
    }
    // A given check replaces LV_Validate's rules and does not add to them.
    std::vector<LvProblem> problems = check ? check(*out, path) : LV_Validate(*out);
    if (problems.empty())
        return true;
    *error = path + ": the level breaks " + std::to_string(problems.size()) + " rule(s):";
    for (const LvProblem &p : problems)
        *error += "\n  " + LV_FormatProblem(*out, p);
    return false;
}
