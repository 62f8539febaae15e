// --decompile: every map of a data set as a level source that --levels compiles back to the same two
// planes. A map is never dropped: one the validator would refuse is written with the validator's
// messages as comments at its top, so that it can be mended by hand, and a header name that a level
// source cannot carry is said in a comment beside the name it gets.
#include "commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "commands/set_edit.h"
#include "levels/validate.h"

int FG_Decompile(const std::string &dir, const std::string &outdir)
{
    FgLoadedSet set;
    std::string error;
    if (!FG_LoadSet(dir, set, error)) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return 1;
    }
    // Nothing of the user's is written over: the sources go into a directory that holds none yet.
    for (size_t slot = 0; slot < set.maps.size(); slot++) {
        const std::string path = outdir + "/" + LV_SourceName((int)slot / 10 + 1, (int)slot % 10 + 1);
        if (set.maps[slot].present && std::filesystem::exists(path)) {
            fprintf(stderr, "brakmoor-forge: %s exists; decompile into a directory without level sources\n", path.c_str());
            return 1;
        }
    }
    std::error_code made;
    std::filesystem::create_directories(outdir, made);
    if (made) {
        fprintf(stderr, "brakmoor-forge: can't create %s\n", outdir.c_str());
        return 1;
    }
    int written = 0, refused = 0, failed = 0;
    for (size_t slot = 0; slot < set.maps.size(); slot++) {
        const FgLoadedMap &map = set.maps[slot];
        if (!map.present)
            continue;
        std::string comment;
        const LvLevel level = FG_LevelOfMap(set, (int)slot, &comment);
        std::string text;
        if (!LV_WriteText(level, &text, &error)) {
            fprintf(stderr, "brakmoor-forge: map %zu: %s\n", slot, error.c_str());
            failed++;
            continue;
        }
        const std::vector<LvProblem> problems = LV_Validate(level);
        if (!problems.empty()) {
            comment += "; The level validator refuses this map as it stands; --levels stops on it until these are mended\n"
                       "; (or is given --check playable, which holds it only to what the game needs):\n";
            for (const LvProblem &p : problems)
                comment += ";   " + LV_FormatProblem(level, p) + "\n";
            refused++;
        }
        // The comments follow the source's first line, which says what the file is.
        text.insert(text.find('\n') + 1, "; Map " + std::to_string(slot) + " of gamemaps." + set.set.ext + ".\n" + comment);
        const std::string path = outdir + "/" + LV_SourceName(level.episode, level.level);
        if (!FG_WriteFile(path, FgBytes(text.begin(), text.end()))) {
            fprintf(stderr, "brakmoor-forge: can't write %s\n", path.c_str());
            return 1;
        }
        written++;
    }
    printf("decompiled %d maps into %s", written, outdir.c_str());
    if (refused)
        printf("; %d of them break rules of the validator (see the comments at their top)", refused);
    printf("\n");
    return failed ? 1 : 0;
}
