// Helpers the three archive readers share; not for use outside src/resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens `name` as a data file: ends the program with "Can't open" when it cannot be opened, and
// with a message naming it when it is not a regular file or is larger than CA_DATAFILELIMIT.
FILE *CA_OpenDataFile(const char *name, uint32_t *size);
// Opens base + "." + dataExt as CA_OpenDataFile does, putting the name into `name` and, when
// `size` is given, the file's size.
FILE *CA_OpenData(const char *base, char *name, size_t nameSize, uint32_t *size);
// Reads `length` bytes at `offset`; whatever the file does not hold reads as zero.
void CA_ReadAt(FILE *file, uint32_t offset, void *dest, uint32_t length);

void CA_CloseGraphics();
void CA_CloseAudio();
