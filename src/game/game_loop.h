// The game loop: one game from its first level to its end (level after level with their songs,
// the secret level and the way back, death with and without lives left, the hand-offs to the
// screens between levels), the death sequence, and the demos: the built-in ones played back, and
// recording one into the 8192-byte buffer and saving it.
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

void RunGame();
void PlayerDied();

constexpr int32_t DEMOBUFFERSIZE = 8192;
// Bytes before the passes: the level, the length (little-endian) and a 0.
constexpr int32_t DEMOHEADER = 4;

// A centred window `width` x 3 cells with the prompt on its print line, in font 0 black on white
// (faded in once drawn when fadeIn is set); reads a number of at most `digits` digits. -1 when
// cancelled or not a number.
int32_t AskNumber(int32_t width, const char *prompt, int32_t digits, bool fadeIn);

// Plays built-in demo n (0..3) at difficulty 3 until it ends, the player dies or a key stops it
// (levelend 7).
void PlayDemoGame(int32_t n);
// Asks for a level and records the player's play on it.
void RecordDemoGame();
// Asks for a demo number and writes the recording to its file; frees the buffer.
void SaveRecordedDemo();

// The recording buffer: allocated with the level in byte 0 and writing at the first pass, and
// demoRecording set. EndDemoRecording clears demoRecording and writes the length into the header;
// it returns the length. The bytes stay valid until FreeDemoBuffer.
void BeginDemoRecording(int32_t level);
uint32_t EndDemoRecording();
const uint8_t *DemoBuffer();
void FreeDemoBuffer();
// Writes `length` bytes of the buffer to demoFileName with digit n; false when the file cannot be
// opened. An existing longer file keeps its tail.
bool WriteDemoFile(int32_t n, uint32_t length);

// A digest of the simulation's state (game record, grids, actors, statics, doors, pushwall,
// random index) that is the same in every process for the same play.
uint64_t GameStateDigest();
