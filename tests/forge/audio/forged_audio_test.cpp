// The data set the build forged carries exactly the generated sounds, as the engine's readers
// load them: the digitized sounds through the page file's sound list, both effect renditions
// through the sound sets, and the songs as music chunks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "audio/digitized.h"
#include "audio/music.h"
#include "audio/effects.h"
#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"

namespace {

// Runs the engine's loaders inside the built bk6 directory. The loaders keep their results in
// globals, so SetUp and TearDown have to bracket each test.
class ForgedAudio : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The old directory is kept for TearDown; without the way back, later tests in this
        // process would resolve relative paths from the data directory.
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(BRAKMOOR_BUILD_DIR "/data/bk6"), 0);
        strcpy(dataExt, "bk6");
        missingEpisodes = 0;
    }
    void TearDown() override
    {
        CA_Close();
        PM_Release();
        free(DigiList);
        // Cleared after the free so that no later code finds the stale pointer; freeing a null
        // pointer again does nothing.
        DigiList = nullptr;
        ASSERT_EQ(chdir(previous), 0);
    }
    char previous[4096];
};

TEST_F(ForgedAudio, EngineLoadsEveryGeneratedSoundByteForByte)
{
    // The page file has to be loaded first, because the list of digitized sounds is built from it.
    PM_Load();
    SD_BuildDigiList();
    ASSERT_EQ(digicount, FG_DIGICOUNT);
    for (int i = 0; i < FG_DIGICOUNT; i++) {
        FgDigiSound made;
        ASSERT_TRUE(FG_MakeDigiSound(i, made));
        ASSERT_EQ(DigiList[i].length, made.samples.size()) << "digitized sound " << i;
        // The comparison runs over the whole length from the first page's address, so a sound that
        // spans several pages must lie in memory without gaps.
        const uint8_t *stored = PM_GetSoundPage(int32_t(DigiList[i].firstpage));
        EXPECT_EQ(memcmp(stored, made.samples.data(), made.samples.size()), 0) << "digitized sound " << i;
    }

    CA_OpenAudio();
    CA_LoadSoundSet(0);     // sound off loads the AdLib records ...
    CA_LoadSoundSet(1);     // ... and they stay while the PC-speaker set is loaded beside them
    for (int e = 0; e < FG_EFFECTCOUNT; e++) {
        FgPcSound pc;
        FgAdlibSound adlib;
        ASSERT_TRUE(FG_MakeEffect(e, pc, adlib));
        const adlibsoundrec *a = reinterpret_cast<const adlibsoundrec *>(audiochunks[ADLIBSOUNDCHUNK + e]);
        const pcsoundrec *p = reinterpret_cast<const pcsoundrec *>(audiochunks[STARTPCSOUNDS + e]);
        // Both pointers are asserted before the records behind them are read.
        ASSERT_NE(a, nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(a->length, adlib.steps.size()) << e;
        EXPECT_EQ(a->priority, adlib.priority) << e;
        EXPECT_EQ(memcmp(&a->inst, adlib.instrument, 16), 0) << e;
        EXPECT_EQ(a->block, adlib.block) << e;
        EXPECT_EQ(memcmp(a->data, adlib.steps.data(), adlib.steps.size()), 0) << e;
        EXPECT_EQ(p->length, pc.data.size()) << e;
        EXPECT_EQ(p->priority, pc.priority) << e;
        EXPECT_EQ(memcmp(p->data, pc.data.data(), pc.data.size()), 0) << e;
    }

    for (int s = 0; s < FG_SONGCOUNT; s++) {
        FgSong song;
        ASSERT_TRUE(FG_ComposeSong(s, song));
        uint32_t size = CA_LoadAudioChunk(MUSICCHUNK + s);
        const uint8_t *chunk = audiochunks[MUSICCHUNK + s];
        // A chunk is a two-byte length and four bytes an event: register, value, delay low, delay
        // high. Three events make 14 bytes, and the length field says 12 because it leaves itself
        // out.
        ASSERT_EQ(size, 2 + 4 * song.events.size()) << "song " << s;
        EXPECT_EQ(chunk[0] | chunk[1] << 8, int(4 * song.events.size())) << "song " << s;
        for (size_t i = 0; i < song.events.size(); i++) {
            const uint8_t *ev = chunk + 2 + 4 * i;
            ASSERT_TRUE(ev[0] == song.events[i].reg && ev[1] == song.events[i].value &&
                        (ev[2] | ev[3] << 8) == song.events[i].delay)
                << "song " << s << " event " << i;
        }
        // Dropped only after the comparison, since chunk and ev point into the loaded chunk.
        CA_DropAudioChunk(MUSICCHUNK + s);
    }
}

}  // namespace
