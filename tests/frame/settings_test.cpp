// The settings file beside the configuration: what a file of "key = value" lines sets, what the
// program says of a line it cannot take, and what it writes back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frame/settings.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "platform/options.h"
#include "support/temp_dir.h"

namespace {

std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dir = MakeTempDir();
        snprintf(configDir, sizeof configDir, "%s", dir.c_str());
        strcpy(dataExt, "bk6");
        path = dir + "/settings.bk6";
        widescreen = 0;
        ControlDefaults();
    }
    void TearDown() override
    {
        configDir[0] = 0;
        widescreen = 0;
        ControlDefaults();
    }
    static void ControlDefaults()
    {
        alwaysRun = mouseMoves = invertMouse = secondUseKey = 0;
        mapKey = SDLK_m;
    }
    // Loads the file, returning what the program printed.
    std::string Load()
    {
        testing::internal::CaptureStdout();
        LoadSettings();
        return testing::internal::GetCapturedStdout();
    }
    std::string dir, path;
};

// What a save adds after every case's file: the controls' settings, which none of them holds, at
// their defaults.
const std::string CONTROLLINES = "alwaysrun = 0\nmousemoves = 0\ninvertmouse = 0\nsecondopenkey = 0\nmapkey = 109\n";

struct loadcase {
    const char *name;
    const char *file;
    int32_t widescreen;
    const char *printed;  // what the load says, a line per damaged line
    const char *written;  // the file a save writes after the load
};

const loadcase LOADS[] = {
    {"plain", "widescreen = 1\n", 1, "", "widescreen = 1\n"},
    {"spaces_case_and_no_newline", "  WideScreen\t=  1 \r", 1, "", "widescreen = 1\n"},
    {"the_last_of_two_wins", "widescreen = 1\nwidescreen = 0\n", 0, "", "widescreen = 0\nwidescreen = 0\n"},
    {"comments_and_unknown_keys_are_kept",
     "# mine\n; also mine\n\ncolour = green\nwidescreen = 1\nfuture.key = 7\n", 1, "",
     "# mine\n; also mine\n\ncolour = green\nwidescreen = 1\nfuture.key = 7\n"},
    {"a_missing_setting_is_added", "colour = green\n", 0, "", "colour = green\nwidescreen = 0\n"},
    {"a_line_without_equals", "widescreen 1\n", 0,
     "settings.bk6, line 1: \"widescreen 1\" is not \"key = value\"; it is ignored.\n",
     "widescreen 1\nwidescreen = 0\n"},
    {"a_line_without_a_key", "= 1\nwidescreen = 1\n", 1,
     "settings.bk6, line 1: \"= 1\" is not \"key = value\"; it is ignored.\n", "= 1\nwidescreen = 1\n"},
    {"values_out_of_range_or_not_numbers", "widescreen = 2\nwidescreen = yes\nwidescreen =\nwidescreen = 1x\n", 0,
     "settings.bk6, line 1: widescreen takes a whole number from 0 to 1, not \"2\"; it is ignored.\n"
     "settings.bk6, line 2: widescreen takes a whole number from 0 to 1, not \"yes\"; it is ignored.\n"
     "settings.bk6, line 3: widescreen takes a whole number from 0 to 1, not \"\"; it is ignored.\n"
     "settings.bk6, line 4: widescreen takes a whole number from 0 to 1, not \"1x\"; it is ignored.\n",
     "widescreen = 0\nwidescreen = 0\nwidescreen = 0\nwidescreen = 0\n"},
    {"a_huge_number", "widescreen = 99999999999999999999\n", 0,
     "settings.bk6, line 1: widescreen takes a whole number from 0 to 1, not \"99999999999999999999\"; it is "
     "ignored.\n",
     "widescreen = 0\n"},
};

class SettingsFileLines : public SettingsFile, public testing::WithParamInterface<loadcase> {};

TEST_P(SettingsFileLines, TakesWhatItCanSaysWhatItCannotAndKeepsTheRest)
{
    const loadcase &c = GetParam();
    WriteTextFile(path, c.file);
    std::string printed = Load();
    // The messages name the file by its whole path.
    for (size_t at; (at = printed.find(path)) != std::string::npos;)
        printed.replace(at, path.size(), "settings.bk6");
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(widescreen, c.widescreen);
    char why[300] = "";
    ASSERT_TRUE(SaveSettings(why, sizeof why)) << why;
    EXPECT_EQ(ReadText(path), c.written + CONTROLLINES);
}

INSTANTIATE_TEST_SUITE_P(Lines, SettingsFileLines, testing::ValuesIn(LOADS),
                         [](const testing::TestParamInfo<loadcase> &i) { return std::string(i.param.name); });

TEST_F(SettingsFile, AMissingFileKeepsTheDefaultsAndIsMadeAtTheSave)
{
    widescreen = 1;
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(widescreen, 1);
    char why[300] = "";
    ASSERT_TRUE(SaveSettings(why, sizeof why)) << why;
    EXPECT_NE(ReadText(path).find("widescreen = 1\n"), std::string::npos);
    // Written through a file of its own that is renamed: nothing else is left.
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "settings.bk6");
}

// A file that is there but cannot be taken is the player's: the defaults are used, and the quit
// says it was not replaced instead of writing over it.
TEST_F(SettingsFile, AFileThatCannotBeReadIsNeverReplaced)
{
    struct kind {
        const char *name;
        void (*make)(const std::string &path);
        const char *said;
    };
    const kind kinds[] = {
        {"directory", [](const std::string &p) { std::filesystem::create_directory(p); }, "is not a regular file"},
        {"too large",
         [](const std::string &p) { WriteTextFile(p, "widescreen = 1\n" + std::string(20000, '#')); },
         "is larger than a settings file can be"},
    };
    for (const kind &k : kinds) {
        SCOPED_TRACE(k.name);
        std::filesystem::remove_all(path);
        k.make(path);
        const auto before = std::filesystem::is_regular_file(path) ? ReadText(path) : std::string();
        widescreen = 0;
        EXPECT_EQ(Load(), "The settings file \"" + path + "\" " + k.said +
                              "; the defaults are taken and the file is kept as it is.\n");
        EXPECT_EQ(widescreen, 0);
        char why[300] = "";
        EXPECT_FALSE(SaveSettings(why, sizeof why));
        EXPECT_EQ(std::string(why), "The settings file \"" + path + "\" could not be read; it was not replaced.");
        if (!before.empty()) {
            EXPECT_EQ(ReadText(path), before);
        }
    }
}

TEST_F(SettingsFile, AFailedWriteKeepsTheFileBefore)
{
    WriteTextFile(path, "widescreen = 1\n# a comment that makes the file longer than a full disk lets through\n");
    Load();
    const std::string before = ReadText(path);
    char why[300] = "";
    {
        FullDisk full;
        EXPECT_FALSE(SaveSettings(why, sizeof why));
    }
    EXPECT_EQ(std::string(why).rfind("The settings file \"" + path + "\" could not be written (", 0), 0u) << why;
    EXPECT_EQ(ReadText(path), before);
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "settings.bk6");
}

// The controls' choices come back on the next start as they were left; a key code beyond the
// keys, or a switch that is neither 0 nor 1, is refused like any value out of range.
TEST_F(SettingsFile, TheControlsChoicesSurviveARestart)
{
    alwaysRun = 1;
    mouseMoves = 1;
    invertMouse = 1;
    secondUseKey = SDLK_SPACE;
    mapKey = SDLK_TAB;
    char why[300] = "";
    ASSERT_TRUE(SaveSettings(why, sizeof why)) << why;
    ControlDefaults();
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(alwaysRun, 1);
    EXPECT_EQ(mouseMoves, 1);
    EXPECT_EQ(invertMouse, 1);
    EXPECT_EQ(secondUseKey, SDLK_SPACE);
    EXPECT_EQ(mapKey, SDLK_TAB);

    WriteTextFile(path, "mapkey = 323\nalwaysrun = 2\nsecondopenkey = -1\n");
    ControlDefaults();
    const std::string printed = Load();
    EXPECT_NE(printed.find("mapkey takes a whole number from 0 to 322, not \"323\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("alwaysrun takes a whole number from 0 to 1, not \"2\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("secondopenkey takes a whole number from 0 to 322"), std::string::npos) << printed;
    EXPECT_EQ(mapKey, SDLK_m);
    EXPECT_EQ(alwaysRun, 0);
    EXPECT_EQ(secondUseKey, 0);
}

}  // namespace
