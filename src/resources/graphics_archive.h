// The graphics archive: Huffman-coded chunks (numbered as graphics_chunks.h says) decoded on
// demand. Owns the archive file while it is open, the tree, the offset table, the picture sizes
// and the loaded chunks.
#pragma once

#include <cstdint>

#include "resources/graphics_chunks.h"

struct huffnode {
    uint16_t bit0;
    uint16_t bit1;
};

struct pictabletype {
    int16_t width;
    int16_t height;
};

inline constexpr int HUFFNODES = 255;
inline constexpr int HUFFROOT = 254;

// A full-screen picture: 320 x 200 bytes in the planar order the screen's blits take.
inline constexpr uint32_t SCREENPICSIZE = 320 * 200;

extern huffnode grtree[HUFFNODES];
extern int32_t grstarts[NUMCHUNKS + 1];
extern uint8_t *grchunks[NUMCHUNKS];
extern uint32_t grchunksizes[NUMCHUNKS]; // decoded bytes held by each loaded chunk
extern pictabletype *picsizes; // PICCOUNT entries once the graphics archive is open

void CA_OpenGraphics();
// Whether picsizes is loaded: the program's exit tells an early failure from a later one by it.
bool CA_PicSizesLoaded();
void CA_LoadGrChunk(int32_t chunk);
void CA_DropGrChunk(int32_t chunk);
void CA_DecodeGrChunk(int32_t chunk, const uint8_t *source, uint32_t compressedLength);
// Decodes a full-screen picture chunk into `picture` (SCREENPICSIZE bytes) without keeping it;
// a picture stored shorter than a screen leaves colour 0 where it ends. The caller draws it.
void CA_DrawFullScreenPic(int32_t chunk, uint8_t *picture);
void CA_CloseGraphics();

// Decodes exactly `length` bytes with `tree` (root HUFFROOT). Returns false when the source ends
// first or the tree leads outside itself; ends the program when length is 0 or dest is null. It
// keeps a decoding table for the last tree it was given, so two threads must not call it at once.
bool CA_HuffmanDecode(const huffnode *tree, const uint8_t *source, uint32_t sourceLength, uint8_t *dest,
                      uint32_t length);
