// The progress line of the forge's long runs (imports and exports that take more than a second):
// "what: done of total" on standard error, rewritten in place at most four times a second, shown
// only once the run has taken a second and only when standard error is a terminal or
// BRAKMOOR_FORGE_PROGRESS=1 asks for it, so that what the forge prints on standard output, and on
// standard error when nobody watches, stays the same.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

class FgProgress {
  public:
    FgProgress(std::string what, size_t total);
    ~FgProgress();
    FgProgress(const FgProgress &) = delete;
    FgProgress &operator=(const FgProgress &) = delete;

    // One more step done; `steps` at a time for a caller that counts in larger strides.
    void Step(size_t steps = 1);
    // Ends the line, when one was shown.
    void Done();

  private:
    std::string what;
    size_t total, done = 0;
    bool shown = false, wanted;
    std::chrono::steady_clock::time_point start, last;
};
