// Opening the files the program reads (data files, the configuration file, saved games): only
// regular files, measured with 64-bit sizes and refused above a limit, so that a FIFO or a device
// named like a data file cannot block start-up and a huge or sparse file is never read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum pf_openfault {
    PF_OPEN_OK,
    PF_OPEN_MISSING,      // it does not exist
    PF_OPEN_UNREADABLE,   // it is there (or may be) but cannot be opened or read
    PF_OPEN_NOT_REGULAR,  // a directory, FIFO, device or socket
    PF_OPEN_TOO_LARGE,    // larger than the limit given
};

// Opens `path` for reading in binary mode when it is a regular file of at most `limit` bytes; its
// size goes to *size. Null with the reason in *fault otherwise. Never blocks on a FIFO.
FILE *PF_OpenRegularFile(const char *path, uint64_t limit, uint64_t *size, pf_openfault *fault);

// A short description of a fault for messages: "is not a regular file", "is larger than ...".
const char *PF_OpenFaultText(pf_openfault fault);

// Creates a new file of its own beside `path` ("path.XXXXXX", its name in `temporary`) for writing
// in binary mode, so that a file can be written whole and renamed into place; two programs writing
// the same file never share one. It takes the permissions of the file it is to replace, as writing
// into that file would keep them, or else 0644 less the umask: a player's file is never writable
// by others unless the player made it so. Null when it cannot be made.
FILE *PF_CreateTemporaryBeside(const char *path, char *temporary, size_t size);

// Writes a whole file through a temporary file beside `path` renamed over it, so that a full disk
// or a failed write leaves the file before as it was. `write` fills the stream and returns false
// when it could not. False with the errno of the failure in *cause (EIO when there was none);
// the temporary file is then gone.
bool PF_ReplaceFile(const char *path, bool (*write)(FILE *file, void *context), void *context, int *cause);
