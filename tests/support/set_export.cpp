#include "support/set_export.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "support/temp_dir.h"

namespace {

// The fixture's export of set, when this test runs under it: the folder, and beside it the status
// and the output as set.status and set.output.
bool SharedExport(const std::string &set, SetExport &found)
{
    const char *root = getenv("BRAKMOOR_TEST_EXPORTS");
    if (!root || !*root)
        return false;
    const std::string base = std::string(root) + "/" + set;
    std::ifstream status(base + ".status"), output(base + ".output", std::ios::binary);
    if (!(status >> found.forged.status) || !output)
        return false;
    std::ostringstream text;
    text << output.rdbuf();
    found.forged.output = text.str();
    found.dir = base;
    return true;
}

}  // namespace

const SetExport &DefaultSetExport(const std::string &set)
{
    static std::map<std::string, SetExport> made;
    auto it = made.find(set);
    if (it != made.end())
        return it->second;
    SetExport &e = made[set];
    if (!SharedExport(set, e)) {
        e.dir = MakeTempDir() + "/export";
        e.forged = RunBuiltProgram("brakmoor-forge", {"--export", BRAKMOOR_BUILD_DIR "/data/" + set, e.dir}, true);
    }
    return e;
}
