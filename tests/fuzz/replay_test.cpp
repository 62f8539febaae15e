// Every input a fuzzer once found a fault with, kept under tests/fuzz/regressions/TARGET/, run
// again through its target in a child process: each must now end the run normally. A few plain
// inputs (empty, one byte, a run of 0xFF) go through every target as well.
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "support/child_run.h"

// A const object at namespace scope is private to its source file by default, so the targets are
// declared extern here and where they are defined.
extern const fuzztarget fuzz_pagefile, fuzz_maps, fuzz_graphics, fuzz_audio, fuzz_config, fuzz_savegame, fuzz_demo,
    fuzz_levels, fuzz_endtext, fuzz_tiledmap;

namespace {

const fuzztarget *const TARGETS[] = {&fuzz_pagefile, &fuzz_maps,   &fuzz_graphics, &fuzz_audio,
                                     &fuzz_config,   &fuzz_savegame, &fuzz_demo,   &fuzz_levels,
                                     &fuzz_endtext,  &fuzz_tiledmap};

struct replaycase {
    const fuzztarget *target;
    std::string name;
    std::string bytes;
};

// Gives each target its three plain inputs first, then the files of its folder, read whole into
// memory.
std::vector<replaycase> Cases()
{
    std::vector<replaycase> cases;
    for (const fuzztarget *target : TARGETS) {
        cases.push_back({target, "empty", ""});
        cases.push_back({target, "one_byte", std::string(1, '\x01')});
        cases.push_back({target, "all_ones", std::string(300, '\xff')});
        const std::string dir = std::string(BRAKMOOR_SOURCE_DIR "/tests/fuzz/regressions/") + target->name;
        DIR *d = opendir(dir.c_str());
        // A target without a folder keeps just its plain inputs.
        if (!d)
            continue;
        std::vector<std::string> names;
        while (const dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(d);
        // readdir promises no order; sorting keeps the order of the tests the same on every
        // machine.
        std::sort(names.begin(), names.end());
        for (const std::string &name : names) {
            std::ifstream in(dir + "/" + name, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            cases.push_back({target, name, s.str()});
        }
    }
    return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints it for the parameter, in place of
// a raw byte dump.
void PrintTo(const replaycase &c, std::ostream *os)
{
    *os << c.target->name << "/" << c.name << " (" << c.bytes.size() << " bytes)";
}

class FuzzReplay : public testing::TestWithParam<replaycase> {};

TEST_P(FuzzReplay, EndsNormally)
{
    const replaycase &c = GetParam();
    // Follows the fuzzer's own order: begin, the optional init, then one run. Globals a target
    // changes stay in the child, so no case sees another's leftovers.
    const ChildResult result = RunInChild([&c] {
        FZ_Begin();
        if (c.target->init)
            c.target->init();
        c.target->run(reinterpret_cast<const uint8_t *>(c.bytes.data()), c.bytes.size());
    });
    EXPECT_EQ(result.status, 0) << c.target->name << "/" << c.name << " printed:\n" << result.output;
}

// GoogleTest accepts only letters, digits and underscores here, and names must be unique: crash-1
// and crash.1 under maps would both become maps_crash_1.
INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, testing::ValuesIn(Cases()), [](const auto &info) {
    std::string name = std::string(info.param.target->name) + "_" + info.param.name;
    for (char &ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

}  // namespace
