// brakmoor-forge --export DIR OUTDIR: every wall, door, sprite, picture, glyph and tile of a data set
// as PNG, with a contact sheet per kind. Built into the forge program itself, as it decodes the
// graphics archive with the engine's own Huffman decoder.
#pragma once

#include <string>

// Returns the forge's exit status; problems are reported on standard error.
int EXP_ExportDataSet(const std::string &dir, const std::string &outdir);
