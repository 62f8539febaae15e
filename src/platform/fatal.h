// The fatal-error seam: how every module but the program's spine (frame/program.cpp) ends the
// program without knowing the shut-down above it, on a fatal error or on a quit the player asks
// for (the window closed, the quit menu). The program installs its shut-down routines first thing
// at start-up; until then a fatal error prints its message and ends the process with status 1, and
// a quit ends it with 0.
#pragma once

// Receives the formatted message (never empty); must not return.
using PF_FatalHandler = void (*)(const char *message);

void PF_SetFatalHandler(PF_FatalHandler handler);

// A harness that must outlive a fatal error (the fuzz targets) installs a trap. It receives the
// message before anything is shut down, from PF_Fatal and from the frame's own fatal exit, and
// must not return: it jumps back into the harness. Null removes it.
void PF_SetFatalTrap(PF_FatalHandler trap);
// Hands a fatal message to the trap when one is installed; returns when none is.
void PF_TrapFatal(const char *message);

// printf-style; the message is cut to 259 characters, as the frame's own messages are.
[[noreturn]] void PF_Fatal(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The message names the module by its documented name, which need not be the file's.
#define PF_OUT_OF_MEMORY(module) PF_Fatal("Out of memory at %s:%i", module, __LINE__)

// Ends the program as a quit without a message does; must not return.
using PF_QuitHandler = void (*)();

void PF_SetQuitHandler(PF_QuitHandler handler);

// A normal quit the player asked for below the frame (Alt+F4, the window closed).
[[noreturn]] void PF_Quit();
