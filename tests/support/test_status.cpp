/*
 * Fills the graphics globals directly with solid latch surfaces and a two-coloured bar picture,
 * replacing what stood there, so that status-bar tests can tell by colour which piece was drawn
 * where.
 */
#include "support/test_status.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "video/pictures.h"
#include "video/screen.h"

void TestLatchSize(int k, int *width, int *height)
{
    if (k < 4) {
        *width = 48;
        *height = 24;
    } else if (k < 7) {
        *width = 16;
        *height = 16;
    } else if (k < 18) {
        *width = 8;
        *height = 16;
    } else {
        *width = 24;
        *height = 32;
    }
}

void InstallTestStatusBar()
{
    for (int k = 0; k < LATCHPICCOUNT; k++) {
        SDL_Surface *&latch = latchsurfaces[2 + k];
        if (latch)
            SDL_FreeSurface(latch);
        int w, h;
        TestLatchSize(k, &w, &h);
        latch = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
        SDL_SetColors(latch, basePalette, 0, 256);
        SDL_FillRect(latch, nullptr, (Uint32)(TEST_LATCH_COLOUR + k));
    }

    // A table that exists already is kept, with the sizes of the other pictures in it.
    if (!picsizes)
        picsizes = (pictabletype *)calloc(PICCOUNT, sizeof *picsizes);
    picsizes[STATUSBARPIC - FIRSTPICCHUNK] = {320, 40};
    free(grchunks[STATUSBARPIC]);
    // Planar layout: plane x % 4 holds column x / 4 of every row.
    uint8_t *picture = (uint8_t *)malloc(320 * 40);
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 320; x++) {
            // The first inside pixel, (9, 4), goes to plane 1, column 2: 1 * 3200 + 4 * 80 + 2 =
            // byte 3522.
            const bool frame = x < 9 || x >= 311 || y < 4 || y >= 37;
            picture[(x % 4) * 80 * 40 + y * 80 + x / 4] = frame ? TEST_BAR_FRAME : TEST_BAR_INSIDE;
        }
    grchunks[STATUSBARPIC] = picture;
    grchunksizes[STATUSBARPIC] = 320 * 40;
}
