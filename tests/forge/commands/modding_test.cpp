// The forge as a modder's tool on a data set it did not necessarily make: --export of everything a
// set holds, --decompile and --levels back to the same maps, and --import of one item.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/png_write.h"
#include "formats/png_read.h"
#include "audio/render.h"
#include "audio/digitized.h"
#include "bytes.h"
#include "formats/map_archive.h"
#include "commands/read_set.h"
#include "levels/level_source.h"
#include "levels/provider.h"
#include "sound/sound_manager.h"
#include "video/palette.h"
#include "support/child_run.h"
#include "support/set_export.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

ChildResult Forge(std::vector<std::string> args)
{
    return RunBuiltProgram("brakmoor-forge", std::move(args), true);
}

// The result of the read is not checked here, so callers have to look for the text they expect.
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

// A file that is missing, shorter than 44 bytes or not RIFF gives an empty Wav with rate 0, which
// then fails the caller's checks. Samples are read as 16-bit values from byte 44 to the end,
// whatever width the header names, so bits has to be checked as well.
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

// Returns 0 for no samples. The widening to int comes before abs, so -32768 gives 32768.
int Peak(const std::vector<int16_t> &samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs((int)s));
    return peak;
}

// Compares three accounts of one export: the summary the forge prints, the files in the directory
// and the lines of contents.txt.
TEST(ForgeExport, WritesEverySoundEveryMapAndAListingOfASet)
{
    const SetExport &e = DefaultSetExport("bk6");
    const std::string &out = e.dir;
    const ChildResult &r = e.forged;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("exported 87 effect, 46 digitized sound and 27 song WAV files, 60 maps and contents.txt"),
              std::string::npos)
        << r.output;

    int effects = 0, digis = 0, songs = 0;
    for (const auto &entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 matches only at the start of the name, and the comparison adds 1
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
    // The text searched for is 30 characters long, so the number starts right behind it; stoul
    // stops at the first character that is not a digit.
    const uint32_t length = (uint32_t)std::stoul(listing.substr(at + 30));
    // The file has to be as long as the engine's own conversion of that many stored samples to
    // 44100 Hz.
    EXPECT_EQ(shot.samples.size(), SD_DigitizedFrames(length, 44100));

    // The numbers follow from the counts: 134 wall and door pages put sprite 0 on page 134, and
    // 436 sprites end at page 569. Map 59 is the last of six episodes with ten levels each.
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

namespace {

// Every map of the set in dir compiled from the level sources --decompile writes of it, by --levels
// into a new set of the same kind, equals the original plane by plane, under the same name.
void ExpectRoundTrip(const std::string &dir, const char *set, const char *edition, size_t maps)
{
    // Neither subdirectory exists yet; the forge makes them itself, inside two separate temporary
    // directories.
    const std::string src = MakeTempDir() + "/src", rebuilt = MakeTempDir() + "/set";
    ChildResult decompiled = Forge({"--decompile", dir, src});
    // An ASSERT in a helper leaves only the helper, so the calling test goes on with its next
    // case.
    ASSERT_EQ(decompiled.status, 0) << decompiled.output;
    ChildResult forged = Forge({"--set", set, "--edition", edition, "--levels", src, "--out", rebuilt});
    ASSERT_EQ(forged.status, 0) << forged.output;
    FgLoadedSet before, after;
    std::string error;
    ASSERT_TRUE(FG_LoadSet(dir, before, error)) << error;
    ASSERT_TRUE(FG_LoadSet(rebuilt, after, error)) << error;
    ASSERT_EQ(before.maps.size(), after.maps.size());
    // Counted so that two sets without maps cannot pass as equal; the total is held against the
    // expected number at the end.
    size_t present = 0;
    for (size_t slot = 0; slot < before.maps.size(); slot++) {
        const FgLoadedMap &a = before.maps[slot], &b = after.maps[slot];
        // A slot must be filled in both sets or in neither, otherwise the maps after it would be
        // compared under wrong numbers.
        ASSERT_EQ(a.present, b.present) << "map " << slot;
        if (!a.present)
            continue;
        present++;
        EXPECT_EQ(a.name, b.name) << "map " << slot;
        for (int plane = 0; plane < 2; plane++)
            EXPECT_EQ(memcmp(a.planes[plane], b.planes[plane], sizeof a.planes[plane]), 0) << "map " << slot << " plane " << plane;
    }
    EXPECT_EQ(present, maps);
}

TEST(ForgeLevels, DecompiledMapsCompileBackToTheSamePlanes)
{
    // dir names the built data directory, while set and edition are the forge arguments that make
    // a set of the same kind: bk1-share is set bk1 in edition share.
    const struct {
        const char *dir, *set, *edition;
        size_t maps;
    } cases[] = {{"bk6", "bk6", "full", 60}, {"bk1-share", "bk1", "share", 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dir);
        ExpectRoundTrip(std::string(BRAKMOOR_BUILD_DIR "/data/") + c.dir, c.set, c.edition, c.maps);
    }
}

// A one-episode set whose maps another tool wrote from `levels`, the way that tool lays out a
// header: map 4's gives its width and height before its name, "Twin Hall".
std::string ForeignSet(const std::vector<FgLevel> &levels)
{
    // One tag serves the whole archive: the planes are compressed with it, and the same value goes
    // to FG_WriteMapArchive. Two different values would leave the planes unreadable.
    const uint16_t tag = FG_ChooseRunTag(levels);
    std::vector<FgMapSlot> slots(FG_MAPSLOTS);
    for (size_t i = 0; i < levels.size(); i++) {
        slots[i].present = true;
        slots[i].name = levels[i].name;
        for (int p = 0; p < 2; p++)
            slots[i].planes[p] = FG_CompressPlane(levels[i].planes[p], tag);
    }
    FgBytes maphead, gamemaps;
    FG_WriteMapArchive(slots, tag, maphead, gamemaps);
    // The head file holds a two-byte tag and then four-byte offsets, so map 4's offset is at byte
    // 18. It gives the place of that map's header in gamemaps.
    const uint32_t header = FG_Get32(&maphead[2 + 4 * 4]);
    // Width and height are 16-bit values, low byte first, so 64, 0 is 64. The name's nine letters
    // follow, and the seven bytes not listed are zero and end it.
    const uint8_t sized[20] = {64, 0, 64, 0, 'T', 'w', 'i', 'n', ' ', 'H', 'a', 'l', 'l'};
    std::copy(sized, sized + 20, gamemaps.begin() + header + 18);

    // Everything but the two map files comes unchanged from the built set.
    const std::string foreign = MakeTempDir();
    for (const char *base : {"vswap", "vgadict", "vgahead", "vgagraph", "audiohed", "audiot"})
        fs::copy_file(std::string(BRAKMOOR_BUILD_DIR "/data/bk1-share/") + base + ".bk1", foreign + "/" + base + ".bk1");
    EXPECT_TRUE(FG_WriteFile(foreign + "/maphead.bk1", maphead));
    EXPECT_TRUE(FG_WriteFile(foreign + "/gamemaps.bk1", gamemaps));
    return foreign;
}

std::vector<FgLevel> OneEpisode()
{
    std::vector<FgLevel> levels;
    std::string error;
    EXPECT_TRUE(LV_LoadLevels(BRAKMOOR_SOURCE_DIR "/data/levels", 1, levels, &error)) << error;
    return levels;
}

// Also proves that the rewritten header is understood, because the round trip compares names and
// map 4 must come back under its new one.
TEST(ForgeLevels, MapsAnotherToolWroteCompileBackToTheSamePlanes)
{
    ExpectRoundTrip(ForeignSet(OneEpisode()), "bk1", "share", 10);
}

// Maps another tool wrote that a source cannot hold as they are: one with codes the validator
// refuses, one with a name longer than a source's.
TEST(ForgeLevels, MapsTheValidatorRefusesAreWrittenWithItsMessages)
{
    std::vector<FgLevel> levels = OneEpisode();
    ASSERT_EQ(levels.size(), 10u);
    std::string error;
    // A plane is stored row by row, so 10 * 64 + 20 is the tile at x 20, y 10, which the expected
    // message names. levels[2] is level 3, since file names count from 1.
    levels[2].planes[0][10 * 64 + 20] = 999;
    levels[3].name = "Sixteen and more";
    const std::string foreign = ForeignSet(levels);

    const std::string src = MakeTempDir() + "/src";
    ChildResult r = Forge({"--decompile", foreign, src});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("decompiled 10 maps into " + src + "; 1 of them break rules of the validator"),
              std::string::npos)
        << r.output;
    const std::string refused = ReadText(src + "/e1l03.txt");
    EXPECT_NE(refused.find("; The level validator refuses this map"), std::string::npos) << refused.substr(0, 600);
    EXPECT_NE(refused.find(";   e1l3 \"" + levels[2].name + "\": tile (20, 10): codes: plane 0 code 999"), std::string::npos)
        << refused.substr(0, 600);
    LvLevel parsed;
    ASSERT_TRUE(LV_ParseText(refused, "e1l03.txt", &parsed, &error)) << error;
    // The source with its messages must still parse and carry the planes exactly, the refused code
    // 999 included.
    EXPECT_EQ(memcmp(parsed.plane, levels[2].planes, sizeof parsed.plane), 0);
    const std::string renamed = ReadText(src + "/e1l04.txt");
    EXPECT_NE(renamed.find("\nname Sixteen and mor\n"), std::string::npos);
    EXPECT_NE(renamed.find("names it \"Sixteen and more\""), std::string::npos);
    // Map 4 is level 5, the one whose header ForeignSet rewrote.
    EXPECT_NE(ReadText(src + "/e1l05.txt").find("\nname Twin Hall\n"), std::string::npos);

    // Compiling stops on the refused map and names it; nothing is written.
    const std::string out = MakeTempDir() + "/set";
    ChildResult compiled = Forge({"--set", "bk1", "--edition", "share", "--levels", src, "--out", out});
    EXPECT_EQ(compiled.status, 1);
    EXPECT_NE(compiled.output.find("e1l03.txt: the level breaks"), std::string::npos) << compiled.output;
    EXPECT_FALSE(fs::exists(out));
    // Nor does a second decompile write over the sources.
    ChildResult again = Forge({"--decompile", foreign, src});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.output.find("e1l01.txt exists"), std::string::npos) << again.output;
    // The whole text is compared, so even a partial overwrite would show.
    EXPECT_EQ(ReadText(src + "/e1l03.txt"), refused);
}

}  // namespace

namespace {

// The pages of a page file the forge wrote (no sparse pages): each page's bytes.
std::vector<FgBytes> Pages(const FgBytes &vswap)
{
    const uint32_t n = FG_Get16(&vswap[0]);
    std::vector<FgBytes> pages;
    for (uint32_t i = 0; i < n; i++) {
        const uint32_t at = FG_Get32(&vswap[6 + 4 * i]);
        // A page ends where the next one starts, and the last one at the end of the file. This
        // needs offsets in rising order without zeros, as a sparse page would have.
        const uint32_t end = i + 1 < n ? FG_Get32(&vswap[6 + 4 * (i + 1)]) : (uint32_t)vswap.size();
        pages.emplace_back(vswap.begin() + at, vswap.begin() + end);
    }
    return pages;
}

// The samples of every digitized sound, from the sound list on the last page.
std::vector<FgBytes> DigiSounds(const FgBytes &vswap)
{
    const std::vector<FgBytes> pages = Pages(vswap);
    // The third number of the header is the first sound page; the page numbers in the list count
    // from it.
    const uint32_t soundStart = FG_Get16(&vswap[4]);
    const FgBytes &list = pages.back();
    std::vector<FgBytes> sounds;
    // An entry is four bytes: the sound's first page and its length in samples, both 16 bits.
    for (size_t r = 0; r + 4 <= list.size(); r += 4) {
        FgBytes samples;
        // Joins all pages from the sound's first one up to the list, which is the last page and
        // left out, and then cuts the result to the listed length. That way a sound over several
        // pages needs no page count.
        for (uint32_t p = soundStart + FG_Get16(&list[r]); p + 1 < pages.size(); p++)
            samples.insert(samples.end(), pages[p].begin(), pages[p].end());
        samples.resize(FG_Get16(&list[r + 2]));
        sounds.push_back(samples);
    }
    return sounds;
}

std::map<std::string, FgBytes> SetFiles(const std::string &dir)
{
    std::map<std::string, FgBytes> files;
    // files[base] makes an entry even if the read fails, so two results always have the same keys
    // and can be compared whole.
    for (const char *base : {"vswap", "maphead", "gamemaps", "vgadict", "vgahead", "vgagraph", "audiohed", "audiot"})
        FG_ReadFile(dir + "/" + base + ".bk6", files[base]);
    return files;
}

// A 64 x 64 image in palette colours; with `clear`, a transparent frame of 8 pixels around it.
ExportImage Pattern(bool clear)
{
    ExportImage im;
    im.w = im.h = 64;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // The values run from 0 at the top left to 63 * 4 + 3 = 255 at the bottom right, so
            // the image uses every palette index.
            im.px.push_back((uint8_t)(x * 4 + y / 16));
            // Without clear, solid stays empty, and the import takes such an image as opaque.
            if (clear)
                im.solid.push_back(x >= 8 && x < 56 && y >= 8 && y < 56);
        }
    return im;
}

// Imports a wall, a sprite and a sound in turn, each into a new set made from the same base, and
// compares that set with the base file by file, page by page and sound by sound.
TEST(ForgeImport, ChangesExactlyTheItemReplaced)
{
    const std::string base = BRAKMOOR_BUILD_DIR "/data/bk6", scratch = MakeTempDir();
    const auto original = SetFiles(base);
    std::string error;
    ASSERT_TRUE(EXP_WritePng(scratch + "/wall.png", Pattern(false), &error)) << error;
    ASSERT_TRUE(EXP_WritePng(scratch + "/sprite.png", Pattern(true), &error)) << error;
    FgBytes samples;
    // A repeating ramp from 128 to 226. The file is written at the digitized sounds' own rate, so
    // the imported samples can be expected back unchanged.
    for (int i = 0; i < 3000; i++)
        samples.push_back((uint8_t)(128 + (i % 50) * 2));
    ASSERT_TRUE(FG_WriteFile(scratch + "/sound.wav", FG_WavImage8(samples, FG_DIGIRATE)));

    const uint32_t spriteStart = FG_Get16(&original.at("vswap")[2]);
    const struct {
        const char *kind, *number, *file;
        size_t page;   // the page that changes; the sound changes the sound pages
    } cases[] = {{"--wall", "5", "/wall.png", 5}, {"--sprite", "10", "/sprite.png", spriteStart + 10},
                 {"--sound", "3", "/sound.wav", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string out = scratch + "/new" + c.kind;
        ChildResult r = Forge({"--import", base, c.kind, c.number, scratch + c.file, "--out", out});
        ASSERT_EQ(r.status, 0) << r.output;
        const auto now = SetFiles(out);
        for (const auto &[name, bytes] : original)
            if (name != "vswap") {
                EXPECT_TRUE(now.at(name) == bytes) << name;
            }
        const std::vector<FgBytes> before = Pages(original.at("vswap")), after = Pages(now.at("vswap"));
        const uint32_t soundStart = FG_Get16(&original.at("vswap")[4]);
        for (size_t p = 0; p < soundStart; p++)
            if (p != c.page) {
                EXPECT_TRUE(before[p] == after[p]) << "page " << p;
            }
        // Sounds are compared by their samples and not by page, because a replaced sound of
        // another length may shift the pages behind it.
        const std::vector<FgBytes> soundsBefore = DigiSounds(original.at("vswap")), soundsAfter = DigiSounds(now.at("vswap"));
        ASSERT_EQ(soundsBefore.size(), soundsAfter.size());
        // For an image all sounds must be equal; for --sound all except number 3. strcmp gives
        // nonzero when the texts differ.
        for (size_t d = 0; d < soundsBefore.size(); d++)
            if (strcmp(c.kind, "--sound") || d != 3) {
                EXPECT_TRUE(soundsBefore[d] == soundsAfter[d]) << "sound " << d;
            }
        // And the item is what was imported: the export of the new set gives the image back.
        if (!strcmp(c.kind, "--sound")) {
            EXPECT_TRUE(soundsAfter[3] == samples);
        } else {
            const std::string png = MakeTempDir() + "/png";
            ASSERT_EQ(Forge({"--export", out, png}).status, 0);
            int w, h, iw, ih;
            std::vector<uint8_t> exported, imported;
            // Rebuilds the export's file name: the two dashes are skipped and the number is padded
            // to three digits, so --wall 5 becomes wall_005 and --sprite 10 becomes sprite_010.
            const std::string name = std::string(c.kind + 2) + "_" + std::string(3 - strlen(c.number), '0') + c.number;
            ASSERT_TRUE(FG_ReadPng(png + "/" + name + ".png", w, h, exported, error)) << error;
            ASSERT_TRUE(FG_ReadPng(scratch + c.file, iw, ih, imported, error)) << error;
            ASSERT_EQ(exported.size(), imported.size());
            // Pixels are four bytes with alpha last. Alpha must agree everywhere, colour only
            // where the imported pixel is not fully transparent, since a transparent one has no
            // colour to keep.
            for (size_t i = 0; i < exported.size(); i += 4) {
                EXPECT_EQ(exported[i + 3], imported[i + 3]) << "pixel " << i / 4;
                if (imported[i + 3]) {
                    EXPECT_EQ(memcmp(&exported[i], &imported[i], 3), 0) << "pixel " << i / 4;
                }
            }
        }
    }
    // Importing writes to the new directory and must leave the base set as it was.
    EXPECT_TRUE(SetFiles(base) == original);
}

// A picture is coded with the set's own tree, so only its chunk and the offsets after it move:
// every other chunk decodes as before and the tree stays.
TEST(ForgeImport, APictureChangesOnlyItsChunk)
{
    const std::string base = BRAKMOOR_BUILD_DIR "/data/bk6", scratch = MakeTempDir(), out = scratch + "/new";
    ExportImage picture;
    picture.w = 320;
    picture.h = 200;
    // Draws 16 by 8 blocks of 20 x 25 pixels in colours 0 to 127: the pixel at x 45, y 60 gets 2 +
    // 2 * 16 = 34.
    for (int i = 0; i < 320 * 200; i++)
        picture.px.push_back((uint8_t)(i % 320 / 20 + i / 320 / 25 * 16));
    std::string error;
    ASSERT_TRUE(EXP_WritePng(scratch + "/title.png", picture, &error)) << error;
    ChildResult r = Forge({"--import", base, "--picture", "87", scratch + "/title.png", "--out", out});
    ASSERT_EQ(r.status, 0) << r.output;

    const auto original = SetFiles(base), now = SetFiles(out);
    for (const auto &[name, bytes] : original)
        if (name != "vgagraph" && name != "vgahead") {
            EXPECT_TRUE(now.at(name) == bytes) << name;
        }
    FgLoadedSet before, after;
    ASSERT_TRUE(FG_LoadSet(base, before, error)) << error;
    ASSERT_TRUE(FG_LoadSet(out, after, error)) << error;
    ASSERT_EQ(before.grstarts.size(), after.grstarts.size());
    // The table has one more entry than there are chunks, its last one marking the end, so the
    // loop stops one short.
    for (int c = 0; c + 1 < (int)before.grstarts.size(); c++) {
        FgBytes a, b;
        // A chunk that does not decode is accepted as long as it fails in both sets alike.
        const bool had = FG_LoadedChunk(before, c, a, error), has = FG_LoadedChunk(after, c, b, error);
        EXPECT_EQ(had, has) << "chunk " << c;
        if (c != 87) {
            EXPECT_TRUE(a == b) << "chunk " << c;
        }
    }
    int w = 0, h = 0;
    FgBytes pixels;
    ASSERT_TRUE(FG_LoadedPicture(after, 87, w, h, pixels, error)) << error;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    ASSERT_EQ(pixels.size(), picture.px.size());
    // The palette holds a few colours twice, and a colour maps to one index of it.
    for (size_t i = 0; i < pixels.size(); i++)
        ASSERT_EQ(memcmp(BASE_PALETTE[pixels[i]], BASE_PALETTE[picture.px[i]], 3), 0) << "pixel " << i;
}

TEST(ForgeImport, RefusesWhatDoesNotFitAndWritesNothing)
{
    // Works on a copy of the built set, because two of the cases name the set itself as the
    // target.
    const std::string scratch = MakeTempDir(), set = scratch + "/set";
    fs::create_directories(set);
    for (const char *base : {"vswap", "maphead", "gamemaps", "vgadict", "vgahead", "vgagraph", "audiohed", "audiot"})
        fs::copy_file(std::string(BRAKMOOR_BUILD_DIR "/data/bk6/") + base + ".bk6", set + "/" + base + ".bk6");
    const auto original = SetFiles(set);

    std::string error;
    ExportImage small = Pattern(false);
    small.w = small.h = 16;
    // The pixel list has to shrink with the size: 16 * 16 = 256.
    small.px.resize(256);
    ASSERT_TRUE(EXP_WritePng(scratch + "/small.png", small, &error)) << error;
    ASSERT_TRUE(EXP_WritePng(scratch + "/holes.png", Pattern(true), &error)) << error;
    FgBytes five = FG_WavImage16(std::vector<int16_t>(500, 1000), 22050);
    // The three fields are changed together so that the header agrees with itself: five channels
    // of two bytes make blocks of 10 and 220500 bytes a second. The number of channels is then the
    // one thing to refuse.
    FG_Set16(five, 22, 5);            // channels
    FG_Set16(five, 32, 10);           // block size
    FG_Set32(five, 28, 22050 * 10);   // bytes a second
    ASSERT_TRUE(FG_WriteFile(scratch + "/five.wav", five));
    WriteTextFile(scratch + "/text.png", "not an image");
    std::string level = ReadText(BRAKMOOR_SOURCE_DIR "/data/levels/e1l01.txt");
    // Nine characters are replaced by nine: the line break, the word par with its space, and a
    // time of four characters.
    level.replace(level.find("\npar "), 9, "\npar 9:59");   // not the game's par time
    WriteTextFile(scratch + "/e1l01.txt", level);

    const std::string out = scratch + "/new";
    fs::create_directories(scratch + "/full");
    WriteTextFile(scratch + "/full/keep", "mine");
    // Some cases contain two mistakes and so fix the order of the checks: sound 46 is refused by
    // its number before the five channels are noticed, wall 999 before the image's size, and an
    // unusable target before the transparent pixels. The path ending in a dot must be recognised
    // as the set's own directory.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--wall", "3", scratch + "/small.png", "--out", out}, scratch + "/small.png is 16 x 16 pixels; wall page 3 is 64 x 64"},
        {{"--wall", "3", scratch + "/holes.png", "--out", out}, scratch + "/holes.png: pixel (0, 0) is transparent; wall page 3 is opaque"},
        {{"--picture", "87", scratch + "/small.png", "--out", out}, scratch + "/small.png is 16 x 16 pixels; picture 87 is 320 x 200"},
        {{"--sprite", "1", scratch + "/text.png", "--out", out}, scratch + "/text.png: not a PNG"},
        {{"--wall", "999", scratch + "/small.png", "--out", out}, "the set has no wall page 999 (wall pages 0-133)"},
        {{"--sound", "3", scratch + "/five.wav", "--out", out}, scratch + "/five.wav: 5 channels; a sound must be mono or stereo"},
        {{"--sound", "46", scratch + "/five.wav", "--out", out}, "the set has no digitized sound 46 (sounds 0-45)"},
        {{"--level", "0", scratch + "/e1l01.txt", "--out", out}, scratch + "/e1l01.txt: the level breaks"},
        {{"--level", "4", BRAKMOOR_SOURCE_DIR "/data/levels/e1l01.txt", "--out", out}, "is episode 1 level 1; map 4 is episode 1 level 5"},
        {{"--wall", "3", scratch + "/holes.png", "--out", set}, set + " is the set being imported into"},
        {{"--wall", "3", scratch + "/holes.png", "--out", set + "/."}, " is the set being imported into"},
        {{"--wall", "3", scratch + "/holes.png", "--out", scratch + "/full"}, "already holds something"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--import", set};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ChildResult r = Forge(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // Most cases share this target, so it must still be absent after each of them, or the next
        // would meet a directory that already exists.
        EXPECT_FALSE(fs::exists(out));
    }
    // Nothing beside NEWDIR either, and nothing of the user's changed.
    size_t entries = 0;
    for (const auto &entry : fs::directory_iterator(scratch)) {
        (void)entry;
        entries++;
    }
    // The seven are set, full, small.png, holes.png, five.wav, text.png and e1l01.txt; a temporary
    // file or directory left behind would make eight.
    EXPECT_EQ(entries, 7u);
    EXPECT_EQ(ReadText(scratch + "/full/keep"), "mine");
    EXPECT_TRUE(SetFiles(set) == original);
}

}  // namespace
