/*
 * Brings tests up on the forged data set at two depths: the fixtures enter its folder and open
 * single modules by hand, while StartProgramOnce runs the whole start-up once per process. The
 * folder change comes first in each, since the data files are opened from the working directory.
 */
#include "support/forged_data.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/headless.h"
#include "frame/options.h"
#include "frame/program.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"
#include "video/screen.h"
#include "world/trig.h"

void ForgedDataSetTest::SetUp()
{
    const std::string data = std::string(BRAKMOOR_BUILD_DIR) + "/data/bk6";
    if (access((data + "/vswap.bk6").c_str(), R_OK) != 0)
        GTEST_SKIP() << "no forged data set in " << data << "; build the project to forge it";
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(data.c_str()), 0);
    entered = true;
}

void ForgedDataSetTest::TearDown()
{
    // A skipped set-up opened nothing and left `previous` unfilled, so there is nothing to undo.
    if (!entered)
        return;
    CA_Close();
    PM_Release();
    SDL_Quit();
    ASSERT_EQ(chdir(previous), 0);
}

void ForgedDataSetTest::Save(const std::string &name)
{
    EXPECT_EQ(SDL_SaveBMP(drawBuffer, (std::string(previous) + "/" + name).c_str()), 0);
}

void ForgedPlayTest::SetUp()
{
    ForgedDataSetTest::SetUp();
    // A skip or a failed assertion in the base only returns from the base's SetUp, so this one has
    // to stop by itself.
    if (!Entered())
        return;
    strcpy(dataExt, "bk6");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    screenWidth = 640;
    screenHeight = 400;
    runFullScreen = false;
    VL_OpenScreen();
    PM_Load();
    CA_OpenMaps();
    CA_OpenAudio();
    BuildTrigTables();
    BuildFacePageTables();
    ApplyViewSize(21);
    InstallGameHooks();
}

void StartProgramOnce(const char *setDir)
{
    static bool started;
    if (started)
        return;
    // Back to where the test started, or to the tests' own directory when that is gone.
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        std::strcpy(cwd, BRAKMOOR_BUILD_DIR "/tests");
    const std::string dir = std::string(BRAKMOOR_BUILD_DIR "/data/") + setDir;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    StartupHeadless(320, 200, 8);
    atexit(ShutdownSystem);
    ASSERT_EQ(chdir(cwd), 0);
    // Set last, so that a failed assertion above leaves the next call to try again.
    started = true;
}
