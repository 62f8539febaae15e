// --import-dir EXPORTDIR DATADIR --out NEWDIR: the set of DATADIR rebuilt from an export of it that
// has been edited, in one run. Every file of the export that stands for an item the forge can
// import (walls, sprites, pictures, in true colour or in the palette, digitized sounds, maps) is
// read as the import reads it and compared with what the set holds; only those that differ are
// imported, so everything else stays byte for byte, and a file saved again unchanged by a paint
// program or a sound editor changes nothing. Every refusal is reported and then nothing is written.
#include "commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "audio/digitized.h"
#include "commands/set_edit.h"
#include "formats/wav.h"
#include "levels/tiled_map.h"
#include "progress.h"

namespace {

// An item of the set and the files of the export that stand for it.
struct Item {
    std::string kind;   // the import's option
    int n;
    std::vector<std::string> files;
};

bool SameImage(const FgLoadedSet &set, const Item &item, const std::string &file, bool &same, std::string &error)
{
    int w = 0, h = 0, remapped = 0;
    double distance = 0;
    FgBytes had, hadSolid, pixels, solid;
    if (!FG_ItemImage(set, item.kind, item.n, w, h, had, hadSolid, error) ||
        !FG_ReadItemImage(set, item.kind, item.n, file, pixels, solid, remapped, distance, error))
        return false;
    same = pixels == had && solid == hadSolid;
    return true;
}

bool SameSound(const FgLoadedSet &set, const Item &item, const std::string &file, bool &same, std::string &error)
{
    if (item.n >= (int)set.digis.size())
        return FG_Fail(error, "%s: the set has no digitized sound %d", file.c_str(), item.n);
    FgBytes bytes;
    FgWavSound now, was;
    std::string problem;
    if (!FG_ReadFile(file, bytes))
        return FG_Fail(error, "can't read %s", file.c_str());
    if (!FG_ParseWav(bytes, now, problem))
        return FG_Fail(error, "%s: %s", file.c_str(), problem.c_str());
    // What the export wrote for the sound: the sound manager's conversion to its mixing rate.
    constexpr uint32_t rate = 44100;
    static FG_SynthOps synth;
    static const bool started = FG_StartEngineSynth(rate, synth);
    if (!started)
        return FG_Fail(error, "the sound conversion cannot start");
    FG_ParseWav(FG_WavImage16(synth.convertDigi(FG_LoadedDigiSamples(set, item.n), rate), rate), was, problem);
    same = now.rate == was.rate && now.samples == was.samples;
    return true;
}

bool SameMap(const FgLoadedSet &set, const Item &item, const std::string &file, bool &same, std::string &error)
{
    if (item.n >= (int)set.maps.size() || !set.maps[(size_t)item.n].present) {
        same = false;
        return true;
    }
    LvLevel level;
    if (!LV_ReadLevelFile(file, &level, &error))
        return false;
    const LvLevel had = FG_LevelOfMap(set, item.n, nullptr);
    same = !strcmp(level.name, had.name) && !memcmp(level.plane, had.plane, sizeof level.plane);
    return true;
}

// The number in a file name of the export's: `prefix`, up to five digits, then `suffix` (after a
// dash and a name of any length where `named`, as the sounds are named).
bool Numbered(const std::string &name, const std::string &prefix, const std::string &suffix, bool named, int &n)
{
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < prefix.size() + suffix.size() + 1 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    size_t end = prefix.size();
    while (end < name.size() && end - prefix.size() < 6 && name[end] >= '0' && name[end] <= '9')
        end++;
    const size_t digits = end - prefix.size();
    if (digits == 0 || digits > 5 || (named ? name[end] != '-' : end != name.size() - suffix.size()))
        return false;
    n = std::stoi(name.substr(prefix.size(), digits));
    return true;
}

// The files of the export by the item they stand for.
std::vector<Item> ItemsOf(const std::string &exportDir)
{
    static const struct {
        const char *prefix, *suffix, *kind;
        bool named;
    } names[] = {
        {"wall_", ".png", "--wall", false},   {"sprite_", ".png", "--sprite", false}, {"pic_", ".png", "--picture", false},
        {"digi-", ".wav", "--sound", true},   {"map-", ".tmx", "--level", false},     {"map-", ".json", "--level", false},
    };
    std::map<std::pair<std::string, int>, std::vector<std::string>> found;
    for (const std::string &folder : {exportDir, exportDir + "/indexed"}) {
        std::error_code failed;
        for (const auto &entry : std::filesystem::directory_iterator(folder, failed)) {
            const std::string name = entry.path().filename().string();
            int n = 0;
            for (const auto &kind : names)
                if (Numbered(name, kind.prefix, kind.suffix, kind.named, n))
                    found[{kind.kind, n}].push_back(entry.path().string());
        }
    }
    static const char *const order[] = {"--wall", "--sprite", "--picture", "--sound", "--level"};
    std::vector<Item> items;
    for (const char *kind : order)
        for (auto &[key, files] : found)
            if (key.first == kind) {
                std::sort(files.begin(), files.end());
                items.push_back({key.first, key.second, files});
            }
    return items;
}

}  // namespace

int FG_ImportDir(const std::string &exportDir, const std::string &dir, const std::string &out,
                 const FgEditOptions &options)
{
    std::string error;
    FgEdit edit;
    std::error_code failed;
    if (!std::filesystem::is_directory(exportDir, failed)) {
        fprintf(stderr, "brakmoor-forge: can't open the export directory %s\n", exportDir.c_str());
        return 1;
    }
    if (!FG_CheckNewSetDir(dir, out, error) || !FG_BeginEdit(dir, options, edit, error)) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return 1;
    }
    const std::vector<Item> items = ItemsOf(exportDir);
    std::vector<std::string> refused, changed;
    FgProgress progress("reading the export", items.size());
    for (const Item &item : items) {
        progress.Step();
        // Which of the item's files differ from the set; more than one must agree.
        std::vector<std::string> differ;
        bool fault = false;
        for (const std::string &file : item.files) {
            bool same = true;
            const bool read = item.kind == "--sound"   ? SameSound(edit.set, item, file, same, error)
                              : item.kind == "--level" ? SameMap(edit.set, item, file, same, error)
                                                       : SameImage(edit.set, item, file, same, error);
            if (!read) {
                refused.push_back(error);
                fault = true;
            } else if (!same)
                differ.push_back(file);
        }
        if (fault || differ.empty())
            continue;
        if (differ.size() > 1) {
            FgEdit first = edit, second = edit;
            std::string unused;
            const bool agree = FG_EditItem(first, item.kind, item.n, differ[0], unused) &&
                               FG_EditItem(second, item.kind, item.n, differ[1], unused) &&
                               first.set.files.vswap == second.set.files.vswap &&
                               first.set.files.vgagraph == second.set.files.vgagraph;
            if (!agree) {
                refused.push_back(differ[0] + " and " + differ[1] + " both changed, and differently; keep one edit");
                continue;
            }
        }
        if (!FG_EditItem(edit, item.kind, item.n, differ[0], error)) {
            refused.push_back(error);
            continue;
        }
        changed.push_back(FG_Format("%s %d from %s", item.kind.c_str() + 2, item.n, differ[0].c_str()));
    }
    progress.Done();
    if (refused.empty() && !FG_RecordChangedDemos(edit, error))
        refused.push_back(error);
    if (!refused.empty()) {
        for (const std::string &r : refused)
            fprintf(stderr, "brakmoor-forge: %s\n", r.c_str());
        fprintf(stderr, "brakmoor-forge: %zu file%s refused; nothing written\n", refused.size(), refused.size() > 1 ? "s" : "");
        return 1;
    }
    if (!FG_WriteEditedSet(edit, out, error)) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return 1;
    }
    for (const std::string &line : changed)
        printf("changed %s\n", line.c_str());
    for (const std::string &note : edit.notes)
        printf("%s\n", note.c_str());
    printf("wrote %s: the set of %s with %zu item%s changed from %s\n", out.c_str(), dir.c_str(), changed.size(),
           changed.size() == 1 ? "" : "s", exportDir.c_str());
    return 0;
}
