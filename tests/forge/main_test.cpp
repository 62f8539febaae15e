// The brakmoor-forge command line: forging each set, inspecting what it wrote, and the inspector's
// reports on damaged sets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bytes.h"
#include "formats/map_archive.h"
#include "support/child_run.h"
#include "support/temp_dir.h"

namespace {

// Runs the built program in a process of its own, so nothing but the files on disk passes from
// forging to inspecting. `args` leaves out the program's name.
ChildResult Forge(std::vector<std::string> args)
{
    return RunBuiltProgram("brakmoor-forge", std::move(args), true);
}

// Forges each set and edition, then lets the inspector read it back. The offset count shows which
// edition's numbering was written: the one-episode bk1 has 157 offsets, 12 more than the full
// one's 145.
TEST(ForgeCommand, ForgesAndInspectsEverySet)
{
    struct Case {
        const char *set, *edition, *ext, *graphics;
    };
    const Case cases[] = {
        {"bk6", "full", "bk6", "graphics: 150 offsets, numbered for the full edition\n"},
        {"bk3", "full", "bk3", "graphics: 147 offsets, numbered for the full edition\n"},
        {"bk1", "full", "bk1", "graphics: 145 offsets, numbered for the full edition\n"},
        {"bk1", "share", "bk1", "graphics: 157 offsets, numbered for the one-episode edition\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.set) + " " + c.edition);
        // Neither "out" nor "set" exists yet, so the forge has to create the directories on the
        // way.
        const std::string dir = MakeTempDir() + "/out/set";
        ChildResult forged = Forge({"--set", c.set, "--edition", c.edition, "--out", dir});
        ASSERT_EQ(forged.status, 0) << forged.output;
        // A successful forging prints nothing at all.
        EXPECT_EQ(forged.output, "");
        ChildResult inspected = Forge({"--inspect", dir});
        EXPECT_EQ(inspected.status, 0) << inspected.output;
        EXPECT_NE(inspected.output.find(c.graphics), std::string::npos) << inspected.output;
        EXPECT_NE(inspected.output.find("pages: "), std::string::npos);
        EXPECT_NE(inspected.output.find("  map 0: \"Gatehouse\""), std::string::npos);
        // Songs are numbered from 0, so this is the 27th.
        EXPECT_NE(inspected.output.find("  song 26: "), std::string::npos);
        EXPECT_EQ(inspected.output.find("PROBLEM"), std::string::npos);
        EXPECT_NE(inspected.output.find("no problems found\n"), std::string::npos);
    }
}

// Forges one good set, then copies it for each case with a single file damaged on the way. The
// good set is never written to, so the cases do not affect each other.
TEST(ForgeCommand, InspectorReportsWhatTheProgramWouldReject)
{
    const std::string good = MakeTempDir();
    ASSERT_EQ(Forge({"--set", "bk6", "--out", good}).status, 0);
    struct Case {
        const char *name;
        const char *file;
        // Changes the file's bytes in place and may shorten them.
        void (*damage)(FgBytes &bytes);
        const char *report;
    };
    // The damage is aimed at single entries. Taking 3 bytes off vgahead drops one offset, 150 to
    // 149. Map slot 5 has its offset at byte 2 + 4 * 5 = 22 of maphead. Letting audio chunk 88
    // start 10 bytes after chunk 87 leaves AdLib effect 0, which is chunk 87, with 10 bytes.
    const Case cases[] = {
        {"an offset missing from vgahead", "vgahead", [](FgBytes &b) { b.resize(b.size() - 3); },
         "PROBLEM: vgahead: 149 offsets, neither edition reads that with 6 episodes (full 150, one-episode 162)"},
        // The renderer leaves such a sprite undrawn, so the game takes the set: a note, not a problem.
        {"a sprite with impossible columns", "vswap",
         [](FgBytes &b) { b[FG_Get32(&b[6 + 4 * FG_Get16(&b[2])])] = 70; },
         "NOTE: sprite 0: columns 70 to"},
        {"an empty map slot", "maphead", [](FgBytes &b) { FG_Set32(b, 2 + 4 * 5, 0xFFFFFFFF); },
         "PROBLEM: map slot 5 is empty, the set has 6 episodes"},
        {"a damaged plane", "gamemaps", [](FgBytes &b) { b.resize(b.size() - 40); },
         "PROBLEM: map slot 59: header at"},
        {"an AdLib effect shorter than its header", "audiohed",
         [](FgBytes &b) { FG_Set32(b, 4 * 88, FG_Get32(&b[4 * 87]) + 10); },
         "PROBLEM: AdLib effect 0: 10 bytes, shorter than its header"},
        {"a page offset past the end", "vswap", [](FgBytes &b) { FG_Set32(b, 6 + 4 * 3, 0x7FFFFFFF); },
         "PROBLEM: Illegal page offset for page 3: 2147483647 (filesize: "},
        {"a truncated graphics file", "vgagraph", [](FgBytes &b) { b.resize(b.size() / 2); },
         "do not lie in vgagraph"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = MakeTempDir();
        // These eight files make up a set. All are copied, so that the damaged one is what the
        // inspector has to complain about and not a file that is absent.
        for (const char *base : {"vswap", "maphead", "gamemaps", "vgadict", "vgahead", "vgagraph", "audiohed", "audiot"}) {
            FgBytes bytes;
            ASSERT_TRUE(FG_ReadFile(good + "/" + base + ".bk6", bytes));
            if (!strcmp(base, c.file))
                c.damage(bytes);
            ASSERT_TRUE(FG_WriteFile(dir + "/" + base + ".bk6", bytes));
        }
        ChildResult r = Forge({"--inspect", dir});
        // The start of the expected line decides the rest: a NOTE leaves the exit status at 0 and
        // the closing "no problems found", a PROBLEM turns the status to 1.
        const bool note = !strncmp(c.report, "NOTE", 4);
        EXPECT_EQ(r.status, note ? 0 : 1);
        EXPECT_NE(r.output.find(c.report), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(note ? "no problems found\n" : " found\n"), std::string::npos) << r.output;
    }
}

// The inspector refuses the maps that level set-up refuses, in the same words: here slot 0 of a
// set whose other maps are a plain room.
TEST(ForgeCommand, InspectorReportsMapsTheGameCannotPlay)
{
    const std::string good = MakeTempDir();
    ASSERT_EQ(Forge({"--set", "bk6", "--out", good}).status, 0);
    struct Case {
        const char *name;
        uint16_t floor, object;   // the codes at 30,30; the room's start is at 20,20
        // Whether the room's own start at 20,20 stays. It goes where the case wants no start or a
        // single one at 30,30, and stays where a second start or the guard is the point.
        bool keepStart;
        const char *report;
    };
    // A code's meaning depends on its plane: 108 is open floor in plane 0 but an actor in plane 1.
    // Floor code 3 is a wall.
    const Case cases[] = {
        {"no player start", 108, 0, false, "PROBLEM: map 0 cannot be played: no player start\n"},
        {"two player starts", 108, 21, true, "PROBLEM: map 0 cannot be played: two player starts, at 20,20 and 30,30\n"},
        {"a start on a wall", 3, 22, false,
         "PROBLEM: map 0 cannot be played: the player start (code 22) at 30,30 stands in a wall (code 3)\n"},
        {"a guard outside the floor", 3, 108, true,
         "PROBLEM: map 0 cannot be played: an actor (code 108) at 30,30 stands in a wall (code 3)\n"},
    };
    // The planes must be compressed with the same tag that the archive is written with, as the
    // archive takes one tag for all its maps.
    constexpr uint16_t TAG = 0xABCD;
    // Fills both planes with a walled square: wall code 1 along the border, floor inside, and one
    // start (code 19) at 20,20, index 20 * 64 + 20 = 1300.
    auto room = [](uint16_t *plane0, uint16_t *plane1) {
        for (int i = 0; i < 64 * 64; i++) {
            const int x = i % 64, y = i / 64;
            plane0[i] = x == 0 || y == 0 || x == 63 || y == 63 ? 1 : 108;
            plane1[i] = 0;
        }
        plane1[20 * 64 + 20] = 19;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FgMapSlot> slots(FG_MAPSLOTS);
        // Fills all the slots, since an empty one within the set's six episodes would be a problem
        // of its own.
        for (int slot = 0; slot < FG_MAPSLOTS; slot++) {
            std::vector<uint16_t> plane0(64 * 64), plane1(64 * 64);
            room(plane0.data(), plane1.data());
            // Slot 0 alone takes the case's codes; the others stay playable and serve as the
            // control checked at the end of the loop.
            if (slot == 0) {
                plane0[30 * 64 + 30] = c.floor;
                plane1[30 * 64 + 30] = c.object;
                if (!c.keepStart)
                    plane1[20 * 64 + 20] = 0;
            }
            slots[slot].present = true;
            slots[slot].name = "room";
            slots[slot].planes[0] = FG_CompressPlane(plane0.data(), TAG);
            slots[slot].planes[1] = FG_CompressPlane(plane1.data(), TAG);
        }
        FgBytes head, maps;
        FG_WriteMapArchive(slots, TAG, head, maps);
        const std::string dir = MakeTempDir();
        // The two map files are missing from this list because they are written from the slots
        // below.
        for (const char *base : {"vswap", "vgadict", "vgahead", "vgagraph", "audiohed", "audiot"}) {
            FgBytes bytes;
            ASSERT_TRUE(FG_ReadFile(good + "/" + base + ".bk6", bytes));
            ASSERT_TRUE(FG_WriteFile(dir + "/" + base + ".bk6", bytes));
        }
        ASSERT_TRUE(FG_WriteFile(dir + "/maphead.bk6", head));
        ASSERT_TRUE(FG_WriteFile(dir + "/gamemaps.bk6", maps));
        ChildResult r = Forge({"--inspect", dir});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(c.report), std::string::npos) << r.output;
        // Map 1 is an unchanged room and must pass. The space after the number keeps maps 10 to 19
        // from matching.
        EXPECT_EQ(r.output.find("PROBLEM: map 1 "), std::string::npos) << r.output;
    }
}

// Checks the message and the exit status for each refusal. Status 2 stands for arguments the forge
// cannot work with, a directory without a set among them; status 1 for a failure while writing,
// here because nothing can be created under /proc.
TEST(ForgeCommand, WrongOptionsAreRefused)
{
    const std::string empty = MakeTempDir();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *message;
    };
    const Case cases[] = {
        {{"--set", "bk2", "--out", empty}, 2, "brakmoor-forge: unknown data set \"bk2\" (bk1, bk3 or bk6)\n"},
        {{"--set", "bk3", "--edition", "share", "--out", empty}, 2, "the one-episode edition reads only bk1, not bk3\n"},
        {{"--set", "bk6"}, 2, "brakmoor-forge: --set and --out are required\n"},
        {{"--out"}, 2, "brakmoor-forge: --out needs a value\n"},
        {{"--frobnicate"}, 2, "brakmoor-forge: unknown argument --frobnicate\n"},
        {{"--inspect", empty}, 2, "holds no vswap.bk6, vswap.bk3 or vswap.bk1\n"},
        {{"--set", "bk1", "--out", "/proc/no/such/place"}, 1, "brakmoor-forge: cannot create directory /proc/no"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0]);
        ChildResult r = Forge(c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        // Looks for a part of the output, since some of the expected texts leave out the beginning
        // of the line and the last one stops within the path.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

} // namespace

namespace {

// The "demo N: map M, P passes" lines of an inspection.
std::string DemoLines(const std::string &inspection)
{
    std::string lines;
    // Each piece runs from "  demo " through its newline. Should the last line have none, npos + 1
    // wraps to 0 and the count to a huge number, which substr cuts at the end of the text.
    for (size_t at = inspection.find("  demo "); at != std::string::npos; at = inspection.find("  demo ", at + 1))
        lines += inspection.substr(at, inspection.find('\n', at) + 1 - at);
    return lines;
}

}  // namespace

// Forges bk6 twice and the one-episode bk1 once. The two bk6 sets must agree byte for byte in
// their graphics files, and bk6 and bk1 must list the same demos although their editions number
// the graphics differently.
TEST(ForgeCommand, DemosAreRecordedPlayAlikeOnEveryForging)
{
    const std::string base = MakeTempDir();
    const struct {
        const char *set, *edition, *dir;
    } forgings[] = {{"bk6", "full", "/a"}, {"bk6", "full", "/b"}, {"bk1", "share", "/c"}};
    std::vector<std::string> demos;
    for (const auto &f : forgings) {
        ChildResult forged = Forge({"--set", f.set, "--edition", f.edition, "--out", base + f.dir});
        ASSERT_EQ(forged.status, 0) << forged.output;
        ChildResult inspected = Forge({"--inspect", base + f.dir});
        demos.push_back(DemoLines(inspected.output));
    }
    for (const char *file : {"vgagraph.bk6", "vgahead.bk6", "vgadict.bk6"}) {
        SCOPED_TRACE(file);
        std::vector<uint8_t> a, b;
        ASSERT_TRUE(FG_ReadFile(base + "/a/" + file, a));
        ASSERT_TRUE(FG_ReadFile(base + "/b/" + file, b));
        EXPECT_TRUE(a == b) << "forging twice gives the same bytes";
    }
    EXPECT_EQ(demos[0], demos[2]) << "every set holds the same first-episode demos";
    // Recorded play, not the few still seconds of a placeholder: each demo lasts over 100 passes.
    int demosSeen = 0;
    for (size_t at = demos[0].find(" map "); at != std::string::npos; at = demos[0].find(" map ", at + 1)) {
        // Skips from " map " past the next ", " to the number of passes; atoi stops at the space
        // after it. From "map 3, 250 passes" it reads 250.
        const int passes = std::atoi(demos[0].c_str() + demos[0].find(", ", at) + 2);
        EXPECT_GT(passes, 100) << demos[0];
        demosSeen++;
    }
    // Also keeps the checks above from passing on nothing: with no demo lines the loop would not
    // run, and two empty lists would compare equal.
    EXPECT_EQ(demosSeen, 4) << demos[0];
}
