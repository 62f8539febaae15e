// The forge's export of a forged default set, which several tests of the forge read. A whole
// export plays every song through the synthesizer, so a test run through ctest makes each one once,
// before the forge's tests (the ForgeExports fixture); a test program run by hand makes its own.
#pragma once

#include <string>

#include "support/child_run.h"

struct SetExport {
    std::string dir;     // the export folder, which a test must not change
    ChildResult forged;  // how `brakmoor-forge --export` ended and what it printed, errors too
};

// The export of build/data/SET ("bk6" or "bk1-share").
const SetExport &DefaultSetExport(const std::string &set);
