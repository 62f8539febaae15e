// Reading PNG files for the forge's import: any PNG the library reads (palette, grey, 16-bit,
// with or without alpha) as 8-bit RGBA, and the base palette's nearest colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Rows of width x 4 bytes (red, green, blue, alpha). False with a message naming the file when it
// cannot be read, is no PNG, or is larger than 4096 x 4096.
bool FG_ReadPng(const std::string &path, int &width, int &height, std::vector<uint8_t> &rgba, std::string &error);

// The base palette's index of the colour nearest to (r, g, b); the lowest index of equal ones.
uint8_t FG_NearestColour(uint8_t r, uint8_t g, uint8_t b);
