// The cheat and debug keys.
//
// The combinations are looked at on every pass the play loop checks its keys; each one whose keys
// are all held at the same moment runs, shows its message in a message box in the menu font and
// waits for a key. The debug keys are a table scanned in order: the first key held decides, except
// the level-end key, which lets the scan go on, so that E held with another key both ends the
// level and does what the other key does. Every window is one of the framed text windows centred
// over the view; prompts read a number on the window's print line and leave everything as it was
// when the answer is cancelled or out of range.
//
// A screenshot is written to a temporary file first and only then given its name, with a hard
// link, which fails rather than replace a file that appeared in the meantime; so a screenshot
// never overwrites anything, and a half-written one never carries a screenshot's name.
#include "menus/debug_keys.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "game/demos.h"
#include "game/play_loop.h"
#include "game/player.h"
#include "game/sight_damage.h"
#include "game/items.h"
#include "input/input_manager.h"
#include "menus/panel.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "render/compose.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "resources/graphics_chunks.h"
#include "sound/sound_manager.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "platform/files.h"
#include "world/gamerec.h"
#include "world/level.h"

// The item cheat's penalty on the level time: ten minutes.
constexpr int32_t CHEATTICS = 42000;
constexpr int32_t PUSHABLETILE = 98;
constexpr int32_t BLOCKINGMARK = 64;

static bool AllHeld(std::initializer_list<int> keys)
{
    for (int key : keys)
        if (!keydown[key])
            return false;
    return true;
}

// A combination's message, in the menu font over the whole view area, until a key is pressed.
static void ComboMessage(const char *text)
{
    SD_HaltDigitized();
    const int32_t font = curfont;
    CA_LoadGrChunk(FONTCHUNK + 1);
    winx = 0;
    winy = 0;
    winw = 320;
    winh = 160;
    MN_MessageBox(text);
    CA_DropGrChunk(FONTCHUNK + 1);
    curfont = font;
    IN_ResetKeys();
    IN_WaitAck();
}

static void ItemCheat()
{
    gamerec.levelTics += CHEATTICS;
    gamerec.health = MAXHEALTH;
    gamerec.ammo = MAXAMMO;
    gamerec.keyMask = 3;
    gamerec.score = 0;
    ShowAmmo();
    if (gamerec.bestWeapon < WEAPON_CHAINGUN)
        gamerec.selectedWeapon = gamerec.weapon = gamerec.bestWeapon = WEAPON_CHAINGUN;
    ShowHealth();
    ShowFace();
    ShowKeys();
    ShowWeapon();
    ShowScore();
    ComboMessage("You now have 100% Health,\n99 Ammo and both Keys!\n\nNote that you have basically\n"
                 "eliminated your chances of\ngetting a high score!");
    if (viewsizenum < 17)
        DrawViewBorder();
}

void CheckCheatCombos()
{
    // Each message clears the keys, so what is held is read before any of them runs.
    const bool items = AllHeld({SDLK_j, SDLK_u, SDLK_y});
    const bool unlock = AllHeld({SDLK_DELETE, SDLK_INSERT, SDLK_F11}) && debugMode;
    const bool joke = AllHeld({SDLK_v, SDLK_e, SDLK_n});
    if (items)
        ItemCheat();
    if (unlock) {
        ComboMessage("Debugging keys are\nnow available!");
        DrawViewBorderSides();
        debugKeysUnlocked = true;
    }
    if (joke) {
        ComboMessage("Captain Pelloo is also\navailable from Halcyne, but\nthen, you already know\n"
                     "that - right, Cheatmeister?!");
        if (viewsizenum < 18)
            DrawViewBorder();
    }
}

// A window of w x h cells with one line centred in it, shown.
static void Message(int w, int h, const char *text)
{
    US_CenterWindow(w, h);
    uint16_t width, height;
    VH_MeasurePropString(text, &width, &height);
    texty = static_cast<uint16_t>(winy + (winh - height) / 2);
    US_CPrintLine(text);
    VH_Present();
}

static int32_t MessageAndWait(int w, int h, const char *text)
{
    Message(w, h, text);
    IN_WaitAck();
    return 1;
}

// Prints with printf formatting at the text position.
static void Print(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void Print(const char *format, ...)
{
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    US_Write(text);
}

void ShowObjectCounts()
{
    uint32_t inUse = 0;
    for (const statrec *s = statlist; s < laststatobj; s++)
        inUse += s->sprite != -1;
    uint32_t actors = 0, active = 0;
    for (const objrec *a = player->nextActor; a; a = a->nextActor) {
        actors++;
        active += a->awake != 0;
    }
    const uint32_t statics = static_cast<uint32_t>(laststatobj - statlist);
    US_CenterWindow(17, 7);
    Print("Total statics :%u", statics);
    // A static is known by its place in the list.
    Print("\nlaststatobj=%.8X", statics);
    Print("\nIn use statics:%u", inUse);
    Print("\nDoors         :%u", static_cast<uint32_t>(doorcount));
    Print("\nTotal actors  :%u", actors);
    Print("\nActive actors :%u", active);
    VH_Present();
}

void ShowPositionReport()
{
    const objrec *p = player;
    const int x = p->cellX, y = p->cellY;
    const uintptr_t cell = actorgrid[x][y];
    const objrec *standing = GridActor(cell);
    const uint32_t px = static_cast<uint32_t>(p->posX), py = static_cast<uint32_t>(p->posY);
    US_CenterWindow(14, 6);
    Print("x:%u (%u)\ny:%u (%u)\nA:%u X:%u Y:%u", px, px & 0xFFFF, py, py & 0xFFFF,
          static_cast<uint32_t>(p->facing), static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    // An actor's cell holds its address; its low 32 bits tell actors apart well enough here.
    Print("\n1:%u 2:%.8X", static_cast<uint32_t>(tilegrid[x][y]), static_cast<uint32_t>(cell));
    Print("\nf 1:%u 2:%u 3:%u", static_cast<uint32_t>(p->zone),
          static_cast<uint32_t>(mapplanes[1][y * MAPSIZE + x]),
          standing ? standing->actorFlags : static_cast<uint32_t>(visgrid[x][y]));
    VH_Present();
}

void ShowLevelResultsList()
{
    US_CenterWindow(17, 10);
    for (int i = 0; i < LEVELRESULTS; i++) {
        const levelresult &r = levelresults[i];
        const int32_t seconds = r.time % 60;
        Print("%d %d:%s%d %d%% %d%% %d%%\n", i + 1, r.time / 60, seconds < 10 ? "0" : "", seconds, r.killratio,
              r.secretratio, r.treasureratio);
    }
    VH_Present();
}

static uint8_t OverviewColour(int x, int y)
{
    const uintptr_t cell = actorgrid[x][y];
    if (const objrec *actor = GridActor(cell)) {
        if (actor->actorFlags & TARGETABLE)
            return 72;
    } else if (cell) {
        if (mapplanes[1][y * MAPSIZE + x] == PUSHABLETILE)
            return 171;
        if (cell == BLOCKINGMARK)
            return 158;
        return cell < 128 ? 154 : 146;
    }
    return visgrid[x][y] ? 111 : 0;
}

void DrawMapOverview()
{
    for (int y = 0; y < MAPSIZE; y++)
        for (int x = 0; x < MAPSIZE; x++) {
            VH_Bar(32 + 2 * x, 16 + 2 * y, 2, 2, OverviewColour(x, y));
            VH_Bar(160 + 2 * x, 16 + 2 * y, 2, 2, static_cast<uint8_t>(actorgrid[x][y]));
        }
    VH_Bar(32 + 2 * player->cellX, 16 + 2 * player->cellY, 2, 2, 15);
}

void ShowMapOverview()
{
    DrawMapOverview();
    VH_Present();
    IN_WaitAck();
}

// The draw buffer with the palette on screen, as a bitmap into `file`.
static bool WriteScreenBitmap(FILE *file)
{
    SDL_Surface *shot = SDL_CreateRGBSurfaceFrom(VL_LockDrawBuffer(), drawBuffer->w, drawBuffer->h, 8,
                                                 drawBuffer->pitch, 0, 0, 0, 0);
    bool written = false;
    if (shot) {
        SDL_SetColors(shot, livePalette, 0, 256);
        SDL_RWops *out = SDL_RWFromFP(file, 0);
        written = out && SDL_SaveBMP_RW(shot, out, 1) == 0;
        SDL_FreeSurface(shot);
    }
    VL_UnlockDrawBuffer();
    return written;
}

// Gives the written file `temporary` the first free screenshot name.
static bool NameScreenshot(const char *temporary)
{
    char name[] = "WSHOT000.BMP";
    for (int i = 0; i < 1000; i++) {
        name[5] = static_cast<char>('0' + i / 100);
        name[6] = static_cast<char>('0' + i / 10 % 10);
        name[7] = static_cast<char>('0' + i % 10);
        if (link(temporary, name) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        // A file system without hard links: a rename, onto a name that is still free.
        struct stat existing;
        if (lstat(name, &existing) == 0)
            continue;
        return errno == ENOENT && std::rename(temporary, name) == 0;
    }
    return false;
}

bool TakeScreenshot()
{
    char temporary[16];
    FILE *file = PF_CreateTemporaryBeside("WSHOT", temporary, sizeof temporary);
    if (!file)
        return false;
    bool written = WriteScreenBitmap(file);
    written = std::fclose(file) == 0 && written;
    written = written && NameScreenshot(temporary);
    unlink(temporary);
    return written;
}

// Each debug key's routine returns the key's result, or GOON to let the later keys act too.
constexpr int32_t GOON = -1;

static int32_t BorderColourKey()
{
    const int32_t n = AskNumber(20, " Border color (0-56): ", 2, false);
    if (n >= 0) {
        const int32_t c = n < 30 ? n + 31 : n <= 56 ? n - 26 : 31;
        bordercolor = static_cast<uint8_t>(4 * c + 3);
        if (bordercolor == 127)
            DrawStatusFrame(127);
        DrawViewBorder();
    }
    return 0;
}

static int32_t ObjectCountsKey()
{
    ShowObjectCounts();
    IN_WaitAck();
    return 1;
}

static int32_t FrameRateKey()
{
    MessageAndWait(22, 2, fpsshown ? "Zembrel's FPS Counter OFF" : "Zembrel's FPS Counter ON");
    fpsshown = !fpsshown;
    return 1;
}

static int32_t LevelEndKey()
{
    levelend = LEVEL_COMPLETED;
    return GOON;
}

static int32_t PositionKey()
{
    ShowPositionReport();
    IN_WaitAck();
    return 1;
}

static int32_t GodModeKey()
{
    static const char *const messages[3] = {"God mode ON", "God (no flash)", "God mode OFF"};
    const uint32_t step = static_cast<uint32_t>(godMode) % 3;
    MessageAndWait(12, 2, messages[step]);
    godMode = static_cast<int32_t>((step + 1) % 3);
    return 1;
}

static int32_t HurtKey()
{
    IN_ResetKeys();
    HurtPlayer(16, nullptr);
    return 0;
}

static int32_t FreeItemsKey()
{
    Message(12, 3, "Free items!");
    AddScore(100000);
    const int32_t health = gamerec.health + 99;
    gamerec.health = static_cast<int16_t>(health > MAXHEALTH ? MAXHEALTH : health);
    ShowHealth();
    ShowFace();
    if (gamerec.bestWeapon < WEAPON_CHAINGUN)
        AwardWeapon(gamerec.bestWeapon + 1);
    const int32_t ammo = gamerec.ammo + 50;
    gamerec.ammo = static_cast<int16_t>(ammo > MAXAMMO ? MAXAMMO : ammo);
    ShowAmmo();
    IN_WaitAck();
    return 1;
}

static int32_t GiveKeyKey()
{
    const int32_t n = AskNumber(16, "  Give Key (1-4): ", 1, false);
    if (n >= 1 && n <= 4) {
        gamerec.keyMask = static_cast<int16_t>(gamerec.keyMask | 1 << (n - 1));
        ShowKeys();
    }
    return 1;
}

static int32_t LevelResultsKey()
{
    ShowLevelResultsList();
    IN_WaitAck();
    return 1;
}

static int32_t NoClippingKey()
{
    walkThroughWalls = !walkThroughWalls;
    return MessageAndWait(18, 3, walkThroughWalls ? "No clipping ON" : "No clipping OFF");
}

static int32_t MapKey()
{
    ShowMapOverview();
    return 1;
}

static int32_t ScreenshotKey()
{
    if (TakeScreenshot())
        return MessageAndWait(18, 2, "Screenshot taken");
    return MessageAndWait(24, 2, "Screenshot not written!");
}

static int32_t QuitKey()
{
    PF_Quit();
}

static int32_t SlowMotionKey()
{
    const int32_t n = AskNumber(30, " Slow Motion steps (default 14): ", 2, false);
    if (n >= 0 && n < 51)
        singleStepDelay = n;
    return 1;
}

static int32_t NothingKey()
{
    return 1;
}

static int32_t ExtraVblsKey()
{
    const int32_t n = AskNumber(30, "  Add how many extra VBLs(0-8): ", 1, false);
    if (n >= 0 && n < 9)
        extraVbls = n;
    return 1;
}

static int32_t WarpKey()
{
    const int32_t n = AskNumber(26, "  Warp to which level(1-10): ", 2, false);
    if (n >= 1 && n <= 10) {
        levelend = LEVEL_WARPED;
        gamerec.levelIndex = static_cast<int16_t>(n - 1);
    }
    return 1;
}

static int32_t ExtraStuffKey()
{
    return MessageAndWait(12, 3, "Extra stuff!");
}

struct debugkey {
    int key;
    int32_t (*run)();
};

static const debugkey debugkeys[] = {
    {SDLK_b, BorderColourKey}, {SDLK_c, ObjectCountsKey}, {SDLK_d, FrameRateKey},  {SDLK_e, LevelEndKey},
    {SDLK_f, PositionKey},     {SDLK_g, GodModeKey},      {SDLK_h, HurtKey},       {SDLK_i, FreeItemsKey},
    {SDLK_k, GiveKeyKey},      {SDLK_l, LevelResultsKey}, {SDLK_n, NoClippingKey}, {SDLK_o, MapKey},
    {SDLK_p, ScreenshotKey},   {SDLK_q, QuitKey},         {SDLK_s, SlowMotionKey}, {SDLK_t, NothingKey},
    {SDLK_v, ExtraVblsKey},    {SDLK_w, WarpKey},         {SDLK_x, ExtraStuffKey},
};

int32_t HandleDebugKey()
{
    for (const debugkey &k : debugkeys) {
        if (!keydown[k.key])
            continue;
        const int32_t result = k.run();
        if (result != GOON)
            return result;
    }
    return 0;
}
