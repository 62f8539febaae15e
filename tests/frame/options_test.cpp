/*
 * Checks the command line from both sides: argument lists that must be taken, with the values they
 * leave behind, and lists that must be refused, with the exact messages and the help page.
 * ParseOptions writes to globals and ends the process on an error, so each list is parsed in a
 * child that prints the option variables if parsing returns. The tables hold the limits of each
 * option; a last test feeds random lists through the same path and checks the ranges.
 */
#include <gtest/gtest.h>

#include "frame/options.h"
#include "support/child_run.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The help page as the README shows it, so that the program and its documentation cannot drift
// apart: the fenced block that begins with the sign-on line.
std::string ReadmeHelp()
{
    // Read from the source tree, so the test needs that folder when it runs, not just when it is
    // built.
    std::ifstream in(BRAKMOOR_SOURCE_DIR "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t start = readme.find("```\nBrakmoor v");
    // The text returned here is no help page, so the tests that compare with it fail and show why.
    if (start == std::string::npos)
        return "(the README shows no help page)";
    // Skips the three backquotes and the line feed, four characters, so that the text begins at
    // the sign-on line.
    const size_t body = start + 4;
    const size_t end = readme.find("```", body);
    // Stops before the closing fence and keeps the line feed ahead of it, as the program prints
    // one there too. Without a closing fence the rest of the file is taken.
    return readme.substr(body, end == std::string::npos ? std::string::npos : end - body);
}

// Filled before main and shared by the tests below. Whoever changes the help text in the program
// has to change the README with it.
const std::string HELP = ReadmeHelp();

// Every option variable, one "name=value" per line, as the child sees them after parsing.
void PrintOptions()
{
    // startLevel must stay first, because the test of accepted options takes it as the sign that
    // nothing was printed before. The width and height are printed as unsigned, so a negative one
    // would show as a huge number.
    printf("startLevel=%d\nstartDifficulty=%d\nskipIntro=%d\ndebugMode=%d\nrunFullScreen=%d\n"
           "forceGrabMouse=%d\nscreenWidth=%u\nscreenHeight=%u\nscreenDepth=%d\nflipBuffered=%d\n"
           "extraVbls=%d\njoystickIndex=%d\njoystickHat=%d\nsampleRate=%d\naudioBufferSize=%d\n"
           "missionNumber=%d\nignoreNumChunks=%d\nconfigDir=%s\nwidescreenAsked=%d\nscreenSizeGiven=%d\n",
           startLevel, startDifficulty, skipIntro, debugMode, runFullScreen, forceGrabMouse, screenWidth,
           screenHeight, screenDepth, flipBuffered, extraVbls, joystickIndex, joystickHat, sampleRate,
           audioBufferSize, missionNumber, ignoreNumChunks, configDir, widescreenAsked, screenSizeGiven);
}

// The result tells the two outcomes apart: status 0 with the variables printed, or status 1 with
// whatever ParseOptions printed before it ended the process.
ChildResult Parse(std::vector<std::string> args)
{
    return RunInChild([&] {
        // argv wants writable strings, and the cast is sound only while the parser leaves the
        // program name unwritten.
        std::vector<char *> argv{const_cast<char *>("Brakmoor")};
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The closing null is in the vector but not in the count: {"--bits", "16"} makes four
        // entries and an argc of 3.
        ParseOptions((int)argv.size() - 1, argv.data());
        PrintOptions();
    });
}

// Lists only the values a row is about; the other variables are not looked at.
struct Accepted {
    std::vector<std::string> args;
    // Searched for as plain text, so a value is matched from its start and not to its end.
    // "configDir=\n" carries the line feed because "configDir=" alone would match any directory.
    std::vector<std::string> expect;  // "name=value" lines that must appear
};

// The longest name taken: 254 characters, the separator added and the terminator make 256. One
// more is refused in the table below.
const std::string LONG_DIR(254, 'd');

// The first row pins the defaults. Without --audiobuffer the buffer follows the rate, 2048 /
// (44100 / rate) in whole numbers: 22050 gives 2048 / 2 = 1024 and 11025 gives 2048 / 4 = 512. The
// wide sizes touch both limits: 1024x768 is 4:3 exactly, 3840x1080 is 32:9 exactly, and 711x200 is
// just inside, as 711 * 9 = 6399 against 200 * 32 = 6400.
const Accepted ACCEPTED[] = {
    {{},
     {"startLevel=-1", "startDifficulty=1", "skipIntro=0", "debugMode=0", "runFullScreen=1", "forceGrabMouse=0",
      "screenWidth=640", "screenHeight=400", "screenDepth=-1", "flipBuffered=1", "extraVbls=0", "joystickIndex=0",
      "joystickHat=-1", "sampleRate=44100", "audioBufferSize=2048", "missionNumber=0", "ignoreNumChunks=0",
      "configDir=\n", "widescreenAsked=0", "screenSizeGiven=0"}},
    {{"--goobers", "--hard", "--nowait", "--nodblbuf", "--ignorenumchunks"},
     {"debugMode=1", "startDifficulty=3", "skipIntro=1", "flipBuffered=0", "ignoreNumChunks=1"}},
    {{"--hard", "--baby"}, {"startDifficulty=0"}},
    {{"--easy"}, {"startDifficulty=1"}},
    {{"--normal"}, {"startDifficulty=2"}},
    {{"--tedlevel", "12"}, {"startLevel=12"}},
    {{"--tedlevel", "x7"}, {"startLevel=0"}},
    {{"--tedlevel", " 7z"}, {"startLevel=7"}},
    {{"--windowed"}, {"runFullScreen=0", "forceGrabMouse=0"}},
    {{"--windowed-mouse"}, {"runFullScreen=0", "forceGrabMouse=1"}},
    {{"--res", "640", "480"}, {"screenWidth=640", "screenHeight=480"}},
    {{"--res", "960", "600"}, {"screenWidth=960", "screenHeight=600"}},
    {{"--resf", "321", "201"}, {"screenWidth=321", "screenHeight=201"}},
    {{"--res", "640", "400"}, {"screenSizeGiven=1", "widescreenAsked=0"}},
    // With --widescreen, before or after it, --res takes any size from 4:3 to 32:9.
    {{"--widescreen"}, {"widescreenAsked=1", "screenSizeGiven=0", "screenWidth=640", "screenHeight=400"}},
    {{"--widescreen", "--res", "1920", "1080"}, {"widescreenAsked=1", "screenWidth=1920", "screenHeight=1080"}},
    {{"--res", "2560", "1080", "--widescreen"}, {"screenWidth=2560", "screenHeight=1080"}},
    {{"--widescreen", "--res", "1366", "768"}, {"screenWidth=1366", "screenHeight=768"}},
    {{"--widescreen", "--res", "1024", "768"}, {"screenWidth=1024", "screenHeight=768"}},
    {{"--widescreen", "--res", "3840", "1080"}, {"screenWidth=3840", "screenHeight=1080"}},
    {{"--widescreen", "--res", "711", "200"}, {"screenWidth=711", "screenHeight=200"}},
    {{"--widescreen", "--res", "16384", "9216"}, {"screenWidth=16384", "screenHeight=9216"}},
    {{"--widescreen", "--resf", "1000", "1000"}, {"screenWidth=1000", "screenHeight=1000"}},
    {{"--bits", "16"}, {"screenDepth=16"}},
    {{"--bits", "8"}, {"screenDepth=8"}},
    {{"--extravbls", "0"}, {"extraVbls=0"}},
    {{"--extravbls", "3"}, {"extraVbls=3"}},
    {{"--extravbls", "125"}, {"extraVbls=125"}},
    {{"--joystick", "-1", "--joystickhat", "2"}, {"joystickIndex=-1", "joystickHat=2"}},
    {{"--samplerate", "22050"}, {"sampleRate=22050", "audioBufferSize=1024"}},
    {{"--samplerate", "11025"}, {"audioBufferSize=512"}},
    {{"--samplerate", "22050", "--audiobuffer", "4096"}, {"audioBufferSize=4096"}},
    {{"--audiobuffer", "4096", "--samplerate", "22050"}, {"audioBufferSize=4096"}},
    {{"--audiobuffer", "512"}, {"sampleRate=44100", "audioBufferSize=512"}},
    // Above 44100 the formula would divide by zero; the buffer stays at 2048.
    {{"--samplerate", "48000"}, {"sampleRate=48000", "audioBufferSize=2048"}},
    {{"--samplerate", "192000"}, {"sampleRate=192000", "audioBufferSize=2048"}},
    {{"--mission", "2"}, {"missionNumber=2"}},
    {{"--configdir", "saves"}, {"configDir=saves/\n"}},
    {{"--configdir", "saves/"}, {"configDir=saves/\n"}},
    {{"--configdir", "saves\\"}, {"configDir=saves\\\n"}},
    {{"--configdir", ""}, {"configDir=\n"}},
    {{"--configdir", LONG_DIR}, {"configDir=" + LONG_DIR + "/\n"}},
};

TEST(Options, AcceptedOptionsSetTheirVariablesAndPrintNothing)
{
    for (const Accepted &c : ACCEPTED) {
        // Put into the trace, so that a failure names the argument list it came from.
        std::string joined;
        for (const std::string &a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        ChildResult r = Parse(c.args);
        EXPECT_EQ(r.status, 0);
        // rfind with position 0 looks at the start of the output alone, so a warning printed
        // during parsing would fail here.
        EXPECT_EQ(r.output.rfind("startLevel=", 0), 0u) << "printed before the variables: " << r.output;
        for (const std::string &e : c.expect)
            EXPECT_NE(r.output.find(e), std::string::npos) << e << " not in\n" << r.output;
    }
}

// A row whose messages are empty, such as an unknown option, still expects the blank line before
// the help.
struct Rejected {
    std::vector<std::string> args;
    std::string messages;  // printed before the blank line and the help text
};

// Sizes fail for different reasons: 640x300 doubles 320 but neither 200 nor 240, while 32000x20000
// is 100 times 320x200 and only too large. The wide rows lie one pixel past the limits: 1023 * 3 =
// 3069 is under 768 * 4 = 3072, and 3841 * 9 = 34569 is over 1080 * 32 = 34560. With --help beside
// an unknown option the error decides, so the blank line is printed.
const Rejected REJECTED[] = {
    {{"--tedlevel"}, "The tedlevel option is missing the level argument!\n"},
    {{"--res"}, "The res option needs the width and/or the height argument!\n"},
    {{"--res", "640"}, "The res option needs the width and/or the height argument!\n"},
    {{"--res", "640", "300"}, "Screen size must be a multiple of 320x200 or 320x240!\n"},
    {{"--res", "650", "400"}, "Screen size must be a multiple of 320x200 or 320x240!\n"},
    {{"--res", "0", "0"}, "Screen size must be at least 320x200!\n"},
    {{"--res", "32000", "20000"}, "Screen size must be at most 16384x16384!\n"},
    {{"--res", "1920", "1080"}, "Screen size must be a multiple of 320x200 or 320x240!\n"},
    {{"--widescreen", "--res", "1000", "1000"}, "A widescreen size must be from 4:3 to 32:9 wide!\n"},
    {{"--widescreen", "--res", "1023", "768"}, "A widescreen size must be from 4:3 to 32:9 wide!\n"},
    {{"--res", "3841", "1080", "--widescreen"}, "A widescreen size must be from 4:3 to 32:9 wide!\n"},
    {{"--widescreen", "--res", "319", "200"}, "Screen size must be at least 320x200!\n"},
    {{"--widescreen", "--res", "400", "199"}, "Screen size must be at least 320x200!\n"},
    {{"--widescreen", "--res", "0", "0"}, "Screen size must be at least 320x200!\n"},
    {{"--widescreen", "--res", "20000", "10000"}, "Screen size must be at most 16384x16384!\n"},
    {{"--widescreen", "--res", "-1920", "1080"}, "Screen size must be at most 16384x16384!\n"},
    {{"--widescreen", "--res"}, "The res option needs the width and/or the height argument!\n"},
    {{"--resf", "640"}, "The resf option needs the width and/or the height argument!\n"},
    {{"--resf", "300", "150"}, "Screen width must be at least 320!\nScreen height must be at least 200!\n"},
    {{"--resf", "320", "199"}, "Screen height must be at least 200!\n"},
    // A negative size reads as a huge unsigned one.
    {{"--resf", "-320", "200"}, "Screen size must be at most 16384x16384!\n"},
    {{"--bits"}, "The bits option is missing the color depth argument!\n"},
    {{"--bits", "15"}, "Screen color depth must be 8, 16, 24, or 32!\n"},
    {{"--extravbls"}, "The extravbls option is missing the vbls argument!\n"},
    {{"--extravbls", "-1"}, "Extravbls must be positive!\n"},
    {{"--extravbls", "126"}, "Extravbls must be at most 125!\n"},
    {{"--extravbls", "2147483647"}, "Extravbls must be at most 125!\n"},
    {{"--joystick"}, "The joystick option is missing the index argument!\n"},
    {{"--joystickhat"}, "The joystickhat option is missing the index argument!\n"},
    {{"--samplerate"}, "The samplerate option is missing the rate argument!\n"},
    {{"--samplerate", "0"}, "The sample rate must be positive!\n"},
    {{"--samplerate", "192001"}, "The sample rate must be at most 192000!\n"},
    {{"--samplerate", "99999999999"}, "The sample rate must be at most 192000!\n"},
    {{"--audiobuffer"}, "The audiobuffer option is missing the size argument!\n"},
    {{"--mission"}, "The mission option is missing the mission argument!\n"},
    {{"--mission", "4"}, "The mission option must be between 0 and 3!\n"},
    {{"--mission", "-1"}, "The mission option must be between 0 and 3!\n"},
    {{"--configdir"}, "The configdir option is missing the dir argument!\n"},
    {{"--configdir", std::string(255, 'd')}, "The config directory is too long!\n"},
    {{"--foo"}, ""},
    {{"--HELP"}, ""},
    {{"--help", "--foo"}, ""},
    // Parsing goes on after an error, so later messages appear too.
    {{"--bits", "15", "--mission", "9"},
     "Screen color depth must be 8, 16, 24, or 32!\nThe mission option must be between 0 and 3!\n"},
    {{"--nowait", "--tedlevel"}, "The tedlevel option is missing the level argument!\n"},
};

TEST(Options, RejectedOptionsPrintMessagesABlankLineAndTheHelpWithStatus1)
{
    for (const Rejected &c : REJECTED) {
        std::string joined;
        // Cut short so that the directory name of 255 characters does not fill the trace.
        for (const std::string &a : c.args)
            joined += a.substr(0, 20) + " ";
        SCOPED_TRACE(joined);
        ChildResult r = Parse(c.args);
        EXPECT_EQ(r.status, 1);
        // Compared as a whole, so an extra message, a missing one or a changed order fails as
        // well.
        EXPECT_EQ(r.output, c.messages + "\n" + HELP);
    }
}

TEST(Options, HelpAlonePrintsTheHelpWithStatus1)
{
    // Asking for help is no error, so there is no blank line before it, yet the status is 1. The
    // valid options around it print nothing.
    ChildResult r = Parse({"--nowait", "--help", "--hard"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, HELP);
}

// Random lists of options and values, in any order and with values missing or malformed: each list
// is either taken, leaving every setting inside its range, or refused with the help page.
TEST(Options, RandomArgumentListsAreTakenInRangeOrRefused)
{
    // A word may land as an option or as the value of the one before it, so "--configdir" can be
    // given "--hard" as its directory. The numbers lie on and just past the limits, two of them
    // outside 32 bits, and of the long names the one of 253 characters fits while the one of 400
    // does not.
    const std::vector<std::string> words = {
        "--tedlevel", "--baby", "--hard", "--nowait", "--windowed-mouse", "--res", "--resf", "--bits", "--nodblbuf",
        "--extravbls", "--joystick", "--joystickhat", "--samplerate", "--audiobuffer", "--mission", "--configdir",
        "--ignorenumchunks", "--goobers", "--widescreen", "0", "1", "-1", "8", "32", "200", "320", "640", "400",
        "22050", "192000",
        "16384", "16385", "2147483648", "-2147483649", " 7x", "abc", "", "dir", "dir/", std::string(253, 'd'),
        std::string(400, 'e'),
    };
    // A fixed start makes the lists the same on each run, so a failure can be repeated.
    uint32_t seed = 1222;
    auto next = [&seed](uint32_t n) {
        // Wraps at 32 bits by the rules of unsigned arithmetic, which serves as the modulus of the
        // generator.
        seed = seed * 1664525 + 1013904223;
        // The lowest eight bits are dropped, because in a generator of this kind they repeat after
        // a short cycle.
        return (seed >> 8) % n;
    };
    int taken = 0, refused = 0;
    for (int list = 0; list < 160; list++) {
        std::vector<std::string> args;
        // One to six words; the length is drawn once, before the words are.
        for (uint32_t k = 1 + next(6); k > 0; k--)
            args.push_back(words[next((uint32_t)words.size())]);
        std::string joined;
        for (const std::string &a : args)
            joined += "'" + a.substr(0, 12) + "' ";
        SCOPED_TRACE(joined);
        ChildResult r = Parse(args);
        if (r.status == 1) {
            refused++;
            // Must come before the next line: with a shorter output the unsigned subtraction would
            // wrap and substr would throw.
            ASSERT_GE(r.output.size(), HELP.size());
            // Only the end is compared, since the messages before the help depend on the list.
            EXPECT_EQ(r.output.substr(r.output.size() - HELP.size()), HELP);
            continue;
        }
        // Any status but 0 and 1, such as that of a crash, stops the test here with the list in
        // the trace.
        ASSERT_EQ(r.status, 0) << r.output;
        taken++;
        std::map<std::string, std::string> values;
        std::istringstream lines(r.output);
        // Splits each line at its first equals sign. A name that is not printed would read as an
        // empty string below, and stoll would throw on it.
        for (std::string line; std::getline(lines, line);)
            values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        // Read as 64 bits, so that an unsigned value such as 4294967295 keeps its size and fails
        // the limit instead of turning negative.
        const long long rate = std::stoll(values["sampleRate"]);
        EXPECT_TRUE(rate > 0 && rate <= 192000) << rate;
        EXPECT_LE(std::stoll(values["screenWidth"]), 16384);
        EXPECT_LE(std::stoll(values["screenHeight"]), 16384);
        EXPECT_GE(std::stoll(values["extraVbls"]), 0);
        const long long mission = std::stoll(values["missionNumber"]);
        EXPECT_TRUE(mission >= 0 && mission <= 3) << mission;
        const std::string &dir = values["configDir"];
        // Leaves room for the terminator in 256 bytes.
        EXPECT_LT(dir.size(), 256u);
        // The parser adds the slash where it is missing. None of the words ends in a backslash,
        // the other ending it accepts, so the slash is the only one to expect here.
        EXPECT_TRUE(dir.empty() || dir.back() == '/') << dir;
    }
    // Both outcomes must occur, or the lists are not reaching the checks.
    EXPECT_GT(taken, 10);
    // This bound and the one above it are far below the 160 lists run, so a change to the words is
    // unlikely to trip them unless one outcome nearly disappears.
    EXPECT_GT(refused, 10);
}

}  // namespace
