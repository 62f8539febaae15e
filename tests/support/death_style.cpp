// Death tests run in a freshly started copy of the test program. A plain fork would copy a
// process whose audio thread may hold SDL's audio lock at that instant; the child, which has no
// such thread, then waits for it forever when ExitProgram shuts the sound down.
#include <gtest/gtest.h>

namespace {

class ThreadsafeDeathTests : public ::testing::Environment {
public:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

const auto *registered = ::testing::AddGlobalTestEnvironment(new ThreadsafeDeathTests);

}
