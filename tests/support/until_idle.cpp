/*
 * Forks the program inside RunInChild's child, polls /proc until the program has its graphics
 * archive open, sends it SIGTERM and exits with the program's status, which RunInChild then
 * reports.
 */
#include "support/until_idle.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Whether process pid has a file whose name starts with `prefix` open.
bool HasOpen(pid_t pid, const std::string &prefix)
{
    // With an error code, a process already gone yields no entries instead of an exception.
    std::error_code error;
    for (const auto &fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::string target = std::filesystem::read_symlink(fd.path(), error).filename().string();
        if (target.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

}  // namespace

ChildResult RunUntilIdle(const std::function<void()> &exec)
{
    return RunInChild([&] {
        pid_t pid = fork();
        if (pid == 0) {
            exec();
            _exit(98);
        }
        int status = 0;
        // At most 2000 waits of 10 ms, about 20 seconds; then SIGTERM is sent anyway.
        for (int i = 0; i < 2000 && !HasOpen(pid, "vgagraph."); i++) {
            // A program that ended early is reaped here; 97 reports death by a signal.
            if (waitpid(pid, &status, WNOHANG) == pid)
                exit(WIFEXITED(status) ? WEXITSTATUS(status) : 97);
            usleep(10000);
        }
        usleep(100000);
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        exit(WIFEXITED(status) ? WEXITSTATUS(status) : 97);
    });
}
