// What the fuzz targets share: the target record, a scratch directory per process, the trap that
// turns a fatal error into a return, and the split of one input into the files of an archive.
//
// A target is built twice: as a libFuzzer program (main.cpp, clang only) and into the replay
// test of the ordinary suite, which runs every kept finding under tests/fuzz/regressions/ again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct fuzztarget {
    const char *name;
    void (*init)();  // once per process, in the scratch directory
    void (*run)(const uint8_t *data, size_t size);
};

// Makes the process's scratch directory, enters it, installs the trap and sets the data-set
// extension to "bk6"; the first call does the work.
void FZ_Begin();
const std::string &FZ_ScratchDir();

// Runs `body`; a fatal error inside it (PF_Fatal or ExitProgram with a message) returns false
// instead of ending the process, with the message in FZ_LastFatal. Only code that holds no
// destructible locals on the way to the fatal call may be run this way.
bool FZ_Try(void (*body)());
const char *FZ_LastFatal();
// Marks a fatal error as a finding: the input ends the process with the message.
[[noreturn]] void FZ_Finding(const char *what, const char *message);

// Writes `size` bytes as the file `name` in the scratch directory.
void FZ_WriteFile(const char *name, const uint8_t *data, size_t size);

// An input holding several files: each but the last is a little-endian 32-bit length and that many
// bytes; the last takes what remains. A length past the end takes what is there.
std::vector<std::string> FZ_SplitParts(const uint8_t *data, size_t size, int count);
std::string FZ_JoinParts(const std::vector<std::string> &parts);

// Starts the program on the forged six-episode set headless, with virtual time, for the targets
// that load into a running game. Every wait for a key is answered at once.
void FZ_StartProgram();
// Drops every queued event and the keys held.
void FZ_ClearInput();
