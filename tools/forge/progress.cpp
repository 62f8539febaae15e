// The progress line (see progress.h).
#include "progress.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

FgProgress::FgProgress(std::string what, size_t total)
    : what(std::move(what)), total(total), start(std::chrono::steady_clock::now()), last(start)
{
    // When the variable is set it decides alone: "1" turns the line on even into a pipe, and
    // another value, even an empty one, turns it off on a terminal.
    const char *asked = getenv("BRAKMOOR_FORGE_PROGRESS");
    wanted = asked ? !strcmp(asked, "1") : isatty(STDERR_FILENO) == 1;
}

FgProgress::~FgProgress()
{
    Done();
}

void FgProgress::Step(size_t steps)
{
    done += steps;
    if (!wanted)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start < std::chrono::seconds(1) || (shown && now - last < std::chrono::milliseconds(250)))
        return;
    last = now;
    shown = true;
    fprintf(stderr, "\r%s: %zu of %zu", what.c_str(), done < total ? done : total, total);
    fflush(stderr);
}

void FgProgress::Done()
{
    if (shown)
        fprintf(stderr, "\r%s: %zu of %zu, done\n", what.c_str(), total, total);
    // With the flag cleared, the destructor's call after an explicit Done prints no second closing
    // line.
    shown = false;
}
