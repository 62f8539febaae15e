// The game loop, the death sequence and the demos.
#include "game/game_loop.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "frame/program.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game/items.h"
#include "game/doors_statics.h"
#include "input/input_manager.h"
#include "menus/intermission.h"
#include "platform/options.h"
#include "render/compose.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "resources/audio_chunks.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "resources/graphics_chunks.h"
#include "sound/sound_manager.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "video/screen.h"

const uint8_t levelmusic[60] = {
    3, 11, 9,  12, 3, 11, 9,  12, 2,  0,
    8, 18, 17, 4,  8, 18, 4,  17, 2,  1,
    6, 20, 22, 21, 6, 20, 22, 21, 19, 26,
    3, 11, 9,  12, 3, 11, 9,  12, 2,  0,
    8, 18, 17, 4,  8, 18, 4,  17, 2,  1,
    6, 20, 22, 21, 6, 20, 22, 21, 19, 15,
};

const int16_t secretreturn[6] = {1, 1, 7, 3, 5, 3};

gamescreenhooks gamescreens;
int32_t gamemusicpos;

// The view turns this many degrees per tic towards the killer.
constexpr int32_t DEATHTURN = 2;

static uint8_t *demobuffer;

int32_t NextLevelIndex(int32_t episode, int32_t levelIndex, int32_t end)
{
    if (levelIndex == 9)
        return secretreturn[episode >= 0 && episode < 6 ? episode : 0];
    if (end == LEVEL_SECRET)
        return 9;
    return levelIndex + 1;
}

int32_t LevelSong()
{
    const int32_t level = gamerec.episode * 10 + gamerec.levelIndex;
    return levelmusic[level >= 0 && level < 60 ? level : 0];
}

void ResumeLevelMusic(int32_t position)
{
    SD_StopMusic();
    SD_StartMusic(MUSICCHUNK + LevelSong(), position);
}

static int32_t StartLevelMusic()
{
    SD_StopMusic();
    const int32_t song = LevelSong();
    SD_BeginMusic(MUSICCHUNK + song);
    return song;
}

static void StopLevelMusic(int32_t song)
{
    SD_StopMusic();
    CA_DropAudioChunk(MUSICCHUNK + song);
}

static void RedrawFullScreenFrame()
{
    if (viewsizenum == 21)
        DrawGameScreen();
}

// Plays level after level: true when the game is over, false when a menu started or loaded
// another game.
static bool PlayLevels()
{
    bool died = false;
    for (;;) {
        if (!loadingSavedGame)
            gamerec.score = gamerec.levelStartScore;
        if (!(died && viewsizenum == 21))
            ShowScore();
        // A new game must not sum the last game's ratios on its victory screen.
        if (newGameStarted)
            std::memset(levelresults, 0, sizeof levelresults);
        newGameStarted = false;
        if (!loadingSavedGame)
            SetupLevel();
        inLevel = true;

        SD_StopMusic();
        const int32_t song = LevelSong();
        if (loadingSavedGame) {
            SD_StartMusic(MUSICCHUNK + song, gamemusicpos);
            loadingSavedGame = false;
        } else {
            SD_BeginMusic(MUSICCHUNK + song);
        }

        if (!died) {
            if (gamescreens.levelEntry)
                gamescreens.levelEntry();
        } else {
            died = false;
            dissolvenext = true;
        }
        StatusNumber(2, 2, gamerec.levelIndex + 1);

        PlayLevel();

        StopLevelMusic(song);
        inLevel = false;
        if (demoRecording && levelend != LEVEL_WARPED)
            SaveRecordedDemo();
        if (newGameStarted || loadingSavedGame)
            return false;

        switch (levelend) {
        case LEVEL_COMPLETED:
        case LEVEL_SECRET:
            RedrawFullScreenFrame();
            gamerec.keyMask = 0;
            ShowKeys();
            VL_FadeDown(0, 30);
            SD_HaltDigitized();
            if (gamescreens.levelResults)
                gamescreens.levelResults();
            RedrawFullScreenFrame();
            gamerec.levelStartScore = gamerec.score;
            gamerec.levelIndex = static_cast<int16_t>(NextLevelIndex(gamerec.episode, gamerec.levelIndex, levelend));
            break;
        case LEVEL_DIED:
            PlayerDied();
            died = true;
            if (gamerec.lives >= 0)
                break;
            VL_FadeDown(0, 30);
            if (screenHeight % 200)
                VL_FillScreen(0);
            return true;
        case LEVEL_VICTORIOUS:
            RedrawFullScreenFrame();
            VL_FadeDown(0, 30);
            SD_HaltDigitized();
            if (gamescreens.victory)
                gamescreens.victory();
            return true;
        default:
            RedrawFullScreenFrame();
            SD_HaltDigitized();
            break;
        }
    }
}

void RunGame()
{
    do {
        SD_HaltDigitized();
        inkcolour = 0;
        papercolour = 15;
        VL_FadeDown(0, 30);
        DrawGameScreen();
    } while (!PlayLevels());
    SD_HaltDigitized();
    if (gamescreens.enterHighScore)
        gamescreens.enterHighScore(gamerec.score, gamerec.levelIndex + 1);
}

// Whole degrees 0..359 of the direction from the player to the killer; y grows southward.
static int32_t AngleToKiller()
{
    if (!killer) {
        int32_t back = player->facing + 180;
        return back >= 360 ? back - 360 : back;
    }
    double angle = std::atan2(static_cast<double>(player->posY) - killer->posY,
                              static_cast<double>(killer->posX) - player->posX);
    if (angle < 0)
        angle += 2 * M_PI;
    const int32_t degrees = static_cast<int32_t>(angle * 180 / M_PI);
    return degrees >= 360 ? 0 : degrees;
}

// Turns the view to `target` the shorter way, DEATHTURN degrees per tic, drawing every step.
static void TurnTowards(int32_t target)
{
    const int32_t a = player->facing;
    const int32_t up = target - a + (a > target ? 360 : 0);
    const int32_t down = a - target + (a <= target ? 360 : 0);
    const int32_t direction = up < down ? 1 : -1;
    int32_t c = a;
    if (direction > 0 && a > target)
        c = a - 360;
    else if (direction < 0 && a < target)
        c = a + 360;
    do {
        int32_t step = direction * DEATHTURN * frametics;
        if ((direction > 0 && c + step > target) || (direction < 0 && c + step < target))
            step = target - c;
        c += step;
        int32_t facing = player->facing + step;
        facing = facing >= 360 ? facing - 360 : facing < 0 ? facing + 360 : facing;
        player->facing = static_cast<int16_t>(facing);
        RenderFrame();
        MeasureTics();
    } while (c != target);
}

void PlayerDied()
{
    if (paletteDimmed) {
        RenderFrame();
        VL_FadeUp(30);
    }
    gamerec.weapon = -1;
    SD_PlaySound(SND_PLAYERDEATH);
    TurnTowards(AngleToKiller());

    EndPaletteFlash();
    if (flipBuffered)
        VH_Present();
    VL_BarScaledCoord(viewleft, viewtop, viewcols, viewrows, 4);
    IN_ResetKeys();
    VH_Dissolve(viewleft, viewtop, viewcols, viewrows, 70);
    IN_WaitAckTimed(100);
    SD_WaitEffectDone();
    SD_HaltDigitized();

    gamerec.lives--;
    if (gamerec.lives < 0)
        return;
    gamerec.health = 100;
    gamerec.ammo = 8;
    gamerec.bestWeapon = gamerec.weapon = gamerec.selectedWeapon = 1;
    gamerec.keyMask = 0;
    pushwallTimer = pushwallOffset = 0;
    gamerec.attackPhase = gamerec.attackTimer = gamerec.weaponPose = 0;
    if (viewsizenum != 21) {
        ShowKeys();
        ShowWeapon();
        ShowAmmo();
        ShowHealth();
        ShowFace();
        ShowLives();
    }
}

void PlayDemoGame(int32_t n)
{
    const int32_t chunk = DEMOCHUNK + n;
    CA_LoadGrChunk(chunk);
    uint8_t *demo = grchunks[chunk];
    const uint32_t size = demo ? grchunksizes[chunk] : 0;
    const uint32_t length = size >= DEMOHEADER ? static_cast<uint32_t>(demo[1] | demo[2] << 8) : 0;
    if (length < DEMOHEADER + 3 || length > size || demo[0] >= 60)
        ExitProgram("Demo %d is damaged: level %d, %u of %u bytes.", n, size ? demo[0] : -1, length, size);

    StartNewGame(DIFF_EASY, 0);
    gamerec.difficulty = DIFF_HARD;
    gamerec.levelIndex = demo[0];
    demoptr = demo + DEMOHEADER;
    lastdemoptr = demo + length;

    VL_FadeDown(0, 30);
    inkcolour = 0;
    papercolour = 15;
    DrawGameScreen();
    newGameStarted = false;
    demoPlaying = true;
    SetupLevel();
    const int32_t song = StartLevelMusic();
    PlayLevel();

    CA_DropGrChunk(chunk);
    demoptr = lastdemoptr = nullptr;
    demoPlaying = false;
    StopLevelMusic(song);
    SD_HaltDigitized();
}

void BeginDemoRecording(int32_t level)
{
    FreeDemoBuffer();
    demobuffer = static_cast<uint8_t *>(std::calloc(DEMOBUFFERSIZE, 1));
    if (!demobuffer)
        ExitProgram("Out of memory at %s:%i", "bk_game", 1012);
    demobuffer[0] = static_cast<uint8_t>(level);
    demoptr = demobuffer + DEMOHEADER;
    lastdemoptr = demobuffer + DEMOBUFFERSIZE;
    demoRecording = true;
}

uint32_t EndDemoRecording()
{
    demoRecording = false;
    if (!demobuffer)
        return 0;
    const uint32_t length = static_cast<uint32_t>(demoptr - demobuffer);
    demobuffer[1] = static_cast<uint8_t>(length);
    demobuffer[2] = static_cast<uint8_t>(length >> 8);
    demobuffer[3] = 0;
    return length;
}

const uint8_t *DemoBuffer()
{
    return demobuffer;
}

void FreeDemoBuffer()
{
    std::free(demobuffer);
    demobuffer = nullptr;
    demoptr = lastdemoptr = nullptr;
}

bool WriteDemoFile(int32_t n, uint32_t length)
{
    if (!demobuffer || n < 0 || n > 9 || length > DEMOBUFFERSIZE)
        return false;
    char name[sizeof demoFileName];
    std::memcpy(name, demoFileName, sizeof name);
    name[4] = static_cast<char>('0' + n);
    // No O_TRUNC: a longer old file keeps its tail.
    const int fd = open(name, O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return false;
    const bool written = write(fd, demobuffer, length) == static_cast<ssize_t>(length);
    close(fd);
    return written;
}

int32_t AskNumber(int32_t width, const char *prompt, int32_t digits, bool fadeIn)
{
    US_CenterWindow(width, 3);
    texty = static_cast<uint16_t>(texty + 6);
    curfont = 0;
    inkcolour = 0;
    papercolour = 15;
    US_Write(prompt);
    VH_Present();
    if (fadeIn)
        VL_FadeUp(30);
    return US_ReadNumber(digits);
}

void RecordDemoGame()
{
    const int32_t levels = BK_SHARE ? 10 : 60;
    const int32_t level = AskNumber(26, BK_SHARE ? "  Demo which level(1-10): " : "  Demo which level(1-60): ", 2, true) - 1;
    if (level < 0 || level >= levels)
        return;
    VL_FadeDown(0, 30);
    StartNewGame(DIFF_HARD, level / 10);
    gamerec.levelIndex = static_cast<int16_t>(level % 10);
    BeginDemoRecording(level);

    DrawGameScreen();
    VL_FadeUp(30);
    newGameStarted = false;
    SetupLevel();
    const int32_t song = StartLevelMusic();
    if (flipBuffered)
        VH_Present();
    dissolvenext = true;
    PlayLevel();

    demoPlaying = false;
    StopLevelMusic(song);
    VL_FadeDown(0, 30);
    SD_HaltDigitized();
    SaveRecordedDemo();
}

void SaveRecordedDemo()
{
    const uint32_t length = EndDemoRecording();
    VL_FadeUp(30);
    const int32_t n = AskNumber(24, " Demo number (0-9): ", 1, false);
    if (n >= 0 && n <= 9)
        WriteDemoFile(n, length);
    FreeDemoBuffer();
}

namespace {
struct digest {
    uint64_t h = 14695981039346656037ull;
    void Bytes(const void *data, size_t size)
    {
        const uint8_t *p = static_cast<const uint8_t *>(data);
        for (size_t i = 0; i < size; i++)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    template <typename T> void Value(T value)
    {
        Bytes(&value, sizeof value);
    }
};
}  // namespace

uint64_t GameStateDigest()
{
    digest d;
    d.Bytes(&gamerec, sizeof gamerec);
    d.Bytes(tilegrid, sizeof tilegrid);
    // Actors in the grid by their place in objlist, so that addresses never count.
    for (int32_t x = 0; x < MAPSIZE; x++)
        for (int32_t y = 0; y < MAPSIZE; y++) {
            const uintptr_t cell = actorgrid[x][y];
            d.Value<int64_t>(GridHoldsActor(cell) ? 1000 + (GridActor(cell) - objlist) : static_cast<int64_t>(cell));
        }
    for (const objrec *a = player; a; a = a->nextActor) {
        d.Value(static_cast<int32_t>(a - objlist));
        d.Value(a->kind);
        d.Value(a->posX);
        d.Value(a->posY);
        d.Value(a->facing);
        d.Value(a->hitsLeft);
        d.Value(a->heading);
        d.Value(a->stepLeft);
        d.Value(a->actorFlags & ~ONSCREEN);
        d.Value(a->stateTics);
        d.Value<int16_t>(a->curState ? a->curState->sprite : -1);
        d.Value(a->aux);
        d.Value(a->reactTimer);
    }
    for (const statrec *s = statlist; s < laststatobj; s++) {
        d.Value(s->cellX);
        d.Value(s->cellY);
        d.Value(s->sprite);
        d.Value(s->staticFlags);
        // A plain static keeps whatever item type its slot held before.
        d.Value<uint8_t>(s->staticFlags & PICKUP ? s->itemType : 0);
    }
    d.Bytes(doorlist, sizeof doorlist[0] * static_cast<size_t>(doorcount));
    d.Bytes(dooropening, sizeof dooropening[0] * static_cast<size_t>(doorcount));
    // Where the last pushwall went matters only while it moves.
    d.Value(pushwallTimer);
    if (pushwallTimer) {
        d.Value(pushwallOffset);
        d.Value(pushwallX);
        d.Value(pushwallY);
        d.Value(pushwallDir);
    }
    d.Value(randomindex);
    return d.h;
}
