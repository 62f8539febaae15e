// Where the forge finds its own text sources: the level sources, the end texts, the glyph shapes and
// the sketches (data/ in the source tree).
#pragma once

#include <string>

// A program of the build tree reads the tree it was built from, so that an edited source is forged
// at once. An installed forge reads the copy installed with it (share/brakmoor/forge), found from
// the program's own place, so that it works once the build tree is gone and wherever the installed
// tree is moved.
const std::string &FG_DataDir();
