// Runs a piece of the program in a forked child and collects what it printed on standard output
// and how it ended, so that routines that end the process (ExitProgram, ParseOptions) can be
// checked for their exact output and status.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ChildResult {
    int status;          // exit status, or -1 when the child did not exit normally
    std::string output;  // everything written to standard output
};

// Runs body in a child. A body that returns ends the child with status 0 after flushing.
ChildResult RunInChild(const std::function<void()> &body);

// Replaces the calling (child) process with program, given args after its own name. A program that
// cannot be started ends the child with status 98, which no program of the build returns.
[[noreturn]] void ExecArgs(const std::string &program, std::vector<std::string> args);

// Runs a program of the build directory (name relative to it) in a child and collects its output;
// with errorsToo its standard error is collected with its standard output.
ChildResult RunBuiltProgram(const std::string &name, std::vector<std::string> args, bool errorsToo = false);
