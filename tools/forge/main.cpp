// brakmoor-forge: builds a data set from the project's own content, or works on one that exists.
//
//   brakmoor-forge --set bk1|bk3|bk6 [--edition full|share] [--levels SRCDIR] [--check playable|full] --out DIR
//                  [--export DIR]
//   brakmoor-forge --levels SRCDIR --onto DIR [--check playable|full] --out NEWDIR
//   brakmoor-forge --inspect DIR
//   brakmoor-forge --export DIR OUTDIR [--indexed]
//   brakmoor-forge --decompile DIR OUTDIR
//   brakmoor-forge --import DIR --wall|--sprite|--picture|--sound|--level N FILE --out NEWDIR [--exact]
//                  [--check playable|full]
//   brakmoor-forge --import-dir EXPORTDIR DIR --out NEWDIR [--exact] [--check playable|full]
//   brakmoor-forge --icon DIR SIZE FILE.png
//   brakmoor-forge --version
//
// --set with --export writes the set's sound effects, digitized sounds and songs as WAV files, the
// AdLib ones synthesized by the engine's OPL2 emulator, for listening and measuring (set builder:
// commands/build_set). --inspect lists what a set holds and what the program would refuse in it
// (commands/inspect). --export DIR OUTDIR writes everything the data set in DIR holds: the art as
// PNG (commands/export_art), the sounds, the maps as pictures and a listing (commands/export_set),
// and every page of its end texts as the program lays them out (commands/export_endtext).
// Beside them it writes each map as a Tiled map and the art again in the game's palette (in place
// of the true-colour images with --indexed).
// --decompile writes the maps of a set as level sources, which --levels compiles in place of
// data/levels, or puts onto the art of another set with --onto. --import writes a copy of a set
// with one item replaced (commands/import), --import-dir one with every item an edited export
// changes (commands/import_dir). --icon draws the installation's icon from the set's art.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands/commands.h"
#include "commands/set_edit.h"
#include "dataset.h"

namespace {

int Options(int argc, char **argv);
int Export(int argc, char **argv);
int Decompile(int argc, char **argv);
int Import(int argc, char **argv);
int ImportDir(int argc, char **argv);
int Icon(int argc, char **argv);
int Version(int argc, char **argv);

// The commands, in the order the usage lists them. A command runs when the first argument names it
// and the command line holds `argc` words (any number when 0: the routine checks them itself); any
// other command line is read as options. --set and --inspect are such options, given in any order
// with the others.
const struct {
    const char *option;
    const char *needs;  // what follows the option, as the usage shows it
    int argc;
    int (*run)(int argc, char **argv);
} commands[] = {
    {"--set", "bk1|bk3|bk6 [--edition full|share] [--levels SRCDIR] [--check playable|full] --out DIR [--export DIR]",
     0, Options},
    {"--levels", "SRCDIR --onto DIR [--check playable|full] --out NEWDIR", 0, Options},
    {"--inspect", "DIR", 0, Options},
    {"--export", "DIR OUTDIR [--indexed]", 0, Export},
    {"--decompile", "DIR OUTDIR", 4, Decompile},
    {"--import", "DIR --wall|--sprite|--picture|--sound|--level N FILE --out NEWDIR [--exact] [--check playable|full]",
     0, Import},
    {"--import-dir", "EXPORTDIR DIR --out NEWDIR [--exact] [--check playable|full]", 0, ImportDir},
    {"--icon", "DIR SIZE FILE.png", 5, Icon},
    {"--version", "", 2, Version},
};

int Usage(const char *message)
{
    if (message)
        fprintf(stderr, "brakmoor-forge: %s\n", message);
    for (const auto &command : commands)
        fprintf(stderr, "%s brakmoor-forge %s%s%s\n", &command == commands ? "usage:" : "      ", command.option,
                *command.needs ? " " : "", command.needs);
    return 2;
}

// The options an import takes after its own words: --out NEWDIR, --exact and --check.
bool ImportOptions(int argc, char **argv, int from, std::string &out, FgEditOptions &options, std::string &error)
{
    for (int i = from; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--exact")
            options.exact = true;
        else if ((arg == "--out" || arg == "--check") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--out")
                out = value;
            else if (!FG_ParseCheck(value, options.check)) {
                error = "--check takes playable or full, not " + value;
                return false;
            }
        } else {
            error = arg == "--out" || arg == "--check" ? arg + " needs a value" : "unknown argument " + arg;
            return false;
        }
    }
    if (out.empty())
        error = "--out NEWDIR is required";
    return !out.empty();
}

int Options(int argc, char **argv)
{
    std::string setName, edition = "full", out, inspect, exportDir, levels, onto, check;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        std::string *value = nullptr;
        if (!strcmp(arg, "--set"))
            value = &setName;
        else if (!strcmp(arg, "--edition"))
            value = &edition;
        else if (!strcmp(arg, "--out"))
            value = &out;
        else if (!strcmp(arg, "--inspect"))
            value = &inspect;
        else if (!strcmp(arg, "--export"))
            value = &exportDir;
        else if (!strcmp(arg, "--levels"))
            value = &levels;
        else if (!strcmp(arg, "--onto"))
            value = &onto;
        else if (!strcmp(arg, "--check"))
            value = &check;
        else if (!strcmp(arg, "--help"))
            return Usage(nullptr);
        else
            return Usage((std::string("unknown argument ") + arg).c_str());
        if (i + 1 >= argc)
            return Usage((std::string(arg) + " needs a value").c_str());
        *value = argv[++i];
    }
    if (!inspect.empty()) {
        if (!setName.empty() || !out.empty() || !exportDir.empty() || !levels.empty() || !onto.empty() || !check.empty())
            return Usage("--inspect takes no --set, --out, --export, --levels, --onto or --check");
        return Inspect(inspect);
    }
    FgCheck levelCheck = FG_CHECK_BY_KIND;
    if (!check.empty() && !FG_ParseCheck(check, levelCheck))
        return Usage(("--check takes playable or full, not " + check).c_str());
    if (!check.empty() && levels.empty())
        return Usage("--check is for the levels of --levels");
    if (!onto.empty()) {
        if (!setName.empty() || !exportDir.empty() || levels.empty() || out.empty())
            return Usage("--onto takes --levels SRCDIR and --out NEWDIR, and no --set or --export");
        return FG_LevelsOnto(levels, onto, levelCheck, out);
    }
    if (setName.empty() || out.empty())
        return Usage("--set and --out are required");
    FgSet set;
    std::string error;
    if (!FG_ParseSet(setName, edition, set, error))
        return Usage(error.c_str());
    return FG_ForgeSet(set, levels, levelCheck, out, exportDir);
}

int Export(int argc, char **argv)
{
    const bool indexed = argc == 5 && !strcmp(argv[4], "--indexed");
    if (argc != 4 && !indexed)
        return Usage("--export takes DIR and OUTDIR, and --indexed for the art in the game's palette only");
    const int art = EXP_ExportDataSet(argv[2], argv[3], indexed);
    return art ? art : TXT_ExportEndTexts(argv[2], argv[3]);
}

int Decompile(int, char **argv)
{
    return FG_Decompile(argv[2], argv[3]);
}

int Import(int argc, char **argv)
{
    static const char *const kinds[] = {"--wall", "--sprite", "--picture", "--sound", "--level"};
    const bool known = argc >= 6 &&
                       std::any_of(std::begin(kinds), std::end(kinds), [&](const char *k) { return !strcmp(argv[3], k); });
    std::string out, error;
    FgEditOptions options;
    if (!known || !ImportOptions(argc, argv, 6, out, options, error))
        return Usage(("--import takes DIR, then --wall, --sprite, --picture, --sound or --level with N and FILE, "
                      "then --out NEWDIR" + (known ? ": " + error : std::string())).c_str());
    return FG_Import(argv[2], argv[3], argv[4], argv[5], out, options);
}

int ImportDir(int argc, char **argv)
{
    std::string out, error;
    FgEditOptions options;
    if (argc < 4 || !ImportOptions(argc, argv, 4, out, options, error))
        return Usage(("--import-dir takes EXPORTDIR and DIR, then --out NEWDIR" + (argc >= 4 ? ": " + error : std::string()))
                         .c_str());
    return FG_ImportDir(argv[2], argv[3], out, options);
}

int Icon(int, char **argv)
{
    char *end = nullptr;
    const long size = strtol(argv[3], &end, 10);
    if (*end || size < 16 || size > 1024)
        return Usage("the icon size must be a number from 16 to 1024");
    return FG_WriteIcon(argv[2], (int)size, argv[4]);
}

int Version(int, char **)
{
    printf("brakmoor-forge %s\n", BRAKMOOR_VERSION);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    for (const auto &command : commands)
        if (argc >= 2 && !strcmp(argv[1], command.option) && (!command.argc || argc == command.argc))
            return command.run(argc, argv);
    return Options(argc, argv);
}
