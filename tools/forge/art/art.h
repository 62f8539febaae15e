// The forge's art set: every wall and door page, sprite, picture, font and 8 x 8 tile the game
// draws, made by code in the fixed base palette. Each call fills one item; the same forge always
// gives the same bytes. Pixel sketches and the glyph shapes are read from data/art/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int ART_WALL_CODES = 63;          // wall codes 1..63, two pages each
inline constexpr int ART_WALL_PAGES = 2 * ART_WALL_CODES;
inline constexpr int ART_DOOR_PAGES = 8;           // counted back from the first sprite page
inline constexpr int ART_SPRITES = 436;            // sprites 0..435
inline constexpr int ART_PICS_FULL = 132;          // pictures of the full edition (chunks 3..134)
inline constexpr int ART_PICS_SHARE = 144;         // pictures of the one-episode edition (3..146)
inline constexpr int ART_TILES = 72;

// A wall or door page: 64 columns of 64 rows, column after column (px[x * 64 + y]).
struct ArtWall {
    uint8_t px[64 * 64];
};

// A sprite: 64 x 64, row after row (px[y * 64 + x]); only pixels with solid set are drawn.
struct ArtSprite {
    uint8_t px[64 * 64];
    uint8_t solid[64 * 64];
};

// A picture in row order (px[y * w + x]); every pixel is opaque.
struct ArtPicture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

// A proportional font: glyph c is width[c] x height bytes, row after row; 0 = transparent.
struct ArtFont {
    int height = 0;
    uint8_t width[256] = {};
    std::vector<uint8_t> glyph[256];
};

// One 8 x 8 tile, row after row.
struct ArtTile {
    uint8_t px[64];
};

// Every call returns false with a message in *error when the art inputs in data/art cannot be
// read; numbers out of range are an error too.
bool ART_WallPage(int page, ArtWall *out, std::string *error);        // page 0 .. ART_WALL_PAGES-1
bool ART_DoorPage(int index, ArtWall *out, std::string *error);       // 0..7 = pages S-8 .. S-1
bool ART_Sprite(int number, ArtSprite *out, std::string *error);      // 0 .. ART_SPRITES-1

// Pictures by picture number (chunk - 3) in the edition's own numbering; share selects the
// one-episode edition's numbering.
bool ART_Picture(int picture, bool share, ArtPicture *out, std::string *error);
bool ART_Font(int font, ArtFont *out, std::string *error);             // 0 small, 1 menu
bool ART_Tile(int tile, ArtTile *out, std::string *error);            // 0 .. ART_TILES-1

// The folder holding the art inputs; tests may point it elsewhere to check damaged inputs.
void ART_SetDataDir(const std::string &dir);
