#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::string MakeTempDir()
{
    const char *base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/brakmoor-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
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
