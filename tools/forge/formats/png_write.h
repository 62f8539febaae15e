// PNG export of art for a look: single images and contact sheets in the base palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An image to export: palette indices in row order, and an optional mask (0 = clear).
struct ExportImage {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    std::vector<uint8_t> solid;   // empty = every pixel opaque
    std::string name;
};

// Writes one image as an RGBA PNG; false with a message when the file cannot be written.
bool EXP_WritePng(const std::string &path, const ExportImage &img, std::string *error);
// Writes one image as an indexed PNG whose palette is the game's, so that a paint program that
// keeps the palette edits it in the game's own colours. A masked image marks index
// EXP_CLEAR_INDEX clear, which is why a masked image that draws that index is refused.
inline constexpr uint8_t EXP_CLEAR_INDEX = 255;
bool EXP_WriteIndexedPng(const std::string &path, const ExportImage &img, std::string *error);
// Whether an image can be written as an indexed PNG: no drawn pixel of a masked image uses
// EXP_CLEAR_INDEX.
bool EXP_IndexedFits(const ExportImage &img);
// The game's palette as a GIMP palette file, one line per index.
std::string EXP_GimpPalette();
// Lays the images out in rows (each cell as large as the largest image, scaled by scale) on a
// dark background, with a one-pixel gap.
ExportImage EXP_ContactSheet(const std::vector<ExportImage> &images, int columns, int scale);
// Writes every image as OUTDIR/<prefix>_<name>.png and the sheet as OUTDIR/<prefix>_sheet.png.
bool EXP_WriteKind(const std::string &outdir, const std::string &prefix,
                   const std::vector<ExportImage> &images, int columns, int sheetScale,
                   std::string *error);
