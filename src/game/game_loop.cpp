// The game loop and the death sequence.
#include "game/game_loop.h"

#include <cmath>
#include <cstring>

#include "game/demos.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "platform/options.h"
#include "render/compose.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "resources/audio_chunks.h"
#include "resources/graphics_archive.h"
#include "resources/map_archive.h"
#include "sound/sound_manager.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

// Indexed by episode * 10 + level index, ten entries to an episode. The values are song numbers
// counted from MUSICCHUNK, not chunk numbers themselves.
const uint8_t levelmusic[60] = {
    3, 11, 9,  12, 3, 11, 9,  12, 2,  0,
    8, 18, 17, 4,  8, 18, 4,  17, 2,  1,
    6, 20, 22, 21, 6, 20, 22, 21, 19, 26,
    3, 11, 9,  12, 3, 11, 9,  12, 2,  0,
    8, 18, 17, 4,  8, 18, 4,  17, 2,  1,
    6, 20, 22, 21, 6, 20, 22, 21, 19, 15,
};

// Indexed by episode; the values are zero-based level indices, so the secret level of episode 2
// leads back to index 7.
const int16_t secretreturn[6] = {1, 1, 7, 3, 5, 3};

gamescreenhooks gamescreens;
int32_t gamemusicpos;

// The view turns this many degrees per tic towards the killer.
constexpr int32_t DEATHTURN = 2;

// Index 9 is tested first, so leaving the secret level goes back through the table however it
// ended, even with LEVEL_SECRET.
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
    // Episode 2, level index 3 gives 23, the fourth entry of the third row, song 21. A number
    // outside the table falls back to entry 0.
    const int32_t level = gamerec.episode * 10 + gamerec.levelIndex;
    return levelmusic[level >= 0 && level < 60 ? level : 0];
}

void ResumeLevelMusic(int32_t position)
{
    SD_StopMusic();
    const int chunk = MUSICCHUNK + LevelSong();
    // A position the song does not reach (a saved game's, hand-edited) starts it over.
    SD_StartMusic(chunk, position >= 0 && position < SD_SongLength(chunk) ? position : 0);
}

int32_t StartLevelMusic()
{
    SD_StopMusic();
    const int32_t song = LevelSong();
    SD_BeginMusic(MUSICCHUNK + song);
    return song;
}

void StopLevelMusic(int32_t song)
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
    // Carries a death into the next pass of the loop, where the same level is set up again without
    // the entry screen and its first picture is asked to dissolve in.
    bool died = false;
    for (;;) {
        // A retry after a death falls back to the score the level began with; a loaded game keeps
        // its own.
        if (!loadingSavedGame)
            gamerec.score = gamerec.levelStartScore;
        if (!(died && viewsizenum == 21))
            ShowScore();
        // A new game must not sum the last game's ratios on its victory screen.
        if (newGameStarted)
            std::memset(levelresults, 0, sizeof levelresults);
        newGameStarted = false;
        // A loaded game already has its level in place, and setting it up again would overwrite
        // that. The flag must stay set until the music has been resumed below.
        if (!loadingSavedGame)
            SetupLevel();
        inLevel = true;

        // Kept from before play, so the chunk dropped afterwards is the one started here even if
        // gamerec changes in between.
        const int32_t song = LevelSong();
        if (loadingSavedGame) {
            ResumeLevelMusic(gamemusicpos);
            loadingSavedGame = false;
        } else {
            StartLevelMusic();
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
        // Must come before the switch: gamerec now belongs to the other game, and the ending of
        // the abandoned one must not alter its score or level. The flags stay set for the next
        // call.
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
            // The score becomes the next level's starting score only here, so points are secured
            // by finishing a level.
            gamerec.levelStartScore = gamerec.score;
            gamerec.levelIndex = static_cast<int16_t>(NextLevelIndex(gamerec.episode, gamerec.levelIndex, levelend));
            break;
        case LEVEL_DIED:
            PlayerDied();
            died = true;
            // Zero lives still allows another try; the game is over only below zero.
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
        // Any other ending leaves levelStartScore alone, so the next level starts from the score
        // the last one began with.
        default:
            RedrawFullScreenFrame();
            SD_HaltDigitized();
            break;
        }
    }
}

void RunGame()
{
    // Each false result redraws the screen and enters PlayLevels again for the game the menu put
    // in place. High scores are reached only when a game is really over.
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
    // With no killer the view turns to face directly backwards: 270 + 180 = 450 becomes 90.
    if (!killer) {
        int32_t back = player->facing + 180;
        return back >= 360 ? back - 360 : back;
    }
    // The y difference is taken as player minus killer, so a killer due north gives 90 degrees.
    double angle = std::atan2(static_cast<double>(player->posY) - killer->posY,
                              static_cast<double>(killer->posX) - player->posX);
    if (angle < 0)
        angle += 2 * M_PI;
    const int32_t degrees = static_cast<int32_t>(angle * 180 / M_PI);
    // Adding a full turn to a tiny negative angle can round to exactly 360, which has to become 0.
    return degrees >= 360 ? 0 : degrees;
}

// Turns the view to `target` the shorter way, DEATHTURN degrees per tic, drawing every step.
static void TurnTowards(int32_t target)
{
    const int32_t a = player->facing;
    const int32_t up = target - a + (a > target ? 360 : 0);
    const int32_t down = a - target + (a <= target ? 360 : 0);
    const int32_t direction = up < down ? 1 : -1;
    // c is the heading unwrapped so that it runs to the target without crossing 0. From 350 to 10,
    // up is 20 and down 340, so c starts at -10 and climbs.
    int32_t c = a;
    if (direction > 0 && a > target)
        c = a - 360;
    else if (direction < 0 && a < target)
        c = a + 360;
    // Runs at least once, so a frame is drawn even when the player already faces the target.
    do {
        int32_t step = direction * DEATHTURN * frametics;
        // Cuts the last step short to land exactly on the target, as the loop ends only on
        // equality. With 3 tics a frame, -10 goes to -4, 2, 8 and then 10.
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
    // A dimmed palette is brought back first, or the turn towards the killer would play out in the
    // dark.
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
    // On the last death the rest of the record stays as it is, and PlayLevels makes the same test
    // to end the game.
    if (gamerec.lives < 0)
        return;
    gamerec.health = 100;
    gamerec.ammo = 8;
    gamerec.bestWeapon = gamerec.weapon = gamerec.selectedWeapon = 1;
    gamerec.keyMask = 0;
    // Clears a push wall caught in motion, so its movement does not carry over into the restarted
    // level.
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
