// The configuration file: the player's sound and input devices, bindings, view size, mouse
// sensitivity and the high-score table, kept between runs.
#pragma once

#include <cstdint>

// Bytes of the stored layout; a longer file keeps what lies beyond.
inline constexpr int32_t CONFIGSIZE = 724;
inline constexpr uint16_t CONFIGMAGIC = 0xFEFA;

// Reads the file (or takes the defaults when it is missing, foreign or damaged, and when it is there
// but cannot be read, which is then said once and keeps the file from being replaced), checks it
// against the devices found, and sets the sound devices, digitized mode and effect set from it.
// Never fails.
void LoadConfig();
// Writes the current settings over the start of the file, keeping what a longer file holds past
// the layout. The new file is written beside the old one and renamed over it, so that a full disk
// or a read-only directory leaves the old file as it was. False with `why` describing the failure
// when the file could not be written, or was not because it could not be read.
bool SaveConfig(char *why, uint32_t size);
// The path of the file: configFileName inside configDir, or in the working directory.
void ConfigPath(char *path, uint32_t size);
