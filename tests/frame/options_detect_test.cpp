/*
 * Checks which data set DetectDataSet picks from the files in the working directory, and what it
 * does with the configuration directory. The search writes its choice to globals and may end the
 * process, so it runs in a child, which prints those globals for the parent to compare. Empty
 * files are enough, as the presence of a name decides.
 */
#include <gtest/gtest.h>

#include "frame/options.h"
#include "platform/clock.h"
#include "support/child_run.h"
#include "support/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs DetectDataSet in a fresh directory holding the given files and reports what it chose.
ChildResult Detect(const std::vector<std::string> &files, const std::string &dir = "")
{
    std::string root = MakeTempDir();
    for (const std::string &f : files)
        WriteTextFile(root + "/" + f, "");
    // The files are made by the parent and only the child changes folder, so the working directory
    // of the test run stays as it was.
    return RunInChild([&] {
        PF_UseVirtualTime(0);
        if (chdir(root.c_str()) != 0)
            return;
        snprintf(configDir, sizeof configDir, "%s", dir.c_str());
        DetectDataSet();
        // Reached only when DetectDataSet returns; after a fatal error the output holds the
        // message alone.
        printf("%s %d %s %s %s", dataExt, missingEpisodes, configFileName, saveFileName, demoFileName);
        for (int e = 0; e < 6; e++)
            printf(" %d", episodeavailable[e]);
    });
}

TEST(DetectDataSet, TakesTheLargestSetPresent)
{
    // The second number is the count of missing episodes, and it agrees with the flags at the end:
    // bk3 lacks 3 and shows 1 1 1 0 0 0.
    const struct {
        std::vector<std::string> files;
        const char *chosen;
    } CASES[] = {
        {{"vswap.bk6"}, "bk6 0 config.bk6 savegam?.bk6 DEMO?.bk6 1 1 1 1 1 1"},
        {{"vswap.bk6", "vswap.bk1"}, "bk6 0 config.bk6 savegam?.bk6 DEMO?.bk6 1 1 1 1 1 1"},
        {{"vswap.bk3", "vswap.bk1"}, "bk3 3 config.bk3 savegam?.bk3 DEMO?.bk3 1 1 1 0 0 0"},
        {{"vswap.bk1"}, "bk1 5 config.bk1 savegam?.bk1 DEMO?.bk1 1 0 0 0 0 0"},
        // Only the page file decides; other files of a set are looked for later.
        {{"vgagraph.bk6", "vswap.bk1"}, "bk1 5 config.bk1 savegam?.bk1 DEMO?.bk1 1 0 0 0 0 0"},
    };
    for (const auto &c : CASES) {
        ChildResult r = Detect(c.files);
        EXPECT_EQ(r.status, 0) << c.chosen;
        EXPECT_EQ(r.output, c.chosen);
    }
}

TEST(DetectDataSet, NoSetEndsWithTheMessage)
{
    // Near misses: an extension that is no set, the right name in capitals and the right name with
    // more after it. The capitals need a file system that tells case apart.
    for (const std::vector<std::string> &files :
         {std::vector<std::string>{}, {"vswap.bk2", "VSWAP.BK6", "vswap.bk6.bak"}}) {
        ChildResult r = Detect(files);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, "NO HALDENFELS 3-D DATA FILES to be found!\n");
    }
}

TEST(DetectDataSet, CreatesTheConfigDirectory)
{
    std::string root = MakeTempDir();
    std::string dir = root + "/saves/";
    WriteTextFile(root + "/vswap.bk6", "");
    ChildResult r = RunInChild([&] {
        PF_UseVirtualTime(0);
        if (chdir(root.c_str()) != 0)
            return;
        snprintf(configDir, sizeof configDir, "%s", dir.c_str());
        DetectDataSet();
    });
    EXPECT_EQ(r.status, 0) << r.output;
    // The directory was made by the child, but it is on disk, so the parent can look at it here.
    struct stat status;
    ASSERT_EQ(stat(dir.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));

    // An existing directory is used as it is.
    EXPECT_EQ(Detect({"vswap.bk6"}, root + "/").status, 0);
}

TEST(DetectDataSet, ConfigDirectoryThatCannotBeMadeEndsWithItsName)
{
    std::string root = MakeTempDir();
    // A regular file that the rows below use as the directory itself and as the parent of one.
    WriteTextFile(root + "/file", "");
    // Only the last level of a path is created, so "missing/deeper/" fails for want of its parent.
    // A path that exists but is a file gets a message of its own, with or without the closing
    // separator.
    const struct {
        std::string dir;
        std::string message;
    } CASES[] = {
        {root + "/missing/deeper/", "The configuration directory \"" + root + "/missing/deeper/\" could not be created.\n"},
        {root + "/file", "The configuration directory \"" + root + "/file\" is not a directory.\n"},
        // As --configdir gives it, with the separator added.
        {root + "/file/", "The configuration directory \"" + root + "/file/\" is not a directory.\n"},
        // Nothing at all lies under a file: it cannot be made.
        {root + "/file/sub/", "The configuration directory \"" + root + "/file/sub/\" could not be created.\n"},
    };
    for (const auto &c : CASES) {
        ChildResult r = Detect({"vswap.bk6"}, c.dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, c.message);
    }
}

}  // namespace
