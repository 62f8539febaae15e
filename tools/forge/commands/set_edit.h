// Changing a data set item by item, for --import, --import-dir and --levels --onto: the set as it
// stands after each change, read again through the set reader so that the next change works on
// what the last one wrote, and the new set written into a directory of its own in one step.
#pragma once

#include <string>
#include <vector>

#include "commands/level_check.h"
#include "commands/read_set.h"

struct FgEditOptions {
    bool exact = false;               // refuse an image with colours outside the palette
    FgCheck check = FG_CHECK_BY_KIND;
};

struct FgEdit {
    FgLoadedSet set;                  // the set as changed so far
    FgEditOptions options;
    std::vector<std::string> notes;   // what the changes had to say beside them, one line each
    std::vector<bool> mapChanged;     // by map slot
};

// Starts an edit of the set in dir; false with the reader's message when it cannot be read.
bool FG_BeginEdit(const std::string &dir, const FgEditOptions &options, FgEdit &edit, std::string &error);

// Replaces item n of the kind named by `option` (--wall, --sprite, --picture, --sound, --level)
// with what `file` holds. False, with the set unchanged, when the file does not fit.
bool FG_EditItem(FgEdit &edit, const std::string &option, int n, const std::string &file, std::string &error);

// Replaces map n with `level` as it is (checked by the caller); the map's header keeps its layout.
bool FG_EditMap(FgEdit &edit, int n, const LvLevel &level, std::string &error);

// Records every built-in demo that plays a changed map again on the map as it is now, with the
// program itself, so that no demo is kept that would no longer replay as recorded.
bool FG_RecordChangedDemos(FgEdit &edit, std::string &error);

// The item an image of the set shows, as a wall, sprite or picture file for it would hold it:
// pixels in row order and the mask of drawn pixels (all 1 for walls and pictures). False with a
// message when the set's item is damaged.
bool FG_ItemImage(const FgLoadedSet &set, const std::string &option, int n, int &width, int &height, FgBytes &pixels,
                  FgBytes &solid, std::string &error);

// An image file read as the import of `option` item n would read it, with the set's own indices
// kept where the colour is theirs; `remapped` counts the pixels whose colour is not the palette's.
bool FG_ReadItemImage(const FgLoadedSet &set, const std::string &option, int n, const std::string &file,
                      FgBytes &pixels, FgBytes &solid, int &remapped, double &distance, std::string &error);

// Map `slot` of the set as a level: the name a level source can carry (with a comment saying the
// header's own when that is not it), the game's par time, and the planes as they are.
LvLevel FG_LevelOfMap(const FgLoadedSet &set, int slot, std::string *comment);

// Whether NEWDIR may take a new set: a new or empty directory that is not the set's own.
bool FG_CheckNewSetDir(const std::string &dir, const std::string &out, std::string &error);

// Writes the eight files of the edited set into out, through a scratch directory renamed into place.
bool FG_WriteEditedSet(const FgEdit &edit, const std::string &out, std::string &error);
