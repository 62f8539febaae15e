// The data files as every reader opens and reads them: only regular files of a sane size, reads
// that stop at the end of the file, and the name the data set's extension completes.
#include "res_fixture.h"

#include "resources/datafile.h"
#include "resources/graphics_archive.h"

#include <sys/stat.h>

#include <vector>

namespace {

class DataFile : public ResourceDir {};

// A read past the end gives zeros where the file ends, and a whole read of an empty file gives
// nothing, so that a short or damaged file never leaves bytes undefined.
TEST_F(DataFile, ReadsStopAtTheEndOfTheFile)
{
    Write("gamemaps", FgBytes{1, 2, 3, 4, 5});
    Write("audiohed", FgBytes{});
    const struct {
        uint32_t offset, length;
        std::vector<uint8_t> read;
    } CASES[] = {
        {0, 5, {1, 2, 3, 4, 5}},
        {3, 4, {4, 5, 0, 0}},
        {5, 2, {0, 0}},
        {1000, 3, {0, 0, 0}},
    };
    char name[16];
    uint32_t size = 0;
    FILE *file = CA_OpenData("gamemaps", name, sizeof name, &size);
    EXPECT_STREQ(name, "gamemaps.bk6");
    EXPECT_EQ(size, 5u);
    for (const auto &c : CASES) {
        std::vector<uint8_t> got(c.length, 0xEE);
        CA_ReadAt(file, c.offset, got.data(), c.length);
        EXPECT_EQ(got, c.read) << c.offset << "+" << c.length;
    }
    fclose(file);

    uint8_t *whole = CA_ReadWholeFile("gamemaps.bk6", &size);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(whole, whole + size), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    free(whole);
    EXPECT_EQ(CA_ReadWholeFile("audiohed.bk6", &size), nullptr);
    EXPECT_FATAL(CA_ReadWholeFile("audiot.bk6", &size), "Can't open audiot.bk6!");
}

} // namespace

// Every data file is opened the same way; the page file and the graphics archive stand for all.
TEST(DataFiles, OnlyRegularFilesOfASaneSizeAreRead)
{
    char pattern[] = "/tmp/bk-res-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    strcpy(dataExt, "bk6");
    // A FIFO would block the open until something wrote to it; a directory cannot be read.
    ASSERT_EQ(mkfifo("vswap.bk6", 0644), 0);
    EXPECT_FATAL(PM_Load(), "vswap.bk6 is not a regular file");
    ASSERT_EQ(mkdir("vgadict.bk6", 0755), 0);
    EXPECT_FATAL(CA_OpenGraphics(), "vgadict.bk6 is not a regular file");
    // 4 GiB and 6 bytes, sparse: measured whole, not modulo 2^32, and refused before any of it is read.
    ASSERT_EQ(unlink("vswap.bk6"), 0);
    FILE *file = fopen("vswap.bk6", "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(ftruncate(fileno(file), (off_t(1) << 32) + 6), 0);
    fclose(file);
    EXPECT_FATAL(PM_Load(), "vswap.bk6 is larger than any data set needs \\(at most 67108864 bytes\\)");
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}
