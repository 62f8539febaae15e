// The data-set builder: takes every kind of content from the providers, checks it against the
// content interface and turns it into the eight data files of a set.
#pragma once

#include <string>

#include "content.h"

struct FgDataFiles {
    FgBytes vswap, maphead, gamemaps, vgadict, vgahead, vgagraph, audiohed, audiot;
};

// "bk1" / "bk3" / "bk6" and "full" / "share"; the one-episode edition takes only bk1.
bool FG_ParseSet(const std::string &name, const std::string &edition, FgSet &set, std::string &error);

// False with a message naming the kind and the rule when a provider delivers something the program
// would reject.
bool FG_BuildDataSet(const FgSet &set, const FgProviders &providers, FgDataFiles &files, std::string &error);

// Writes the eight files (base name + "." + set.ext) into dir, creating dir when it is missing.
bool FG_WriteDataSet(const FgSet &set, const FgDataFiles &files, const std::string &dir, std::string &error);

// The sound-page size the builder splits digitized sounds into.
inline constexpr uint32_t FG_SOUNDPAGESIZE = 4096;
