// Writer of the graphics archive: the Huffman tree built from the archive's bytes, the coded
// chunks and the 3-byte offset table.
#pragma once

#include <vector>

#include "content.h"

// 255 nodes; node 254 is the root; an entry below 256 is a byte, v >= 256 leads to node v - 256.
struct FgHuffTree {
    uint16_t nodes[255][2];
};

// Every byte value gets a leaf, so the tree always has exactly 255 nodes; ties are broken by a
// fixed order, so the same counts give the same tree.
FgHuffTree FG_BuildHuffmanTree(const uint64_t counts[256]);
// Bits are packed least significant first; the last byte is padded with zero bits.
FgBytes FG_HuffmanEncode(const FgHuffTree &tree, const uint8_t *data, size_t length);

// A chunk before coding. An absent chunk gets the offset 0xFFFFFF. `sizeField` is false only for
// the 8 x 8 tile chunk, whose coded bytes start at once.
struct FgGrChunk {
    bool present = false;
    bool sizeField = true;
    FgBytes bytes;
};

// Writes the first `offsetCount` offsets (offsetCount - 1 chunks and the end offset after the last
// chunk written).
void FG_WriteGraphicsArchive(const std::vector<FgGrChunk> &chunks, size_t offsetCount, FgBytes &vgadict,
                             FgBytes &vgahead, FgBytes &vgagraph);

// Row-order pixels to the planar picture layout (four planes of width / 4 x height bytes).
FgBytes FG_Planarize(const uint8_t *pixels, int width, int height);

// The chunk bytes of a font: height, 256 glyph offsets, 256 widths, the glyphs.
FgBytes FG_EncodeFont(const FgFont &font);
