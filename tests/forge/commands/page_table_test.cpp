// One page-file parse for the game and the forge: a fault planted in a small page file is refused
// by --inspect, --export and --decompile in the words the game's loader ends with, naming the
// same page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "bytes.h"
#include "formats/pagefile.h"
#include "platform/options.h"
#include "resources/pagefile.h"
#include "support/child_run.h"
#include "support/temp_dir.h"

namespace {

// Three walls, two sprites, a sound page, a sparse page (so that the sound page's length comes from
// the length table) and the sound-info page: 8 pages, whose offsets start at byte 6 and lengths at
// byte 38.
constexpr uint32_t OFFSETS = 6, LENGTHS = 6 + 4 * 8;

FgBytes SmallPageFile()
{
    std::vector<FgPage> pages;
    for (size_t size : {4096, 4096, 4096, 10, 8, 12}) {
        FgPage page;
        for (size_t i = 0; i < size; i++)
            page.bytes.push_back((uint8_t)(pages.size() * 31 + i));
        pages.push_back(page);
    }
    FgPage sparse, info;
    sparse.present = false;
    FG_Put16(info.bytes, 0);
    FG_Put16(info.bytes, 12);
    pages.push_back(sparse);
    pages.push_back(info);
    return FG_WritePageFile(pages, 3, 5);
}

// What the game prints when its loader refuses the page file in dir; empty when it loads it.
std::string LoaderMessage(const std::string &dir)
{
    const ChildResult r = RunInChild([&] {
        if (chdir(dir.c_str()) != 0)
            _exit(97);
        strcpy(dataExt, "bk6");
        PM_Load();
    });
    return r.status == 1 ? r.output : "";
}

TEST(PageTable, TheForgeRefusesAFaultInTheWordsOfTheGamesLoader)
{
    const std::string data = std::string(BRAKMOOR_BUILD_DIR) + "/data/bk6";
    if (access((data + "/vswap.bk6").c_str(), R_OK) != 0)
        GTEST_SKIP() << "no forged data set in " << data << "; build the project to forge it";
    const FgBytes good = SmallPageFile();
    const struct {
        const char *name;
        void (*plant)(FgBytes &file);
        const char *names; // what the message must name
    } cases[] = {
        {"an offset past the end", [](FgBytes &f) { FG_Set32(f, OFFSETS + 4 * 4, 0x7FFFFFFF); },
         "Illegal page offset for page 4: 2147483647 (filesize: "},
        {"an offset before the page before it",
         [](FgBytes &f) { FG_Set32(f, OFFSETS + 4 * 4, FG_Get32(&f[OFFSETS + 4 * 3]) - 2); }, "vswap.bk6: page 4 starts at"},
        {"a length running past the file", [](FgBytes &f) { FG_Set16(f, LENGTHS + 2 * 5, 60000); },
         "vswap.bk6: page 5 (60000 bytes at offset"},
        {"the sprites starting after the sounds", [](FgBytes &f) { FG_Set16(f, 2, 6); },
         "vswap.bk6: sprites from page 6 and sounds from page 5 do not fit its 8 pages"},
        {"a sprite taken for a wall", [](FgBytes &f) { FG_Set16(f, 2, 4); },
         "vswap.bk6: wall page 3 holds 10 bytes, a wall page needs 4096"},
        {"the tables cut short", [](FgBytes &f) { f.resize(44); },
         "vswap.bk6 is cut short: the tables of its 8 pages need 54 bytes, the file holds 44"},
        {"the header cut short", [](FgBytes &f) { f.resize(4); }, "vswap.bk6 is too short: 4 bytes, its header needs 6"},
        {"no pages", [](FgBytes &f) { FG_Set16(f, 0, 0); }, "vswap.bk6 holds no pages"},
    };

    // The rest of the set is the forged one, so that only the page file is at fault.
    const std::string dir = MakeTempDir();
    for (const char *base : {"maphead", "gamemaps", "vgadict", "vgahead", "vgagraph", "audiohed", "audiot"}) {
        FgBytes bytes;
        ASSERT_TRUE(FG_ReadFile(data + "/" + base + ".bk6", bytes));
        ASSERT_TRUE(FG_WriteFile(dir + "/" + base + ".bk6", bytes));
    }
    ASSERT_TRUE(FG_WriteFile(dir + "/vswap.bk6", good));
    ASSERT_EQ(LoaderMessage(dir), "") << "the unplanted page file must load";

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FgBytes planted = good;
        c.plant(planted);
        ASSERT_TRUE(FG_WriteFile(dir + "/vswap.bk6", planted));
        const std::string message = LoaderMessage(dir);
        ASSERT_EQ(message.rfind(c.names, 0), 0u) << message;
        const std::vector<std::vector<std::string>> commands = {
            {"--inspect", dir}, {"--export", dir, MakeTempDir() + "/out"}, {"--decompile", dir, MakeTempDir() + "/src"}};
        for (const std::vector<std::string> &command : commands) {
            const ChildResult r = RunBuiltProgram("brakmoor-forge", command, true);
            EXPECT_EQ(r.status, 1) << command[0] << ": " << r.output;
            EXPECT_NE(r.output.find(message), std::string::npos) << command[0] << ": " << r.output;
        }
    }
}

}  // namespace
