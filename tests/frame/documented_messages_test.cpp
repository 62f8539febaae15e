// The messages the program's design gives word for word: each case makes its condition in a child
// (an option, a data file that is missing, empty or damaged, a call the sound manager refuses, an
// actor list or a walk that cannot go on) and finds the text among the lines printed. Detail may
// follow on lines of its own or stand before the text; the text itself is never reworded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "frame/options.h"
#include "game/actors.h"
#include "game/enemies.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "resources/pagefile.h"
#include "sound/sound_manager.h"
#include "support/child_run.h"
#include "support/forged_data.h"
#include "support/temp_dir.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// The forged data set the build makes, found through a path fixed at compile time. The cases work
// on copies of it, so the damage one case does is not seen by the next.
const std::string FORGED = std::string(BRAKMOOR_BUILD_DIR) + "/data/bk6";

// Reads byte for byte, with no translation of line ends. A file that cannot be opened gives an
// empty string and no error, because the iterator of a failed stream is at its end from the start.
std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed at the end of the statement and a
// module can open it right after.
void WriteBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Enters a fresh folder holding the named files of the forged set, `damage` applied to `damaged`.
void EnterSet(const std::vector<std::string> &bases, const std::string &damaged = "",
              const std::function<void(std::string &)> &damage = nullptr)
{
    // Changes the working directory and the data-set globals of the whole process, so it belongs
    // in the child, inside a case's `make`.
    const std::string dir = MakeTempDir();
    for (const std::string &base : bases) {
        std::string bytes = ReadBytes(FORGED + "/" + base + ".bk6");
        // A caller that names a file to damage must pass the function too: calling an empty
        // std::function throws. The change is made in memory between reading and writing, so it
        // may also shorten the file or empty it.
        if (base == damaged)
            damage(bytes);
        WriteBytes(dir + "/" + base + ".bk6", bytes);
    }
    // A status other than the 1 that the cases expect, so a failed change of folder cannot pass
    // for the fatal error under test. _exit also skips the exit handlers.
    if (chdir(dir.c_str()) != 0)
        _exit(97);
    // Stands in for the search of DetectDataSet, so that a case can open an archive directly. The
    // file names in the expected messages end in this extension.
    strcpy(dataExt, "bk6");
    missingEpisodes = 0;
}

// Runs while CASES is being built, before main, so it uses the overload that reports an error
// instead of throwing. A missing file counts as 0 bytes. FORGED must stay defined above CASES, as
// globals of one source file are initialised in order.
uint64_t ForgedSize(const char *base)
{
    std::error_code unknown;
    const uintmax_t size = std::filesystem::file_size(FORGED + "/" + base + ".bk6", unknown);
    return unknown ? 0 : size;
}

// Takes the arguments by value because argv points into these strings, which have to live, and be
// writable, until ParseOptions is done.
void Options(std::vector<std::string> args)
{
    // The program name goes in before any pointer is taken, since inserting moves the strings.
    // {"--res", "640"} becomes an argc of 3 and an argv of four entries.
    args.insert(args.begin(), "Brakmoor");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    // The closing null pointer that argv has by convention; argc, taken from `args`, leaves it
    // out.
    argv.push_back(nullptr);
    ParseOptions(static_cast<int>(args.size()), argv.data());
}

// Overwrites four bytes in place, lowest byte first, whatever the byte order of the host:
// 0x7FFFFFFF becomes FF FF FF 7F. The string must already reach to at + 4, as the index is not
// checked.
void Put32(std::string &bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The whole program started on the forged set, for the calls that need the modules running.
void Started()
{
    StartProgramOnce();
}

// One row of the table. `make` runs in the child, where it may change globals and the working
// folder freely, and it is expected to end the process itself.
struct documented {
    // Also the source of the test's name, so two rows must still differ once their spaces and
    // signs have become underscores.
    const char *name;
    std::string text;  // the design's text, printf arguments filled; a line feed separates lines
    std::function<void()> make;
};

// True when `text` stands in `output` as whole lines, or ends a line after detail put before it.
bool Holds(const std::string &output, const std::string &text)
{
    // Goes on one character after each find, so an early occurrence that runs on does not hide a
    // later one that ends its line.
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
        // The end of the line is part of the match: "bad sound number -1" is not found in a line
        // that ends in "-10". At the start no such check is made, which is what lets detail stand
        // before the text.
        const size_t end = at + text.size();
        if (end == output.size() || output[end] == '\n')
            return true;
    }
    return false;
}

// Found by googletest through the namespace of `documented`, to describe the parameter by its name
// instead of its raw bytes.
void PrintTo(const documented &d, std::ostream *os)
{
    *os << d.name;
}

class DocumentedMessages : public testing::TestWithParam<documented> {};

TEST_P(DocumentedMessages, ArePrintedWordForWord)
{
    const documented &d = GetParam();
    // The fatal errors end the process, which only a child can survive on behalf of the test run.
    // The virtual clock is set before the case begins, so that a wait during which the message is
    // shown is counted on it.
    const ChildResult r = RunInChild([&d] {
        PF_UseVirtualTime(0);
        d.make();
    });
    // Checked together with the text: a case that returns without a fatal error, or one that could
    // not enter its folder (97), fails here even if the text was printed.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Holds(r.output, d.text)) << "wanted:\n" << d.text << "\nprinted:\n" << r.output;
}

// The lambdas capture nothing and run in the child alone, so building this table starts no module.
// A case calls Started() or opens an archive itself when its condition needs that.
const documented CASES[] = {
    // Options.
    {"tedlevel without its level", "The tedlevel option is missing the level argument!", [] { Options({"--tedlevel"}); }},
    {"res without its height", "The res option needs the width and/or the height argument!",
     [] { Options({"--res", "640"}); }},
    {"res not a multiple", "Screen size must be a multiple of 320x200 or 320x240!", [] { Options({"--res", "640", "300"}); }},
    {"resf without its height", "The resf option needs the width and/or the height argument!",
     [] { Options({"--resf", "300"}); }},
    {"resf too narrow", "Screen width must be at least 320!", [] { Options({"--resf", "300", "150"}); }},
    {"resf too low", "Screen height must be at least 200!", [] { Options({"--resf", "300", "150"}); }},
    {"bits without its depth", "The bits option is missing the color depth argument!", [] { Options({"--bits"}); }},
    {"bits not a depth", "Screen color depth must be 8, 16, 24, or 32!", [] { Options({"--bits", "15"}); }},
    {"extravbls without its count", "The extravbls option is missing the vbls argument!", [] { Options({"--extravbls"}); }},
    {"extravbls negative", "Extravbls must be positive!", [] { Options({"--extravbls", "-1"}); }},
    {"joystick without its index", "The joystick option is missing the index argument!", [] { Options({"--joystick"}); }},
    {"joystickhat without its index", "The joystickhat option is missing the index argument!",
     [] { Options({"--joystickhat"}); }},
    {"samplerate without its rate", "The samplerate option is missing the rate argument!", [] { Options({"--samplerate"}); }},
    {"audiobuffer without its size", "The audiobuffer option is missing the size argument!",
     [] { Options({"--audiobuffer"}); }},
    {"mission without its number", "The mission option is missing the mission argument!", [] { Options({"--mission"}); }},
    {"mission out of range", "The mission option must be between 0 and 3!", [] { Options({"--mission", "4"}); }},
    {"configdir without its dir", "The configdir option is missing the dir argument!", [] { Options({"--configdir"}); }},
    {"configdir too long", "The config directory is too long!", [] { Options({"--configdir", std::string(255, 'd')}); }},

    // The data set and the configuration directory.
    {"no data set", "NO HALDENFELS 3-D DATA FILES to be found!",
     [] {
         EnterSet({});
         DetectDataSet();
     }},
    {"a configuration directory under a file", "The configuration directory \"f/sub/\" could not be created.",
     [] {
         // The folder holds no data files either, so the case also expects the configuration
         // directory to be dealt with before the search for a data set ends the program.
         EnterSet({});
         // A regular file in the place of the parent: no directory can be made beneath it.
         WriteTextFile("f", "");
         strcpy(configDir, "f/sub/");
         DetectDataSet();
     }},

    // Data files.
    {"no page file", "Can't open vswap.bk6!", [] {
         EnterSet({});
         PM_Load();
     }},
    {"a page outside the page data",
     "Illegal page offset for page 3: 2147483647 (filesize: " + std::to_string(ForgedSize("vswap")) + ")",
     [] {
         // The page offsets are four bytes each and begin after six bytes, so the one of page 3
         // stands at 6 + 4 * 3 = 18. 0x7FFFFFFF is the 2147483647 of the message, and since the
         // length is unchanged ForgedSize still gives the size printed.
         EnterSet({"vswap"}, "vswap", [](std::string &b) { Put32(b, 6 + 4 * 3, 0x7FFFFFFF); });
         PM_Load();
     }},
    {"a page index below the pages", "PM_GetPage: Tried to access illegal page: -1",
     [] {
         // An intact page file is loaded first, so that the index alone is at fault.
         EnterSet({"vswap"});
         PM_Load();
         PM_GetPage(-1);
     }},
    {"a page size below the pages", "PM_GetPageSize: Tried to access illegal page: -1",
     [] {
         EnterSet({"vswap"});
         PM_Load();
         PM_GetPageSize(-1);
     }},
    {"no map directory", "Can't open maphead.bk6!", [] {
         EnterSet({});
         CA_OpenMaps();
     }},
    {"an empty map directory", "Can't open maphead.bk6!",
     [] {
         // The file is there and opens, but is empty; the same message is expected as when it is
         // missing. The maps are supplied so that their absence cannot be what ends the run.
         EnterSet({"maphead", "gamemaps"}, "maphead", [](std::string &b) { b.clear(); });
         CA_OpenMaps();
     }},
    {"no maps", "Can't open gamemaps.bk6!", [] {
         EnterSet({"maphead"});
         CA_OpenMaps();
     }},
    {"no Huffman tree", "Can't open vgadict.bk6!", [] {
         // This case and the next two follow the order of opening: vgadict, vgahead, vgagraph.
         // Each supplies the files that come before the one it leaves out.
         EnterSet({});
         CA_OpenGraphics();
     }},
    {"no graphics offsets", "Can't open vgahead.bk6!", [] {
         EnterSet({"vgadict"});
         CA_OpenGraphics();
     }},
    {"no graphics", "Can't open vgagraph.bk6!", [] {
         EnterSet({"vgadict", "vgahead"});
         CA_OpenGraphics();
     }},
    {"graphics offsets for another edition",
     "Brakmoor was not compiled for these data files:\nvgahead.bk6 contains a wrong number of offsets (149 instead of "
     "150)!\n\nPlease check whether you are using the right executable!\n(For mod developers: perhaps you forgot to "
     "update NUMCHUNKS?)",
     [] {
         // An offset takes three bytes, so dropping three leaves 149 of the 150. The other two
         // files are whole, which leaves the count as the only fault.
         EnterSet({"vgadict", "vgahead", "vgagraph"}, "vgahead", [](std::string &b) { b.resize(b.size() - 3); });
         CA_OpenGraphics();
     }},
    {"a decode into nothing", "length or dest is null!",
     [] {
         // Source and tree are real objects, and the length and the destination are both null, so
         // the case does not tell which of the two was noticed.
         static const uint8_t source[1] = {};
         CA_HuffmanDecode(grtree, source, 1, nullptr, 0);
     }},
    {"no audio offsets", "Can't open audiohed.bk6!", [] {
         EnterSet({});
         CA_OpenAudio();
     }},
    {"empty audio offsets", "Can't open audiohed.bk6!",
     [] {
         EnterSet({"audiohed", "audiot"}, "audiohed", [](std::string &b) { b.clear(); });
         CA_OpenAudio();
     }},
    {"no audio", "Can't open audiot.bk6!", [] {
         EnterSet({"audiohed"});
         CA_OpenAudio();
     }},

    // The sound manager.
    {"a digitized sound before the list", "SD_PrepareSound(3): DigiList not initialized!", [] { SD_PrepareSound(3); }},
    {"a digitized sound past the page data", "SD_PrepareSound(3): Sound reaches out of page file!",
     [] {
         Started();
         // A length equal to the bytes left puts the end of the sound exactly at the end of the
         // page data, and the case expects even that to be refused.
         DigiList[3].length = static_cast<uint32_t>(PM_GetPageDataEnd() - PM_GetSoundPage(DigiList[3].firstpage));
         SoundChunks[3] = nullptr;
         SD_PrepareSound(3);
     }},
    {"a digitized sound beyond the list", "SD_PlayDigitized: bad sound number -1",
     [] {
         Started();
         // Switched on by hand, whatever start-up chose, because the case is about the number and
         // not about the mode.
         digimode = DIGI_SOUNDBLASTER;
         SD_PlayDigitized(-1, 0, 0);
     }},
    {"a position both sides silent", "SD_SetPosition: Illegal position", [] { SD_SetPosition(0, 15, 15); }},
    {"a sound mode beyond the modes", "SD_SetSoundMode: Invalid sound mode 7", [] { SD_SetSoundMode(7); }},
    {"an effect whose chunk is gone", "SD_PlaySound() - Uncached sound",
     [] {
         Started();
         // With digitized sound off, sound 0 is played as an effect from its chunk.
         digimode = DIGI_OFF;
         SD_SetSoundMode(EFFECT_ADLIB);
         // Dropped after the mode is set, so nothing stands between the loss of the chunk and the
         // call that needs it.
         CA_DropAudioChunk(ADLIBSOUNDCHUNK);
         SD_PlaySound(0);
     }},
    {"an effect of no length", "SD_PlaySound() - Zero length sound",
     [] {
         Started();
         digimode = DIGI_OFF;
         SD_SetSoundMode(EFFECT_ADLIB);
         // The chunk stays loaded and only its first four bytes, the length, are cleared; this
         // sets the case apart from the one above.
         std::memset(audiochunks[ADLIBSOUNDCHUNK], 0, 4);
         SD_PlaySound(0);
     }},
    {"an effect without an instrument", "SDL_ALPlaySound() - Bad instrument",
     [] {
         // A record of zeros has no instrument set. The program is not started here, so the
         // refusal has to come without the sound modules running.
         static const adlibsoundrec silent = {};
         SDL_ALPlaySound(&silent, 0);
     }},
    {"a song resumed past its end", "SD_StartMusic: Illegal startoffs provided!",
     [] {
         Started();
         SD_SetMusicDevice(MUSIC_ADLIB);
         // Positions in a song run from 0 to its length less one, so the length itself is the
         // first one past the end.
         SD_StartMusic(MUSICCHUNK, SD_SongLength(MUSICCHUNK));
     }},

    // The simulation.
    {"more actors than records", "GetNewActor: No free spots in objlist!",
     [] {
         ResetActorList();
         // Exactly MAXACTORS records are asked for, so the expected failure means that a list just
         // reset has fewer than that to give.
         for (int32_t i = 0; i < MAXACTORS; i++)
             GetNewActor();
     }},
    {"a patroller off the map", "T_Path hit a wall at 64,10, dir 0",
     [] {
         ResetActorList();
         objrec *guard = GetNewActor();
         guard->kind = KIND_GUARD;
         guard->curState = PatrolState(KIND_GUARD);
         // Columns run from 0 to 63, so 64 is the first one off the map; the message repeats this
         // cell and the heading, where 0 is DIR_EAST.
         guard->cellX = 64;
         guard->cellY = 10;
         guard->heading = DIR_EAST;
         // One tic at a pace of 0x1000 covers 4096, far more than the 1 left of this step, so the
         // guard finishes the step within the call and has to go on from a cell off the map.
         guard->stepLeft = 1;
         guard->pace = 0x1000;
         guard->zone = NUMAREAS;
         frametics = 1;
         T_Path(guard);
     }},
};

// Test names may hold letters, digits and underscores only, so "res not a multiple" becomes
// "res_not_a_multiple".
INSTANTIATE_TEST_SUITE_P(Cases, DocumentedMessages, testing::ValuesIn(CASES), [](const auto &info) {
    std::string name = info.param.name;
    // The cast below is needed because isalnum is undefined for negative values, which a plain
    // char can have.
    for (char &c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// An allocation that fails names the module as the design does (ox_pm, ox_ca, ox_vl, ox_vh), not
// the source file: every use in the sources is checked against its folder's module.
TEST(DocumentedMessages, OutOfMemoryNamesTheDocumentedModule)
{
    // Only the files listed here are scanned, so another source file that uses the macro needs a
    // row of its own.
    const struct {
        const char *file;
        const char *module;
    } modules[] = {
        {"resources/pagefile.cpp", "ox_pm"},         {"resources/map_archive.cpp", "ox_ca"},
        {"resources/graphics_archive.cpp", "ox_ca"}, {"resources/audio_archive.cpp", "ox_ca"},
        {"resources/datafile.cpp", "ox_ca"},         {"video/screen.cpp", "ox_vl"},
        {"video/pictures.cpp", "ox_vh"},
    };
    // Captures the text between the quotes. The name must be written as a literal directly after
    // the bracket to be seen.
    const std::regex use("PF_OUT_OF_MEMORY\\(\"([^\"]*)\"\\)");
    int uses = 0;
    for (const auto &m : modules) {
        // Kept in a variable because the regex iterators point into the string; a temporary would
        // be gone before the loop reads it.
        const std::string source = ReadBytes(std::string(BRAKMOOR_SOURCE_DIR) + "/src/" + m.file);
        for (auto it = std::sregex_iterator(source.begin(), source.end(), use); it != std::sregex_iterator(); ++it) {
            EXPECT_EQ((*it)[1].str(), m.module) << m.file;
            uses++;
        }
    }
    // Without a single match the loop above would check nothing and still pass, for example when
    // the macro is renamed or the sources cannot be read.
    EXPECT_GT(uses, 0);
    // The macro itself is run once as well. Its output must match as a whole, with the line number
    // left open since it moves with each edit above.
    const ChildResult r = RunInChild([] { PF_OUT_OF_MEMORY("ox_pm"); });
    EXPECT_TRUE(std::regex_match(r.output, std::regex("Out of memory at ox_pm:[0-9]+\n"))) << r.output;
}

}  // namespace
