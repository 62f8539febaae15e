// The control panel's game menus: starting a new game (episode, then difficulty), loading and
// saving in the ten slots, the score view, ending and quitting, and the in-game quick keys. Owns the episode and difficulty menus, the quit
// messages, the slot menu and the quick-save flag.
#pragma once

#include <cstdint>

#include "menus/panel.h"

inline constexpr int32_t EPISODE_COUNT = 6;
inline constexpr int32_t QUITMESSAGES = 9;

extern menuinfo episodeinfo;
extern menuitem episodemenu[2 * EPISODE_COUNT - 1];
extern menuinfo skillinfo;
extern menuitem skillmenu[4];
extern const char quitmessages[QUITMESSAGES][80];
extern bool quicksaved;
extern const char endgamequestion[];

// True when the key was F7 .. F10 and has been handled.
bool MN_QuickKey(int32_t key);
int32_t MN_PlayMenu(int32_t);
int32_t MN_ShowScores(int32_t);
// The slot menus (the slots menu keeps its position between uses). Loading returns 1 when a slot
// was loaded: loadingSavedGame is then set and the panel closes. Saving returns 1 when the game
// was saved under a name typed into the slot.
extern menuinfo slotinfo;
int32_t MN_LoadMenu(int32_t);
int32_t MN_SaveMenu(int32_t);
// Asks the chosen quit message; ends the program on yes, repaints the main menu on no.
void MN_QuitMenu();
// The quit message for the next two random bytes.
const char *MN_QuitMessage();
// Ends the game in progress as if the player had died with no lives left.
void MN_EndGame();
