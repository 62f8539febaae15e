/*
 * Forks a child whose standard output is a pipe, reads that pipe to its end in the parent, then
 * reaps the child. Running a built program takes the same path, with an exec as the child's body.
 */
#include "support/child_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

ChildResult RunInChild(const std::function<void()> &body)
{
    // Text still buffered here would be copied by the fork and could be printed a second time by
    // the child.
    fflush(stdout);
    fflush(stderr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {-1, "pipe failed"};
    pid_t pid = fork();
    if (pid < 0)
        return {-1, "fork failed"};
    if (pid == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[1]);
        body();
        fflush(stdout);
        exit(0);
    }
    // The read loop ends only when no write end is open, so the parent drops its own first.
    close(pipeEnds[1]);
    ChildResult result{-1, ""};
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, (size_t)got);
    close(pipeEnds[0]);
    int status = 0;
    // Reaped after the pipe is drained: a child with more output than the pipe holds would
    // otherwise block in its write forever.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

void ExecArgs(const std::string &program, std::vector<std::string> args)
{
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers the child inherited.
    _exit(98);
}

ChildResult RunBuiltProgram(const std::string &name, std::vector<std::string> args, bool errorsToo)
{
    return RunInChild([&] {
        if (errorsToo)
            dup2(STDOUT_FILENO, STDERR_FILENO);
        ExecArgs(BRAKMOOR_BUILD_DIR "/" + name, std::move(args));
    });
}
