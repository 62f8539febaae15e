// Scratch directories for tests that need files on disk.
#pragma once

#include <string>

// Creates a fresh empty directory under the system's temporary directory and returns its path;
// the process that made it removes it, with everything in it, when it exits.
std::string MakeTempDir();
// Creates (or truncates) a file holding text.
void WriteTextFile(const std::string &path, const std::string &text);
