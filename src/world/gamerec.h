// The game record and the state of play around it: what a game carries from level to level
// (gamestate, stored in saved games byte for byte) with the limits it keeps to, the results of the
// episode's finished levels, how the running game came about and whether a level is being played,
// the simulation's random source, and the time step of the current pass. Owns every variable
// declared here.
#pragma once

#include <cstdint>

// The limits of the game record the status bar shows and the pick-ups keep to.
constexpr int32_t EXTRALIFEPOINTS = 40000;
constexpr int16_t MAXLIVES = 9;
constexpr int16_t MAXHEALTH = 100;
constexpr int16_t MAXAMMO = 99;

// Packed as saved games store it: levelTics and the boss-kill position are not 4-byte aligned, so
// take copies of them rather than references.
#pragma pack(push, 1)
struct gamestate {
    int16_t difficulty;
    int16_t levelIndex;
    int32_t levelStartScore;
    int32_t score;
    int32_t nextLifeScore;
    int16_t lives;
    int16_t health;
    int16_t ammo;
    int16_t keyMask;
    int32_t bestWeapon;
    int32_t weapon;
    int32_t selectedWeapon;
    int16_t faceIndex;
    int16_t attackPhase;
    int16_t attackTimer;
    int16_t weaponPose;
    int16_t episode;
    int16_t secretsFound;
    int16_t treasureFound;
    int16_t killsMade;
    int16_t secretsTotal;
    int16_t treasureTotal;
    int16_t killsTotal;
    int32_t levelTics;
    int32_t bossKillX;
    int32_t bossKillY;
    uint8_t inVictory;
};
#pragma pack(pop)
static_assert(sizeof(gamestate) == 71, "gamerec is stored in saved games byte for byte");

extern gamestate gamerec;

extern bool newGameStarted;
extern bool loadingSavedGame;
extern bool demoRecording;
extern bool demoPlaying;
// A level is running: with viewsizenum 21 the status bar is then not drawn.
extern bool inLevel;

// One finished level of the episode being played; saved games keep all eight.
struct levelresult {
    int32_t killratio;      // %
    int32_t secretratio;    // %
    int32_t treasureratio;  // %
    int32_t time;           // seconds
};
inline constexpr int LEVELRESULTS = 8;
extern levelresult levelresults[LEVELRESULTS];

extern const uint8_t randomtable[256];
extern int32_t randomindex;
uint8_t RandomByte();

// Tics of the last measured pass, 1..10.
extern int32_t frametics;
// The tic count up to which time has been handed out.
extern int32_t lasttic;
// Hands the pass the tics gone by since lasttic: at least one (it sleeps into the next tic when
// none has passed), at most ten (the rest is not caught up).
void MeasureTics();
