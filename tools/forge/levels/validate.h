// The level validator: every rule a level must keep so that the game can set it up, draw it and
// play it to its end. The forge runs it on every level and refuses a level that breaks a rule.
#pragma once

#include <string>
#include <vector>

#include "levels/level_source.h"

enum LvRule {
    RULE_HEADER,     // episode, level, name and par time
    RULE_CODES,      // every map code is one the game handles soundly
    RULE_BORDER,     // the outermost ring is solid wall
    RULE_START,      // exactly one player start, on free floor
    RULE_DOOR,       // door frames, passages, door count
    RULE_AREA,       // floor areas meet only at doors
    RULE_REACH,      // every area, item and goal can be reached
    RULE_KEY,        // each locked door's key can be had before the door
    RULE_ELEVATOR,   // the exit switch, its standing tile and elevator door
    RULE_SECRET,     // the secret exit where the episode's secret level needs it, nowhere else
    RULE_BOSS,       // the episode's boss and what ends its level
    RULE_PUSHWALL,   // pushwalls sit in walls and have room to move
    RULE_PATROL,     // patrol routes are closed by turn markers
    RULE_PLACEMENT,  // objects stand where the game expects them
    RULE_LIMITS,     // statics, doors and actors within the game's lists
    RULE_SETUP,      // what the game's level set-up refuses (found by the game's own check)
    RULE_COUNT
};

struct LvProblem {
    LvRule rule;
    int x, y;   // the tile, or -1, -1 for the whole level
    std::string message;
};

const char *LV_RuleName(LvRule rule);

// "e1l3 \"Name\": tile (12, 40): door: ..." -- the level, tile and rule of a problem.
std::string LV_FormatProblem(const LvLevel &level, const LvProblem &problem);

// Checks every rule; an empty result means the level is sound.
std::vector<LvProblem> LV_Validate(const LvLevel &level);

// The role of each level in its episode.
enum LvRole { ROLE_ORDINARY, ROLE_BOSS, ROLE_SECRET };
LvRole LV_RoleOf(int level);
// The level (1..8) of an episode that holds the secret exit: the one before the level the game
// returns to after the secret level.
int LV_SecretExitLevel(int episode);
// The boss (plane-1 code) of each episode's boss level.
int LV_EpisodeBoss(int episode);
// The par time of a level in seconds as the game's intermission shows it; 0 for levels 9 and 10.
int LV_ParSeconds(int episode, int level);
// Whether a boss ends the level by itself with its death replay.
bool LV_BossReplays(int code);
