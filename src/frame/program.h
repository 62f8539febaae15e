// The program's spine: start-up and shut-down, the sign-on screen, and ExitProgram, the one way
// the program ends.
#pragma once

// The edition setting: BK_SHARE is 1 in the one-episode edition, 0 in the full edition.
#ifndef BK_SHARE
#error "BK_SHARE must be defined by the build"
#endif

void StartupSystem();
// Fills the game's hooks with the routines above it: the screens between levels and the replay
// caption (gamescreens), the cheat and debug keys and the control panel (playkeys). StartupSystem
// calls it; a test that starts the modules itself calls it to play the same game.
void InstallGameHooks();
// Stops the modules that were started; safe at any point of start-up.
void ShutdownSystem();
void DrawSignonLights();
void SignonPrompt();

int BK_Main(int argc, char **argv);

// Never returns. A null format is a normal quit; any message is printed on standard output after
// shut-down (cut to 259 characters) and ends the process with status 1.
[[noreturn]] void ExitProgram(const char *format, ...) __attribute__((format(printf, 1, 2)));
