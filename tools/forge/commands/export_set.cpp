// What --export writes beyond the art: the sounds, the maps as pictures, and contents.txt, one line
// for every page, map, graphics chunk and audio chunk of the set, saying what the program takes it
// for, where it lies and how large it is.
#include "commands.h"

#include <algorithm>
#include <cstdio>

#include "audio/digitized.h"
#include "audio/effects.h"
#include "audio/music.h"
#include "bytes.h"

namespace {

// A page's kind follows from its place alone: wall pages first, the last eight of them door pages,
// then sprites from spriteStart, sounds from soundStart and, as the very last page, the sound
// list.
void ListPages(const FgLoadedSet &set, std::string &out)
{
    const uint32_t n = (uint32_t)set.pages.size();
    out += FG_Format("vswap.%s: %u pages: walls and doors 0-%u, sprites %u-%u, sounds %u-%u, sound list %u\n", set.set.ext,
                  n, set.spriteStart - 1, set.spriteStart, set.soundStart - 1, set.soundStart, n - 2, n - 1);
    // Leads from a page back to the sound that uses it, -1 for none. A sound's firstPage counts
    // from soundStart, not from the start of the file; where two sounds share a page, the later
    // one is named.
    std::vector<int> soundOf(n, -1);
    for (size_t d = 0; d < set.digis.size(); d++)
        for (uint32_t p = 0; p < set.digis[d].pageCount; p++)
            soundOf[set.soundStart + set.digis[d].firstPage + p] = (int)d;
    for (uint32_t i = 0; i < n; i++) {
        const FgLoadedPage &page = set.pages[i];
        std::string what;
        // Comparing i + 8 with spriteStart keeps the unsigned arithmetic from going below zero
        // when there are fewer than eight wall pages. With spriteStart 106, pages 98-105 are door
        // pages 0-7, and page 5 belongs to wall code 5 / 2 + 1 = 3.
        if (i < set.spriteStart)
            what = i + 8 >= set.spriteStart ? FG_Format("door page %u", i + 8 - set.spriteStart) : FG_Format("wall page, code %u", i / 2 + 1);
        else if (i < set.soundStart)
            what = FG_Format("sprite %u", i - set.spriteStart);
        else if (i + 1 < n)
            what = soundOf[i] >= 0 ? FG_Format("digitized sound %d", soundOf[i]) : std::string("sound page of no sound");
        else
            what = FG_Format("sound list, %zu sounds", set.digis.size());
        if (page.present)
            out += FG_Format("  page %u: %s, %u bytes at %u\n", i, what.c_str(), page.size, page.offset);
        else
            out += FG_Format("  page %u: %s, sparse\n", i, what.c_str());
    }
    for (size_t d = 0; d < set.digis.size(); d++) {
        const char *name = FG_DigiName((int)d);
        out += FG_Format("  digitized sound %zu \"%s\": %u bytes in pages %u-%u\n", d, name ? name : "", set.digis[d].length,
                      set.soundStart + set.digis[d].firstPage, set.soundStart + set.digis[d].firstPage + set.digis[d].pageCount - 1);
    }
}

void ListMaps(const FgLoadedSet &set, std::string &out)
{
    out += FG_Format("gamemaps.%s: run tag 0x%04X\n", set.set.ext, set.rlewtag);
    for (size_t slot = 0; slot < set.maps.size(); slot++) {
        const FgLoadedMap &map = set.maps[slot];
        // Empty slots are left out but still counted, so the slot, episode and level numbers
        // printed for the others stay true.
        if (!map.present)
            continue;
        // The header holds the planes' 32-bit file offsets at bytes 0 and 4 and their 16-bit
        // stored sizes at bytes 12 and 14. Slot 23 prints as episode 3 level 4.
        const uint8_t *h = &set.files.gamemaps[map.header];
        out += FG_Format("  map %zu (episode %zu level %zu) \"%s\": header at %u, plane 0 %u bytes at %u, plane 1 %u bytes at %u\n",
                      slot, slot / 10 + 1, slot % 10 + 1, map.name.c_str(), map.header, FG_Get16(h + 12), FG_Get32(h),
                      FG_Get16(h + 14), FG_Get32(h + 4));
    }
}

void ListGraphics(const FgLoadedSet &set, std::string &out)
{
    const FgGfxNumbering &n = set.numbering;
    out += FG_Format("vgagraph.%s: %zu chunks, numbered for the %s edition\n", set.set.ext, set.grstarts.size() - 1,
                  set.set.share ? "one-episode" : "full");
    // The last entry of grstarts only marks where the last chunk ends, so the loop stops one short
    // of it.
    for (int c = 0; c + 1 < (int)set.grstarts.size(); c++) {
        std::string what;
        if (c == 0)
            what = "picture sizes";
        else if (c < 3)
            what = FG_Format("font %d", c - 1);
        else if (c < 3 + n.picCount)
            what = "picture";
        else if (c == n.tile8Chunk)
            what = "8 x 8 tiles";
        else if (c >= n.demoChunk && c < n.demoChunk + FG_DEMOCOUNT)
            what = FG_Format("demo %d", c - n.demoChunk);
        else if (c >= n.endTextChunk && c < n.endTextChunk + 6)
            what = FG_Format("end text of episode %d", c - n.endTextChunk + 1);
        else
            what = "unused";
        uint32_t start, end;
        if (!FG_LoadedChunkSpan(set, c, start, end)) {
            out += FG_Format("  chunk %d: %s, absent\n", c, what.c_str());
            continue;
        }
        std::string error;
        int w = 0, h = 0;
        FgBytes bytes;
        // A chunk numbered as a picture that can't be read as one falls through to the plain
        // decode and is then listed by its decoded size. The error text is dropped: a damaged
        // chunk is marked in its line and doesn't end the listing.
        if (c >= 3 && c < 3 + n.picCount && FG_LoadedPicture(set, c, w, h, bytes, error))
            what += FG_Format(" %d x %d", w, h);
        else if (FG_LoadedChunk(set, c, bytes, error))
            what += FG_Format(", %zu bytes decoded", bytes.size());
        else
            what += ", does not decode";
        out += FG_Format("  chunk %d: %s, %u bytes stored at %u\n", c, what.c_str(), end - start, start);
    }
}

void ListAudio(const FgLoadedSet &set, std::string &out)
{
    const int count = (int)set.audiostarts.size() - 1;
    out += FG_Format("audiot.%s: %d chunks\n", set.set.ext, count);
    for (int c = 0; c < count; c++) {
        std::string what;
        const char *name = nullptr;
        // The bounds are tested in rising order, so each branch needs just its upper one. The
        // PC-speaker and AdLib forms of an effect share one name, hence the chunk base taken off
        // before the lookup.
        if (c < ADLIBSOUNDCHUNK)
            what = FG_Format("PC-speaker effect %d", c), name = FG_SoundName(c);
        else if (c < STARTDIGISOUNDS)
            what = FG_Format("AdLib effect %d", c - ADLIBSOUNDCHUNK), name = FG_SoundName(c - ADLIBSOUNDCHUNK);
        else if (c < MUSICCHUNK)
            what = FG_Format("digitized-effect slot %d (not read)", c - STARTDIGISOUNDS);
        else if (c < MUSICCHUNK + SONGCOUNT)
            what = FG_Format("song %d", c - MUSICCHUNK), name = FG_SongName(c - MUSICCHUNK);
        else
            what = "not read";
        if (name)
            what += FG_Format(" \"%s\"", name);
        FgBytes bytes;
        if (FG_LoadedAudioChunk(set, c, bytes))
            out += FG_Format("  chunk %d: %s, %zu bytes at %u\n", c, what.c_str(), bytes.size(), set.audiostarts[(size_t)c]);
        else
            out += FG_Format("  chunk %d: %s, lies outside the file\n", c, what.c_str());
    }
}

}  // namespace

// The List functions append to one string and put what they find wrong into its text, so writing
// the finished file is the one step here that reports failure.
bool FG_WriteListing(const FgLoadedSet &set, const std::string &outdir, std::string &error)
{
    std::string out = FG_Format("data set %s in %s: %d episode%s\n", set.set.ext, set.dir.c_str(), set.set.episodes,
                             set.set.episodes > 1 ? "s" : "");
    ListPages(set, out);
    ListMaps(set, out);
    ListGraphics(set, out);
    ListAudio(set, out);
    const std::string path = outdir + "/contents.txt";
    if (FG_WriteFile(path, FgBytes(out.begin(), out.end())))
        return true;
    error = "can't write " + path;
    return false;
}

bool FG_ExportBeyondArt(const std::string &dir, const std::string &outdir)
{
    FgLoadedSet set;
    std::string error;
    // The || chain runs the steps in order and stops at the first that fails, with its reason in
    // error. The set has to be loaded before the rest; files written by earlier steps are not
    // removed here.
    if (!FG_LoadSet(dir, set, error) || !FG_ExportSounds(set, outdir, error) || !FG_ExportMaps(set, outdir, error) ||
        !FG_ExportTiledMaps(set, outdir, error) || !FG_WriteListing(set, outdir, error)) {
        fprintf(stderr, "brakmoor-forge: %s\n", error.c_str());
        return false;
    }
    // set.maps has entries for empty slots too, so its size would overstate the count.
    const size_t maps = (size_t)std::count_if(set.maps.begin(), set.maps.end(), [](const FgLoadedMap &m) { return m.present; });
    printf("exported %d effect, %zu digitized sound and %d song WAV files, %zu maps and contents.txt to %s\n",
           SOUNDCOUNT, set.digis.size(), SONGCOUNT, maps, outdir.c_str());
    printf("exported the %zu maps as Tiled maps (map-NN.tmx, marks in tiles/) to %s\n", maps, outdir.c_str());
    return true;
}
