#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "audio/render.h"
#include "audio/digitized.h"
#include "audio/music.h"
#include "bytes.h"
#include "support/child_run.h"
#include "support/temp_dir.h"

namespace {

// A chip that plays nothing but counts what it is asked for.
int resets, writes;
int64_t frames;
void FakeReset() { resets++; }
void FakeWrite(uint8_t, uint8_t) { writes++; }
// The buffer takes two values a frame, left and right, so 2 * n of them are cleared.
void FakeRender(int16_t *buffer, int32_t n)
{
    std::fill(buffer, buffer + 2 * n, int16_t(0));
    frames += n;
}
const FG_SynthOps fake = {FakeReset, FakeWrite, FakeRender, nullptr};

uint32_t DataBytes(const std::string &path, uint32_t &rate, uint16_t &bits)
{
    FgBytes b;
    EXPECT_TRUE(FG_ReadFile(path, b)) << path;
    if (b.size() < 44)
        return 0;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF length leaves out its own eight bytes: a file of 144 bytes says 136 there and 100
    // in the data length at byte 40.
    EXPECT_EQ(FG_Get32(&b[4]), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(FG_Get16(&b[22]), 1u);
    rate = FG_Get32(&b[24]);
    bits = uint16_t(FG_Get16(&b[34]));
    // Holds for one channel: 7000 frames of 16 bits make 14000 bytes a second.
    EXPECT_EQ(FG_Get32(&b[28]), rate * bits / 8);
    EXPECT_EQ(FG_Get32(&b[40]), b.size() - 44);
    return FG_Get32(&b[40]);
}

TEST(AudioExport, WritesEveryEffectSampleAndSongAsWav)
{
    std::string dir = MakeTempDir();
    std::string error;
    FgSet set{"bk6", 6, false};
    constexpr uint32_t rate = 7000;     // ten frames a music tick keeps the fake's run short
    ASSERT_TRUE(FG_ExportAudio(set, fgProviders, fake, rate, dir, error)) << error;
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        files++;
    }
    EXPECT_EQ(files, FG_EFFECTCOUNT + FG_DIGICOUNT + FG_SONGCOUNT);
    // One reset for each effect and song and none for digitized sounds. The counter is never set
    // back, so the number holds only if nothing used the fake earlier in this process.
    EXPECT_EQ(resets, FG_EFFECTCOUNT + FG_SONGCOUNT);

    uint32_t r;
    uint16_t bits;
    std::vector<FgDigiSound> digis;
    FG_AudioDigiSounds(set, digis);
    // At 8 bits a sample is one byte, so the byte count equals the sample count.
    EXPECT_EQ(DataBytes(dir + "/digi-05-pistol.wav", r, bits), digis[5].samples.size());
    EXPECT_EQ(r, uint32_t(FG_DIGIRATE));
    EXPECT_EQ(bits, 8);
    FgSong title;
    FG_ComposeSong(7, title);
    EXPECT_EQ(DataBytes(dir + "/song-07-title.wav", r, bits), FG_SongLoopTicks(title) * 10 * 2);
    EXPECT_EQ(r, rate);
    EXPECT_EQ(bits, 16);
    EXPECT_GT(DataBytes(dir + "/effect-24-pistol.wav", r, bits), 0u);
}

TEST(AudioExport, AnUnwritableDirectoryIsReportedByName)
{
    std::string missing = MakeTempDir() + "/not-there";
    std::string error;
    EXPECT_FALSE(FG_ExportAudio(FgSet{"bk1", 1, true}, fgProviders, fake, 7000, missing, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
}

TEST(AudioExport, TheForgeCommandReportsAnExportItCannotWrite)
{
    std::string out = MakeTempDir();
    ChildResult r = RunInChild([&] {
        // Joins the error stream to standard output, so a message on either ends up in r.output.
        dup2(1, 2);
        execl(BRAKMOOR_BUILD_DIR "/brakmoor-forge", "brakmoor-forge", "--set", "bk1", "--out", out.c_str(), "--export",
              "/proc/no/such/place", static_cast<char *>(nullptr));
        // Reached only if execl fails; 98 keeps that apart from the forge's own status 1.
        _exit(98);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("brakmoor-forge: cannot prepare the export into /proc/no/such/place"), std::string::npos) << r.output;
}

}  // namespace
