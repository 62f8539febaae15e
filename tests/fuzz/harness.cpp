/*
 * Gives fuzz targets a private directory to work in and a way to carry on after the program's
 * fatal errors. FZ_Begin sets up both, and FZ_StartProgram calls it before starting the game.
 * FZ_Try arms the trap and runs a body; a fatal error then enters Trap, which stores the message
 * and jumps back, while one raised with the trap unarmed aborts as a finding. The jump buffer,
 * armed flag and message are shared globals, so calls to FZ_Try must not nest.
 */
#include "fuzz/harness.h"

#include <SDL.h>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

#include "input/input_manager.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "support/fake_devices.h"
#include "support/forged_data.h"

namespace {

std::string scratch;
jmp_buf trapJump;
bool trapArmed;
char lastFatal[260];

void Trap(const char *message)
{
    std::snprintf(lastFatal, sizeof lastFatal, "%s", message);
    if (!trapArmed)
        FZ_Finding("a fatal error outside FZ_Try", message);
    // Disarmed before the jump because the false return in FZ_Try leaves the flag alone; left set,
    // a later fatal error would jump into a frame that has ended.
    trapArmed = false;
    longjmp(trapJump, 1);
}

// The scratch directory holds only the files the targets wrote; it goes when the process ends.
void RemoveScratch()
{
    if (DIR *d = opendir(scratch.c_str())) {
        while (const dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                unlink((scratch + "/" + e->d_name).c_str());
        closedir(d);
    }
    rmdir(scratch.c_str());
}

}  // namespace

void FZ_Begin()
{
    if (!scratch.empty())
        return;
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brakmoor-fuzz-XXXXXX";
    // mkdtemp fills in the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (!mkdtemp(name.data()) || chdir(name.data()) != 0) {
        std::perror("scratch directory");
        std::abort();
    }
    scratch = name.data();
    atexit(RemoveScratch);
    std::snprintf(dataExt, sizeof dataExt, "bk6");
    PF_SetFatalTrap(Trap);
}

const std::string &FZ_ScratchDir()
{
    return scratch;
}

bool FZ_Try(void (*body)())
{
    if (setjmp(trapJump))
        return false;
    trapArmed = true;
    body();
    trapArmed = false;
    return true;
}

const char *FZ_LastFatal()
{
    return lastFatal;
}

void FZ_Finding(const char *what, const char *message)
{
    std::fprintf(stderr, "FUZZ FINDING: %s: %s\n", what, message);
    std::fflush(stderr);
    std::abort();
}

void FZ_WriteFile(const char *name, const uint8_t *data, size_t size)
{
    FILE *file = std::fopen(name, "wb");
    if (!file || (size && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::perror(name);
        std::abort();
    }
}

std::vector<std::string> FZ_SplitParts(const uint8_t *data, size_t size, int count)
{
    std::vector<std::string> parts;
    size_t pos = 0;
    for (int i = 0; i < count; i++) {
        size_t length = size - pos;
        if (i + 1 < count) {
            uint32_t stated = 0;
            // With fewer than four bytes left, the missing high bytes of the length count as zero.
            // With count 2, the bytes 5 0 0 0 65 66 state 5 but only 2 remain, so the parts are
            // "AB" and an empty one.
            for (int b = 0; b < 4 && pos < size; b++)
                stated |= static_cast<uint32_t>(data[pos++]) << (8 * b);
            length = stated < size - pos ? stated : size - pos;
        }
        parts.emplace_back(reinterpret_cast<const char *>(data + pos), length);
        pos += length;
    }
    return parts;
}

std::string FZ_JoinParts(const std::vector<std::string> &parts)
{
    std::string joined;
    for (size_t i = 0; i < parts.size(); i++) {
        if (i + 1 < parts.size()) {
            const uint32_t length = static_cast<uint32_t>(parts[i].size());
            for (int b = 0; b < 4; b++)
                joined.push_back(static_cast<char>(length >> (8 * b)));
        }
        joined += parts[i];
    }
    return joined;
}

void FZ_StartProgram()
{
    FZ_Begin();
    PF_UseVirtualTime(0);
    StartProgramOnce("bk6");
    // FZ_WriteFile opens names relative to the current directory, so it has to be the scratch one
    // whatever start-up did.
    if (chdir(scratch.c_str()) != 0)
        std::abort();
    // A message that waits for a key gets one at once.
    FakeDevicesInstall();
    fake.onWait = [](fakedevices *) { PushKeyTap(SDLK_SPACE); };
}

void FZ_ClearInput()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    IN_ResetKeys();
}
