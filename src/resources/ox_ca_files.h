// Helpers the three archive readers share; not for use outside src/resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens base + "." + dataExt (CA_OpenFailed when it cannot), puts the name into `name` and, when
// `size` is given, the file's size.
FILE *CA_OpenData(const char *base, char *name, size_t nameSize, uint32_t *size);
// Reads `length` bytes at `offset`; whatever the file does not hold reads as zero.
void CA_ReadAt(FILE *file, uint32_t offset, void *dest, uint32_t length);

void CA_CloseGraphics();
void CA_CloseAudio();
