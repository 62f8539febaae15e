// Test helpers that write small data files with the forge's writers into a scratch directory
// (the working directory of the test program from the first use on) and load them as the data
// files in use.
#pragma once

#include <cstdint>
#include <vector>

// 4096 bytes: 64 texture columns of 64 rows, column after column.
using TestWallPage = std::vector<uint8_t>;

// A page file of the given wall pages followed by `spritePages` empty sprite pages.
void UseTestPages(const std::vector<TestWallPage> &walls, uint32_t spritePages);

// A map archive whose slot `mapnum` holds the two planes (64 x 64 words, row by row), with a page
// file of blank walls when none is loaded.
void UseTestMap(int32_t mapnum, const uint16_t *plane0, const uint16_t *plane1);
