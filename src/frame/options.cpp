// The command line and the data set. Each option belongs to one concern (the game to start, the
// screen, the input devices, the sound, the files); a routine per concern takes the options it
// knows and checks their values, and the parser hands every argument to them in turn. The data
// set is the largest one whose page file lies in the working directory.
#include "frame/options.h"

#include "platform/fatal.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t startLevel = -1;
int32_t startDifficulty = 1;
bool skipIntro;
int32_t missionNumber;
bool widescreenAsked;
bool screenSizeGiven;

static const char HELP_TEXT[] =
    "Brakmoor v1.7 ($Revision: 256 $)\n"
    "Brakmoor by the Brakmoor developers: code, art, levels, sound and music\n"
    "are all made by the project's own programs\n"
    "\n"
    "Usage: Brakmoor [options]\n"
    "Options:\n"
    " --help                 This help page\n"
    " --tedlevel <level>     Starts the game in the given level\n"
    " --baby                 Sets the difficulty to baby for tedlevel\n"
    " --easy                 Sets the difficulty to easy for tedlevel\n"
    " --normal               Sets the difficulty to normal for tedlevel\n"
    " --hard                 Sets the difficulty to hard for tedlevel\n"
    " --nowait               Skips intro screens\n"
    " --windowed[-mouse]     Starts the game in a window [and grabs mouse]\n"
    " --res <width> <height> Sets the screen resolution\n"
    "                        (must be multiple of 320x200 or 320x240)\n"
    " --widescreen           Fills the width of a wide screen: --res then takes any\n"
    "                        size from 4:3 to 32:9 and full screen keeps the\n"
    "                        desktop's size (kept in the settings file)\n"
    " --resf <w> <h>         Sets any screen resolution >= 320x200\n"
    "                        (which may result in graphic errors)\n"
    " --bits <b>             Sets the screen color depth\n"
    "                        (use this when you have palette/fading problems\n"
    "                        allowed: 8, 16, 24, 32, default: \"best\" depth)\n"
    " --nodblbuf             Don't use SDL's double buffering\n"
    " --extravbls <vbls>     Sets a delay after each frame, which may help to\n"
    "                        reduce flickering (unit is currently 8 ms, default: 0)\n"
    " --joystick <index>     Use the index-th joystick if available\n"
    "                        (-1 to disable joystick, default: 0)\n"
    " --joystickhat <index>  Enables movement with the given coolie hat\n"
    " --samplerate <rate>    Sets the sound sample rate (given in Hz, default: %i)\n"
    " --audiobuffer <size>   Sets the size of the audio buffer (-> sound latency)\n"
    "                        (given in bytes, default: 2048 / (44100 / samplerate))\n"
    " --ignorenumchunks      Ignores the number of chunks in VGAHEAD.*\n"
    "                        (may be useful for some broken mods)\n"
    " --configdir <dir>      Directory where config file and save games are stored\n"
    "                        (default: current directory)\n";

// The usual decimal conversion (white space, sign, digits, anything else reads as 0), clamped to
// the 32-bit range instead of overflowing.
static int32_t ReadInt(const char *text)
{
    long long value = strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return (int32_t)value;
}

// The highest rate audio hardware offers. The digitized sounds are converted to the mixing rate
// once at start-up, so their memory grows with it: a rate of millions would take gigabytes.
static constexpr int32_t MAX_SAMPLE_RATE = 192000;

// A second a frame: past that the game no longer plays, and a value meant as milliseconds or a
// typing slip would hold every frame for minutes or days.
static constexpr int32_t MAX_EXTRA_VBLS = 125;

// Prints an option's message and notes that the options are in error.
static void OptionError(bool *error, const char *message)
{
    fputs(message, stdout);
    *error = true;
}

namespace {

// One pass over the argument list: the argument being read and what the options said so far.
struct optionscan {
    int argc;
    char **argv;
    int i;
    bool error;
    bool rateGiven;
    bool bufferGiven;
    bool widescreen;  // --widescreen stands anywhere on the line

    // Whether `count` values follow the option; when they do not, prints `message` and ends the
    // pass, since what follows cannot be told from a value.
    bool HasValues(int count, const char *message)
    {
        if (i + count < argc)
            return true;
        OptionError(&error, message);
        i = argc;
        return false;
    }
    const char *NextValue() { return argv[++i]; }
    int32_t NextInt() { return ReadInt(NextValue()); }
};

} // namespace

// Each concern's routine returns false for an option that is not its own.
static bool GameOption(optionscan &s, const char *arg)
{
    static const char *const DIFFICULTIES[] = {"--baby", "--easy", "--normal", "--hard"};
    for (int32_t d = 0; d < 4; d++) {
        if (!strcmp(arg, DIFFICULTIES[d])) {
            startDifficulty = d;
            return true;
        }
    }
    if (!strcmp(arg, "--goobers")) {
        debugMode = true;
    } else if (!strcmp(arg, "--nowait")) {
        skipIntro = true;
    } else if (!strcmp(arg, "--tedlevel")) {
        if (s.HasValues(1, "The tedlevel option is missing the level argument!\n"))
            startLevel = s.NextInt();
    } else if (!strcmp(arg, "--mission")) {
        if (s.HasValues(1, "The mission option is missing the mission argument!\n")) {
            missionNumber = s.NextInt();
            if (missionNumber < 0 || missionNumber > 3)
                OptionError(&s.error, "The mission option must be between 0 and 3!\n");
        }
    } else {
        return false;
    }
    return true;
}

static bool ScreenOption(optionscan &s, const char *arg)
{
    if (!strcmp(arg, "--windowed")) {
        runFullScreen = false;
    } else if (!strcmp(arg, "--windowed-mouse")) {
        runFullScreen = false;
        forceGrabMouse = true;
    } else if (!strcmp(arg, "--widescreen")) {
        widescreenAsked = true;
    } else if (!strcmp(arg, "--res")) {
        if (s.HasValues(2, "The res option needs the width and/or the height argument!\n")) {
            screenWidth = (uint32_t)s.NextInt();
            screenHeight = (uint32_t)s.NextInt();
            screenSizeGiven = true;
            uint32_t factor = screenWidth / 320;
            if (s.widescreen) {
                if (const char *problem = WidescreenSizeProblem(screenWidth, screenHeight))
                    OptionError(&s.error, problem);
            } else if (screenWidth % 320 || (screenHeight != factor * 200 && screenHeight != factor * 240))
                OptionError(&s.error, "Screen size must be a multiple of 320x200 or 320x240!\n");
            else if (screenWidth == 0)
                OptionError(&s.error, "Screen size must be at least 320x200!\n");
            else if (screenWidth > MAX_SCREEN_SIZE || screenHeight > MAX_SCREEN_SIZE)
                OptionError(&s.error, "Screen size must be at most 16384x16384!\n");
        }
    } else if (!strcmp(arg, "--resf")) {
        if (s.HasValues(2, "The resf option needs the width and/or the height argument!\n")) {
            screenWidth = (uint32_t)s.NextInt();
            screenHeight = (uint32_t)s.NextInt();
            screenSizeGiven = true;
            if (screenWidth < 320)
                OptionError(&s.error, "Screen width must be at least 320!\n");
            if (screenHeight < 200)
                OptionError(&s.error, "Screen height must be at least 200!\n");
            if (screenWidth > MAX_SCREEN_SIZE || screenHeight > MAX_SCREEN_SIZE)
                OptionError(&s.error, "Screen size must be at most 16384x16384!\n");
        }
    } else if (!strcmp(arg, "--bits")) {
        if (s.HasValues(1, "The bits option is missing the color depth argument!\n")) {
            screenDepth = s.NextInt();
            if (screenDepth != 8 && screenDepth != 16 && screenDepth != 24 && screenDepth != 32)
                OptionError(&s.error, "Screen color depth must be 8, 16, 24, or 32!\n");
        }
    } else if (!strcmp(arg, "--nodblbuf")) {
        flipBuffered = false;
    } else if (!strcmp(arg, "--extravbls")) {
        if (s.HasValues(1, "The extravbls option is missing the vbls argument!\n")) {
            extraVbls = s.NextInt();
            if (extraVbls < 0)
                OptionError(&s.error, "Extravbls must be positive!\n");
            else if (extraVbls > MAX_EXTRA_VBLS)
                OptionError(&s.error, "Extravbls must be at most 125!\n");
        }
    } else {
        return false;
    }
    return true;
}

static bool InputOption(optionscan &s, const char *arg)
{
    if (!strcmp(arg, "--joystick")) {
        if (s.HasValues(1, "The joystick option is missing the index argument!\n"))
            joystickIndex = s.NextInt();
    } else if (!strcmp(arg, "--joystickhat")) {
        if (s.HasValues(1, "The joystickhat option is missing the index argument!\n"))
            joystickHat = s.NextInt();
    } else {
        return false;
    }
    return true;
}

static bool SoundOption(optionscan &s, const char *arg)
{
    if (!strcmp(arg, "--samplerate")) {
        if (s.HasValues(1, "The samplerate option is missing the rate argument!\n")) {
            sampleRate = s.NextInt();
            s.rateGiven = true;
            if (sampleRate <= 0)
                OptionError(&s.error, "The sample rate must be positive!\n");
            else if (sampleRate > MAX_SAMPLE_RATE)
                OptionError(&s.error, "The sample rate must be at most 192000!\n");
        }
    } else if (!strcmp(arg, "--audiobuffer")) {
        if (s.HasValues(1, "The audiobuffer option is missing the size argument!\n")) {
            audioBufferSize = s.NextInt();
            s.bufferGiven = true;
        }
    } else {
        return false;
    }
    return true;
}

static bool FileOption(optionscan &s, const char *arg)
{
    if (!strcmp(arg, "--configdir")) {
        if (s.HasValues(1, "The configdir option is missing the dir argument!\n")) {
            const char *dir = s.NextValue();
            size_t length = strlen(dir);
            if (length + 2 > sizeof configDir) {
                OptionError(&s.error, "The config directory is too long!\n");
            } else if (length > 0) {
                // An empty name keeps the working directory rather than becoming "/".
                memcpy(configDir, dir, length + 1);
                if (dir[length - 1] != '/' && dir[length - 1] != '\\')
                    strcat(configDir, "/");
            }
        }
    } else if (!strcmp(arg, "--ignorenumchunks")) {
        ignoreNumChunks = true;
    } else {
        return false;
    }
    return true;
}

const char *WidescreenSizeProblem(uint32_t width, uint32_t height)
{
    if (width < 320 || height < 200)
        return "Screen size must be at least 320x200!\n";
    if (width > MAX_SCREEN_SIZE || height > MAX_SCREEN_SIZE)
        return "Screen size must be at most 16384x16384!\n";
    // 3 * width >= 4 * height and 9 * width <= 32 * height, in 64 bits.
    if (uint64_t{3} * width < uint64_t{4} * height || uint64_t{9} * width > uint64_t{32} * height)
        return "A widescreen size must be from 4:3 to 32:9 wide!\n";
    return nullptr;
}

void ParseOptions(int argc, char **argv)
{
    const int32_t defaultRate = sampleRate;
    optionscan s{argc, argv, 1, false, false, false, false};
    for (int i = 1; i < argc; i++)
        s.widescreen = s.widescreen || !strcmp(argv[i], "--widescreen");
    bool help = false;
    for (; s.i < argc; s.i++) {
        const char *arg = argv[s.i];
        if (!strcmp(arg, "--help"))
            help = true;
        else if (!GameOption(s, arg) && !ScreenOption(s, arg) && !InputOption(s, arg) && !SoundOption(s, arg) &&
                 !FileOption(s, arg))
            s.error = true;
    }

    if (s.error || help) {
        if (s.error)
            fputs("\n", stdout);
        printf(HELP_TEXT, defaultRate);
        fflush(stdout);
        exit(1);
    }
    if (s.rateGiven && !s.bufferGiven)
        audioBufferSize = DefaultAudioBuffer(sampleRate);
}

void DetectDataSet()
{
    if (configDir[0]) {
        // --configdir ends the name with a separator, with which a file by that name would fail the
        // status query as not a directory, as would a name under a file, which does not exist at
        // all: the name is asked about without its separators.
        char name[sizeof configDir];
        snprintf(name, sizeof name, "%s", configDir);
        for (size_t n = strlen(name); n > 1 && (name[n - 1] == '/' || name[n - 1] == '\\'); n--)
            name[n - 1] = 0;
        struct stat status;
        if (stat(name, &status) != 0) {
            if (mkdir(configDir, 0755) != 0)
                PF_Fatal("The configuration directory \"%s\" could not be created.", configDir);
        } else if (!S_ISDIR(status.st_mode)) {
            PF_Fatal("The configuration directory \"%s\" is not a directory.", configDir);
        }
    }

    static const struct {
        const char *ext;
        int32_t missing;
        int selectable;  // episodes that can be chosen
    } SETS[] = {
#if !BK_SHARE
        {"bk6", 0, 6},
        {"bk3", 3, 3},
#endif
        {"bk1", 5, 1},
    };
    const auto *found = &SETS[0];
    for (;; found++) {
        if (found == SETS + sizeof SETS / sizeof SETS[0])
            PF_Fatal("NO HALDENFELS 3-D DATA FILES to be found!");
        char name[16];
        snprintf(name, sizeof name, "vswap.%s", found->ext);
        struct stat status;
        if (stat(name, &status) == 0)
            break;
    }

    missingEpisodes = found->missing;
    for (int e = 0; e < 6; e++)
        episodeavailable[e] = e < found->selectable;
    snprintf(dataExt, sizeof dataExt, "%s", found->ext);
    // 3. The graphics and audio archives take their copies of the extension (ox_ca).
    snprintf(configFileName, sizeof configFileName, "config.%s", dataExt);
    snprintf(saveFileName, sizeof saveFileName, "savegam?.%s", dataExt);
    snprintf(demoFileName, sizeof demoFileName, "DEMO?.%s", dataExt);
}
