// The cheat and debug keys: the three key combinations the play loop looks for on every pass
// (the item cheat, the unlocking of the debug keys with --goobers, and a joke), and the debug keys
// pressed while Tab is held once they are unlocked, with the reports they show: object counts,
// the player's position, the episode's level results, the map overview and screenshots.
#pragma once

#include <cstdint>

// Runs every combination whose keys are all held, in the order item cheat, debug unlock, joke.
void CheckCheatCombos();
// Runs the first debug key of its list that is held; 1 when the view border must be drawn again.
int32_t HandleDebugKey();

void ShowObjectCounts();
void ShowPositionReport();
void ShowLevelResultsList();
// Left: the tile grid as coloured 2 x 2 blocks (walls, doors, blocking statics, pushwalls,
// shootable actors, the tiles seen, the player); right: the low byte of every actorgrid cell.
void DrawMapOverview();
void ShowMapOverview();
// Writes the draw buffer in the palette on screen as the first free "WSHOT000.BMP" .. "WSHOT999.BMP"
// of the working directory; an existing file is never replaced. False when nothing was written.
bool TakeScreenshot();
