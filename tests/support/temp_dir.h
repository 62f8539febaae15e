// Scratch directories for tests that need files on disk.
#pragma once

#include <sys/resource.h>

#include <string>

// Creates a fresh empty directory under the system's temporary directory and returns its path;
// the process that made it removes it, with everything in it, when it exits.
std::string MakeTempDir();
// Creates (or truncates) a file holding text.
void WriteTextFile(const std::string &path, const std::string &text);

// While it lives, every file this process writes fails past its first few bytes, as on a full
// disk; unlike a read-only directory this holds for any user, root included.
class FullDisk {
  public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

  private:
    struct rlimit before;
};
