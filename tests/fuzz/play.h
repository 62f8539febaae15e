// Playing a level in the fuzz targets: passes of the play loop driven by a made-up recording, so
// that what a loader let through is walked into, shot at, rendered and shown on the status bar.
#pragma once

#include <cstdint>

// Draws the game screen and plays up to `passes` passes of the level set up, stopping when the
// level ends (death, exit, the recording's end).
void FZ_PlayPasses(int32_t passes);
// Plays up to `passes` passes as a game with nobody at the controls, so that the actors meet doors
// and the player as they do outside demos.
void FZ_PlayUndriven(int32_t passes);
// Sets every enemy of the level awake, hunting and into its attack, wherever it stands: the
// bosses throw and breathe fire, the others shoot or leap.
void FZ_RouseEnemies();
