// brakmoor-forge: builds a data set from the project's own content.
//
//   brakmoor-forge --set bk1|bk3|bk6 [--edition full|share] --out DIR
#include <cstdio>
#include <cstring>
#include <string>

#include "fg_dataset.h"

// Reads the command line, builds the whole set in memory and then writes it out. Every option that
// takes a value stores it through one shared path in main, and the edition defaults to full. The
// exit status is 0 on success, 1 when building or writing fails and 2 for whatever ends in Usage,
// including --help.
static int Usage(const char *message)
{
    if (message)
        fprintf(stderr, "brakmoor-forge: %s\n", message);
    fprintf(stderr, "usage: brakmoor-forge --set bk1|bk3|bk6 [--edition full|share] --out DIR\n");
    return 2;
}

int main(int argc, char **argv)
{
    std::string setName, edition = "full", out;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        // Points at the string the option fills, so the value is fetched in one place after the
        // chain.
        std::string *value = nullptr;
        if (!strcmp(arg, "--set"))
            value = &setName;
        else if (!strcmp(arg, "--edition"))
            value = &edition;
        else if (!strcmp(arg, "--out"))
            value = &out;
        else if (!strcmp(arg, "--help"))
            return Usage(nullptr);
        else
            return Usage((std::string("unknown argument ") + arg).c_str());
        if (i + 1 >= argc)
            return Usage((std::string(arg) + " needs a value").c_str());
        *value = argv[++i];
    }
    if (setName.empty() || out.empty())
        return Usage("--set and --out are required");

    FgSet set;
    std::string error;
    FgDataFiles files;
    if (!FG_ParseSet(setName, edition, set, error))
        return Usage(error.c_str());
    // Writing starts only if the build succeeded, so rejected content leaves the output directory
    // untouched.
    if (!FG_BuildDataSet(set, fgProviders, files, error) || !FG_WriteDataSet(set, files, out, error)) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
