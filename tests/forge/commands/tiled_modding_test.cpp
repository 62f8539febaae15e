// Modding with the tools modders use: the maps of an export opened by Tiled itself and read back,
// a whole edited export folder rebuilt into a set in one run, images in and out of the game's
// palette, maps the game plays that the project's own rules refuse, and the demos of a changed map.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/digitized.h"
#include "audio/render.h"
#include "bytes.h"
#include "commands/read_set.h"
#include "forge/levels/level_fixture.h"
#include "formats/png_read.h"
#include "formats/png_write.h"
#include "levels/tiled_map.h"
#include "levels/validate.h"
#include "support/child_run.h"
#include "support/set_export.h"
#include "support/temp_dir.h"
#include "video/palette.h"

namespace fs = std::filesystem;

namespace {

const std::string BK6 = BRAKMOOR_BUILD_DIR "/data/bk6", BK1 = BRAKMOOR_BUILD_DIR "/data/bk1-share";

ChildResult Forge(std::vector<std::string> args)
{
    return RunBuiltProgram("brakmoor-forge", std::move(args), true);
}

// The forge with its progress line asked for, standard error collected apart from standard output.
ChildResult ForgeShowingProgress(std::vector<std::string> args, const std::string &errors)
{
    return RunInChild([&] {
        setenv("BRAKMOOR_FORGE_PROGRESS", "1", 1);
        freopen(errors.c_str(), "w", stderr);
        ExecArgs(BRAKMOOR_BUILD_DIR "/brakmoor-forge", args);
    });
}

std::string ReadText(const std::string &path)
{
    FgBytes bytes;
    FG_ReadFile(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The eight data files of the set in dir, by name.
std::map<std::string, FgBytes> SetFiles(const std::string &dir)
{
    std::map<std::string, FgBytes> files;
    const char *ext = fs::exists(dir + "/vswap.bk6") ? ".bk6" : ".bk1";
    for (const char *base : FG_DATAFILES)
        EXPECT_TRUE(FG_ReadFile(dir + "/" + base + ext, files[std::string(base) + ext])) << dir << "/" << base;
    return files;
}

FgLoadedSet Load(const std::string &dir)
{
    FgLoadedSet set;
    std::string error;
    EXPECT_TRUE(FG_LoadSet(dir, set, error)) << error;
    return set;
}

// The shared export of the default set in dir.
const std::string &Exported(const std::string &dir)
{
    const SetExport &e = DefaultSetExport(fs::path(dir).filename().string());
    EXPECT_EQ(e.forged.status, 0) << e.forged.output;
    return e.dir;
}

// Where Debian's tiled is, or "".
std::string TiledProgram()
{
    for (const char *dir : {"/usr/bin", "/usr/local/bin"}) {
        const std::string path = std::string(dir) + "/tiled";
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return "";
}

ChildResult Tiled(const std::vector<std::string> &args)
{
    const std::string runtime = MakeTempDir();
    chmod(runtime.c_str(), 0700);
    return RunInChild([&] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("HOME", runtime.c_str(), 1);
        dup2(STDOUT_FILENO, STDERR_FILENO);
        ExecArgs(TiledProgram(), args);
    });
}

void ExpectPlanesOf(const FgLoadedSet &set, int slot, const LvLevel &level)
{
    EXPECT_EQ(set.maps[(size_t)slot].name, level.name) << "map " << slot;
    for (int p = 0; p < 2; p++)
        EXPECT_EQ(memcmp(set.maps[(size_t)slot].planes[p], level.plane[p], sizeof level.plane[p]), 0)
            << "map " << slot << " plane " << p;
}

TEST(TiledModding, ExportedMapsReadBackAndOntoTheirSetChangeNothing)
{
    for (const std::string &dir : {BK1, BK6}) {
        SCOPED_TRACE(dir);
        const std::string &out = Exported(dir);
        const FgLoadedSet set = Load(dir);
        for (int slot = 0; slot < (int)set.maps.size(); slot++) {
            if (!set.maps[(size_t)slot].present) {
                continue;
            }
            LvLevel level;
            std::string error;
            ASSERT_TRUE(LV_ReadLevelFile(out + FG_Format("/map-%02d.tmx", slot), &level, &error)) << error;
            ExpectPlanesOf(set, slot, level);
        }
        // The export's own maps put back onto the set: every file byte for byte as it was.
        const std::string again = MakeTempDir() + "/again";
        ChildResult r = Forge({"--levels", out, "--onto", dir, "--out", again});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("with 0 of its maps compiled from " + out), std::string::npos) << r.output;
        EXPECT_TRUE(SetFiles(again) == SetFiles(dir));
    }
    // Every tile image a map names is there.
    const std::string tmx = ReadText(Exported(BK6) + "/map-00.tmx");
    for (size_t at = tmx.find("source=\""); at != std::string::npos; at = tmx.find("source=\"", at + 1)) {
        const std::string image = tmx.substr(at + 8, tmx.find('"', at + 8) - at - 8);
        EXPECT_TRUE(fs::exists(Exported(BK6) + "/" + image)) << image;
    }
    EXPECT_NE(tmx.find("<property name=\"song\" value=\""), std::string::npos);
}

// Tiled itself opens every exported map and writes it back as TMX and as JSON, and the forge reads
// what it wrote to the same maps, byte for byte once put onto the set.
TEST(TiledModding, TiledReadsAndWritesTheExportedMaps)
{
    if (TiledProgram().empty())
        GTEST_SKIP() << "Debian's tiled is not installed (scripts/setup-deps installs it for the tests)";
    const std::string &out = Exported(BK1);
    const FgLoadedSet set = Load(BK1);
    for (const char *format : {"tmx", "json"}) {
        SCOPED_TRACE(format);
        const std::string written = MakeTempDir();
        for (int slot = 0; slot < 10; slot++) {
            const std::string from = out + FG_Format("/map-%02d.tmx", slot);
            const std::string to = written + FG_Format("/map-%02d.", slot) + format;
            ChildResult r = Tiled({"--export-map", format, from, to});
            ASSERT_EQ(r.status, 0) << r.output;
            LvLevel level;
            std::string error;
            ASSERT_TRUE(LV_ReadLevelFile(to, &level, &error)) << error;
            ExpectPlanesOf(set, slot, level);
        }
        const std::string again = MakeTempDir() + "/again";
        ChildResult r = Forge({"--levels", written, "--onto", BK1, "--out", again});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(SetFiles(again) == SetFiles(BK1));
    }
}

// A 64 x 64 pattern in palette colours other than the clear one.
ExportImage Pattern(int seed)
{
    ExportImage im;
    im.w = im.h = 64;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            im.px.push_back((uint8_t)((x / 8 + y / 8 + seed) % 2 ? 40 + seed : 200 - seed));
    return im;
}

// The wall page of a page file the forge wrote, in row order.
FgBytes WallRows(const FgLoadedSet &set, uint32_t page)
{
    const uint8_t *p = FG_LoadedPageBytes(set, page);
    FgBytes rows(4096);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++)
            rows[(size_t)y * 64 + x] = p[x * 64 + y];
    return rows;
}

// A copy of an export folder that a test may edit.
std::string EditableCopy(const std::string &exportDir)
{
    const std::string copy = MakeTempDir() + "/edited";
    fs::copy(exportDir, copy, fs::copy_options::recursive);
    return copy;
}

TEST(TiledModding, ImportDirTakesWhatTheEditChangedAndKeepsTheRest)
{
    const std::string edited = EditableCopy(Exported(BK6));
    const FgLoadedSet before = Load(BK6);
    std::string error;
    // A wall repainted in the palette, a sprite saved again unchanged in true colour, a digitized
    // sound recorded anew and a map edited in the editor.
    ASSERT_TRUE(EXP_WriteIndexedPng(edited + "/indexed/wall_000.png", Pattern(1), &error)) << error;
    {
        ExportImage sprite;
        sprite.w = sprite.h = 64;
        uint8_t pixels[4096], solid[4096];
        ASSERT_TRUE(FG_LoadedSprite(before, 50, pixels, solid, error)) << error;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                sprite.px.push_back(pixels[x * 64 + y]);
                sprite.solid.push_back(solid[x * 64 + y]);
            }
        ASSERT_TRUE(EXP_WritePng(edited + "/sprite_050.png", sprite, &error)) << error;
    }
    FgBytes samples;
    for (int i = 0; i < 2000; i++)
        samples.push_back((uint8_t)(128 + (i % 40) * 3));
    for (const auto &entry : fs::directory_iterator(edited)) {
        if (entry.path().filename().string().rfind("digi-05-", 0) == 0) {
            ASSERT_TRUE(FG_WriteFile(entry.path().string(), FG_WavImage8(samples, FG_DIGIRATE)));
        }
    }
    LvLevel map5;
    ASSERT_TRUE(LV_ReadLevelFile(edited + "/map-05.tmx", &map5, &error)) << error;
    for (int i = 0; i < LV_TILES; i++)
        if (IsFloorCode(map5.plane[0][i]) && !map5.plane[1][i]) {
            map5.plane[1][i] = StaticCode(STATIC_TREASURE1);
            break;
        }
    const std::string tmx = LV_WriteTmx(map5, [](int, int) { return std::string("tiles/unknown.png"); }, {});
    WriteTextFile(edited + "/map-05.tmx", tmx);

    const std::string out = MakeTempDir() + "/new";
    ChildResult r = Forge({"--import-dir", edited, BK6, "--out", out});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("changed wall 0 from " + edited + "/indexed/wall_000.png\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("changed level 5 from " + edited + "/map-05.tmx\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("changed sound 5 from " + edited + "/digi-05-"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("sprite 50"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("wrote " + out + ": the set of " + BK6 + " with 3 items changed"), std::string::npos)
        << r.output;

    const FgLoadedSet after = Load(out);
    EXPECT_TRUE(WallRows(after, 0) == Pattern(1).px);
    ASSERT_EQ(before.soundStart, after.soundStart);
    for (uint32_t page = 1; page < before.soundStart; page++)
        ASSERT_EQ(memcmp(FG_LoadedPageBytes(before, page), FG_LoadedPageBytes(after, page), before.pages[page].size), 0)
            << "page " << page;
    ASSERT_EQ(before.digis.size(), after.digis.size());
    for (int d = 0; d < (int)before.digis.size(); d++)
        EXPECT_EQ(FG_LoadedDigiSamples(after, d) == (d == 5 ? samples : FG_LoadedDigiSamples(before, d)), true) << d;
    for (int slot = 0; slot < 60; slot++)
        if (slot != 5)
            ExpectPlanesOf(after, slot, [&] {
                LvLevel l{};
                strcpy(l.name, before.maps[(size_t)slot].name.c_str());
                memcpy(l.plane, before.maps[(size_t)slot].planes, sizeof l.plane);
                return l;
            }());
    ExpectPlanesOf(after, 5, map5);
    for (const char *file : {"vgadict.bk6", "vgahead.bk6", "vgagraph.bk6", "audiohed.bk6", "audiot.bk6"})
        EXPECT_TRUE(SetFiles(out).at(file) == SetFiles(BK6).at(file)) << file;
}

TEST(TiledModding, ImportDirRefusesEveryFaultAndWritesNothing)
{
    const std::string edited = EditableCopy(Exported(BK1));
    std::string error;
    ExportImage small = Pattern(2);
    small.w = small.h = 16;
    small.px.resize(256);
    ASSERT_TRUE(EXP_WritePng(edited + "/wall_003.png", small, &error)) << error;
    ASSERT_TRUE(EXP_WriteIndexedPng(edited + "/indexed/wall_004.png", Pattern(3), &error)) << error;
    ASSERT_TRUE(EXP_WritePng(edited + "/wall_004.png", Pattern(4), &error)) << error;
    WriteTextFile(edited + "/map-02.tmx", "<map>");
    const std::string out = MakeTempDir() + "/new";
    ChildResult r = Forge({"--import-dir", edited, BK1, "--out", out});
    EXPECT_EQ(r.status, 1) << r.output;
    for (const std::string &message :
         {edited + "/wall_003.png is 16 x 16 pixels; wall page 3 is 64 x 64",
          edited + "/indexed/wall_004.png and " + edited + "/wall_004.png both changed, and differently",
          edited + "/map-02.tmx: line 1: <map> (line 1) is never closed", std::string("3 files refused; nothing written")})
        EXPECT_NE(r.output.find(message), std::string::npos) << message << "\n" << r.output;
    EXPECT_FALSE(fs::exists(out));
    const struct {
        std::vector<std::string> args;
        const char *message;
    } wrong[] = {
        {{"--import-dir", "/no/such/export", BK1, "--out", out}, "can't open the export directory /no/such/export\n"},
        {{"--import-dir", edited, BK1}, "--out NEWDIR is required"},
        {{"--import-dir", edited, BK1, "--out", out, "--check", "some"}, "--check takes playable or full, not some"},
        {{"--import-dir", edited, BK1, "--out", BK1}, " is the set being imported into"},
    };
    for (const auto &c : wrong) {
        ChildResult w = Forge(c.args);
        EXPECT_NE(w.status, 0);
        EXPECT_NE(w.output.find(c.message), std::string::npos) << w.output;
        EXPECT_FALSE(fs::exists(out));
    }
}

// A true-colour image is mapped to the palette with a word on how far it had to go; --exact takes
// only the palette's colours. An indexed PNG in the game's palette gives its indices as they are,
// even those of colours the palette holds twice.
TEST(TiledModding, ImagesOutsideThePaletteAreReportedOrRefused)
{
    const std::string scratch = MakeTempDir();
    std::string error;
    ExportImage twins = Pattern(5);
    twins.px[0] = 21;   // the twin of colour 7
    twins.px[1] = 7;
    ASSERT_TRUE(EXP_WriteIndexedPng(scratch + "/twins.png", twins, &error)) << error;
    const std::string indexedOut = scratch + "/indexed";
    ChildResult r = Forge({"--import", BK6, "--wall", "7", scratch + "/twins.png", "--out", indexedOut, "--exact"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(WallRows(Load(indexedOut), 7) == twins.px);

    // 100 pixels a step or two off the palette, written as a true-colour PNG by hand.
    ExportImage base = Pattern(6);
    ASSERT_TRUE(EXP_WritePng(scratch + "/off.png", base, &error)) << error;
    int w, h;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(FG_ReadPng(scratch + "/off.png", w, h, rgba, error)) << error;
    std::vector<uint8_t> shifted = rgba;
    for (int i = 0; i < 100; i++)
        shifted[4 * (size_t)i + 1] = (uint8_t)(shifted[4 * (size_t)i + 1] + (shifted[4 * (size_t)i + 1] < 128 ? 3 : -3));
    ASSERT_NE(shifted, rgba);
    FILE *f = fopen((scratch + "/off.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 64;
    image.height = 64;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_stdio(&image, f, 0, shifted.data(), 0, nullptr));
    fclose(f);
    const std::string mapped = scratch + "/mapped", exact = scratch + "/exact";
    r = Forge({"--import", BK6, "--wall", "7", scratch + "/off.png", "--out", mapped});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(scratch + "/off.png: 100 pixels not in the game's palette mapped to their nearest colours "
                                      "(largest distance 3.0)\n"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(WallRows(Load(mapped), 7) == base.px);
    r = Forge({"--import", BK6, "--wall", "7", scratch + "/off.png", "--out", exact, "--exact"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(scratch + "/off.png: 100 pixels are not in the game's palette (--exact takes only its colours)"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(exact));
}

TEST(TiledModding, TheExportHoldsThePaletteAndIndexedImagesInIt)
{
    const std::string &out = Exported(BK6);
    const std::string gpl = ReadText(out + "/palette.gpl");
    EXPECT_EQ(gpl.rfind("GIMP Palette\n", 0), 0u);
    EXPECT_NE(gpl.find(FG_Format("%3d %3d %3d\tIndex 255\n", BASE_PALETTE[255][0], BASE_PALETTE[255][1], BASE_PALETTE[255][2])),
              std::string::npos);
    const FgLoadedSet set = Load(BK6);
    const struct {
        const char *file;
        int width;
    } images[] = {{"/indexed/wall_021.png", 64}, {"/indexed/sprite_050.png", 64}, {"/indexed/pic_087.png", 320}};
    for (const auto &image : images) {
        SCOPED_TRACE(image.file);
        int w = 0, h = 0;
        std::vector<uint8_t> indices, clear;
        bool inPalette = false;
        std::string error;
        ASSERT_TRUE(FG_ReadPngIndices(out + image.file, w, h, indices, clear, inPalette, error)) << error;
        ASSERT_TRUE(inPalette);
        EXPECT_EQ(w, image.width);
        if (std::string(image.file).find("wall") != std::string::npos) {
            EXPECT_TRUE(indices == WallRows(set, 21));
        }
        if (std::string(image.file).find("sprite") != std::string::npos) {
            uint8_t pixels[4096], solid[4096];
            ASSERT_TRUE(FG_LoadedSprite(set, 50, pixels, solid, error));
            for (int i = 0; i < 4096; i++) {
                ASSERT_EQ(clear[(size_t)i], !solid[(i % 64) * 64 + i / 64]) << i;
                if (solid[(i % 64) * 64 + i / 64]) {
                    ASSERT_EQ(indices[(size_t)i], pixels[(i % 64) * 64 + i / 64]) << i;
                }
            }
        }
    }
    // With --indexed the images under the usual names are the indexed ones, and there is no
    // second copy. Asked for, a progress line shows on standard error while the export runs, and
    // standard output says the same as ever.
    const std::string only = MakeTempDir() + "/only", errors = MakeTempDir() + "/errors";
    ChildResult r = ForgeShowingProgress({"--export", BK1, only, "--indexed"}, errors);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(ReadText(errors).find("exporting the sounds: "), std::string::npos) << ReadText(errors);
    EXPECT_EQ(r.output.find("exporting"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(only + "/indexed"));
    int w, h;
    std::vector<uint8_t> indices, clear;
    bool inPalette = false;
    std::string error;
    ASSERT_TRUE(FG_ReadPngIndices(only + "/wall_000.png", w, h, indices, clear, inPalette, error)) << error;
    EXPECT_TRUE(inPalette);
}

// Levels the game sets up and plays, which the project's own rules refuse, and levels the game
// refuses, which no check lets through. A map from the editor is held to what the game needs by
// default, a level source to the full rules; --check says which.
TEST(TiledModding, PlayableTakesWhatTheGamePlaysAndNothingItRefuses)
{
    // Episode 3, level 5 (map 24), which no demo plays; level 7 holds that episode's secret exit.
    auto level = [](int number) {
        LvLevel lv = SmallLevel();
        lv.episode = 3;
        lv.level = number;
        lv.parSeconds = LV_ParSeconds(3, number);
        return lv;
    };
    const struct {
        const char *name;
        int number;
        void (*change)(LvLevel &);
        const char *fullRule;   // what the full rules name; null where the game too refuses
        const char *setUp;      // what the game refuses, or null
    } cases[] = {
        {"no elevator door", 5, [](LvLevel &l) { Set(l, 0, 13, 3, DoorCode(true, LOCK_NONE)); },
         "elevator: the switch's room at (15, 3) has no elevator door", nullptr},
        {"no elevator", 5, [](LvLevel &l) { Set(l, 0, 16, 3, 20); }, "elevator: no elevator switch", nullptr},
        {"no secret exit", 7, [](LvLevel &) {}, "secret exit: this level leads to the secret level", nullptr},
        {"a par time of its own", 5, [](LvLevel &l) { l.parSeconds = 599; }, "header: par time 9:59", nullptr},
        {"a code the game ignores", 5, [](LvLevel &l) { Set(l, 1, 3, 3, 500); }, "codes: plane 1 code 500", nullptr},
        {"an open border", 5, [](LvLevel &l) { Set(l, 0, 0, 3, FloorCode(1)); }, nullptr,
         "the game refuses the map: the border is open at 0,3 (code 108)"},
        {"no player start", 5, [](LvLevel &l) { Set(l, 1, 2, 3, 0); }, nullptr, "the game refuses the map: no player start"},
        {"two player starts", 5, [](LvLevel &l) { Set(l, 1, 3, 4, CODE_START_FIRST); }, nullptr,
         "the game refuses the map: two player starts, at 2,3 and 3,4"},
        {"a guard in a wall", 5, [](LvLevel &l) { Set(l, 1, 9, 0, EnemyCode(ENEMY_GUARD, false, 0, 0)); }, nullptr,
         "the game refuses the map: an actor (code 108) at 9,0 stands in a wall (code 1)"},
        {"a patroller facing a wall", 5, [](LvLevel &l) { Set(l, 1, 12, 2, EnemyCode(ENEMY_GUARD, true, 0, 0)); },
         nullptr, "the game refuses the map: the patroller (code 112) at 12,2 faces a wall (code 1)"},
    };
    const std::string scratch = MakeTempDir();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LvLevel lv = level(c.number);
        c.change(lv);
        const std::string map = std::to_string(20 + c.number - 1);
        const std::string tmx = scratch + "/level.tmx", txt = scratch + "/level.txt";
        std::string text, error;
        ASSERT_TRUE(LV_WriteText(lv, &text, &error)) << error;
        WriteTextFile(txt, text);
        WriteTextFile(tmx, LV_WriteTmx(lv, [](int, int) { return std::string("x.png"); }, {}));
        const struct {
            std::string file;
            std::vector<std::string> check;
            bool full;
        } runs[] = {{tmx, {}, false}, {txt, {}, true}, {txt, {"--check", "playable"}, false}, {tmx, {"--check", "full"}, true}};
        for (const auto &run : runs) {
            SCOPED_TRACE(run.file + (run.check.empty() ? "" : " " + run.check[1]));
            const std::string out = scratch + "/out";
            std::vector<std::string> args = {"--import", BK6, "--level", map, run.file, "--out", out};
            args.insert(args.end(), run.check.begin(), run.check.end());
            ChildResult r = Forge(args);
            const bool refused = c.setUp || run.full;
            EXPECT_EQ(r.status, refused ? 1 : 0) << r.output;
            EXPECT_NE(r.output.find(c.setUp ? c.setUp : run.full ? c.fullRule : "wrote " + out), std::string::npos)
                << r.output;
            if (refused) {
                EXPECT_NE(r.output.find(std::string(" rule(s) of the ") + (run.full ? "full" : "playable") + " check:"),
                          std::string::npos)
                    << r.output;
            }
            EXPECT_EQ(fs::exists(out), !refused);
            fs::remove_all(out);
        }
        // The full rules themselves name the same rule the forge gave.
        if (c.fullRule) {
            bool named = false;
            for (const LvProblem &p : LV_Validate(lv))
                named |= LV_FormatProblem(lv, p).find(c.fullRule) != std::string::npos;
            EXPECT_TRUE(named);
        }
    }
}

// A map a built-in demo plays is changed: its demo is recorded again on the new map, the others
// stay as they were, and the demo replays to its end in the game (in either edition's set).
TEST(TiledModding, ADemosChangedMapGetsTheDemoRecordedAgain)
{
    for (const std::string &dir : {BK6, BK1}) {
        SCOPED_TRACE(dir);
        const FgLoadedSet before = Load(dir);
        const std::string scratch = MakeTempDir(), out = scratch + "/new";
        std::string text = ReadText(BRAKMOOR_SOURCE_DIR "/data/levels/e1l02.txt");
        LvLevel lv;
        std::string error;
        ASSERT_TRUE(LV_ParseText(text, "e1l02.txt", &lv, &error)) << error;
        // Treasure around the start, where the autopilot sees it at once and goes for it.
        int start = 0;
        while (lv.plane[1][start] < CODE_START_FIRST || lv.plane[1][start] >= CODE_START_FIRST + 4)
            start++;
        int placed = 0;
        for (int i = 0; i < LV_TILES; i++)
            if (std::abs(i % 64 - start % 64) + std::abs(i / 64 - start / 64) <= 3 && IsFloorCode(lv.plane[0][i]) &&
                !lv.plane[1][i]) {
                lv.plane[1][i] = StaticCode(STATIC_TREASURE1);
                placed++;
            }
        ASSERT_GT(placed, 0);
        ASSERT_TRUE(LV_WriteText(lv, &text, &error));
        WriteTextFile(scratch + "/e1l02.txt", text);
        ChildResult r = Forge({"--import", dir, "--level", "1", scratch + "/e1l02.txt", "--out", out, "--check", "playable"});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("demo 1 plays map 1, which changed: recorded again on the new map\n"), std::string::npos)
            << r.output;
        const FgLoadedSet after = Load(out);
        for (int d = 0; d < 4; d++) {
            FgBytes was, now;
            ASSERT_TRUE(FG_LoadedChunk(before, before.numbering.demoChunk + d, was, error)) << error;
            ASSERT_TRUE(FG_LoadedChunk(after, after.numbering.demoChunk + d, now, error)) << error;
            EXPECT_EQ(was == now, d != 1) << "demo " << d;
            EXPECT_EQ(now[0], d);
        }
        if (dir == BK6) {
            ChildResult played = RunBuiltProgram("brakmoor-timedemo", {out, "--demo", "1"}, true);
            EXPECT_EQ(played.status, 0) << played.output;
            EXPECT_NE(played.output.find("demo 1: "), std::string::npos) << played.output;
        }
    }
}

TEST(TiledModding, AMissingLevelDirectoryIsOneLine)
{
    const std::string out = MakeTempDir() + "/new";
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--set", "bk1", "--levels", "/no/such/levels", "--out", out},
          std::vector<std::string>{"--levels", "/no/such/levels", "--onto", BK1, "--out", out}}) {
        ChildResult r = Forge(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, "brakmoor-forge: can't open the level directory /no/such/levels\n");
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
