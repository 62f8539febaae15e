// The build's configure step as a distribution runs it: what it must find, and what a build without
// the tests may go without.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

ChildResult Configure(const std::string &build, std::vector<std::string> options)
{
    options.insert(options.begin(), {"-S", BRAKMOOR_SOURCE_DIR, "-B", build});
    return RunInChild([&] {
        dup2(1, 2);
        ExecArgs(BRAKMOOR_CMAKE, options);
    });
}

TEST(Configure, WithoutLibpngStopsAndSaysWhy)
{
    ChildResult r = Configure(MakeTempDir(), {"-DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("libpng was not found: the forge needs it"), std::string::npos) << r.output;
}

TEST(Configure, WithoutTheTestsNeedsNeitherGoogleTestNorBenchmark)
{
    const std::string build = MakeTempDir();
    ChildResult r = Configure(build, {"-DBUILD_TESTING=OFF", "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                                      "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(build + "/cmake_install.cmake"));
    EXPECT_FALSE(fs::exists(build + "/CTestTestfile.cmake"));
}

}  // namespace
