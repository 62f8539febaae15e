// The keys that reach the control panel from play: F8 and F9 saving and loading at once once a game
// was saved or loaded through their menus, the level's song taken up again after the panel, and
// the border drawn again after a quick key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "game/play_loop.h"
#include "menus/settings_menus.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "sound/sound_manager.h"
#include "support/panel_fixture.h"
#include "support/temp_dir.h"
#include "video/text_window.h"
#include "video/screen.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// A key pressed during play, handled as the play loop handles it.
void PlayKey(int key, std::vector<keystep> steps)
{
    IN_ResetKeys();
    VL_FadeUp(1);
    UseScript(std::move(steps));
    PushKey(key, true);
    IN_PumpEvents();
    CheckPlayKeys();
    PushKey(key, false);
    IN_PumpEvents();
}

// The saved game's state without the random source, which a saved game does not hold.
uint64_t Digest()
{
    const int32_t random = randomindex;
    randomindex = 0;
    const uint64_t digest = GameStateDigest();
    randomindex = random;
    return digest;
}

class QuickKeys : public Slots {
protected:
    void SetUp() override
    {
        Slots::SetUp();
        StartGame();
        // The game loop has taken the new game up: the play loop is running it.
        newGameStarted = false;
        levelend = LEVEL_PLAYING;
        quicksaved = false;
        slotinfo.position = 4;
    }
    void TearDown() override
    {
        quicksaved = false;
        inLevel = false;
        Slots::TearDown();
    }
};

TEST_F(QuickKeys, F8ThenF9RestoresTheSavedState)
{
    // No quick save before a save through the F8 menu: that menu opens, and backing out of it
    // leaves the next F8 opening it again.
    PlayKey(SDLK_F8, Taps({SDLK_ESCAPE}));
    EXPECT_TRUE(ScriptDone());
    EXPECT_FALSE(quicksaved);
    EXPECT_FALSE(saveSlotAvailable[4]);

    PlayKey(SDLK_F8, Taps({SDLK_RETURN, SDLK_q, SDLK_RETURN}));
    EXPECT_TRUE(ScriptDone());
    ASSERT_TRUE(saveSlotAvailable[4]);
    EXPECT_STREQ(saveSlotNames[4], "q");
    EXPECT_TRUE(quicksaved);

    // Now F8 saves over the same slot at once, under its name.
    gamerec.score = 777;
    const uint64_t saved = Digest();
    PlayKey(SDLK_F8, {});
    EXPECT_STREQ(saveSlotNames[4], "q");
    EXPECT_EQ(levelend, LEVEL_PLAYING);

    // F9 asks first; no keeps the game as it is.
    gamerec.score = 5;
    gamerec.health = 11;
    ASSERT_NE(Digest(), saved);
    PlayKey(SDLK_F9, Taps({SDLK_n}));
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(gamerec.score, 5);

    // Yes loads it into the level in play, which goes on.
    PlayKey(SDLK_F9, Taps({SDLK_y}));
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Digest(), saved);
    EXPECT_EQ(gamerec.score, 777);
    EXPECT_EQ(levelend, LEVEL_PLAYING);
    EXPECT_FALSE(loadingSavedGame);
    EXPECT_TRUE(quicksaved);
}

TEST_F(QuickKeys, AQuickSaveThatCannotBeWrittenSaysSo)
{
    PlayKey(SDLK_F8, Taps({SDLK_RETURN, SDLK_q, SDLK_RETURN}));
    ASSERT_TRUE(quicksaved);
    const uint64_t first = Digest();
    gamerec.score = 31;
    // Inside the message box, between its frame and its text.
    std::vector<keystep> steps = {Check([] {
        const int s = static_cast<int>(scaleFactor);
        EXPECT_EQ(VL_GetPixel((winx - 3) * s, 80 * s), 23) << "a message is up";
    })};
    Then(steps, Taps({SDLK_SPACE}));
    {
        FullDisk full;
        PlayKey(SDLK_F8, steps);
    }
    EXPECT_TRUE(ScriptDone()) << "the message waits for a key";

    // The slot still holds the first save.
    PlayKey(SDLK_F9, Taps({SDLK_y}));
    EXPECT_EQ(Digest(), first);
}

TEST_F(QuickKeys, F9BeforeAnySaveOpensTheLoadMenu)
{
    // Saved through the main menu: that does not make F9 quick.
    mainmenuinfo.position = MAIN_SAVEGAME;
    PlayKey(SDLK_ESCAPE, Taps({SDLK_RETURN, SDLK_RETURN, SDLK_m, SDLK_RETURN, SDLK_b, SDLK_RETURN}));
    EXPECT_TRUE(ScriptDone());
    ASSERT_TRUE(saveSlotAvailable[4]);
    EXPECT_FALSE(quicksaved);

    // The load menu: loading there ends the level, and the loaded game goes on from the game loop.
    PlayKey(SDLK_F9, Taps({SDLK_RETURN}));
    EXPECT_TRUE(ScriptDone());
    EXPECT_TRUE(loadingSavedGame);
    EXPECT_EQ(levelend, LEVEL_ABORTED);
    EXPECT_TRUE(quicksaved);
}

TEST_F(QuickKeys, TheLevelSongGoesOnAfterThePanel)
{
    if (!adlibavailable)
        GTEST_SKIP() << "no music without AdLib";
    const int32_t levelSong = MUSICCHUNK + LevelSong();
    const int32_t music = musicmode;
    const struct {
        const char *name;
        int key;
        int16_t soundEntry;   // the sound menu's cursor before (F4)
        bool musicBefore;     // music on before the panel
        std::vector<keystep> steps;
        bool playing;         // the level's song afterwards
        bool fromWhereItWas;
    } cases[] = {
        {"back to game", SDLK_ESCAPE, 0, true, Taps({SDLK_b, SDLK_RETURN}), true, true},
        {"F1", SDLK_F1, 0, true, {}, true, true},
        {"the view size chooser", SDLK_F5, 0, true, Taps({SDLK_ESCAPE}), true, true},
        {"declining to end the game", SDLK_F7, 0, true, Taps({SDLK_n}), true, true},
        {"music switched off", SDLK_F4, SOUND_MUSICOFF, true, Taps({SDLK_RETURN, SDLK_ESCAPE}), false, false},
        {"music switched on", SDLK_F4, SOUND_MUSICADLIB, false, Taps({SDLK_RETURN, SDLK_ESCAPE}), true, false},
    };
    constexpr int32_t START = 40;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SD_SetMusicDevice(c.musicBefore ? MUSIC_ADLIB : MUSIC_OFF);
        ResumeLevelMusic(START);
        soundinfo.position = c.soundEntry;
        PlayKey(c.key, c.steps);
        EXPECT_TRUE(c.steps.empty() || ScriptDone());
        EXPECT_EQ(musicplaying, c.playing);
        if (c.playing) {
            EXPECT_EQ(songchunk, levelSong);
        }
        if (c.fromWhereItWas) {
            EXPECT_GE(SD_MusicPosition(), START);
        }
    }
    SD_SetMusicDevice(music);
    SD_StopMusic();
}

TEST_F(QuickKeys, TheBorderIsDrawnAgainAfterAQuickKey)
{
    ApplyViewSize(15);
    DrawGameScreen();
    const int s = static_cast<int>(scaleFactor);
    // Scribbled on beside the view and above it, where only the border belongs.
    VL_BarScaledCoord(s, s, 4 * s, 4 * s, 5);
    VL_BarScaledCoord(static_cast<int>(screenWidth) - 5 * s, 60 * s, 4 * s, 4 * s, 5);
    PlayKey(SDLK_F7, Taps({SDLK_n}));
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(VL_GetPixel(2 * s, 2 * s), bordercolor);
    EXPECT_EQ(VL_GetPixel(static_cast<int>(screenWidth) - 3 * s, 62 * s), bordercolor);
}

}  // namespace
