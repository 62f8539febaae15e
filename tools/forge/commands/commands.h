// The forge's commands, the routines the command table of main.cpp runs: everything here links the
// engine, whose expanders, Huffman decoder, page-file parse, synthesizer and simulation read and
// play what the forge writes, so that what a command accepts is what the program accepts. Each
// command returns the forge's exit status and reports on standard error (the inspector on
// standard output).
#pragma once

#include <string>
#include <vector>

#include "audio/render.h"
#include "content.h"
#include "read_set.h"

// --set: forges `set` into `out`, its levels compiled from the sources in `levels` when that is not
// empty, and its sounds and songs written as WAV files into `exportDir` when that is not empty.
int FG_ForgeSet(const FgSet &set, const std::string &levels, const std::string &out, const std::string &exportDir);

// Starts the program headless under virtual time on the full-edition data set in dataDir and
// records FG_DEMOCOUNT demos on maps of the first episode, an autopilot at the controls. The
// same data set always gives the same bytes. False with a message when the set cannot be played.
bool FG_RecordDemos(const std::string &dataDir, std::vector<FgDemo> &demos, std::string &error);

// --inspect DATADIR: lists what the set holds and reports, as PROBLEM lines on standard output,
// everything the program would reject or trip over; 1 when it found any, 2 when no set is there.
int Inspect(const std::string &dir);

// --export DATADIR OUTDIR, the art: every wall, door, sprite, picture, glyph and tile of the set as
// PNG, with a contact sheet per kind; then everything FG_ExportBeyondArt writes.
int EXP_ExportDataSet(const std::string &dir, const std::string &outdir);

// The parts of --export DATADIR OUTDIR beyond the art: every AdLib effect, digitized sound and song
// as WAV, each map as a picture of its planes, and a listing of every page and chunk.
bool FG_ExportBeyondArt(const std::string &dir, const std::string &outdir);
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
              const std::string &out);

// --icon DATADIR SIZE FILE.png: the hero's portrait of the intermission screen, cut square and
// scaled to SIZE x SIZE.
int FG_WriteIcon(const std::string &dir, int size, const std::string &file);
