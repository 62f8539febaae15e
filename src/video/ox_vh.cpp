// Pictures and presentation: turns the built-in sign-on picture into the planar layout and
// presents the draw buffer; owns the text colours.
#include "video/ox_vh.h"

#include "frame/bk_main.h"
#include "video/ox_signon.h"
#include "video/ox_vl.h"

#include <cstdlib>
#include <cstring>

uint8_t inkcolour;
uint8_t papercolour = 15;

void VH_Present()
{
    SDL_BlitSurface(drawBuffer, NULL, videoSurface, NULL);
    SDL_Flip(videoSurface);
}

void VH_MakePlanar()
{
    uint8_t *copy = (uint8_t *)malloc(sizeof signon);
    if (!copy)
        BK_OUT_OF_MEMORY();
    memcpy(copy, signon, sizeof signon);
    uint8_t *dest = signon;
    for (int plane = 0; plane < 4; plane++)
        for (size_t i = plane; i < sizeof signon; i += 4)
            *dest++ = copy[i];
    free(copy);
}
