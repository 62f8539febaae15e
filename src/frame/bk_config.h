// The configuration file: the player's sound and input devices, bindings, view size, mouse
// sensitivity and the high-score table, kept between runs.
#pragma once

#include <cstdint>

// Bytes of the stored layout; a longer file keeps what lies beyond.
inline constexpr int32_t CONFIGSIZE = 724;
inline constexpr uint16_t CONFIGMAGIC = 0xFEFA;

// Reads the file (or takes the defaults when it is missing, foreign or damaged), checks it against
// the devices found, and sets the sound devices, digitized mode and effect set from it. Never fails.
void LoadConfig();
// Writes the current settings in place over the start of the file; a file that cannot be written
// is left alone.
void SaveConfig();
// The path of the file: configFileName inside configDir, or in the working directory.
void ConfigPath(char *path, uint32_t size);
