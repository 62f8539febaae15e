// Saved games: the ten slots with their names, the file layout of a level in play (game record,
// level results, grids, areas, actors, statics, doors, the moving pushwall and the song position)
// with its checksum, and the disk animation shown while a file is written or read. Owns the slot
// table.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int32_t SAVESLOTS = 10;
constexpr int32_t SAVENAMESIZE = 32;  // a name of at most 31 characters and its terminator

// 1 when the slot's file could be opened at start-up or was saved in this run.
extern int32_t saveSlotAvailable[SAVESLOTS];
extern char saveSlotNames[SAVESLOTS][SAVENAMESIZE];

// The path of slot 0..9: saveFileName with its digit, in configDir when one is set.
void SaveSlotPath(int32_t slot, char *path, size_t size);

// Fills the slot table from the files present.
void ScanSavedGames();

// Writes everything after the 32-byte name at the file's position; (x, y) is where the disk
// animation is drawn, (0, 0) none. False when the file could not be written, or when an actor is
// in a state that has no number, so that the file could not be read back.
bool SaveGameData(FILE *file, int32_t x, int32_t y);
// Reads everything after the name from the file's position into the game (loadingSavedGame set
// by the caller). True also after a checksum mismatch, which costs the penalty. A file that is cut
// short, too long or holds values the game cannot use is refused with a message before anything
// changes: false, loadingSavedGame cleared.
bool LoadGameData(FILE *file, int32_t x, int32_t y);

// Whole-slot operations for the control panel. SaveTheGame writes the slot's file (through a
// temporary file, so a failed write leaves the old one), marks the slot available and keeps the
// name; LoadTheGame sets loadingSavedGame and loads the slot, false when it could not be opened
// or was refused.
bool SaveTheGame(int32_t slot, const char *name, int32_t x, int32_t y);
bool LoadTheGame(int32_t slot, int32_t x, int32_t y);

// Draws one of the two disk pictures, alternating, at design (x & ~7, y) and shows the buffer;
// nothing for (0, 0).
void AnimateDiskIcon(int32_t x, int32_t y);
