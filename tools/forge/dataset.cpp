// The data-set builder.
#include "dataset.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "formats/audio_archive.h"
#include "formats/graphics_archive.h"
#include "formats/map_archive.h"
#include "formats/pagefile.h"
#include "resources/graphics_chunks.h"
#include "texts/endtexts.h"

// Turns content from the providers into the eight data files of a set, in three steps that share
// one FgSet. FG_ParseSet fills that set from the two names, FG_BuildDataSet runs the four static
// builders over it and fills FgDataFiles in memory, and FG_WriteDataSet puts the finished buffers
// on disk. Each builder asks a provider for one kind of content, checks counts and sizes, and only
// then encodes it. The levels fetched for the maps are handed on to the graphics step, which needs
// them for the demos. A failing check ends the run with its message in error.
bool FG_ParseSet(const std::string &name, const std::string &edition, FgSet &set, std::string &error)
{
    if (name == "bk6")
        set = {"bk6", 6, false};
    else if (name == "bk3")
        set = {"bk3", 3, false};
    else if (name == "bk1")
        set = {"bk1", 1, false};
    else
        return FG_Fail(error, "unknown data set \"%s\" (bk1, bk3 or bk6)", name.c_str());
    // The edition is checked after the name because the share edition depends on the episode
    // count. When this part fails, set is already filled, so callers must go by the return value.
    if (edition == "share") {
        if (set.episodes != 1)
            return FG_Fail(error, "the one-episode edition reads only bk1, not %s", name.c_str());
        set.share = true;
    } else if (edition != "full") {
        return FG_Fail(error, "unknown edition \"%s\" (full or share)", edition.c_str());
    }
    return true;
}

// Pages go out in a fixed order: walls, sprites, sound pages, then the sound info page. The counts
// are checked before anything is encoded, since the start numbers given to FG_WritePageFile are
// computed from them.
static bool BuildPageFile(const FgSet &set, const FgProviders &providers, FgBytes &vswap, std::string &error)
{
    std::vector<FgImage64> walls;
    providers.walls(set, walls);
    // The limits follow from two pages per code plus 8 door pages: 22 codes give 2 * 22 + 8 = 52,
    // and 63 codes give 2 * 63 + 8 = 134.
    if (walls.size() < 52 || walls.size() > 134)
        return FG_Fail(error, "walls: %zu pages, a set needs 52 to 134 (two per wall code up to 22-63, then 8 door pages)",
                    walls.size());
    std::vector<FgSprite> sprites;
    providers.sprites(set, sprites);
    if (sprites.size() != (size_t)FG_SPRITECOUNT)
        return FG_Fail(error, "sprites: %zu, a set needs exactly %d", sprites.size(), FG_SPRITECOUNT);
    std::vector<FgDigiSound> sounds;
    providers.digisounds(set, sounds);
    if (sounds.size() != (size_t)FG_DIGICOUNT)
        return FG_Fail(error, "digitized sounds: %zu, a set needs exactly %d", sounds.size(), FG_DIGICOUNT);
    // Looked at before paging, so that the message can still name the sound by its index.
    for (size_t i = 0; i < sounds.size(); i++)
        if (sounds[i].samples.empty())
            return FG_Fail(error, "digitized sound %zu has no samples", i);

    std::vector<FgPage> pages;
    for (const FgImage64 &wall : walls)
        pages.push_back({true, FgBytes(wall.pixels, wall.pixels + sizeof wall.pixels)});
    for (size_t i = 0; i < sprites.size(); i++) {
        FgBytes page = FG_EncodeSprite(sprites[i]);
        // The largest sprite that passes is 32767 bytes.
        if (page.size() >= 32768)
            return FG_Fail(error, "sprite %zu encodes to %zu bytes, more than a sprite page may hold", i, page.size());
        pages.push_back({true, std::move(page)});
    }
    FgPage info;
    FG_DigiPages(sounds, FG_SOUNDPAGESIZE, pages, info);
    // The info page is pushed after FG_DigiPages has run, which makes it the last page of the
    // file.
    pages.push_back(std::move(info));
    // Tested only now so that the info page counts towards the limit too.
    if (pages.size() > 65535)
        return FG_Fail(error, "the page file would hold %zu pages, at most 65535 fit", pages.size());
    // Sprites start right behind the walls and sounds right behind the sprites. With 134 walls the
    // first sprite is page 134. Pushing pages in another order above would make both numbers
    // wrong.
    vswap = FG_WritePageFile(pages, (uint32_t)walls.size(), (uint32_t)(walls.size() + sprites.size()));
    return true;
}

// Compresses two planes per level into the map archive. The levels are also an output:
// FG_BuildDataSet passes them on to BuildGraphics.
static bool BuildMaps(const FgSet &set, const FgProviders &providers, std::vector<FgLevel> &levels, FgBytes &maphead,
                      FgBytes &gamemaps, std::string &error)
{
    providers.levels(set, levels);
    // Ten maps per episode, so bk3 needs 30 and bk6 needs 60.
    if (levels.size() != (size_t)set.episodes * 10)
        return FG_Fail(error, "levels: %zu, set %s needs %d", levels.size(), set.ext, set.episodes * 10);
    // One tag serves the whole archive. It is chosen from all levels before the first plane is
    // compressed, and the same value must reach both FG_CompressPlane and FG_WriteMapArchive.
    const uint16_t tag = FG_ChooseRunTag(levels);
    // Level i takes slot i and slots past the last level are left as constructed. FG_MAPSLOTS must
    // be at least 60, because bk6 fills slots 0 to 59.
    std::vector<FgMapSlot> slots(FG_MAPSLOTS);
    for (size_t i = 0; i < levels.size(); i++) {
        if (levels[i].name.size() > 19)
            return FG_Fail(error, "level %zu: name \"%s\" is longer than 19 characters", i, levels[i].name.c_str());
        slots[i].present = true;
        slots[i].name = levels[i].name;
        for (int p = 0; p < 2; p++) {
            slots[i].planes[p] = FG_CompressPlane(levels[i].planes[p], tag);
            // The compressed length has to fit in 16 bits, so 65535 bytes is the most a plane may
            // take.
            if (slots[i].planes[p].size() > 0xFFFF)
                return FG_Fail(error, "level %zu: plane %d compresses to %zu bytes, more than a map header can give", i, p,
                            slots[i].planes[p].size());
        }
    }
    FG_WriteMapArchive(slots, tag, maphead, gamemaps);
    return true;
}

// Takes a chunk number in the full edition's numbering and lets FG_PicChunk map it to the edition
// being built. The index is not range-checked here, so the picture count must have been verified
// first.
static bool CheckPicture(const FgSet &set, const std::vector<FgPicture> &pictures, int fullChunk, int width, int height,
                         std::string &error)
{
    // Pictures start at chunk 3, after the size table and the two fonts, so picture index and
    // chunk number differ by 3. The message adds the 3 back.
    const int p = FG_PicChunk(set, fullChunk) - 3;
    if (pictures[(size_t)p].width != width || pictures[(size_t)p].height != height)
        return FG_Fail(error, "picture chunk %d is %d x %d, it must be %d x %d", p + 3, pictures[(size_t)p].width,
                    pictures[(size_t)p].height, width, height);
    return true;
}

static bool CheckFont(int index, const FgFont &font, std::string &error)
{
    if (font.height <= 0 || font.height > 255)
        return FG_Fail(error, "font %d: height %d", index, font.height);
    // The fixed part of a font chunk as FG_EncodeFont lays it out: a 2-byte height, 256 offsets of
    // 2 bytes and 256 widths, 770 bytes in all. An 8 x 13 font with 95 glyphs comes to 770 + 95 *
    // 104 = 10650. Keep the two in step.
    size_t total = 2 + 512 + 256;
    for (int c = 0; c < 256; c++) {
        // A character without a picture passes with width 0 and no bytes.
        if (font.glyphs[c].size() != (size_t)font.widths[c] * (size_t)font.height)
            return FG_Fail(error, "font %d: glyph %d holds %zu bytes, width %d x height %d needs %d", index, c,
                        font.glyphs[c].size(), font.widths[c], font.height, font.widths[c] * font.height);
        total += font.glyphs[c].size();
    }
    if (total >= 32768)
        return FG_Fail(error, "font %d: %zu bytes, a font chunk must stay under 32 KB", index, total);
    return true;
}

// Fills the chunk table by number: 0 is the picture size table, 1 and 2 the fonts, 3 onwards the
// pictures, then tiles, demos and end texts where FG_Numbering puts them. Pictures and fonts come
// before the end texts, which are compiled against both.
static bool BuildGraphics(const FgSet &set, const FgProviders &providers, const std::vector<FgLevel> &levels,
                          FgDataFiles &files, std::string &error)
{
    const FgGfxNumbering n = FG_Numbering(set.share);
    // Chunks start out absent, and a number that nothing below fills stays so in the archive.
    std::vector<FgGrChunk> chunks((size_t)n.numChunks);

    std::vector<FgPicture> pictures;
    providers.pictures(set, pictures);
    if (pictures.size() != (size_t)n.picCount)
        return FG_Fail(error, "pictures: %zu, the %s edition needs %d", pictures.size(), set.share ? "one-episode" : "full",
                    n.picCount);
    // Collects width and height of each picture, 4 bytes apiece in picture order. It becomes chunk
    // 0 once the loop has seen them all.
    FgBytes sizes;
    for (size_t p = 0; p < pictures.size(); p++) {
        const FgPicture &pic = pictures[p];
        // FG_Planarize deals each row out to four planes of width / 4 bytes, so other widths would
        // not divide evenly. It also reads width * height pixels without checking, which the last
        // condition guarantees are there.
        if (pic.width <= 0 || pic.height <= 0 || pic.width % 4 || pic.width > 320 || pic.height > 200 ||
            pic.pixels.size() != (size_t)pic.width * (size_t)pic.height)
            return FG_Fail(error, "picture chunk %zu: %d x %d with %zu pixels (width a multiple of 4, at most 320 x 200)",
                        p + 3, pic.width, pic.height, pic.pixels.size());
        FG_Put16(sizes, (uint32_t)pic.width);
        FG_Put16(sizes, (uint32_t)pic.height);
        chunks[3 + p] = {true, true, FG_Planarize(pic.pixels.data(), pic.width, pic.height)};
    }
    // The chain stops at the first failure, so error keeps the message of that picture.
    if (!CheckPicture(set, pictures, gfx_full::STATUSBARPIC, 320, 40, error) ||
        !CheckPicture(set, pictures, gfx_full::TITLEPIC, 320, 200, error) ||
        !CheckPicture(set, pictures, gfx_full::CREDITSPIC, 320, 200, error))
        return false;
    chunks[0] = {true, true, sizes};

    FgFont fonts[2];
    providers.fonts(set, fonts);
    for (int f = 0; f < 2; f++) {
        if (!CheckFont(f, fonts[f], error))
            return false;
        chunks[1 + (size_t)f] = {true, true, FG_EncodeFont(fonts[f])};
    }

    std::vector<FgTile> tiles;
    providers.tiles(set, tiles);
    if (tiles.size() != (size_t)FG_TILECOUNT)
        return FG_Fail(error, "tiles: %zu, a set needs exactly %d", tiles.size(), FG_TILECOUNT);
    FgBytes tileBytes;
    // All tiles share a single chunk, 64 bytes each in tile order.
    for (const FgTile &tile : tiles)
        FG_Append(tileBytes, FG_Planarize(tile.pixels, 8, 8));
    chunks[(size_t)n.tile8Chunk] = {true, false, tileBytes};

    std::vector<FgDemo> demos;
    providers.demos(set, levels, demos);
    if (demos.size() != (size_t)FG_DEMOCOUNT)
        return FG_Fail(error, "demos: %zu, a set needs exactly %d", demos.size(), FG_DEMOCOUNT);
    for (size_t d = 0; d < demos.size(); d++) {
        const FgBytes &demo = demos[d].bytes;
        // Four header bytes plus one pass of 3 bytes make 7. This must come before the reads of
        // bytes 0 to 3 below.
        if (demo.size() < 7)
            return FG_Fail(error, "demo %zu: %zu bytes, too short for a header and one pass", d, demo.size());
        const uint32_t length = FG_Get16(&demo[1]);
        // Byte 0 is the map index and bytes 1 and 2 hold the length, which includes the header. A
        // length of 10 means two passes, since (10 - 4) / 3 = 2, while 11 is refused. The length
        // may be smaller than the buffer, and the whole buffer is stored either way.
        if (demo[0] >= levels.size() || length < 7 || (length - 4) % 3 || length > demo.size() || demo[3] != 0)
            return FG_Fail(error, "demo %zu: map %d, length %u in %zu bytes (map of the set, length 4 + 3k, k >= 1)", d,
                        demo[0], length, demo.size());
        chunks[(size_t)n.demoChunk + d] = {true, true, demo};
    }

    std::vector<FgEndText> texts;
    providers.endtexts(set, texts);
    if (texts.size() != (size_t)set.episodes)
        return FG_Fail(error, "end texts: %zu, set %s needs %d", texts.size(), set.ext, set.episodes);
    for (size_t e = 0; e < texts.size(); e++) {
        std::string text, problem;
        // The compiler's own message lands in problem, so that the episode, counted from 1, can be
        // put in front of it.
        if (!TXT_CompileEndText(set, texts[e], fonts[0], pictures, text, problem))
            return FG_Fail(error, "end text of episode %zu: %s", e + 1, problem.c_str());
        chunks[(size_t)n.endTextChunk + e] = {true, true, FgBytes(text.begin(), text.end())};
    }

    FG_WriteGraphicsArchive(chunks, (size_t)FG_GraphicsOffsetCount(set), files.vgadict, files.vgahead, files.vgagraph);
    // The coded size is known only after writing. A size of exactly 0xFFFFFF fails as well,
    // because that value marks an absent chunk in the offset table.
    if (files.vgagraph.size() >= 0xFFFFFF)
        return FG_Fail(error, "the graphics chunks take %zu bytes, more than 3-byte offsets reach", files.vgagraph.size());
    return true;
}

// Lays out the audio chunks in four runs: PC-speaker effects, AdLib effects, an equally long run
// of empty chunks, then songs. Song s therefore sits at chunk 3 * FG_EFFECTCOUNT + s.
static bool BuildAudio(const FgSet &set, const FgProviders &providers, FgDataFiles &files, std::string &error)
{
    std::vector<FgPcSound> pc;
    std::vector<FgAdlibSound> adlib;
    providers.effects(set, pc, adlib);
    if (pc.size() != (size_t)FG_EFFECTCOUNT || adlib.size() != (size_t)FG_EFFECTCOUNT)
        return FG_Fail(error, "sound effects: %zu PC-speaker and %zu AdLib, a set needs %d of each", pc.size(), adlib.size(),
                    FG_EFFECTCOUNT);
    std::vector<FgSong> songs;
    providers.songs(set, songs);
    if (songs.size() != (size_t)FG_SONGCOUNT)
        return FG_Fail(error, "songs: %zu, a set needs exactly %d", songs.size(), FG_SONGCOUNT);

    std::vector<FgBytes> chunks;
    for (size_t i = 0; i < pc.size(); i++) {
        if (pc[i].data.empty())
            return FG_Fail(error, "PC-speaker effect %zu has no data", i);
        chunks.push_back(FG_PcSoundChunk(pc[i]));
    }
    for (size_t i = 0; i < adlib.size(); i++) {
        if (adlib[i].steps.empty())
            return FG_Fail(error, "AdLib effect %zu has no steps", i);
        if (!adlib[i].instrument[6] && !adlib[i].instrument[7])
            return FG_Fail(error, "AdLib effect %zu: instrument bytes 6 and 7 are both 0", i);
        chunks.push_back(FG_AdlibSoundChunk(adlib[i]));
    }
    // The empty run adds no bytes to audiot but keeps the song numbers in place. Without it each
    // song would move down by FG_EFFECTCOUNT.
    chunks.resize(chunks.size() + FG_EFFECTCOUNT);
    for (size_t s = 0; s < songs.size(); s++) {
        // A song's length field is 16 bits and counts 4 bytes per event: 16383 * 4 = 65532 fits,
        // 16384 * 4 = 65536 does not.
        if (songs[s].events.empty() || songs[s].events.size() > 16383)
            return FG_Fail(error, "song %zu: %zu events (1 to 16383)", s, songs[s].events.size());
        chunks.push_back(FG_SongChunk(songs[s]));
    }
    FG_WriteAudioArchive(chunks, files.audiohed, files.audiot);
    return true;
}

// The builders run left to right and stop at the first failure. BuildMaps must precede
// BuildGraphics because it fills levels. After a failure, files may hold the results of the steps
// that succeeded.
bool FG_BuildDataSet(const FgSet &set, const FgProviders &providers, FgDataFiles &files, std::string &error)
{
    std::vector<FgLevel> levels;
    return BuildPageFile(set, providers, files.vswap, error) &&
           BuildMaps(set, providers, levels, files.maphead, files.gamemaps, error) &&
           BuildGraphics(set, providers, levels, files, error) && BuildAudio(set, providers, files, error);
}

bool FG_WriteDataSet(const FgSet &set, const FgDataFiles &files, const std::string &dir, std::string &error)
{
    struct stat info;
    if (stat(dir.c_str(), &info) != 0) {
        std::string path;
        // Creates the missing directories from the outermost inwards. The loop runs one past the
        // last character so that the final component is handled too: "a/b" tries "a" at i = 1 and
        // "a/b" at i = 3. A leading slash is skipped, as it would give an empty path.
        for (size_t i = 0; i <= dir.size(); i++) {
            if (i == dir.size() || (dir[i] == '/' && i > 0)) {
                path = dir.substr(0, i);
                if (stat(path.c_str(), &info) != 0 && mkdir(path.c_str(), 0777) != 0)
                    return FG_Fail(error, "cannot create directory %s: %s", path.c_str(), strerror(errno));
            }
        }
    } else if (!S_ISDIR(info.st_mode)) {
        return FG_Fail(error, "%s is not a directory", dir.c_str());
    }
    // The table only points into files, so no buffer is copied.
    const struct {
        const char *base;
        const FgBytes *bytes;
    } outputs[] = {{"vswap", &files.vswap},       {"maphead", &files.maphead},   {"gamemaps", &files.gamemaps},
                   {"vgadict", &files.vgadict},   {"vgahead", &files.vgahead},   {"vgagraph", &files.vgagraph},
                   {"audiohed", &files.audiohed}, {"audiot", &files.audiot}};
    for (const auto &output : outputs) {
        const std::string path = dir + "/" + output.base + "." + set.ext;
        // A failed write stops the loop and leaves the files written before it in place.
        if (!FG_WriteFile(path, *output.bytes))
            return FG_Fail(error, "cannot write %s: %s", path.c_str(), strerror(errno));
    }
    return true;
}
