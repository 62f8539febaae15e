// Reading PNG files for the forge's import: any PNG the library reads (palette, grey, 16-bit,
// with or without alpha) as 8-bit RGBA, and the base palette's nearest colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Rows of width x 4 bytes (red, green, blue, alpha). False with a message naming the file when it
// cannot be read, is no PNG, or is larger than 4096 x 4096.
bool FG_ReadPng(const std::string &path, int &width, int &height, std::vector<uint8_t> &rgba, std::string &error);

// The palette indices of a PNG stored in the game's palette, index by index as the export writes
// it (an indexed PNG whose every used entry is the base palette's colour of that index), with
// `clear` 1 where its palette marks the pixel at least half transparent. `inPalette` is false,
// and nothing else filled, for any other file, damaged or not a PNG at all, which FG_ReadPng then
// reads or names; false with a message only when the file cannot be opened.
bool FG_ReadPngIndices(const std::string &path, int &width, int &height, std::vector<uint8_t> &indices,
                       std::vector<uint8_t> &clear, bool &inPalette, std::string &error);

// The base palette's index of the colour nearest to (r, g, b); the lowest index of equal ones.
uint8_t FG_NearestColour(uint8_t r, uint8_t g, uint8_t b);
