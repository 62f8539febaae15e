// Shared ground of the resource tests: a fresh working directory per test, in which the test writes
// the data files it needs with the forge's writers, and the death-test helper for the messages of
// fatal errors (printed on standard output, so they are routed to standard error for the matcher;
// any wait before the end runs on virtual time).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bytes.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"

#define EXPECT_FATAL(statement, pattern)                                                                             \
    EXPECT_EXIT(                                                                                                    \
        {                                                                                                           \
            dup2(2, 1);                                                                                             \
            PF_UseVirtualTime(0);                                                                                   \
            statement;                                                                                              \
        },                                                                                                          \
        ::testing::ExitedWithCode(1), pattern)

class ResourceDir : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        char pattern[] = "/tmp/bk-res-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        strcpy(dataExt, "bk6");
        missingEpisodes = 0;
        ignoreNumChunks = false;
    }
    void TearDown() override
    {
        CA_Close();
        PM_Release();
        ASSERT_EQ(chdir(previous), 0);
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    void Write(const std::string &base, const FgBytes &bytes)
    {
        ASSERT_TRUE(FG_WriteFile(base + "." + dataExt, bytes));
    }

    std::string dir;
    char previous[4096];
};
