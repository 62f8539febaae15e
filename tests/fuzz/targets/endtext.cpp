// End texts: any bytes laid out page by page on the screen as the page browser lays them out, with
// the forged set's font and pictures, then paged back to the first page. A damaged text may be
// refused with its message; a read outside the text or the row tables is a sanitizer's finding.
#include "fuzz/harness.h"

#include <cstdlib>
#include <cstring>

#include "menus/endtext.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "video/pictures.h"

namespace {

layoutdevice device;

// Showing the page and a picture's wait change nothing the layout reads, and only cost time; a
// text may ask for thousands of them.
void NoPresent(void *) {}
void NoPause(void *, int32_t) {}

void Init()
{
    FZ_StartProgram();
    device = screenlayout;
    device.present = NoPresent;
    device.pause = NoPause;
    curfont = 0;
    CA_LoadGrChunk(FONTCHUNK);
}

void Run(const uint8_t *data, size_t size)
{
    // A copy of exactly the input's length, so that the sanitizer sees a read past its end.
    uint8_t *text = static_cast<uint8_t *>(std::malloc(size ? size : 1));
    std::memcpy(text, data, size);
    if (!LayoutEveryPage(&device, text, static_cast<uint32_t>(size), nullptr))
        while (LayoutPreviousPage() && PageLayout()) {
        }
    std::free(text);
}

}  // namespace

extern const fuzztarget fuzz_endtext = {"endtext", Init, Run};
