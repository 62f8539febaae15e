// The game must not notice a widescreen: what the player hits, what the actors see and every other
// decision come from the sight window, which is the same at every width. The built-in demos are
// real play recorded at 4:3, so they must end in the same state under --widescreen at today's wide
// sizes as at 640 x 400. Each case costs two timedemo runs of all four demos, 2 to 8 seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/child_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct widesize {
    int width, height;
};

void PrintTo(const widesize &size, std::ostream *os)
{
    *os << size.width << "x" << size.height;
}

// The data files of the forged set, without the configuration and settings other runs left there:
// the timedemo writes its own beside them when it quits.
std::string CopyOfDataSet()
{
    const std::string dir = MakeTempDir();
    for (const fs::directory_entry &entry : fs::directory_iterator(BRAKMOOR_BUILD_DIR "/data/bk6")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("config.", 0) != 0 && name.rfind("settings.", 0) != 0)
            fs::copy_file(entry.path(), dir + "/" + name);
    }
    return dir;
}

// The end digest of each demo, in order.
std::vector<std::string> DemoDigests(const std::string &dir, std::vector<std::string> options)
{
    options.insert(options.begin(), dir);
    const ChildResult run = RunBuiltProgram("brakmoor-timedemo", options);
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> digests;
    const std::regex digest("digest ([0-9a-f]{16})");
    for (std::sregex_iterator at(run.output.begin(), run.output.end(), digest), end; at != end; ++at)
        digests.push_back((*at)[1]);
    return digests;
}

class WidescreenDemos : public testing::TestWithParam<widesize> {};

TEST_P(WidescreenDemos, EndInTheStateTheyReachAt640x400)
{
    if (!fs::exists(BRAKMOOR_BUILD_DIR "/data/bk6/vswap.bk6"))
        GTEST_SKIP() << "the build has not forged build/data/bk6";
    const std::string dir = CopyOfDataSet();
    const std::vector<std::string> classic = DemoDigests(dir, {"--res", "640", "400"});
    ASSERT_EQ(classic.size(), 4u);
    const widesize &size = GetParam();
    EXPECT_EQ(DemoDigests(dir, {"--widescreen", "--res", std::to_string(size.width), std::to_string(size.height)}),
              classic);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WidescreenDemos,
                         testing::Values(widesize{1280, 720}, widesize{1920, 1080}, widesize{2560, 1080},
                                         widesize{3440, 1440}),
                         [](const testing::TestParamInfo<widesize> &info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
