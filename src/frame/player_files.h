// The files the player keeps beside the configuration: the configuration file and the settings
// file. A missing one is made at quit. One that is there but cannot be read leaves the defaults in
// force, is reported when it is read and again at quit, and is never replaced, so that a moment's
// trouble with a disk or a permission never costs the player the bindings and scores it holds.
#pragma once

#include <cstddef>
#include <cstdint>

enum playerfile {
    PLAYERFILE_READ,
    PLAYERFILE_MISSING,
    PLAYERFILE_KEPT,
};

// The path of the player's file `name` inside configDir, or in the working directory.
void PlayerFilePath(const char *name, char *path, uint32_t size);

// Reads up to `capacity` bytes of the file `what` ("configuration", "settings") at `path` into
// `bytes`, their count in *got, when it is a regular file of at most `limit` bytes. A file that is
// there but cannot be read that far is reported on standard output: PLAYERFILE_KEPT.
playerfile ReadPlayerFile(const char *what, const char *path, uint64_t limit, uint8_t *bytes, size_t capacity,
                          size_t *got);
// The quit's refusal to write over a file that was kept.
void DescribeKeptFile(const char *what, const char *path, char *why, uint32_t size);

// Writes the configuration and the settings file, each whether or not the other could be written.
// False with the first failure described in `why` when either could not be.
bool SavePlayerFiles(char *why, uint32_t size);
