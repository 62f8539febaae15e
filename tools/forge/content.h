// The content interface of the data-set builder: what every kind of content must deliver, and the
// table of providers the builder takes it from.
//
// A provider fills plain records; the builder checks each kind against the rules below (and says
// which rule a provider broke), then turns the records into the data files. Providers must be
// deterministic: the same forge gives the same bytes every time, so no clock, no unseeded random
// numbers, no reading of anything outside data/. Every pixel is an index into the built-in base
// palette (src/video/palette.h).
//
// To replace a kind, write a routine with the provider's signature (in tools/forge/<your area>/)
// and put it into fgProviders in providers.cpp in place of the placeholder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bytes.h"

// The data set being built.
struct FgSet {
    const char *ext; // "bk6", "bk3" or "bk1": the data-set extension
    int episodes;    // 6, 3 or 1
    bool share;      // true: the graphics archive is numbered for the one-episode edition
};

// The graphics numbering of an edition (src/resources/graphics_chunks.h holds the names).
struct FgGfxNumbering {
    int numChunks;     // 149 full, 161 one-episode
    int picCount;      // 132 full, 144 one-episode
    int tile8Chunk;
    int demoChunk;
    int endTextChunk;
    int latchPicStart;
};
FgGfxNumbering FG_Numbering(bool share);
// The edition's chunk of a picture given by its full-edition chunk number (6 or above).
int FG_PicChunk(const FgSet &set, int fullChunk);
// Number of vgahead offsets for the set: numChunks + 1 - (6 - episodes).
int FG_GraphicsOffsetCount(const FgSet &set);

inline constexpr int FG_SPRITECOUNT = 436;
inline constexpr int FG_DOORPAGES = 8;
inline constexpr int FG_DIGICOUNT = 46;
inline constexpr int FG_EFFECTCOUNT = 87;
inline constexpr int FG_SONGCOUNT = 27;
inline constexpr int FG_TILECOUNT = 72;
inline constexpr int FG_DEMOCOUNT = 4;
inline constexpr int FG_MAPSLOTS = 60;

// ---- Wall and door pages
// A 64 x 64 image stored column by column: pixels[x * 64 + y], x from the left, y from the top.
struct FgImage64 {
    uint8_t pixels[64 * 64];
};
// Delivers S pages, 52 <= S <= 134 (S = 2C + 8 where C is the highest wall code any level uses).
// Wall code c (1-63) uses page 2c - 2 on north/south faces and 2c - 1 on east/west faces; code 21
// is the elevator switch and 22 the thrown switch. The last 8 pages are, in order: ordinary door
// (leaf east-west), ordinary door (leaf north-south), door frame on a horizontal grid line, door
// frame on a vertical grid line, elevator door east-west, north-south, locked door east-west,
// north-south. Every byte is opaque.
using FgWallProvider = void (*)(const FgSet &set, std::vector<FgImage64> &walls);

// ---- Sprites
// A 64 x 64 image stored like a wall (pixels[x * 64 + y]); pixels equal to `transparent` are not
// drawn. Exactly FG_SPRITECOUNT (436) sprites, numbered as the content manifest's sprite table.
// Row 63 touches the floor; weapon sprites (416-435) belong in the lower part of the image.
struct FgSprite {
    uint8_t pixels[64 * 64];
    uint8_t transparent;
};
using FgSpriteProvider = void (*)(const FgSet &set, std::vector<FgSprite> &sprites);

// ---- Pictures
// Row order: pixels[y * width + x]; width a positive multiple of 4, height positive, every pixel
// opaque. Delivers FG_Numbering(set.share).picCount pictures in the edition's own numbering:
// picture p is chunk 3 + p. Exact sizes: the status bar 320 x 40, title and credits 320 x 200;
// the others as the content manifest's picture table implies (the builder checks the exact ones).
struct FgPicture {
    int width;
    int height;
    FgBytes pixels;
};
using FgPictureProvider = void (*)(const FgSet &set, std::vector<FgPicture> &pictures);

// ---- Fonts
// Glyph c is widths[c] x height bytes, row by row; 0 is transparent, anything else ink. Widths of
// 0 mean "not drawn". Font 0: characters 32-126, 128 (the line-editor cursor) and 129-138 (digits
// of one width), height at most 9. Font 1: characters 32-126, height 13. Glyphs 0-31 width 0.
// A font chunk must stay under 32 KB.
struct FgFont {
    int height;
    uint8_t widths[256];
    FgBytes glyphs[256];
};
using FgFontProvider = void (*)(const FgSet &set, FgFont fonts[2]);

// ---- 8 x 8 tiles
// Row order: pixels[y * 8 + x]. Exactly 72; tiles 0-7 frame a text window (corners and edges:
// top-left, top, top-right, left, right, bottom-left, bottom, bottom-right).
struct FgTile {
    uint8_t pixels[64];
};
using FgTileProvider = void (*)(const FgSet &set, std::vector<FgTile> &tiles);

// ---- Levels
// Two planes of 64 x 64 words, row-major (index y * 64 + x): plane 0 walls, doors and floor,
// plane 1 objects. Delivers 10 * set.episodes levels; level i goes into map slot i
// (episode * 10 + level index). The name (at most 19 characters) is kept in the map header.
struct FgLevel {
    std::string name;
    uint16_t planes[2][64 * 64];
};
using FgLevelProvider = void (*)(const FgSet &set, std::vector<FgLevel> &levels);

// ---- Sound effects
// FG_EFFECTCOUNT (87) of each, in effect-number order. A PC-speaker effect needs at least one data
// byte. An AdLib effect needs at least one step; instrument bytes 6 and 7 (the sustain/release
// registers) must not both be 0; the block's low 3 bits are the octave. Steps play at 140 per
// second; a non-zero step is the low 8 bits of the frequency number, 0 is silence.
struct FgPcSound {
    uint16_t priority;
    FgBytes data;
};
struct FgAdlibSound {
    uint16_t priority;
    uint8_t instrument[16];
    uint8_t block;
    FgBytes steps;
};
using FgEffectProvider = void (*)(const FgSet &set, std::vector<FgPcSound> &pc, std::vector<FgAdlibSound> &adlib);

// ---- Digitized sounds
// Unsigned 8-bit mono samples at 7042 Hz, at least one. Exactly FG_DIGICOUNT (46), indices 0-45.
struct FgDigiSound {
    FgBytes samples;
};
using FgDigiProvider = void (*)(const FgSet &set, std::vector<FgDigiSound> &sounds);

// ---- Songs
// OPL register writes; `delay` is in music ticks of 1/700 s to the next event. Exactly
// FG_SONGCOUNT (27), each with at least one event and at most 16383 events. Songs leave melodic
// channel 0 alone (effects use it) and set up their own instruments near their start.
struct FgOplEvent {
    uint8_t reg;
    uint8_t value;
    uint16_t delay;
};
struct FgSong {
    std::vector<FgOplEvent> events;
};
using FgSongProvider = void (*)(const FgSet &set, std::vector<FgSong> &songs);

// ---- Demos
// The whole demo chunk: map number byte (a slot the set holds), u16 total length (4 + 3k, k >= 1),
// a 0 byte, then k passes of (buttons, turn, move). Exactly FG_DEMOCOUNT (4). The levels of the set
// are passed in, since a demo replays exactly only on the maps it was recorded on.
struct FgDemo {
    FgBytes bytes;
};
using FgDemoProvider = void (*)(const FgSet &set, const std::vector<FgLevel> &levels, std::vector<FgDemo> &demos);

// ---- End texts
// One text per episode of the set (set.episodes), as its author wrote it in the caret markup of
// the end-text pages (src/menus/textlayout.h), 7-bit characters only, with the pictures of ^G
// and ^T named by their full-edition chunks (6 and above). `source` names the text in messages.
// The builder compiles each for the edition (texts/endtexts.h): it renumbers the pictures, checks
// every command and lays out every page, and names the source and line of whatever it refuses.
struct FgEndText {
    std::string source;
    std::string text;
};
using FgEndTextProvider = void (*)(const FgSet &set, std::vector<FgEndText> &texts);

struct FgProviders {
    FgWallProvider walls;
    FgSpriteProvider sprites;
    FgPictureProvider pictures;
    FgFontProvider fonts;
    FgTileProvider tiles;
    FgLevelProvider levels;
    FgEffectProvider effects;
    FgDigiProvider digisounds;
    FgSongProvider songs;
    FgDemoProvider demos;
    FgEndTextProvider endtexts;
};

// The providers the forge uses (providers.cpp).
extern const FgProviders fgProviders;

// The placeholders: simple content that meets every rule above (fg_placeholder_<kind>.cpp).
void FG_PlaceholderDemos(const FgSet &set, const std::vector<FgLevel> &levels, std::vector<FgDemo> &demos);
