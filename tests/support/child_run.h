// Runs a piece of the program in a forked child and collects what it printed on standard output
// and how it ended, so that routines that end the process (ExitProgram, ParseOptions) can be
// checked for their exact output and status.
#pragma once

#include <functional>
#include <string>

struct ChildResult {
    int status;          // exit status, or -1 when the child did not exit normally
    std::string output;  // everything written to standard output
};

// Runs body in a child. A body that returns ends the child with status 0 after flushing.
ChildResult RunInChild(const std::function<void()> &body);
