// The screens between the levels of a game and around it: the level-completed screen with its
// counted-up bonuses, the victory screen, the banner while a level is entered, the caption before
// a boss's death replay, the rating picture, and the high-score table with the entry of a new
// name. Owns the par times and the breathing figure's animation, and fills in the episode's level
// results (world/gamerec.h).
#pragma once

#include <cstdint>

struct partime {
    float minutes;  // 0 for the secret levels, which have no par
    char text[6];   // "MM:SS"
};
// By episode * 10 + level, both 0-based.
extern const partime partimes[60];

// The longest time a level's results hold; a slower level counts as this.
inline constexpr int32_t MAX_LEVEL_SECONDS = 99 * 60;

// What a completed level earns, worked out from the game record.
struct levelscore {
    int32_t seconds;   // the level's time, at most 99 minutes
    int32_t timeleft;  // whole seconds under par, 0 at or over it
    int32_t kill, secret, treasure;  // ratios in %
    int32_t bonus;     // points given for the time left and each ratio of 100 % or more
};
levelscore LevelScore();

// Where a score of `score` reached on `level` goes in the table: 0..6, or -1 when it does not
// make the table.
int32_t ScoreRank(int32_t score, int32_t level);

// The three-letter code shown under the victory time on the harder difficulties.
void VictoryTimeCode(int32_t minutes, int32_t seconds, char code[4]);

void ShowLevelResults();
// The victory screen as ShowVictory shows it, before it waits: the total time and the averages of
// the episode's level results, with the pictures it needs loaded and its song started.
void DrawVictoryScreen();
void ShowVictory();
void ShowLevelEntry();
// Before a boss's death is replayed: the area above the status bar cleared in the border colour
// and "Let's see that again!" written on it, held about four seconds or until a key.
void ShowReplayCaption();
void ShowRatingScreen();
// Draws the high-score table into the draw buffer and presents it.
void DrawScoreTable();
// Puts a finished game's score into the table when it makes it and lets the player name it;
// shows the table either way.
void EnterHighScore(int32_t score, int32_t level);

// Big-letter text from design column c and row r (design pixel (8c, 8r)); a line feed goes back
// to column c two rows lower.
void IntermissionWrite(int32_t column, int32_t row, const char *text);
// Sleeps 5 ms, then shows the figure's other frame when its time has come.
void IntermissionBreathe();
