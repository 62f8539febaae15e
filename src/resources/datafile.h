// The data files of a set as the readers in src/resources open and read them, and the buffer they
// share for compressed data. Only the limit is for use outside (the forge's inspector refuses
// files by it too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// No data file of a valid set comes near this (the largest the forge writes is under 2 MiB, and the
// graphics archive's 24-bit offsets cannot reach past 16 MiB); anything larger is refused before
// a byte of it is read.
inline constexpr uint64_t CA_DATAFILELIMIT = 64u << 20;

// Stored data of at most this many bytes (a map plane, a graphics chunk, an AdLib effect's header)
// is read into loadbuffer rather than into a buffer of its own.
inline constexpr int LOADBUFFERSIZE = 4096;
extern uint8_t loadbuffer[LOADBUFFERSIZE];

// Ends the program with the message every data file uses when it cannot be opened, and an offset
// file when it holds nothing; `detail`, said of the file, follows on a line of its own.
[[noreturn]] void CA_OpenFailed(const char *name, const char *detail = nullptr);
// Opens `name` as a data file: ends the program with "Can't open" when it cannot be opened, and
// with a message naming it when it is not a regular file or is larger than CA_DATAFILELIMIT.
FILE *CA_OpenDataFile(const char *name, uint32_t *size);
// Opens base + "." + dataExt as CA_OpenDataFile does, putting the name into `name` and, when
// `size` is given, the file's size.
FILE *CA_OpenData(const char *base, char *name, size_t nameSize, uint32_t *size);
// Reads `length` bytes at `offset`; whatever the file does not hold reads as zero.
void CA_ReadAt(FILE *file, uint32_t offset, void *dest, uint32_t length);
// Reads a data file whole (opened and refused as every data file is); null when it is empty.
uint8_t *CA_ReadWholeFile(const char *name, uint32_t *size);
