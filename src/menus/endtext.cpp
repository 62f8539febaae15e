// The end-text pages: the screen as the layout engine's device, the page browser and the end of
// an episode. The browser keeps no table of where pages start: the layout leaves the reading
// position on the next page's header, and paging back searches backwards for headers.
//
// A ^T wait can be cut short by a key or button, and the page's later waits are then skipped:
// a text may hold thousands of them, and the player must always be able to get through.
#include "menus/endtext.h"

#include "input/input_manager.h"
#include "menus/panel.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "resources/audio_archive.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "sound/sound_manager.h"
#include "video/design.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"

#include <algorithm>

static bool timedskipped;

static bool IsPicture(int32_t chunk)
{
    return chunk >= FIRSTPICCHUNK && chunk < FIRSTPICCHUNK + PICCOUNT;
}

static bool ScreenLoad(void *, int32_t chunk)
{
    if (!IsPicture(chunk))
        return false;
    CA_LoadGrChunk(chunk);
    return grchunks[chunk] != nullptr;
}

static bool ScreenSize(void *, int32_t chunk, int32_t *width, int32_t *height)
{
    if (!IsPicture(chunk) || !grchunks[chunk])
        return false;
    const pictabletype size = VH_PictureSize(chunk);
    *width = size.width;
    *height = size.height;
    return true;
}

// The part of a rectangle that lies on the page; false when none does.
static bool ClipToPage(int32_t &x, int32_t &y, int32_t &width, int32_t &height, int32_t &skipx, int32_t &skipy)
{
    const int32_t left = std::max(x, 0), top = std::max(y, 0);
    const int32_t right = std::min(x + width, LAYOUTWIDTH), bottom = std::min(y + height, LAYOUTHEIGHT);
    if (left >= right || top >= bottom)
        return false;
    skipx = left - x;
    skipy = top - y;
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
    return true;
}

static void ScreenPicture(void *, int32_t chunk, int32_t x, int32_t y)
{
    const pictabletype size = VH_PictureSize(chunk);
    int32_t width = size.width, height = size.height, skipx, skipy;
    if (!ClipToPage(x, y, width, height, skipx, skipy))
        return;
    VL_MemToScreenScaledCoord(grchunks[chunk], size.width, size.height, skipx, skipy, VL_DesignX(x), VL_DesignY(y),
                              width, height);
}

static void ScreenBar(void *, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t colour)
{
    int32_t skipx, skipy;
    if (ClipToPage(x, y, width, height, skipx, skipy))
        VH_Bar(x, y, width, height, colour);
}

static int32_t ScreenMeasure(void *, const char *word)
{
    uint16_t width, height;
    VH_MeasurePropString(word, &width, &height);
    return width;
}

static void ScreenPrint(void *, const char *text, int32_t x, int32_t y, uint8_t colour)
{
    // The pen is 16 bits wide; nothing placed beyond the page could show anyway.
    if (x >= LAYOUTWIDTH || y >= LAYOUTHEIGHT)
        return;
    penx = static_cast<uint16_t>(x);
    peny = static_cast<uint16_t>(y);
    inkcolour = colour;
    VH_DrawPropString(text);
}

static void ScreenPresent(void *)
{
    VH_Present();
}

static void ScreenPause(void *, int32_t tics)
{
    if (timedskipped)
        return;
    const uint32_t ms = static_cast<uint32_t>(tics) * 100 / 7;
    const uint32_t start = PF_GetTicks();
    IN_BeginAck();
    while (PF_GetTicks() - start < ms) {
        if (IN_PollAck()) {
            timedskipped = true;
            return;
        }
        PF_Delay(5);
    }
}

const layoutdevice screenlayout = {
    {ENDFRAMETOPPIC, ENDFRAMELEFTPIC, ENDFRAMERIGHTPIC, ENDFRAMEBOTTOMPIC},
    nullptr,
    ScreenLoad,
    ScreenSize,
    ScreenPicture,
    ScreenBar,
    ScreenMeasure,
    ScreenPrint,
    ScreenPresent,
    ScreenPause,
};

static uint32_t TicsNow()
{
    return PF_GetTicks() * 7 / 100;
}

// After a page turn: until the controls are let go, or for PAGEREPEAT tics while they are held.
// Button 0 turns pages too, so it holds the wait like a direction does.
static void WaitForRelease()
{
    const uint32_t start = TicsNow();
    ctlrec control;
    do {
        PF_Delay(5);
        MN_ReadControls(&control);
    } while (TicsNow() - start < PAGEREPEAT && (control.dir != CTL_NONE || control.button[0]));
}

// The direction the player asks for: the controls' own, else button 0 and the paging keys.
static int32_t PageDirection(const ctlrec &control)
{
    int32_t dir = control.dir;
    if (dir == CTL_NORTH || dir == CTL_SOUTH)
        return dir;
    if (control.button[0])
        dir = CTL_SOUTH;
    switch (lastkey) {
    case SDLK_RETURN:
    case SDLK_DOWN:
    case SDLK_RIGHT:
    case SDLK_PAGEDOWN:
        return CTL_SOUTH;
    case SDLK_UP:
    case SDLK_LEFT:
    case SDLK_PAGEUP:
        return CTL_NORTH;
    default:
        return dir;
    }
}

static void LaidOut(bool laidOut)
{
    if (!laidOut)
        PF_Fatal("%s", layouterror);
}

void BrowsePages(const uint8_t *text, uint32_t length)
{
    const int32_t savedfont = curfont;
    curfont = 0;
    CA_LoadGrChunk(FONTCHUNK);
    VL_SurroundDesign(true);
    VH_Bar(0, 0, LAYOUTWIDTH, LAYOUTHEIGHT, LAYOUTPAPER);
    LaidOut(LayoutOpen(&screenlayout, text, length));

    bool newpage = true, first = true;
    for (;;) {
        if (newpage) {
            newpage = false;
            timedskipped = false;
            LaidOut(PageLayout());
            VH_Present();
            if (first) {
                VL_FadeUp(10);
                first = false;
            }
            // The press that cut a picture's wait short must not turn the page as well.
            if (timedskipped)
                MN_WaitControlsUp();
        }

        PF_Delay(5);
        lastkey = 0;
        ctlrec control;
        MN_ReadControls(&control);
        const int32_t dir = PageDirection(control);
        if (dir == CTL_NORTH || dir == CTL_WEST) {
            newpage = LayoutPreviousPage();
            WaitForRelease();
        } else if (dir == CTL_EAST || dir == CTL_SOUTH) {
            newpage = shownpage < totalpages;
            WaitForRelease();
        }
        if (lastkey == SDLK_ESCAPE || control.button[1])
            break;
    }
    IN_ResetKeys();
    curfont = savedfont;
}

void ShowEpisodeText()
{
    SD_HaltDigitized();
    const int32_t episode = gamerec.episode;
    if (episode < 0 || episode >= ENDTEXTCOUNT)
        PF_Fatal("ShowEpisodeText: No episode %d", episode);
    const int32_t chunk = ENDTEXTCHUNK + episode;
    CA_LoadGrChunk(chunk);
    if (!grchunks[chunk])
        PF_Fatal("ShowEpisodeText: The end text of episode %d (chunk %d) is missing", episode + 1, chunk);
    BrowsePages(grchunks[chunk], grchunksizes[chunk]);
    CA_DropGrChunk(chunk);

    VL_FadeDown(0, 30);
    inkcolour = 0;
    papercolour = 15;
    IN_ResetKeys();
    if (mouseavailable && mousegrabbed)
        IN_RecenterMouse();
    // The sound manager plays its own copy of a song, so the victory song may go on playing
    // after its chunk is gone, until the next screen starts its own.
    if (menusong >= 0 && menusong < SONGCOUNT && audiochunks[MUSICCHUNK + menusong])
        CA_DropAudioChunk(MUSICCHUNK + menusong);
}
