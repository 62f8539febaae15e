// The forge's commands, the routines the command table of main.cpp runs: everything here links the
// engine, whose expanders, Huffman decoder, page-file parse, synthesizer and simulation read and
// play what the forge writes, so that what a command accepts is what the program accepts. Each
// command returns the forge's exit status and reports on standard error (the inspector on
// standard output).
#pragma once

#include <string>
#include <vector>

#include "audio/render.h"
#include "commands/level_check.h"
#include "content.h"
#include "read_set.h"

struct FgEditOptions;

// --set: forges `set` into `out`, its levels compiled from the sources in `levels` (held to
// `check`) when that is not empty, and its sounds and songs written as WAV files into `exportDir`
// when that is not empty.
int FG_ForgeSet(const FgSet &set, const std::string &levels, FgCheck check, const std::string &out,
                const std::string &exportDir);

// --levels SRCDIR --onto DATADIR --out NEWDIR: the set of DATADIR with every map its sources
// change compiled from them, held to `check` on that set's wall pages, and the demos of changed
// maps recorded again.
int FG_LevelsOnto(const std::string &levels, const std::string &dir, FgCheck check, const std::string &out);

// The maps the forge records its demos on: the first four of the first episode, so that every set
// and edition holds the same demos.
inline const std::vector<int> FG_DEMOMAPS = {0, 1, 2, 3};

// Starts the program headless under virtual time on the full-edition data set in dataDir and
// records FG_DEMOCOUNT demos, demo d on map maps[d] (none where that is -1), an autopilot at the
// controls. The same data
// set always gives the same bytes. False with a message when the set cannot be played.
bool FG_RecordDemos(const std::string &dataDir, const std::vector<int> &maps, std::vector<FgDemo> &demos,
                    std::string &error);

// --inspect DATADIR: lists what the set holds and reports, as PROBLEM lines on standard output,
// everything the program would reject or trip over; 1 when it found any, 2 when no set is there.
int Inspect(const std::string &dir);

// --export DATADIR OUTDIR, the art: every wall, door, sprite, picture, glyph and tile of the set as
// PNG, with a contact sheet per kind, every wall, sprite and picture also as an indexed PNG in the
// game's palette under indexed/ (with `indexedOnly`, in place of the true-colour one) and the
// palette as palette.gpl; then everything FG_ExportBeyondArt writes.
int EXP_ExportDataSet(const std::string &dir, const std::string &outdir, bool indexedOnly);

// The parts of --export DATADIR OUTDIR beyond the art: every AdLib effect, digitized sound and song
// as WAV, each map as a picture of its planes and as a Tiled map, and a listing of every page and
// chunk.
bool FG_ExportBeyondArt(const std::string &dir, const std::string &outdir);
// Each map as map-NN.tmx, its tiles the export's own images of the set's walls, doors and sprites
// and, for what has none, the marks it writes into tiles/.
bool FG_ExportTiledMaps(const FgLoadedSet &set, const std::string &outdir, std::string &error);
bool FG_ExportSounds(const FgLoadedSet &set, const std::string &outdir, std::string &error);
bool FG_ExportMaps(const FgLoadedSet &set, const std::string &outdir, std::string &error);
bool FG_WriteListing(const FgLoadedSet &set, const std::string &outdir, std::string &error);

// --export DATADIR OUTDIR, the end texts: every page of every end text as OUTDIR/endtext-E-P.png
// (episode E and page P from 1), laid out by the program's own layout engine on the set's own font
// and pictures and magnified twice, as the default 640 x 400 screen shows it. A damaged archive or
// a text the layout refuses is reported, and the pages of the other texts are still written.
int TXT_ExportEndTexts(const std::string &dir, const std::string &outdir);

// Starts the engine's synthesizer at `rate` and fills ops with it and the sound manager's
// digitized-sound conversion.
bool FG_StartEngineSynth(uint32_t rate, FG_SynthOps &ops);

// --decompile DATADIR OUTDIR: every map as a level source (e1l01.txt ...) in OUTDIR, which must not
// hold any of them yet.
int FG_Decompile(const std::string &dir, const std::string &outdir);

// --import DATADIR --wall|--sprite|--picture|--sound|--level N FILE --out NEWDIR: the set of DATADIR
// with one item replaced, written into NEWDIR (new or empty, never DATADIR itself).
int FG_Import(const std::string &dir, const std::string &kind, const std::string &number, const std::string &file,
              const std::string &out, const FgEditOptions &options);

// --import-dir EXPORTDIR DATADIR --out NEWDIR: the set of DATADIR with every item whose file in the
// export differs from what the set holds imported from it, everything else as it was.
int FG_ImportDir(const std::string &exportDir, const std::string &dir, const std::string &out,
                 const FgEditOptions &options);

// --icon DATADIR SIZE FILE.png: the hero's portrait of the intermission screen, cut square and
// scaled to SIZE x SIZE.
int FG_WriteIcon(const std::string &dir, int size, const std::string &file);
