// The effect and song numbers the program plays by name. An effect number is its chunk in the
// PC-speaker block of the audio archive (ADLIBSOUNDCHUNK higher in the AdLib block); a song's chunk
// is MUSICCHUNK + its number (audio_archive.h). Both editions number them alike.
#pragma once

// Effects.
inline constexpr int SND_HITWALL = 0;       // the player bumps into a wall
inline constexpr int SND_BLINK = 0;         // a binding field waits for its key
inline constexpr int SND_SIZESTEP = 0;      // the view size steps
inline constexpr int SND_STEP = 5;          // a menu value steps
inline constexpr int SND_NOWAY = 6;
inline constexpr int SND_PLAYERDEATH = 9;
inline constexpr int SND_ATKCHAINGUN = 11;
inline constexpr int SND_KEY = 12;
inline constexpr int SND_OPENDOOR = 18;
inline constexpr int SND_CLOSEDOOR = 19;
inline constexpr int SND_DONOTHING = 20;    // use pressed with nothing to use
inline constexpr int SND_ATKKNIFE = 23;
inline constexpr int SND_ATKPISTOL = 24;
inline constexpr int SND_ATKMACHINEGUN = 26;
inline constexpr int SND_CAPTURED = 28;     // a binding took its key
inline constexpr int SND_MACHINEGUN = 30;
inline constexpr int SND_AMMO = 31;
inline constexpr int SND_CHOOSE = 32;       // a menu choice
inline constexpr int SND_FOOD = 33;
inline constexpr int SND_MEDKIT = 34;
inline constexpr int SND_TREASURE1 = 35;
inline constexpr int SND_TREASURE2 = 36;
inline constexpr int SND_TREASURE3 = 37;
inline constexpr int SND_CHAINGUN = 38;
inline constexpr int SND_BACK = 39;         // a menu backed out of
inline constexpr int SND_LEVELDONE = 40;
inline constexpr int SND_COUNTTICK = 42;
inline constexpr int SND_COUNTEND = 43;
inline constexpr int SND_EXTRALIFE = 44;
inline constexpr int SND_TREASURE4 = 45;
inline constexpr int SND_PUSHWALL = 46;
inline constexpr int SND_NOBONUS = 47;
inline constexpr int SND_PERFECT = 48;
inline constexpr int SND_GORE = 61;

// Songs.
inline constexpr int SONG_TITLE = 7;
inline constexpr int SONG_MENU = 14;
inline constexpr int SONG_LEVELDONE = 16;
inline constexpr int SONG_SCORES = 23;
inline constexpr int SONG_VICTORY = 24;
