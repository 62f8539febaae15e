/*
 * Checks the data-set search where only the one-episode set counts: bk1 is taken even beside bk6,
 * and larger sets alone end with the message. Each row fills a fresh folder with empty files and
 * searches it in a child.
 */
#include <gtest/gtest.h>

#include "frame/options.h"
#include "platform/clock.h"
#include "support/child_run.h"
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(DetectDataSetShare, AcceptsOnlyTheOneEpisodeSet)
{
    const struct {
        std::vector<std::string> files;
        int status;
        const char *output;
    } CASES[] = {
        {{"vswap.bk1", "vswap.bk6"}, 0, "bk1 5 config.bk1 1 0 0 0 0 0"},
        {{"vswap.bk6", "vswap.bk3"}, 1, "NO HALDENFELS 3-D DATA FILES to be found!\n"},
    };
    for (const auto &c : CASES) {
        std::string root = MakeTempDir();
        for (const std::string &f : c.files)
            WriteTextFile(root + "/" + f, "");
        ChildResult r = RunInChild([&] {
            PF_UseVirtualTime(0);
            // Returning prints nothing, so the comparison of the output fails for both rows.
            if (chdir(root.c_str()) != 0)
                return;
            DetectDataSet();
            printf("%s %d %s", dataExt, missingEpisodes, configFileName);
            for (int e = 0; e < 6; e++)
                printf(" %d", episodeavailable[e]);
        });
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.output, c.output);
    }
}

}  // namespace
