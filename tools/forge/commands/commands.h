// The forge's commands on a data set that already exists, whoever made it: the icon of an
// installation, everything a set holds exported for a look, its maps as level sources, and a new
// set with one item replaced. Each returns the forge's exit status and reports on standard error.
#pragma once

#include <string>

#include "audio/render.h"
#include "read_set.h"

// --icon DATADIR SIZE FILE.png: the hero's portrait of the intermission screen, cut square and
// scaled to SIZE x SIZE.
int FG_WriteIcon(const std::string &dir, int size, const std::string &file);

// Starts the engine's synthesizer at `rate` and fills ops with it and the sound manager's
// digitized-sound conversion.
bool FG_StartEngineSynth(uint32_t rate, FG_SynthOps &ops);

// The parts of --export DATADIR OUTDIR beyond the art: every AdLib effect, digitized sound and song
// as WAV, each map as a picture of its planes, and a listing of every page and chunk.
bool FG_ExportBeyondArt(const std::string &dir, const std::string &outdir);
bool FG_ExportSounds(const FgLoadedSet &set, const std::string &outdir, std::string &error);
bool FG_ExportMaps(const FgLoadedSet &set, const std::string &outdir, std::string &error);
bool FG_WriteListing(const FgLoadedSet &set, const std::string &outdir, std::string &error);

// --decompile DATADIR OUTDIR: every map as a level source (e1l01.txt ...) in OUTDIR, which must not
// hold any of them yet.
int FG_Decompile(const std::string &dir, const std::string &outdir);

// --import DATADIR --wall|--sprite|--picture|--sound|--level N FILE --out NEWDIR: the set of DATADIR
// with one item replaced, written into NEWDIR (new or empty, never DATADIR itself).
int FG_Import(const std::string &dir, const std::string &kind, const std::string &number, const std::string &file,
              const std::string &out);
