// The settings file: the player's choices that the configuration file's fixed layout has no room
// for, kept as "key = value" lines in "settings.EXT" beside it. Each setting is a whole number
// within a range, owned by the module that uses it; the table of them is in settings.cpp. Lines the
// program does not own (a comment, a setting of another version) are written back as they were.
#pragma once

#include <cstdint>

// The file's name inside configDir, or in the working directory.
void SettingsPath(char *path, uint32_t size);
// Reads the file at start-up, before the screen is opened. A missing file keeps every default; a
// line that names no setting or holds a value out of range is ignored with a message naming it; a
// file that cannot be read is reported once and is then never replaced.
void LoadSettings();
// Writes every setting, the lines it does not own kept in their places, through a temporary file
// renamed over the old one. False with `why` describing the failure when it could not be written.
bool SaveSettings(char *why, uint32_t size);
