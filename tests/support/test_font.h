// A small font for text tests, made with the forge's font writer and put in place as loaded font
// chunk FONTCHUNK + font. Height 5; characters 33-126 are 4 wide, a 3 x 5 block of ink and one
// transparent column; the space is 2 wide without ink; the line editor's cursor, character 128, is
// a 4 x 5 block of ink; every other character has width 0.
#pragma once

inline constexpr int TEST_FONT_HEIGHT = 5;
inline constexpr int TEST_GLYPH_WIDTH = 4;
inline constexpr int TEST_SPACE_WIDTH = 2;
inline constexpr int TEST_CURSOR_GLYPH = 128;

void InstallTestFont(int font);
// The forge's own font `font` (0 small, 1 menu), as a forged data set holds it, put in place the
// same way.
void InstallForgedFont(int font);
