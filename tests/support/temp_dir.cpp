#include "support/temp_dir.h"

#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

std::vector<std::string> &Made()
{
    static std::vector<std::string> dirs;
    return dirs;
}

pid_t owner;

// Children forked by a test end through exit() too; only the process that made the directories
// removes them.
void RemoveMade()
{
    if (getpid() != owner)
        return;
    for (const std::string &dir : Made()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

}  // namespace

std::string MakeTempDir()
{
    const char *base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/brakmoor-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    if (Made().empty()) {
        owner = getpid();
        atexit(RemoveMade);
    }
    Made().push_back(pattern);
    return pattern;
}

void WriteTextFile(const std::string &path, const std::string &text)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot create " + path);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}

FullDisk::FullDisk()
{
    // A write past the limit then fails with EFBIG instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit small = before;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
}

FullDisk::~FullDisk() { setrlimit(RLIMIT_FSIZE, &before); }
