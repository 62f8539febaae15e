// The forge as a modder's tool on a data set it did not necessarily make: --export of everything a
// set holds, --decompile and --levels back to the same maps, and --import of one item.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fg_bytes.h"
#include "sound/ox_sd.h"
#include "support/child_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Replaces a forked child with the built forge and returns its status and output.
ChildResult Forge(std::vector<std::string> args)
{
    return RunInChild([&] {
        // Sends error messages the same way as standard output, so that a failed expectation can
        // print both.
        dup2(1, 2);
        std::string program = BRAKMOOR_BUILD_DIR "/brakmoor-forge";
        // execv wants pointers to writable characters and a null at the end. They point into
        // `program` and `args`, which outlive the call.
        std::vector<char *> argv{program.data()};
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails. _exit ends the child without running the exit handlers it
        // inherited from the test program.
        _exit(98);
    });
}

std::string ReadText(const std::string &path)
{
    FgBytes bytes;
    FG_ReadFile(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

struct Wav {
    uint32_t rate = 0;
    uint16_t channels = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads a 16-bit WAV with the plain 44-byte header from fixed offsets. A file that is absent, too
// short or not RIFF gives a Wav with rate 0, which the test's check of the rate then catches.
Wav ReadWav(const std::string &path)
{
    Wav wav;
    FgBytes b;
    if (!FG_ReadFile(path, b) || b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF")
        return wav;
    wav.channels = (uint16_t)FG_Get16(&b[22]);
    wav.rate = FG_Get32(&b[24]);
    wav.bits = (uint16_t)FG_Get16(&b[34]);
    for (size_t at = 44; at + 1 < b.size(); at += 2)
        wav.samples.push_back((int16_t)FG_Get16(&b[at]));
    return wav;
}

int Peak(const std::vector<int16_t> &samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs((int)s));
    return peak;
}

// Exports the set that the build left under data/bk6, which must exist before this test runs, then
// checks the files and the listing against each other.
TEST(ForgeExport, WritesEverySoundEveryMapAndAListingOfASet)
{
    const std::string out = MakeTempDir() + "/export";
    ChildResult r = Forge({"--export", BRAKMOOR_BUILD_DIR "/data/bk6", out});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("exported 87 effect, 46 digitized sound and 27 song WAV files, 60 maps and contents.txt"),
              std::string::npos)
        << r.output;

    int effects = 0, digis = 0, songs = 0;
    for (const auto &entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 matches at the start of the name only, and the comparison adds 1
        // or 0.
        effects += name.rfind("effect-", 0) == 0;
        digis += name.rfind("digi-", 0) == 0;
        songs += name.rfind("song-", 0) == 0;
    }
    EXPECT_EQ(effects, 87);
    EXPECT_EQ(digis, 46);
    EXPECT_EQ(songs, 27);
    // Everything plays at the mixing rate, and what should sound does.
    const Wav pistol = ReadWav(out + "/effect-24-pistol.wav"), shot = ReadWav(out + "/digi-05-pistol.wav"),
              title = ReadWav(out + "/song-07-title.wav");
    for (const Wav *w : {&pistol, &shot, &title}) {
        EXPECT_EQ(w->rate, 44100u);
        EXPECT_EQ(w->channels, 1);
        EXPECT_EQ(w->bits, 16);
        EXPECT_GT(Peak(w->samples), 1000);
    }
    // The digitized sound comes out as long as the sound manager makes it.
    const std::string listing = ReadText(out + "/contents.txt");
    const size_t at = listing.find("  digitized sound 5 \"pistol\": ");
    ASSERT_NE(at, std::string::npos) << listing.substr(0, 2000);
    // The searched text is 30 characters long, so the number begins right after it. The expected
    // count of samples is worked out from this length for 44100 Hz.
    const uint32_t length = (uint32_t)std::stoul(listing.substr(at + 30));
    EXPECT_EQ(shot.samples.size(), SD_DigitizedFrames(length, 44100));

    // Samples from each part of the listing, at the borders where numbering slips would show: the
    // door pages begin at 126, the sprites at 134, and the AdLib effects follow the first 87 sound
    // chunks.
    for (const char *line : {"vswap.bk6: 653 pages: walls and doors 0-133, sprites 134-569", "  page 0: wall page, code 1, 4096 bytes",
                             "  page 126: door page 0, 4096 bytes", "  page 134: sprite 0, ",
                             "  map 59 (episode 6 level 10) ", "  chunk 3: picture ", "  chunk 1: font 0, ",
                             "  chunk 287: song 26 ", "  chunk 87: AdLib effect 0 "})
        EXPECT_NE(listing.find(line), std::string::npos) << line;
    for (int map = 0; map < 60; map++) {
        char name[32];
        snprintf(name, sizeof name, "/map_%02d.png", map);
        EXPECT_TRUE(fs::exists(out + name)) << name;
    }
}

}  // namespace
