// Runs a program through start-up to the point where it waits for the player, then asks it to quit
// as a window manager would, for tests of how the program starts and what it leaves behind.
#pragma once

#include <functional>

#include "support/child_run.h"

// `exec` runs in a forked child and must replace it with the program (it is exec'd, not returned
// from). Once the program holds its graphics archive open (start-up opens it after the display,
// whose start makes SIGTERM a quit request) it gets SIGTERM. The result is the program's status and
// what it printed; a program that ends by itself before that gives its own status.
ChildResult RunUntilIdle(const std::function<void()> &exec);
