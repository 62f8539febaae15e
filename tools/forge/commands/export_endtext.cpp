// The end-text pages of a data set as PNG (see commands.h), read through the forge's
// checked reader. A damaged picture is left out (a text that shows it is then refused by the
// layout); a damaged font ends the export, a damaged text chunk that text, each with a message.
#include <cstdio>
#include <filesystem>

#include "formats/png_write.h"
#include "bytes.h"
#include "commands.h"
#include "content.h"
#include "resources/graphics_chunks.h"
#include "texts/endtexts.h"

namespace {

constexpr int EXPORTSCALE = 2;

bool Fail(const std::string &message)
{
    std::fprintf(stderr, "brakmoor-forge: %s\n", message.c_str());
    return false;
}

// Font 0 as the forge holds fonts: height, then per character its width and glyph.
bool ReadFont(const FgLoadedSet &set, FgFont &font)
{
    FgBytes chunk;
    std::string error;
    if (!FG_LoadedChunk(set, 1, chunk, error))
        return Fail(error);
    if (chunk.size() < FONTGLYPHS)
        return Fail("font 0 is too short for its tables");
    font.height = int16_t(FG_Get16(&chunk[0]));
    if (font.height <= 0)
        return Fail("font 0 has no height");
    for (int c = 0; c < 256; c++) {
        const size_t at = FG_Get16(&chunk[FONTOFFSETS + 2 * size_t(c)]);
        font.widths[c] = chunk[FONTWIDTHS + size_t(c)];
        const size_t bytes = size_t(font.widths[c]) * size_t(font.height);
        if (at + bytes > chunk.size())
            return Fail("font 0: glyph " + std::to_string(c) + " runs past its chunk");
        font.glyphs[c].assign(chunk.begin() + long(at), chunk.begin() + long(at + bytes));
    }
    return true;
}

// The pictures in row order; a damaged one is left empty, so a text that shows it is refused.
void ReadPictures(const FgLoadedSet &set, std::vector<FgPicture> &pictures)
{
    pictures.assign(size_t(set.numbering.picCount), FgPicture{});
    for (int p = 0; p < set.numbering.picCount; p++) {
        FgPicture &picture = pictures[size_t(p)];
        std::string error;
        if (!FG_LoadedPicture(set, 3 + p, picture.width, picture.height, picture.pixels, error))
            picture = FgPicture{};
    }
}

// Where the page being laid out goes.
std::string exportDir;
int exportEpisode;
uint8_t pagePixels[LAYOUTWIDTH * LAYOUTHEIGHT];
bool pagesWritten;

void WritePage(void *)
{
    ExportImage image;
    image.w = LAYOUTWIDTH * EXPORTSCALE;
    image.h = LAYOUTHEIGHT * EXPORTSCALE;
    image.px.resize(size_t(image.w) * size_t(image.h));
    for (int y = 0; y < image.h; y++)
        for (int x = 0; x < image.w; x++)
            image.px[size_t(y) * size_t(image.w) + size_t(x)] =
                pagePixels[(y / EXPORTSCALE) * LAYOUTWIDTH + x / EXPORTSCALE];
    const std::string path =
        exportDir + "/endtext-" + std::to_string(exportEpisode) + "-" + std::to_string(shownpage) + ".png";
    std::string error;
    if (!EXP_WritePng(path, image, &error))
        pagesWritten = Fail(error);
}

}  // namespace

int TXT_ExportEndTexts(const std::string &dir, const std::string &outdir)
{
    FgLoadedSet loaded;
    std::string error;
    if (!FG_LoadSet(dir, loaded, error)) {
        Fail(error);
        return 1;
    }
    const FgSet &set = loaded.set;
    FgFont font;
    std::vector<FgPicture> pictures;
    if (!ReadFont(loaded, font))
        return 1;
    ReadPictures(loaded, pictures);

    std::error_code made;
    std::filesystem::create_directories(outdir, made);
    if (made) {
        Fail("can't create " + outdir);
        return 1;
    }
    exportDir = outdir;
    pagesWritten = true;
    bool sound = true;
    int pages = 0;
    TxtPage page = {&font, &pictures, pagePixels};
    const layoutdevice device = TXT_PageDevice(set, &page);
    for (int e = 0; e < set.episodes; e++) {
        FgBytes text;
        exportEpisode = e + 1;
        if (!FG_LoadedChunk(loaded, loaded.numbering.endTextChunk + e, text, error)) {
            sound = Fail(error);
            continue;
        }
        const char *problem = LayoutEveryPage(&device, text.data(), uint32_t(text.size()), WritePage);
        if (problem)
            sound = Fail("end text of episode " + std::to_string(e + 1) + ": " + problem);
        pages += shownpage;
    }
    if (!sound || !pagesWritten)
        return 1;
    std::printf("exported %d end-text pages to %s\n", pages, outdir.c_str());
    return 0;
}
