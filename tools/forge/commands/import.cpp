// --import: a new data set with one item of an existing one replaced, everything else as it was
// (the changes themselves in commands/set_edit). A map that a built-in demo plays has that demo
// recorded again on it, since a demo replays only on the map it was recorded on.
#include "commands.h"

#include <cstdio>
#include <cstdlib>

#include "commands/set_edit.h"

int FG_Import(const std::string &dir, const std::string &kind, const std::string &number, const std::string &file,
              const std::string &out, const FgEditOptions &options)
{
    std::string error;
    char *end = nullptr;
    const long n = strtol(number.c_str(), &end, 10);
    FgEdit edit;
    bool done = false;
    if (number.empty() || *end || n < 0 || n > 65535)
        FG_Fail(error, "%s is not an item number", number.c_str());
    else
        done = FG_CheckNewSetDir(dir, out, error) && FG_BeginEdit(dir, options, edit, error) &&
               FG_EditItem(edit, kind, (int)n, file, error) && FG_RecordChangedDemos(edit, error) &&
               FG_WriteEditedSet(edit, out, error);
    if (!done) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return 1;
    }
    for (const std::string &note : edit.notes)
        printf("%s\n", note.c_str());
    printf("wrote %s: the set of %s with %s %ld from %s\n", out.c_str(), dir.c_str(), kind.c_str() + 2, n, file.c_str());
    return 0;
}
