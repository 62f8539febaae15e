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
// Lays the images out in rows (each cell as large as the largest image, scaled by scale) on a
// dark background, with a one-pixel gap.
ExportImage EXP_ContactSheet(const std::vector<ExportImage> &images, int columns, int scale);
// Writes every image as OUTDIR/<prefix>_<name>.png and the sheet as OUTDIR/<prefix>_sheet.png.
bool EXP_WriteKind(const std::string &outdir, const std::string &prefix,
                   const std::vector<ExportImage> &images, int columns, int sheetScale,
                   std::string *error);
