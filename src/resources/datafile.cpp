// The data files of a set as the archive readers and the page file open and read them: one
// refusal for a file that cannot be opened, is not a regular file or is larger than any set needs,
// reads that never run past what a file holds, and the buffer the readers share for compressed
// data.
#include "resources/datafile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/options.h"

uint8_t loadbuffer[LOADBUFFERSIZE];

void CA_OpenFailed(const char *name, const char *detail)
{
    if (detail)
        PF_Fatal("Can't open %s!\n%s %s", name, name, detail);
    PF_Fatal("Can't open %s!\n", name);
}

FILE *CA_OpenDataFile(const char *name, uint32_t *size)
{
    uint64_t length = 0;
    pf_openfault fault;
    FILE *file = PF_OpenRegularFile(name, CA_DATAFILELIMIT, &length, &fault);
    if (fault == PF_OPEN_MISSING || fault == PF_OPEN_UNREADABLE)
        CA_OpenFailed(name);
    if (fault == PF_OPEN_TOO_LARGE)
        PF_Fatal("%s is larger than any data set needs (at most %llu bytes)", name,
                 (unsigned long long)CA_DATAFILELIMIT);
    if (!file)
        PF_Fatal("%s %s", name, PF_OpenFaultText(fault));
    if (size)
        *size = (uint32_t)length;
    return file;
}

FILE *CA_OpenData(const char *base, char *name, size_t nameSize, uint32_t *size)
{
    snprintf(name, nameSize, "%s.%s", base, dataExt);
    return CA_OpenDataFile(name, size);
}

void CA_ReadAt(FILE *file, uint32_t offset, void *dest, uint32_t length)
{
    fseek(file, (long)offset, SEEK_SET);
    const size_t got = fread(dest, 1, length, file);
    if (got < length)
        memset((uint8_t *)dest + got, 0, length - got);
}

uint8_t *CA_ReadWholeFile(const char *name, uint32_t *size)
{
    uint32_t length = 0;
    FILE *file = CA_OpenDataFile(name, &length);
    uint8_t *buffer = (uint8_t *)malloc(length ? length : 1);
    if (!buffer)
        PF_OUT_OF_MEMORY("ox_ca");
    const size_t got = fread(buffer, 1, length, file);
    fclose(file);
    if (got == 0) {
        free(buffer);
        return nullptr;
    }
    *size = (uint32_t)got;
    return buffer;
}
