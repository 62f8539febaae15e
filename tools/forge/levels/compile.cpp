// Reading, compiling and validating level sources for the forge.
#include "levels/compile.h"

#include <fstream>
#include <sstream>

#include "levels/validate.h"

bool LV_LoadLevel(const std::string &dir, int episode, int level, LvLevel *out, std::string *error)
{
    std::string path = dir + "/" + LV_SourceName(episode, level);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "can't open level source " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!LV_ParseText(text.str(), path, out, error))
        return false;
    if (out->episode != episode || out->level != level) {
        *error = path + ": the header names episode " + std::to_string(out->episode) + " level " +
                 std::to_string(out->level) + ", not the level the file name says";
        return false;
    }
    std::vector<LvProblem> problems = LV_Validate(*out);
    if (problems.empty())
        return true;
    *error = path + ": the level breaks " + std::to_string(problems.size()) + " rule(s):";
    for (const LvProblem &p : problems)
        *error += "\n  " + LV_FormatProblem(*out, p);
    return false;
}
