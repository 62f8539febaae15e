// The art set as the data-set builder's providers of walls, sprites, pictures, fonts and tiles.
// A provider cannot return an error, so when the art inputs cannot be read it says why on
// standard error and delivers nothing, which the builder then rejects.
#include "art/providers.h"

#include "art/art.h"

#include <cstdio>

namespace {

void Report(const std::string &error) { std::fprintf(stderr, "brakmoor-forge: art: %s\n", error.c_str()); }

}  // namespace

void ART_ProvideWalls(const FgSet &, std::vector<FgImage64> &walls) {
    walls.assign(ART_WALL_PAGES + ART_DOOR_PAGES, FgImage64{});
    std::string error;
    ArtWall w;
    for (int p = 0; p < ART_WALL_PAGES + ART_DOOR_PAGES; p++) {
        bool ok = p < ART_WALL_PAGES ? ART_WallPage(p, &w, &error) : ART_DoorPage(p - ART_WALL_PAGES, &w, &error);
        if (!ok) {
            Report(error);
            walls.clear();
            return;
        }
        std::copy(w.px, w.px + 4096, walls[p].pixels);
    }
}

void ART_ProvideSprites(const FgSet &, std::vector<FgSprite> &sprites) {
    sprites.assign(ART_SPRITES, FgSprite{});
    std::string error;
    ArtSprite s;
    for (int n = 0; n < ART_SPRITES; n++) {
        if (!ART_Sprite(n, &s, &error)) {
            Report(error);
            sprites.clear();
            return;
        }
        // The clear colour is one the sprite does not use; a sprite cannot use all 256.
        bool used[256] = {};
        for (int i = 0; i < 4096; i++)
            if (s.solid[i]) used[s.px[i]] = true;
        int clear = 255;
        while (used[clear]) clear--;
        FgSprite &out = sprites[n];
        out.transparent = uint8_t(clear);
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) out.pixels[x * 64 + y] = s.solid[y * 64 + x] ? s.px[y * 64 + x] : uint8_t(clear);
    }
}

void ART_ProvidePictures(const FgSet &set, std::vector<FgPicture> &pictures) {
    int count = set.share ? ART_PICS_SHARE : ART_PICS_FULL;
    pictures.assign(count, FgPicture{});
    std::string error;
    for (int p = 0; p < count; p++) {
        ArtPicture pic;
        if (!ART_Picture(p, set.share, &pic, &error)) {
            Report(error);
            pictures.clear();
            return;
        }
        pictures[p].width = pic.w;
        pictures[p].height = pic.h;
        pictures[p].pixels = pic.px;
    }
}

void ART_ProvideFonts(const FgSet &, FgFont fonts[2]) {
    std::string error;
    for (int f = 0; f < 2; f++) {
        ArtFont font;
        fonts[f] = FgFont{};
        if (!ART_Font(f, &font, &error)) {
            Report(error);
            return;
        }
        fonts[f].height = font.height;
        for (int c = 0; c < 256; c++) {
            fonts[f].widths[c] = font.width[c];
            fonts[f].glyphs[c] = font.glyph[c];
        }
    }
}

void ART_ProvideTiles(const FgSet &, std::vector<FgTile> &tiles) {
    tiles.assign(ART_TILES, FgTile{});
    std::string error;
    for (int t = 0; t < ART_TILES; t++) {
        ArtTile tile;
        if (!ART_Tile(t, &tile, &error)) {
            Report(error);
            tiles.clear();
            return;
        }
        std::copy(tile.px, tile.px + 64, tiles[t].pixels);
    }
}
