// The set builder (--set): forges a data set, its demos recorded by playing the program itself on
// a scratch set made from the same levels.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/set_edit.h"
#include "dataset.h"
#include "levels/provider.h"

// Forges a complete data set, or compiles levels onto an existing one. A new set is built twice:
// RecordDemos first forges a scratch set and plays it to fill this list, then the real build takes
// the list through the RecordedDemos provider. Provider routines have no parameter for such
// extras, so the demos, the level directory and its check travel in file-level variables, which
// must be set before a build starts. FG_LevelsOnto needs none of them and works on an edit of the
// loaded set instead.
static std::vector<FgDemo> recordedDemos;

static void RecordedDemos(const FgSet &, const std::vector<FgLevel> &, std::vector<FgDemo> &demos)
{
    demos = recordedDemos;
}

// --levels SRCDIR: the level sources of the set come from there, held to --check.
static std::string levelSources;
static FgCheck levelCheck;

// A provider returns nothing, so a failed load is reported here on stderr.
static void LevelsFromSources(const FgSet &set, std::vector<FgLevel> &levels)
{
    std::string error;
    if (!LV_LoadLevels(levelSources, set.episodes, levels, &error, FG_CheckRoutine(levelCheck, FG_PROJECT_WALL_PAGES)))
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
}

// The demos are recorded on a full-edition set of one episode forged into a scratch directory:
// every set and edition made from the same levels holds the same first-episode maps, so they all
// get the same demos.
static bool RecordDemos(const FgProviders &providers, std::string &error)
{
    FgSet recording;
    FgDataFiles files;
    // Must be a writable array: mkdtemp replaces the X's in place with the name it made.
    char scratch[] = "/tmp/brakmoor-forge-XXXXXX";
    if (!FG_ParseSet("bk1", "full", recording, error))
        return false;
    if (!mkdtemp(scratch)) {
        error = "no scratch directory to record the demos in";
        return false;
    }
    // Each stage needs the one before, and the first failure skips the rest. The result is kept
    // rather than returned at once, so the scratch directory is removed either way.
    const bool recorded = FG_BuildDataSet(recording, providers, files, error) &&
                          FG_WriteDataSet(recording, files, scratch, error) &&
                          FG_RecordDemos(scratch, FG_DEMOMAPS, recordedDemos, error);
    // With an error code, remove_all reports a failed cleanup here instead of throwing, and the
    // recording still counts.
    std::error_code removed;
    std::filesystem::remove_all(scratch, removed);
    return recorded;
}

int FG_ForgeSet(const FgSet &set, const std::string &levels, FgCheck check, const std::string &out,
                const std::string &exportDir)
{
    std::string error;
    FgDataFiles files;
    // A copy, so that swapping in other level and demo routines leaves the global table as it was.
    FgProviders providers = fgProviders;
    levelSources = levels;
    levelCheck = check;
    std::error_code failed;
    if (!levels.empty() && !std::filesystem::is_directory(levels, failed)) {
        fprintf(stderr, "brakmoor-forge: can't open the level directory %s\n", levels.c_str());
        return 1;
    }
    if (!levelSources.empty())
        providers.levels = LevelsFromSources;
    // Has to run after the level provider is chosen, so the demos fit these maps, and before the
    // demo provider is replaced, since that one only hands out what is recorded here.
    if (!RecordDemos(providers, error)) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return 1;
    }
    providers.demos = RecordedDemos;
    if (!FG_BuildDataSet(set, providers, files, error) || !FG_WriteDataSet(set, files, out, error)) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return 1;
    }
    // The set is already on disk by now, so a failed export returns 1 but leaves the set in place.
    if (!exportDir.empty()) {
        constexpr uint32_t rate = 44100;
        std::error_code made;
        std::filesystem::create_directories(exportDir, made);
        FG_SynthOps synth;
        if (made || !FG_StartEngineSynth(rate, synth)) {
            fprintf(stderr, "brakmoor-forge: cannot prepare the export into %s\n", exportDir.c_str());
            return 1;
        }
        // The global table serves here because only the level and demo routines were swapped, and
        // the export asks for effects, digitized sounds and songs.
        if (!FG_ExportAudio(set, fgProviders, synth, rate, exportDir, error)) {
            fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

int FG_LevelsOnto(const std::string &levels, const std::string &dir, FgCheck check, const std::string &out)
{
    std::string error;
    FgEdit edit;
    std::vector<FgLevel> compiled;
    // The steps run left to right and stop at the first failure; the levels are loaded only once
    // the edit is open, because they need its episode count and sprite start.
    bool done = FG_CheckNewSetDir(dir, out, error) && FG_BeginEdit(dir, {false, check}, edit, error) &&
                LV_LoadLevels(levels, edit.set.set.episodes, compiled, &error,
                              FG_CheckRoutine(check, edit.set.spriteStart));
    int changed = 0;
    for (size_t slot = 0; done && slot < compiled.size(); slot++) {
        LvLevel level = FG_LevelOfMap(edit.set, (int)slot, nullptr);
        // A map already present with the same name and identical planes is left alone, so it
        // neither counts as changed nor goes through FG_EditMap.
        if (edit.set.maps[slot].present && level.name == compiled[slot].name &&
            !memcmp(level.plane, compiled[slot].planes, sizeof level.plane))
            continue;
        // Cuts a name too long for the fixed field and always ends it with a zero.
        snprintf(level.name, sizeof level.name, "%s", compiled[slot].name.c_str());
        memcpy(level.plane, compiled[slot].planes, sizeof level.plane);
        done = FG_EditMap(edit, (int)slot, level, error);
        changed++;
    }
    // Demos are handled once, after the last map edit and before writing, so the set written holds
    // both.
    done = done && FG_RecordChangedDemos(edit, error) && FG_WriteEditedSet(edit, out, error);
    if (!done) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return 1;
    }
    for (const std::string &note : edit.notes)
        printf("%s\n", note.c_str());
    printf("wrote %s: the set of %s with %d of its maps compiled from %s\n", out.c_str(), dir.c_str(), changed,
           levels.c_str());
    return 0;
}
