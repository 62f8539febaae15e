// The game loop: one game from its first level to its end (level after level with their songs,
// the secret level and the way back, death with and without lives left, the hand-offs to the
// screens between levels) and the death sequence.
#pragma once

#include <cstdint>

// Song of each level, by episode * 10 + levelIndex; its audio chunk is MUSICCHUNK + song.
extern const uint8_t levelmusic[60];
// Where each episode goes on after its secret level (levelIndex 9).
extern const int16_t secretreturn[6];

// The level a game goes on with after `levelend` 1 (completed) or 9 (secret exit) of levelIndex.
int32_t NextLevelIndex(int32_t episode, int32_t levelIndex, int32_t levelend);

// The screens the game shows between levels and before a boss's death replay, which the program
// installs at start-up. Each may be null: the game then goes on without it.
struct gamescreenhooks {
    void (*levelResults)();                          // a level was completed
    void (*levelEntry)();                            // before a level starts
    void (*victory)();                               // the episode was won
    void (*enterHighScore)(int32_t score, int32_t level);  // the game is over
    void (*replayCaption)();                         // a boss's death is about to be replayed
};
extern gamescreenhooks gamescreens;

// The song position a loaded saved game continues its level's song from, and the one the control
// panel took when it stopped the level's song.
extern int32_t gamemusicpos;

// The song of the level in gamerec (a demo's level counts within episode 0).
int32_t LevelSong();
// Makes the level's song the one playing again, from `position` (16-bit words, as SD_StopMusic
// gives it).
void ResumeLevelMusic(int32_t position);
// Starts the level's song from its beginning; returns the song.
int32_t StartLevelMusic();
// Stops the song and lets its chunk go.
void StopLevelMusic(int32_t song);

void RunGame();
void PlayerDied();
