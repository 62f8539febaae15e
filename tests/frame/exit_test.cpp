#include <gtest/gtest.h>

#include "frame/program.h"
#include "game/doors_statics.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "support/child_run.h"
#include "support/forged_data.h"
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reports, as the process ends, how long ExitProgram waited (virtual time).
void PrintElapsed()
{
    printf("[waited %u]", PF_GetTicks());
    fflush(stdout);
}

ChildResult RunExit(const std::function<void()> &call)
{
    return RunInChild([&] {
        PF_UseVirtualTime(0);
        atexit(PrintElapsed);
        call();
    });
}

// Before the graphics archive is open, every end is a failure: status 1, and the message is shown
// for 800 ms. The program's own start routes the fatal errors before start-up (the data-set
// search) through it too.
TEST(ExitProgram, EarlyExitsPrintTheMessageWaitAndEndWithStatus1)
{
    const std::string longText(300, 'x');
    const std::string noDataSet = MakeTempDir();
    const struct {
        std::function<void()> call;
        std::string output;
    } CASES[] = {
        {[] { ExitProgram("Can't open %s", "vswap.bk6"); }, "Can't open vswap.bk6\n[waited 800]"},
        {[] { ExitProgram(nullptr); }, "[waited 0]"},
        {[] { ExitProgram("%s", ""); }, "[waited 0]"},
        // 260 characters including the terminator.
        {[&] { ExitProgram("%s", longText.c_str()); }, std::string(259, 'x') + "\n[waited 800]"},
        {[] { ExitProgram("%d%%", 42); }, "42%\n[waited 800]"},
        {[&] {
             char name[] = "Brakmoor";
             char *argv[] = {name, nullptr};
             if (chdir(noDataSet.c_str()) == 0)
                 BK_Main(1, argv);
         },
         "NO HALDENFELS 3-D DATA FILES to be found!\n[waited 800]"},
    };
    for (const auto &c : CASES) {
        ChildResult r = RunExit(c.call);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, c.output);
    }
}

// Once the graphics archive's picture sizes are loaded, a quit without a message writes the
// configuration file and ends with status 0 at once; a message is shown for 1600 ms with status 1
// and the file is not written.
TEST(ExitProgram, LaterExitsTellAQuitFromAFailure)
{
    const struct {
        const char *format;
        int status;
        std::string output;
        bool saved;
    } CASES[] = {
        {nullptr, 0, "[waited 0]", true},
        {"US_CPrintLine() - String exceeds width", 1, "US_CPrintLine() - String exceeds width\n[waited 1600]", false},
    };
    for (const auto &c : CASES) {
        const std::string dir = MakeTempDir();
        ChildResult r = RunExit([&] {
            snprintf(configDir, sizeof configDir, "%s/", dir.c_str());
            strcpy(configFileName, "config.bk6");
            picsizes = (pictabletype *)calloc(PICCOUNT, sizeof *picsizes);
            ASSERT_TRUE(CA_PicSizesLoaded());
            if (c.format)
                ExitProgram("%s", c.format);
            ExitProgram(nullptr);
        });
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(std::filesystem::exists(dir + "/config.bk6"), c.saved) << r.output;
    }
}

// A quit whose configuration file cannot be written says so and ends as a failure, keeping the
// old file.
TEST(ExitProgram, AQuitThatCannotWriteTheConfigurationSaysSo)
{
    const std::string dir = MakeTempDir();
    {
        std::ofstream old(dir + "/config.bk6");
        old << "old";
    }
    ChildResult r = RunExit([&] {
        snprintf(configDir, sizeof configDir, "%s/", dir.c_str());
        strcpy(configFileName, "config.bk6");
        picsizes = (pictabletype *)calloc(PICCOUNT, sizeof *picsizes);
        FullDisk full;
        ExitProgram(nullptr);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "The configuration file \"" + dir + "//config.bk6\" could not be written (File too large); "
                        "the one before is kept.\n[waited 1600]");
    std::ifstream old(dir + "/config.bk6");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
}

// The modules below the frame end the program through the seam the start-up fills in: a fatal
// error of theirs (a low module's or the game's) ends as ExitProgram's own (shown for 1600 ms,
// status 1, the settings not written; out of memory names the source file and line) and a quit
// they pass on as the player's quit (the settings written, status 0).
TEST(ExitProgram, ModulesBelowTheFrameEndThroughItOnceStarted)
{
    const int line = __LINE__ + 8;
    const struct {
        void (*call)();
        int status;
        std::string output;
        bool saved;
    } CASES[] = {
        {[] { PF_Quit(); }, 0, "[waited 0]", true},
        {[] { PF_OUT_OF_MEMORY("ox_test"); }, 1, "Out of memory at ox_test:" + std::to_string(line) + "\n[waited 1600]",
         false},
        {[] { PlaceItemType(STATIC_BLOCKING + 60, 8, 8); }, 1, "PlaceItemType: couldn't find type!\n[waited 1600]",
         false},
    };
    for (const auto &c : CASES) {
        const std::string dir = MakeTempDir();
        ChildResult r = RunExit([&] {
            StartProgramOnce();
            snprintf(configDir, sizeof configDir, "%s/", dir.c_str());
            // The wait of the end alone, not the start-up's.
            PF_UseVirtualTime(0);
            c.call();
        });
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(std::filesystem::exists(dir + "/config.bk6"), c.saved) << r.output;
    }
}

}  // namespace
