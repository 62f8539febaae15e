#include <gtest/gtest.h>

#include "support/child_run.h"
#include "support/temp_dir.h"
#include "support/until_idle.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs a program of the build (the full edition unless named) in dir with the given arguments,
// headless, on the given audio driver.
[[noreturn]] void ExecProgram(const std::string &dir, std::vector<std::string> &args, const char *name,
                              const char *audio = "dummy")
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", audio, 1);
    if (chdir(dir.c_str()) != 0)
        exit(99);
    ExecArgs(std::string(BRAKMOOR_BUILD_DIR "/") + name, args);
}

ChildResult RunProgram(const std::string &dir, std::vector<std::string> args, const char *name = "Brakmoor")
{
    return RunInChild([&] { ExecProgram(dir, args, name); });
}

// Runs a program that is to get through start-up and then wait for the player, and asks it to quit.
ChildResult RunProgramUntilIdle(const std::string &dir, std::vector<std::string> args, const char *name,
                                const char *audio = "dummy")
{
    return RunUntilIdle([&] { ExecProgram(dir, args, name, audio); });
}

// A scratch copy of one of the build's forged data sets, so that nothing the program writes lands
// in the build.
std::string CopyOfDataSet(const char *set)
{
    std::string dir = MakeTempDir();
    for (const auto &file : std::filesystem::directory_iterator(std::string(BRAKMOOR_BUILD_DIR "/data/") + set))
        std::filesystem::copy_file(file.path(), dir + "/" + file.path().filename().string());
    return dir;
}

TEST(Program, EndsCleanlyAtEachStageOfStartUp)
{
    std::string empty = MakeTempDir();
    std::string withData = CopyOfDataSet("bk6");
    std::string pageFileOnly = MakeTempDir();
    std::filesystem::copy_file(BRAKMOOR_BUILD_DIR "/data/bk6/vswap.bk6", pageFileOnly + "/vswap.bk6");
    std::string emptyPageFile = MakeTempDir();
    WriteTextFile(emptyPageFile + "/vswap.bk6", "");
    const struct {
        std::string dir;
        std::vector<std::string> args;
        std::string start, end;  // the output begins and ends with these
    } CASES[] = {
        {empty, {"--help"}, "Brakmoor v1.7 ($Revision: 256 $)\n", "(default: current directory)\n"},
        {empty, {"--bits", "15"}, "Screen color depth must be 8, 16, 24, or 32!\n\nBrakmoor v1.7", "directory)\n"},
        {empty, {"--windowed", "--nowait"}, "NO HALDENFELS 3-D DATA FILES to be found!\n", ""},
        {pageFileOnly, {"--windowed", "--nowait"}, "Can't open maphead.bk6!\n\n", ""},
        {emptyPageFile, {"--windowed", "--nowait"}, "vswap.bk6 is too short: 0 bytes, its header needs 6\n", ""},
        {withData, {"--windowed", "--nowait", "--joystick", "1"}, "No joysticks are available to SDL!\n", ""},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.args[0]);
        ChildResult r = RunProgram(c.dir, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output.rfind(c.start, 0), 0u) << r.output;
        EXPECT_GE(r.output.size(), c.end.size());
        EXPECT_EQ(r.output.substr(r.output.size() - std::min(r.output.size(), c.end.size())), c.end);
        if (c.end.empty()) {
            EXPECT_EQ(r.output, c.start);
        }
    }
    // No capture files appear on this platform.
    EXPECT_NE(access((withData + "/stdout.txt").c_str(), F_OK), 0);
    EXPECT_NE(access((withData + "/stderr.txt").c_str(), F_OK), 0);
}

TEST(Program, OneEpisodeEditionTakesOnlyItsOwnSet)
{
    ChildResult wrong = RunProgram(CopyOfDataSet("bk6"), {"--windowed", "--nowait"}, "Brakmoor-share");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.output, "NO HALDENFELS 3-D DATA FILES to be found!\n");
}

// With its own data set each edition starts up, waits in the control panel and ends without a
// message when it is asked to quit.
TEST(Program, StartsUpToTheControlPanelAndQuits)
{
    const struct {
        const char *set, *name;
    } CASES[] = {{"bk6", "Brakmoor"}, {"bk1-share", "Brakmoor-share"}};
    for (const auto &c : CASES) {
        ChildResult r = RunProgramUntilIdle(CopyOfDataSet(c.set), {"--windowed", "--nowait", "--res", "320", "200"},
                                            c.name);
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.output, "") << c.name;
    }
}

// On a machine whose audio driver cannot open, the program says once that it runs silent and why,
// and goes on to the control panel. Its quit writes the devices a machine with sound takes, so that
// the next run on such a machine is not silent.
TEST(Program, StartsSilentWithoutAnAudioDevice)
{
    const std::string dir = CopyOfDataSet("bk6");
    ChildResult r = RunProgramUntilIdle(dir, {"--windowed", "--nowait", "--res", "320", "200"}, "Brakmoor",
                                        "no-such-driver");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "Unable to open audio: No available audio device; the game runs silent\n");
    std::ifstream config(dir + "/config.bk6", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(config)), {});
    ASSERT_GE(bytes.size(), 476u);
    EXPECT_EQ(bytes[464], 2);  // AdLib effects
    EXPECT_EQ(bytes[468], 1);  // AdLib music
    EXPECT_EQ(bytes[472], 2);  // Sound Blaster
}

// --widescreen is kept in the settings file for the starts without it, and wins over a file that
// says otherwise.
TEST(Program, KeepsTheWidescreenInTheSettingsFile)
{
    const std::string dir = CopyOfDataSet("bk6");
    const std::string settings = dir + "/settings.bk6";
    std::filesystem::remove(settings);
    auto file = [&] {
        std::ifstream in(settings);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::vector<std::string> plain = {"--windowed", "--nowait", "--resf", "1920", "1080"};
    std::vector<std::string> wide = plain;
    wide.push_back("--widescreen");
    const struct {
        const char *name;
        std::string before;
        std::vector<std::string> args;
        std::string after;
    } cases[] = {
        {"asked", "", wide, "widescreen = 1\n"},
        {"kept", "widescreen = 1\n", plain, "widescreen = 1\n"},
        {"asked over the file", "# mine\nwidescreen = 0\n", wide, "# mine\nwidescreen = 1\n"},
        {"off in the file", "widescreen = 0\n", plain, "widescreen = 0\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.before.empty())
            WriteTextFile(settings, c.before);
        ChildResult r = RunProgramUntilIdle(dir, c.args, "Brakmoor");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, "");
        // The other settings follow in the table's order; only the lines above are this test's.
        EXPECT_EQ(file().substr(0, c.after.size()), c.after);
    }
}

// A configuration file that could not be read is kept at quit, and says so; the settings file beside
// it is written all the same.
TEST(Program, AKeptConfigurationDoesNotKeepTheSettingsFromBeingWritten)
{
    const std::string dir = CopyOfDataSet("bk6");
    std::filesystem::remove(dir + "/settings.bk6");
    std::filesystem::create_directory(dir + "/config.bk6");
    ChildResult r = RunProgramUntilIdle(dir, {"--windowed", "--nowait", "--widescreen", "--resf", "1920", "1080"},
                                        "Brakmoor");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("The configuration file \"config.bk6\" could not be read; it was not replaced."),
              std::string::npos)
        << r.output;
    std::ifstream in(dir + "/settings.bk6");
    const std::string settings((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(settings.substr(0, 15), "widescreen = 1\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/config.bk6"));
}

}  // namespace
