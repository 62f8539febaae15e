// Each map of a data set as a Tiled map (map-NN.tmx) beside the export's images: a wall or door
// tile shows the export's own image of the page the game draws on its north and south faces, a
// static, the dead guard, a boss or a ghost the sprite the game first shows for it. An enemy's tile
// in tiles/ shows its standing (or, patrolling, first walking) sprite in the rotation that shows
// its facing to one looking at the map from the south, with an arrow for the facing and dots for
// the difficulty it waits for. What has no picture in the set gets a mark of tiles/: floor
// areas in dark greys, the secret exit's floor with a bright edge, ambush floor with a red eye, the
// player's start as a yellow arrow, patrol turns as blue ones, pushwalls a white frame, the
// victory tile a white cross and a code the game does not know magenta.
#include "commands.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "audio/music.h"
#include "commands/set_edit.h"
#include "formats/png_write.h"
#include "game/game_loop.h"
#include "levels/tiled_map.h"

namespace {

constexpr uint8_t BLUE = 9, RED = 12, MAGENTA = 13, YELLOW = 14, WHITE = 15;

// The rotation (of 8) that shows an actor facing 0 east, 1 north, 2 west or 3 south to a viewer
// south of it: facing the viewer is rotation 0, and each rotation turns the actor 45 degrees.
constexpr int ROTATION_OF_FACING[4] = {6, 4, 2, 0};

// Standing and first walking sprites of the enemies, by EnemyKind; dogs have no standing one.
constexpr int STAND_SPRITE[ENEMY_KINDS] = {50, 238, 138, 99, 187};
constexpr int WALK_SPRITE[ENEMY_KINDS] = {58, 246, 146, 99, 195};

int BossSprite(int code)
{
    switch (code) {
    case BOSS_GUN: return 296;
    case BOSS_GUN2: return 385;
    case BOSS_DART: return 307;
    case BOSS_DECOY: return 321;
    case BOSS_ARMOUR: return 334;
    case BOSS_ROCKET: return 360;
    default: return 396;
    }
}

// The sprite the game draws for an object code, or -1.
int ObjectSprite(int code)
{
    if (code >= CODE_STATIC_FIRST && code < CODE_STATIC_LAST)
        return code == CODE_STATIC_LAST - 1 ? 28 : 2 + code - CODE_STATIC_FIRST;
    const ActorCode a = ActorCodeOf(code);
    switch (a.cls) {
    case ACTOR_DEAD_GUARD: return 95;
    case ACTOR_GHOST: {
        static const int ghosts[4] = {288, 292, 290, 294};
        return ghosts[code - 224];
    }
    case ACTOR_BOSS: return BossSprite(code);
    case ACTOR_STANDING:
    case ACTOR_STANDING_DOG: return STAND_SPRITE[a.kind] + (a.kind == ENEMY_DOG ? 0 : ROTATION_OF_FACING[a.facing]);
    case ACTOR_PATROL: return WALK_SPRITE[a.kind] + ROTATION_OF_FACING[a.facing];
    case ACTOR_NONE: break;
    }
    return -1;
}

// The wall page the game draws for a plane-0 code on north and south faces, or -1.
int WallPage(const FgLoadedSet &set, int code)
{
    if (IsWallCode(code))
        return 2 * code - 2;
    if (!IsDoorCode(code))
        return -1;
    // The door pages close the wall pages: ordinary, (frames), elevator, locked.
    static const int fromEnd[6] = {8, 2, 2, 2, 2, 4};
    return (int)set.spriteStart - fromEnd[DoorLockOf(code)] + (DoorIsVertical(code) ? 1 : 0);
}

ExportImage Blank(bool clear)
{
    ExportImage im;
    im.w = im.h = 64;
    im.px.assign(4096, 0);
    if (clear)
        im.solid.assign(4096, 0);
    return im;
}

void Dot(ExportImage &im, int x, int y, uint8_t colour)
{
    if (x < 0 || y < 0 || x >= im.w || y >= im.h)
        return;
    im.px[(size_t)y * im.w + x] = colour;
    if (!im.solid.empty())
        im.solid[(size_t)y * im.w + x] = 1;
}

// An arrow towards `degrees` (0 east, counter-clockwise; y grows south), centred on (cx, cy) and
// `size` pixels long, drawn into `im`.
void DrawArrow(ExportImage &im, double cx, double cy, double size, double degrees, uint8_t colour)
{
    const double a = degrees * M_PI / 180, dx = std::cos(a), dy = -std::sin(a), k = size / 48;
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++) {
            // Along and across the arrow, from its centre, in the units of a 48-pixel arrow.
            const double u = ((x - cx) * dx + (y - cy) * dy) / k, v = (-(x - cx) * dy + (y - cy) * dx) / k;
            const bool shaft = u > -22 && u < 6 && std::fabs(v) < 4;
            const bool head = u >= 6 && u < 26 && std::fabs(v) < (26 - u) * 0.8;
            if (shaft || head)
                Dot(im, x, y, colour);
        }
}

ExportImage Arrow(double degrees, uint8_t colour)
{
    ExportImage im = Blank(true);
    DrawArrow(im, 31.5, 31.5, 48, degrees, colour);
    return im;
}

// An enemy's tile: its sprite, a yellow arrow in the upper left corner for its facing and, in the
// lower right, one white dot for each step of difficulty it waits for (none, 2 or 3).
ExportImage EnemyTile(const FgLoadedSet &set, int code)
{
    ExportImage im = Blank(true);
    uint8_t pixels[4096], solid[4096];
    std::string unused;
    if (FG_LoadedSprite(set, ObjectSprite(code), pixels, solid, unused))
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++)
                if (solid[x * 64 + y])
                    Dot(im, x, y, pixels[x * 64 + y]);
    const ActorCode a = ActorCodeOf(code);
    DrawArrow(im, 9, 9, 16, 90.0 * a.facing, YELLOW);
    const int dots = a.minDifficulty == 0 ? 1 : a.minDifficulty == 2 ? 2 : 3;
    for (int d = 0; d < dots; d++)
        for (int y = 56; y < 62; y++)
            for (int x = 0; x < 6; x++)
                Dot(im, 57 - 8 * d + x, y, x == 0 || y == 56 || x == 5 || y == 61 ? 0 : WHITE);
    return im;
}

ExportImage Frame(uint8_t colour, int width, bool cross)
{
    ExportImage im = Blank(true);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            const bool edge = x < width || y < width || x >= 64 - width || y >= 64 - width;
            const bool diagonal = cross && (std::abs(x - y) < width || std::abs(x + y - 63) < width);
            if (edge || diagonal)
                Dot(im, x, y, colour);
        }
    return im;
}

// The marks, by file name under tiles/.
std::vector<std::pair<std::string, ExportImage>> Marks()
{
    std::vector<std::pair<std::string, ExportImage>> marks;
    for (int area = 0; area < LV_AREAS; area++) {
        ExportImage im = Blank(false);
        std::fill(im.px.begin(), im.px.end(), (uint8_t)(31 - area % 6));   // the dark end of the grey ramp
        if (area == 0)
            for (int i = 0; i < 64; i++)
                for (int w = 0; w < 3; w++)
                    Dot(im, i, w, YELLOW), Dot(im, i, 63 - w, YELLOW), Dot(im, w, i, YELLOW), Dot(im, 63 - w, i, YELLOW);
        char name[32];
        snprintf(name, sizeof name, "floor-%02d.png", area);
        marks.emplace_back(name, im);
    }
    ExportImage ambush = Blank(false);
    std::fill(ambush.px.begin(), ambush.px.end(), (uint8_t)29);
    for (int y = 24; y < 40; y++)
        for (int x = 16; x < 48; x++)
            if ((x - 31.5) * (x - 31.5) / 256 + (y - 31.5) * (y - 31.5) / 64 < 1)
                Dot(ambush, x, y, RED);
    marks.emplace_back("ambush.png", ambush);
    static const char *const starts[4] = {"start-north.png", "start-east.png", "start-south.png", "start-west.png"};
    for (int d = 0; d < 4; d++)
        marks.emplace_back(starts[d], Arrow(90 - 90.0 * d, YELLOW));
    for (int d = 0; d < 8; d++)
        marks.emplace_back("turn-" + std::to_string(d) + ".png", Arrow(45.0 * d, BLUE));
    marks.emplace_back("pushwall.png", Frame(WHITE, 4, false));
    marks.emplace_back("victory.png", Frame(WHITE, 4, true));
    marks.emplace_back("invisible.png", Frame(29, 1, false));
    ExportImage unknown = Blank(false);
    std::fill(unknown.px.begin(), unknown.px.end(), MAGENTA);
    marks.emplace_back("unknown.png", unknown);
    return marks;
}

std::string TileImage(const FgLoadedSet &set, int plane, int code)
{
    char name[32];
    if (plane == 0) {
        const int page = WallPage(set, code);
        if (page >= 0 && (uint32_t)page < set.spriteStart && FG_LoadedPageBytes(set, (uint32_t)page)) {
            snprintf(name, sizeof name, "wall_%03d.png", page);
            return name;
        }
        if (IsFloorCode(code)) {
            snprintf(name, sizeof name, "tiles/floor-%02d.png", code - CODE_FLOOR_FIRST);
            return name;
        }
        return code == CODE_AMBUSH ? "tiles/ambush.png" : "tiles/unknown.png";
    }
    static const char *const starts[4] = {"north", "east", "south", "west"};
    if (code >= CODE_START_FIRST && code < CODE_START_FIRST + 4)
        return std::string("tiles/start-") + starts[code - CODE_START_FIRST] + ".png";
    if (code >= CODE_TURN_FIRST && code < CODE_TURN_FIRST + 8)
        return "tiles/turn-" + std::to_string(code - CODE_TURN_FIRST) + ".png";
    if (code == CODE_PUSHWALL)
        return "tiles/pushwall.png";
    if (code == CODE_VICTORY)
        return "tiles/victory.png";
    if (code == CODE_STATIC_LAST)
        return "tiles/invisible.png";
    const ActorClass cls = ActorCodeOf(code).cls;
    if (cls == ACTOR_STANDING || cls == ACTOR_STANDING_DOG || cls == ACTOR_PATROL)
        return "tiles/enemy-" + std::to_string(code) + ".png";
    const int sprite = ObjectSprite(code);
    if (sprite >= 0 && set.spriteStart + (uint32_t)sprite < set.soundStart &&
        FG_LoadedPageBytes(set, set.spriteStart + (uint32_t)sprite)) {
        snprintf(name, sizeof name, "sprite_%03d.png", sprite);
        return name;
    }
    return "tiles/unknown.png";
}

}  // namespace

bool FG_ExportTiledMaps(const FgLoadedSet &set, const std::string &outdir, std::string &error)
{
    std::error_code failed;
    std::filesystem::create_directories(outdir + "/tiles", failed);
    if (failed)
        return FG_Fail(error, "can't create %s/tiles", outdir.c_str());
    for (const auto &[name, image] : Marks())
        if (!EXP_WritePng(outdir + "/tiles/" + name, image, &error))
            return false;
    for (int code : LV_TileCodes(1)) {
        const ActorClass cls = ActorCodeOf(code).cls;
        if ((cls == ACTOR_STANDING || cls == ACTOR_STANDING_DOG || cls == ACTOR_PATROL) &&
            !EXP_WritePng(outdir + "/tiles/enemy-" + std::to_string(code) + ".png", EnemyTile(set, code), &error))
            return false;
    }
    const LvTileImage image = [&set](int plane, int code) { return TileImage(set, plane, code); };
    for (size_t slot = 0; slot < set.maps.size(); slot++) {
        if (!set.maps[slot].present)
            continue;
        const LvLevel level = FG_LevelOfMap(set, (int)slot, nullptr);
        const char *song = FG_SongName(levelmusic[slot]);
        const std::string tmx = LV_WriteTmx(level, image, {{"song", song ? song : std::to_string(levelmusic[slot])}});
        const std::string path = outdir + FG_Format("/map-%02zu.tmx", slot);
        if (!FG_WriteFile(path, FgBytes(tmx.begin(), tmx.end())))
            return FG_Fail(error, "can't write %s", path.c_str());
    }
    return true;
}
