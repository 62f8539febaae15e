/*
 * Picks the data directory once, from where the running program lies, and keeps it for later
 * calls.
 */
#include "data_dir.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool Inside(const fs::path &path, const fs::path &dir)
{
    // Whole path components are compared, so /a/build2 is not inside /a/build; an empty dir would
    // otherwise contain every path.
    return !dir.empty() && std::mismatch(dir.begin(), dir.end(), path.begin(), path.end()).first == dir.end();
}

std::string Find()
{
    std::error_code error;
    const fs::path program = fs::canonical("/proc/self/exe", error);
    if (error || Inside(program, fs::weakly_canonical(FORGE_BUILD_DIR, error)))
        return FORGE_SOURCE_DATA;
    return (program.parent_path() / FORGE_INSTALLED_DATA).lexically_normal().string();
}

}  // namespace

const std::string &FG_DataDir()
{
    static const std::string dir = Find();
    return dir;
}
