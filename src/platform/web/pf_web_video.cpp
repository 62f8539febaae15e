// Surfaces for the browser: plain memory, 8-bit with a palette or 32-bit RGBA. Blits and fills are
// byte copies; a blit from an 8-bit surface onto a 32-bit one converts through the source's palette
// with one 256-entry table, so presenting a frame costs one conversion of the draw buffer and one
// hand-over of the video surface to the canvas at SDL_Flip. An 8-bit video surface stands for a
// screen with a hardware palette: its flip converts through its physical palette, and a change of
// that palette shows at once.
#include "platform/web/pf_web.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// 32-bit pixels lie in memory as the canvas wants them: red, green, blue, alpha.
constexpr Uint32 RMASK = 0x000000FF, GMASK = 0x0000FF00, BMASK = 0x00FF0000, AMASK = 0xFF000000;

struct surfacestore {
    SDL_Surface surface;
    SDL_PixelFormat format;
    SDL_Palette palette;
    SDL_Color colours[256];
    SDL_Color physical[256];  // the video surface's shown colours when it is 8-bit
};

SDL_Surface *video;
uint8_t *rgbaFrame;  // the converted frame of an 8-bit video surface
bool cursorShown = true;
char errorText[128];

surfacestore *StoreOf(SDL_Surface *surface)
{
    return reinterpret_cast<surfacestore *>(surface);
}

uint8_t MaskShift(Uint32 mask)
{
    uint8_t shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return shift;
}

SDL_Surface *NewSurface(Uint32 flags, int width, int height, int depth)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || (depth != 8 && depth != 32)) {
        SDL_SetError("Unsupported surface %ix%ix%i", width, height, depth);
        return nullptr;
    }
    auto *store = static_cast<surfacestore *>(calloc(1, sizeof(surfacestore)));
    const int bytes = depth / 8;
    const int pitch = (width * bytes + 3) & ~3;
    void *pixels = calloc((size_t)pitch, (size_t)height);
    if (!store || !pixels) {
        free(store);
        free(pixels);
        SDL_SetError("Out of memory");
        return nullptr;
    }
    SDL_PixelFormat &f = store->format;
    f.BitsPerPixel = (Uint8)depth;
    f.BytesPerPixel = (Uint8)bytes;
    f.alpha = 255;
    if (depth == 8) {
        store->palette.ncolors = 256;
        store->palette.colors = store->colours;
        f.palette = &store->palette;
        f.Rloss = f.Gloss = f.Bloss = f.Aloss = 8;
    } else {
        f.Rmask = RMASK;
        f.Gmask = GMASK;
        f.Bmask = BMASK;
        f.Amask = AMASK;
        f.Rshift = MaskShift(RMASK);
        f.Gshift = MaskShift(GMASK);
        f.Bshift = MaskShift(BMASK);
        f.Ashift = MaskShift(AMASK);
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
    return static_cast<uint8_t *>(surface->pixels) + (size_t)y * surface->pitch + (size_t)x * surface->format->BytesPerPixel;
}

void PaletteTable(const SDL_Color *colours, Uint32 table[256])
{
    for (int i = 0; i < 256; i++)
        table[i] = colours[i].r | (Uint32)colours[i].g << 8 | (Uint32)colours[i].b << 16 | AMASK;
}

void ConvertRows(const uint8_t *src, int srcPitch, uint8_t *dest, int destPitch, int w, int h, const Uint32 table[256])
{
    for (int row = 0; row < h; row++, src += srcPitch, dest += destPitch) {
        Uint32 *out = reinterpret_cast<Uint32 *>(dest);
        for (int i = 0; i < w; i++)
            out[i] = table[src[i]];
    }
}

void PresentVideo()
{
    if (!video)
        return;
    if (video->format->BitsPerPixel == 32) {
        pfw_present(static_cast<const uint8_t *>(video->pixels), video->w, video->h);
        return;
    }
    Uint32 table[256];
    PaletteTable(StoreOf(video)->physical, table);
    ConvertRows(static_cast<const uint8_t *>(video->pixels), video->pitch, rgbaFrame, video->w * 4, video->w,
                video->h, table);
    pfw_present(rgbaFrame, video->w, video->h);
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
    // The page's canvas holds 32-bit colour.
    static SDL_PixelFormat format = {nullptr, 32, 4, 0, 0, 0, 0, 0, 8, 16, 24, RMASK, GMASK, BMASK, AMASK, 0, 255};
    static SDL_VideoInfo info;
    info.wm_available = 1;
    info.vfmt = &format;
    info.current_w = video ? video->w : 0;
    info.current_h = video ? video->h : 0;
    return &info;
}

SDL_Surface *SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    const int depth = bpp == 8 ? 8 : 32;
    // No flip chain: the canvas shows whatever was handed over last.
    SDL_Surface *surface = NewSurface(flags & ~(SDL_DOUBLEBUF | SDL_HWSURFACE), width, height, depth);
    if (!surface)
        return nullptr;
    uint8_t *frame = nullptr;
    if (depth == 8) {
        frame = static_cast<uint8_t *>(malloc((size_t)width * height * 4));
        if (!frame) {
            FreeSurface(surface);
            SDL_SetError("Out of memory");
            return nullptr;
        }
    }
    FreeSurface(video);
    free(rgbaFrame);
    video = surface;
    rgbaFrame = frame;
    pfw_canvas_size(width, height);
    return video;
}

SDL_Surface *SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32, Uint32, Uint32, Uint32)
{
    return NewSurface(flags, width, height, depth);
}

void SDL_FreeSurface(SDL_Surface *surface)
{
    if (surface == video)
        return;
    FreeSurface(surface);
}

int SDL_SetPalette(SDL_Surface *surface, int flags, SDL_Color *colors, int firstcolor, int ncolors)
{
    if (!surface || !surface->format->palette || firstcolor < 0 || ncolors < 0 || firstcolor + ncolors > 256)
        return 0;
    surfacestore *store = StoreOf(surface);
    if (flags & SDL_LOGPAL)
        memcpy(store->colours + firstcolor, colors, (size_t)ncolors * sizeof *colors);
    if (flags & SDL_PHYSPAL) {
        memcpy(store->physical + firstcolor, colors, (size_t)ncolors * sizeof *colors);
        if (surface == video)
            PresentVideo();
    }
    return 1;
}

int SDL_SetColors(SDL_Surface *surface, SDL_Color *colors, int firstcolor, int ncolors)
{
    return SDL_SetPalette(surface, SDL_LOGPAL | SDL_PHYSPAL, colors, firstcolor, ncolors);
}

Uint32 SDL_MapRGB(const SDL_PixelFormat *const format, const Uint8 r, const Uint8 g, const Uint8 b)
{
    if (format->BitsPerPixel == 32)
        return r | (Uint32)g << 8 | (Uint32)b << 16 | AMASK;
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
    for (int row = 0; row < h; row++) {
        uint8_t *p = Pixel(dst, x, y + row);
        if (dst->format->BitsPerPixel == 8) {
            memset(p, (int)(color & 0xFF), (size_t)w);
        } else {
            Uint32 *q = reinterpret_cast<Uint32 *>(p);
            for (int i = 0; i < w; i++)
                q[i] = color;
        }
    }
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

    const int srcBits = src->format->BitsPerPixel, dstBits = dst->format->BitsPerPixel;
    if (srcBits == 8 && dstBits == 32) {
        Uint32 table[256];
        PaletteTable(src->format->palette->colors, table);
        ConvertRows(Pixel(src, sx, sy), src->pitch, Pixel(dst, dx, dy), dst->pitch, w, h, table);
        return 0;
    }
    if (srcBits != dstBits) {
        SDL_SetError("Unsupported blit from %i to %i bits", srcBits, dstBits);
        return -1;
    }
    // 8-bit onto 8-bit keeps the indices: the program gives all its 8-bit surfaces one palette.
    const size_t rowBytes = (size_t)w * src->format->BytesPerPixel;
    for (int row = 0; row < h; row++)
        memmove(Pixel(dst, dx, dy + row), Pixel(src, sx, sy + row), rowBytes);
    return 0;
}

int SDL_Flip(SDL_Surface *screen)
{
    if (screen != video)
        return 0;
    PresentVideo();
    // A loop that presents without sleeping still lets the page paint and take input.
    PFW_Yield(0);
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
