// The pictures of the built-in demos, frame by frame, against the reference digests in
// frame_digests.txt: the renderer and the present may be made faster, but every frame that reaches
// the screen, at every size and depth listed, must stay the same. After a change of the data set
// (levels, art, demos) the reference is rewritten by scripts/frame-digests with a build whose
// pictures are trusted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_run.h"

namespace {

struct digestcase {
    int demo, width, height, bits;
    std::string digest;
};

void PrintTo(const digestcase &c, std::ostream *os)
{
    *os << "demo " << c.demo << " at " << c.width << "x" << c.height << "x" << c.bits;
}

std::vector<digestcase> Cases()
{
    std::vector<digestcase> cases;
    std::ifstream table(BRAKMOOR_SOURCE_DIR "/tests/render/frame_digests.txt");
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        digestcase c;
        std::istringstream in(line);
        in >> c.demo >> c.width >> c.height >> c.bits >> c.digest;
        cases.push_back(c);
    }
    return cases;
}

class FrameDigest : public ::testing::TestWithParam<digestcase> {};

TEST_P(FrameDigest, EveryFrameAsTheReferenceShowedIt)
{
    const digestcase &c = GetParam();
    ChildResult run = RunBuiltProgram("brakmoor-timedemo",
                                      {BRAKMOOR_BUILD_DIR "/data/bk6", "--demo", std::to_string(c.demo), "--res",
                                       std::to_string(c.width), std::to_string(c.height), "--bits",
                                       std::to_string(c.bits), "--frame-digest"});
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t at = run.output.find("frame digest ");
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.substr(at + 13, 16), c.digest) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Demos, FrameDigest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<digestcase> &info) {
                             const digestcase &c = info.param;
                             return "demo" + std::to_string(c.demo) + "_" + std::to_string(c.width) + "x" +
                                    std::to_string(c.height) + "x" + std::to_string(c.bits);
                         });

TEST(FrameDigestTable, ListsCases)
{
    EXPECT_GE(Cases().size(), 4u) << "tests/render/frame_digests.txt is missing or empty";
}

}  // namespace
