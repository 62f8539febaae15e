// Levels as Tiled maps: the TMX file the forge writes for a map editor, and the TMX or JSON map
// the editor saves or exports, read back into the level record.
//
// The map is 64 x 64 tiles with two tile layers, "walls" (plane 0) and "objects" (plane 1), and
// two tilesets of the same names, each a collection of one image per map code. A tile's id is its
// map code less one, so a cell of the walls layer holds the map code itself and one of the objects
// layer the code plus the objects' first number less one; the editor may renumber the tilesets'
// first numbers, and the reader follows them. Empty cells are code 0. The map's properties carry
// the header of a level source: name, episode, level and par time; other properties (the forge
// writes the level's song as one) are for the reader only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "levels/level_source.h"

// The image of map code `code` in plane `plane`, as a path relative to the map file.
using LvTileImage = std::function<std::string(int plane, int code)>;

// The map codes every Tiled map of the forge offers in its tilesets, in order, whether the
// level uses them or not: walls, doors and floors, and every object the game places.
std::vector<int> LV_TileCodes(int plane);

// The level as a TMX map. The tilesets hold LV_TileCodes and every other code the level uses;
// `notes` are written as further map properties.
std::string LV_WriteTmx(const LvLevel &level, const LvTileImage &image,
                        const std::vector<std::pair<std::string, std::string>> &notes);

// Reads a map the editor saved as TMX or exported as JSON (told by its first character). False
// with a message naming `source` and the line when it is no such map or does not fit a level.
bool LV_ParseTiledMap(const std::string &text, const std::string &source, LvLevel *out, std::string *error);

// Whether `path` names a map file of the editor (.tmx or .json) rather than a level source.
bool LV_IsTiledMapFile(const std::string &path);

// Reads a level from a file of either kind.
bool LV_ReadLevelFile(const std::string &path, LvLevel *out, std::string *error);
