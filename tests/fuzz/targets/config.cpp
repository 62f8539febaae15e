// The configuration file: read, checked and applied, then the bindings it set read by the play
// loop's control polling with every key held, the high-score table it filled drawn, and the file
// written back at quit. The first byte chooses what stands at the file's name (the file itself,
// a directory, a loop of links, a file nobody may read, nothing); the rest is the file. A quit
// that replaces what could not be read, loses the bytes past the layout, or leaves a file others
// may write is a finding.
#include "fuzz/harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "frame/config.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/intermission.h"
#include "platform/options.h"

namespace {

enum form { FORM_FILE, FORM_DIRECTORY, FORM_LINKLOOP, FORM_NOREAD, FORM_MISSING, FORMS };

void Use()
{
    LoadConfig();
    std::memset(keydown, 1, sizeof keydown);
    ReadPlayerControls();
    IN_ResetKeys();
    DrawScoreTable();
}

void Init()
{
    FZ_StartProgram();
    // Under no umask a file made with the wrong mode is writable by everybody, and shows.
    umask(0);
}

std::string Contents(const char *path)
{
    std::string bytes;
    if (FILE *file = std::fopen(path, "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

void Run(const uint8_t *data, size_t size)
{
    const form shape = size ? static_cast<form>(data[0] % FORMS) : FORM_MISSING;
    const uint8_t *file = size ? data + 1 : data;
    const size_t length = size ? size - 1 : 0;
    std::error_code ignored;
    std::filesystem::remove_all(configFileName, ignored);
    switch (shape) {
    case FORM_FILE:
    case FORM_NOREAD:
        FZ_WriteFile(configFileName, file, length);
        if (shape == FORM_NOREAD)
            chmod(configFileName, 0);
        break;
    case FORM_DIRECTORY:
        mkdir(configFileName, 0755);
        break;
    case FORM_LINKLOOP:
        if (symlink(configFileName, configFileName) != 0)
            return;
        break;
    default:
        break;
    }
    struct stat before;
    const bool existed = lstat(configFileName, &before) == 0;
    const bool unreadable = existed && (!S_ISREG(before.st_mode) || access(configFileName, R_OK) != 0);
    const std::string old = Contents(configFileName);

    if (!FZ_Try(Use))
        FZ_Finding("the configuration file ended the program", FZ_LastFatal());
    char why[400] = "";
    const bool saved = SaveConfig(why, sizeof why);

    struct stat after;
    const bool exists = lstat(configFileName, &after) == 0;
    if ((existed || saved) && !exists)
        FZ_Finding("the quit left no configuration file", why);
    if (unreadable && (saved || (after.st_mode & S_IFMT) != (before.st_mode & S_IFMT)))
        FZ_Finding("a configuration that could not be read was replaced", why);
    if (!saved)
        return;
    if (!existed && (after.st_mode & 07777) != 0644)
        FZ_Finding("a new configuration file does not have mode 0644", why);
    if (existed && (after.st_mode & 07777) != (before.st_mode & 07777))
        FZ_Finding("the configuration file's mode changed", why);
    const std::string now = Contents(configFileName);
    if (old.size() > CONFIGSIZE &&
        (now.size() != old.size() || now.compare(CONFIGSIZE, std::string::npos, old, CONFIGSIZE) != 0))
        FZ_Finding("the bytes past the configuration's layout were lost", why);
}

}  // namespace

extern const fuzztarget fuzz_config = {"config", Init, Run};
