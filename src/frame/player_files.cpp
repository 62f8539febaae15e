/*
 * Finds, reads and saves the player's files, telling one that cannot be read from one that is
 * missing. ReadPlayerFile gives the outcome as a status and prints a message only for a kept file.
 * SavePlayerFiles runs both writers and merges their results into one answer.
 */
#include "frame/player_files.h"

#include <cstdio>

#include "frame/config.h"
#include "frame/settings.h"
#include "platform/files.h"
#include "platform/options.h"

namespace {

void ReportKept(const char *what, const char *path, const char *reason)
{
    printf("The %s file \"%s\" %s; the defaults are taken and the file is kept as it is.\n", what, path, reason);
    fflush(stdout);
}

}  // namespace

void PlayerFilePath(const char *name, char *path, uint32_t size)
{
    if (configDir[0])
        snprintf(path, size, "%s/%s", configDir, name);
    else
        snprintf(path, size, "%s", name);
}

playerfile ReadPlayerFile(const char *what, const char *path, uint64_t limit, uint8_t *bytes, size_t capacity,
                          size_t *got)
{
    *got = 0;
    uint64_t size = 0;
    pf_openfault fault;
    FILE *file = PF_OpenRegularFile(path, limit, &size, &fault);
    if (fault == PF_OPEN_MISSING)
        return PLAYERFILE_MISSING;
    if (!file) {
        char reason[64];
        if (fault == PF_OPEN_TOO_LARGE)
            snprintf(reason, sizeof reason, "is larger than a %s file can be", what);
        else
            snprintf(reason, sizeof reason, "%s", PF_OpenFaultText(fault));
        ReportKept(what, path, reason);
        return PLAYERFILE_KEPT;
    }
    // A longer file is cut at the capacity: with room for 724 bytes, a file of 1000 gives 724 and
    // one of 600 gives 600.
    const size_t wanted = size < capacity ? static_cast<size_t>(size) : capacity;
    *got = fread(bytes, 1, wanted, file);
    // A short read fails even without a stream error, so a file that shrank after opening is not
    // taken as whole.
    const bool failed = ferror(file) || *got != wanted;
    fclose(file);
    if (failed) {
        *got = 0;
        ReportKept(what, path, PF_OpenFaultText(PF_OPEN_UNREADABLE));
        return PLAYERFILE_KEPT;
    }
    return PLAYERFILE_READ;
}

void DescribeKeptFile(const char *what, const char *path, char *why, uint32_t size)
{
    snprintf(why, size, "The %s file \"%s\" could not be read; it was not replaced.", what, path);
}

bool SavePlayerFiles(char *why, uint32_t size)
{
    const bool config = SaveConfig(why, size);
    char settingsWhy[300];
    const bool settings = SaveSettings(settingsWhy, sizeof settingsWhy);
    // When SaveConfig failed, its text is already in why and must stay, so the settings' text is
    // copied only when the configuration was written.
    if (config && !settings)
        snprintf(why, size, "%s", settingsWhy);
    return config && settings;
}
