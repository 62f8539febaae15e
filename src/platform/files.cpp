/*
 * Opens input files after checking them, and replaces output files as a whole. Reading checks the
 * open descriptor itself before a stream is made from it. Writing goes from PF_ReplaceFile to
 * PF_CreateTemporaryBeside, then to the caller's callback, and renames only after a successful
 * close. On failure the descriptor or temporary file made so far is released.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

FILE *PF_OpenRegularFile(const char *path, uint64_t limit, uint64_t *size, pf_openfault *fault)
{
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only a name that leads nowhere is missing; a file that is there but refuses to open (its
        // permissions, a loop of links, an I/O error) is not the same as no file.
        *fault = errno == ENOENT || errno == ENOTDIR ? PF_OPEN_MISSING : PF_OPEN_UNREADABLE;
        return nullptr;
    }
    struct stat status;
    // The test is made on the descriptor, not the path, so type and size belong to the very file
    // that will be read even if the name is changed meanwhile.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        *fault = PF_OPEN_NOT_REGULAR;
        return nullptr;
    }
    const uint64_t length = static_cast<uint64_t>(status.st_size);
    if (length > limit) {
        close(fd);
        *fault = PF_OPEN_TOO_LARGE;
        return nullptr;
    }
    // Non-blocking mode was wanted only for the open; the stream gets ordinary blocking reads.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE *file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        *fault = PF_OPEN_UNREADABLE;
        return nullptr;
    }
    *size = length;
    *fault = PF_OPEN_OK;
    return file;
}

const char *PF_OpenFaultText(pf_openfault fault)
{
    switch (fault) {
    case PF_OPEN_OK:
        return "opened";
    case PF_OPEN_MISSING:
        return "does not exist";
    case PF_OPEN_UNREADABLE:
        return "cannot be read";
    case PF_OPEN_NOT_REGULAR:
        return "is not a regular file";
    case PF_OPEN_TOO_LARGE:
        return "is larger than any data set needs";
    }
    return "cannot be opened";
}

FILE *PF_CreateTemporaryBeside(const char *path, char *temporary, size_t size)
{
    // snprintf returns the length it needed, so a result of `size` or more means the name was cut.
    if (snprintf(temporary, size, "%s.XXXXXX", path) >= static_cast<int>(size))
        return nullptr;
    const int fd = mkstemp(temporary);
    if (fd < 0)
        return nullptr;
    // mkstemp makes the file private to its owner.
    struct stat target;
    mode_t mode;
    if (stat(path, &target) == 0 && S_ISREG(target.st_mode)) {
        mode = target.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is put back at once. With a umask of 027
        // the mode becomes 0640.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0644 & ~mask;
    }
    FILE *file = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        close(fd);
        unlink(temporary);
    }
    return file;
}

bool PF_ReplaceFile(const char *path, bool (*write)(FILE *file, void *context), void *context, int *cause)
{
    char temporary[PATH_MAX + 8];
    FILE *file = PF_CreateTemporaryBeside(path, temporary, sizeof temporary);
    if (!file) {
        *cause = errno ? errno : EIO;
        return false;
    }
    // Cleared so that a stale errno is not taken for the cause when `write` fails without setting
    // one; that case ends as EIO.
    errno = 0;
    bool written = write(file, context) && !ferror(file);
    *cause = written ? 0 : errno;
    // Closing flushes what is still buffered, so a full disk may show only here. It must come
    // before the rename, and an earlier failure keeps its own cause.
    if (fclose(file) != 0 && written) {
        written = false;
        *cause = errno;
    }
    if (written && rename(temporary, path) != 0) {
        written = false;
        *cause = errno;
    }
    if (!written) {
        remove(temporary);
        if (!*cause)
            *cause = EIO;
    }
    return written;
}
