// Surfaces for the browser: plain memory, 8-bit with a palette as the program draws. The screen is
// offered in 32-bit RGBA, the canvas's own layout: the program's present converts what changed
// straight into it, and the canvas takes the one rectangle around what changed. An 8-bit screen
// (asked for with --bits 8) stands for one with a hardware palette: every present converts what
// changed to RGBA through its physical palette, and a change of that palette converts and shows
// the whole frame.
#include "platform/web/web_sdl.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// RGBA pixels lie in memory as the canvas wants them: red, green, blue, alpha.
constexpr Uint32 OPAQUE = 0xFF000000;
// The screen's pixel format: {palette, bits, bytes, losses R G B A, shifts R G B A, masks R G B A,
// colour key, alpha}.
const SDL_PixelFormat RGBA = {nullptr, 32, 4, 0, 0, 0, 0, 0, 8, 16, 24, 0xFF, 0xFF00, 0xFF0000, OPAQUE, 0, 255};

struct surfacestore {
    SDL_Surface surface;
    SDL_PixelFormat format;
    SDL_Palette palette;
    SDL_Color colours[256];
    SDL_Color physical[256];  // the video surface's shown colours
};

SDL_Surface *video;
uint8_t *rgbaFrame;  // what the canvas takes: the video surface itself at 32 bits
bool cursorShown = true;
char errorText[128];

surfacestore *StoreOf(SDL_Surface *surface)
{
    return reinterpret_cast<surfacestore *>(surface);
}

// A surface over `pixels` rows of `pitch` bytes, which stay the caller's; over its own when null.
// 8 bits with a palette, or 32 in RGBA.
SDL_Surface *NewSurface(Uint32 flags, int width, int height, int depth, void *pixels, int pitch)
{
    const int bytes = depth / 8;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || (depth != 8 && depth != 32) ||
        (pixels && pitch < width * bytes)) {
        SDL_SetError("Unsupported surface %ix%ix%i: the browser has 8-bit and 32-bit surfaces only", width, height,
                     depth);
        return nullptr;
    }
    auto *store = static_cast<surfacestore *>(calloc(1, sizeof(surfacestore)));
    if (pixels) {
        flags |= SDL_PREALLOC;
    } else {
        pitch = (width * bytes + 3) & ~3;
        pixels = calloc((size_t)pitch, (size_t)height);
    }
    if (!store || !pixels) {
        free(store);
        if (!(flags & SDL_PREALLOC))
            free(pixels);
        SDL_SetError("Out of memory");
        return nullptr;
    }
    store->palette.ncolors = 256;
    store->palette.colors = store->colours;
    SDL_PixelFormat &f = store->format;
    if (depth == 32) {
        f = RGBA;
    } else {
        f.palette = &store->palette;
        f.BitsPerPixel = 8;
        f.BytesPerPixel = 1;
        f.Rloss = f.Gloss = f.Bloss = f.Aloss = 8;
        f.alpha = 255;
    }
    SDL_Surface &s = store->surface;
    s.flags = flags;
    s.format = &f;
    s.w = width;
    s.h = height;
    s.pitch = (Uint16)pitch;
    s.pixels = pixels;
    s.clip_rect = SDL_Rect{0, 0, (Uint16)width, (Uint16)height};
    s.refcount = 1;
    return &s;
}

void FreeSurface(SDL_Surface *surface)
{
    if (!surface)
        return;
    if (!(surface->flags & SDL_PREALLOC))
        free(surface->pixels);
    free(StoreOf(surface));
}

// Clips `rect` (whole surface when null) to the surface's clip rectangle; false when nothing is left.
bool ClipTo(const SDL_Surface *surface, const SDL_Rect *rect, int *x, int *y, int *w, int *h)
{
    int x0 = rect ? rect->x : 0, y0 = rect ? rect->y : 0;
    int x1 = rect ? x0 + rect->w : surface->w, y1 = rect ? y0 + rect->h : surface->h;
    const SDL_Rect &c = surface->clip_rect;
    if (x0 < c.x)
        x0 = c.x;
    if (y0 < c.y)
        y0 = c.y;
    if (x1 > c.x + c.w)
        x1 = c.x + c.w;
    if (y1 > c.y + c.h)
        y1 = c.y + c.h;
    *x = x0;
    *y = y0;
    *w = x1 - x0;
    *h = y1 - y0;
    return *w > 0 && *h > 0;
}

uint8_t *Pixel(SDL_Surface *surface, int x, int y)
{
    return static_cast<uint8_t *>(surface->pixels) + (size_t)y * surface->pitch +
           (size_t)x * surface->format->BytesPerPixel;
}

// Converts a rectangle of the video surface into the frame through the shown palette.
void ConvertRect(const Uint32 table[256], int x, int y, int w, int h)
{
    for (int row = y; row < y + h; row++) {
        const uint8_t *in = Pixel(video, x, row);
        Uint32 *out = reinterpret_cast<Uint32 *>(rgbaFrame) + (size_t)row * video->w + x;
        for (int i = 0; i < w; i++)
            out[i] = table[in[i]];
    }
}

void ShownTable(Uint32 table[256])
{
    const SDL_Color *colours = StoreOf(video)->physical;
    for (int i = 0; i < 256; i++)
        table[i] = colours[i].r | (Uint32)colours[i].g << 8 | (Uint32)colours[i].b << 16 | OPAQUE;
}

// Hands the canvas the one rectangle around `count` rectangles of the frame (all of it when rects
// is null; none when they are empty), converted again first on an 8-bit screen, then lets the page
// paint and take input, so that a loop that presents without sleeping does not hold the page.
void Present(const SDL_Rect *rects, int count)
{
    const bool indexed = video->format->BitsPerPixel == 8;
    Uint32 table[256];
    if (indexed)
        ShownTable(table);
    int left = 0, top = 0, right = video->w, bottom = video->h;
    if (!rects) {
        if (indexed)
            ConvertRect(table, 0, 0, video->w, video->h);
    } else {
        left = video->w;
        top = video->h;
        right = bottom = 0;
        for (int i = 0; i < count; i++) {
            int x, y, w, h;
            if (!ClipTo(video, &rects[i], &x, &y, &w, &h))
                continue;
            if (indexed)
                ConvertRect(table, x, y, w, h);
            left = x < left ? x : left;
            top = y < top ? y : top;
            right = x + w > right ? x + w : right;
            bottom = y + h > bottom ? y + h : bottom;
        }
    }
    if (right <= left || bottom <= top)
        left = top = right = bottom = 0;
    pfw_present(rgbaFrame, video->w, video->h, left, top, right - left, bottom - top);
    PFW_Yield(0);
}

} // namespace

extern "C" {

char *SDL_GetError(void)
{
    return errorText;
}

void SDL_SetError(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vsnprintf(errorText, sizeof errorText, fmt, args);
    va_end(args);
}

const SDL_VideoInfo *SDL_GetVideoInfo(void)
{
    static SDL_PixelFormat format = RGBA;
    static SDL_VideoInfo info;
    info.wm_available = 1;
    info.vfmt = video ? video->format : &format;
    info.current_w = video ? video->w : 0;
    info.current_h = video ? video->h : 0;
    return &info;
}

SDL_Surface *SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    // No flip chain: the canvas shows whatever was handed over last.
    SDL_Surface *surface =
        NewSurface(flags & ~(SDL_DOUBLEBUF | SDL_HWSURFACE), width, height, bpp == 8 ? 8 : 32, nullptr, 0);
    if (!surface)
        return nullptr;
    uint8_t *frame = static_cast<uint8_t *>(surface->pixels);
    if (bpp == 8)
        frame = static_cast<uint8_t *>(calloc((size_t)width * height, 4));
    if (!frame) {
        FreeSurface(surface);
        SDL_SetError("Out of memory");
        return nullptr;
    }
    if (video && video->format->BitsPerPixel == 8)
        free(rgbaFrame);
    FreeSurface(video);
    video = surface;
    rgbaFrame = frame;
    pfw_canvas_size(width, height);
    return video;
}

SDL_Surface *SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32, Uint32, Uint32, Uint32)
{
    return NewSurface(flags, width, height, depth, nullptr, 0);
}

SDL_Surface *SDL_CreateRGBSurfaceFrom(void *pixels, int width, int height, int depth, int pitch, Uint32, Uint32,
                                      Uint32, Uint32)
{
    if (!pixels) {
        SDL_SetError("SDL_CreateRGBSurfaceFrom: no pixels");
        return nullptr;
    }
    return NewSurface(0, width, height, depth, pixels, pitch);
}

void SDL_FreeSurface(SDL_Surface *surface)
{
    if (surface == video)
        return;
    FreeSurface(surface);
}

int SDL_SetPalette(SDL_Surface *surface, int flags, SDL_Color *colors, int firstcolor, int ncolors)
{
    if (!surface || firstcolor < 0 || ncolors < 0 || firstcolor + ncolors > 256)
        return 0;
    surfacestore *store = StoreOf(surface);
    if (flags & SDL_LOGPAL)
        memcpy(store->colours + firstcolor, colors, (size_t)ncolors * sizeof *colors);
    if (flags & SDL_PHYSPAL) {
        memcpy(store->physical + firstcolor, colors, (size_t)ncolors * sizeof *colors);
        if (surface == video)
            Present(nullptr, 0);
    }
    return 1;
}

int SDL_SetColors(SDL_Surface *surface, SDL_Color *colors, int firstcolor, int ncolors)
{
    return SDL_SetPalette(surface, SDL_LOGPAL | SDL_PHYSPAL, colors, firstcolor, ncolors);
}

Uint32 SDL_MapRGB(const SDL_PixelFormat *const format, const Uint8 r, const Uint8 g, const Uint8 b)
{
    if (!format->palette)
        return (Uint32)r << format->Rshift | (Uint32)g << format->Gshift | (Uint32)b << format->Bshift | format->Amask;
    // The nearest colour of the palette.
    const SDL_Color *c = format->palette->colors;
    Uint32 best = 0, bestDistance = ~0u;
    for (int i = 0; i < format->palette->ncolors; i++) {
        const int dr = c[i].r - r, dg = c[i].g - g, db = c[i].b - b;
        const Uint32 d = (Uint32)(dr * dr + dg * dg + db * db);
        if (d < bestDistance) {
            bestDistance = d;
            best = (Uint32)i;
        }
    }
    return best;
}

int SDL_LockSurface(SDL_Surface *surface)
{
    surface->locked++;
    return 0;
}

void SDL_UnlockSurface(SDL_Surface *surface)
{
    if (surface->locked)
        surface->locked--;
}

int SDL_FillRect(SDL_Surface *dst, SDL_Rect *dstrect, Uint32 color)
{
    int x, y, w, h;
    if (!ClipTo(dst, dstrect, &x, &y, &w, &h))
        return 0;
    for (int row = 0; row < h; row++)
        memset(Pixel(dst, x, y + row), (int)(color & 0xFF), (size_t)w);
    return 0;
}

int SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect)
{
    if (!src || !dst) {
        SDL_SetError("SDL_UpperBlit: passed a NULL surface");
        return -1;
    }
    int sx = srcrect ? srcrect->x : 0, sy = srcrect ? srcrect->y : 0;
    int w = srcrect ? srcrect->w : src->w, h = srcrect ? srcrect->h : src->h;
    int dx = dstrect ? dstrect->x : 0, dy = dstrect ? dstrect->y : 0;
    // Clip against the source, then against the destination's clip rectangle.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (sx + w > src->w)
        w = src->w - sx;
    if (sy + h > src->h)
        h = src->h - sy;
    const SDL_Rect &c = dst->clip_rect;
    if (dx < c.x) {
        w -= c.x - dx;
        sx += c.x - dx;
        dx = c.x;
    }
    if (dy < c.y) {
        h -= c.y - dy;
        sy += c.y - dy;
        dy = c.y;
    }
    if (dx + w > c.x + c.w)
        w = c.x + c.w - dx;
    if (dy + h > c.y + c.h)
        h = c.y + c.h - dy;
    if (dstrect) {
        dstrect->x = (Sint16)dx;
        dstrect->y = (Sint16)dy;
        dstrect->w = (Uint16)(w > 0 ? w : 0);
        dstrect->h = (Uint16)(h > 0 ? h : 0);
    }
    if (w <= 0 || h <= 0)
        return 0;
    // Indices are kept: the program gives all its surfaces one palette.
    for (int row = 0; row < h; row++)
        memmove(Pixel(dst, dx, dy + row), Pixel(src, sx, sy + row), (size_t)w);
    return 0;
}

int SDL_SaveBMP_RW(SDL_Surface *surface, SDL_RWops *dst, int freedst)
{
    // A bottom-up bitmap with the 256 colours of the surface's palette, rows padded to 4 bytes.
    const uint32_t rowBytes = ((uint32_t)surface->w + 3) & ~3u;
    const uint32_t headerBytes = 14 + 40 + 256 * 4, imageBytes = rowBytes * (uint32_t)surface->h;
    uint8_t header[14 + 40] = {'B', 'M'};
    auto put = [&header](int at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; i++)
            header[at + i] = (uint8_t)(value >> 8 * i);
    };
    put(2, headerBytes + imageBytes, 4);
    put(10, headerBytes, 4);
    put(14, 40, 4);
    put(18, (uint32_t)surface->w, 4);
    put(22, (uint32_t)surface->h, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(34, imageBytes, 4);
    put(38, 2835, 4);  // 72 dots an inch
    put(42, 2835, 4);
    put(46, 256, 4);
    uint8_t colours[256 * 4] = {};
    const SDL_Color *palette = surface->format->palette->colors;
    for (int i = 0; i < 256; i++) {
        colours[4 * i] = palette[i].b;
        colours[4 * i + 1] = palette[i].g;
        colours[4 * i + 2] = palette[i].r;
    }
    bool written = SDL_RWwrite(dst, header, sizeof header, 1) == 1 && SDL_RWwrite(dst, colours, sizeof colours, 1) == 1;
    const uint8_t padding[3] = {};
    for (int y = surface->h - 1; written && y >= 0; y--) {
        written = SDL_RWwrite(dst, Pixel(surface, 0, y), surface->w, 1) == 1 &&
                  (rowBytes == (uint32_t)surface->w ||
                   SDL_RWwrite(dst, padding, (int)(rowBytes - (uint32_t)surface->w), 1) == 1);
    }
    if (freedst && SDL_RWclose(dst) != 0)
        written = false;
    if (!written)
        SDL_SetError("Could not write the bitmap");
    return written ? 0 : -1;
}

void SDL_UpdateRects(SDL_Surface *screen, int numrects, SDL_Rect *rects)
{
    if (screen == video && rects && numrects > 0)
        Present(rects, numrects);
}

int SDL_Flip(SDL_Surface *screen)
{
    if (screen == video)
        Present(nullptr, 0);
    return 0;
}

void SDL_WM_SetCaption(const char *title, const char *)
{
    if (title)
        pfw_set_title(title);
}

int SDL_ShowCursor(int toggle)
{
    const int was = cursorShown ? SDL_ENABLE : SDL_DISABLE;
    if (toggle == SDL_ENABLE || toggle == SDL_DISABLE) {
        cursorShown = toggle == SDL_ENABLE;
        pfw_show_cursor(cursorShown);
    }
    return was;
}

} // extern "C"
