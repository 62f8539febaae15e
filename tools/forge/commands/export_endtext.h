// brakmoor-forge --export DIR OUTDIR, the end-text part: every page of every end text of the data
// set in DIR as OUTDIR/endtext-E-P.png (episode E and page P from 1), laid out by the program's
// own layout engine on the set's own font and pictures and magnified twice, as the default
// 640 x 400 screen shows it. Built into the forge program, as it decodes the graphics archive with
// the engine's Huffman decoder.
#pragma once

#include <string>

// Returns the forge's exit status; problems (a damaged archive, a text the layout refuses) are
// reported on standard error, and the pages of the other texts are still written.
int TXT_ExportEndTexts(const std::string &dir, const std::string &outdir);
