// The player's map of a saved game: its seen tiles kept in a file of their own beside the saved
// game ("savemap?.EXT" beside "savegam?.EXT"), so that the saved game's layout stays as it is and a
// game saved without one loads as before, with an empty map. The file holds the tiles and a digest
// of the saved game's bytes together with them, so that a map file left from another game in the
// slot, or a damaged one, is passed over.
#pragma once

#include <cstddef>
#include <cstdint>

// The map file of slot 0..9.
void SavedMapPath(int32_t slot, char *path, size_t size);
// After slot `slot`'s file was written: writes its map file from the seen tiles. False when it could
// not be written; the saved game then loads with an empty map.
bool SaveSeenTiles(int32_t slot);
// After slot `slot` was loaded: takes the seen tiles from its map file. False, the tiles left as the
// level's set-up cleared them, when there is no map file or it does not belong to the saved game.
bool LoadSeenTiles(int32_t slot);
