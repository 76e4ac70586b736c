#pragma once

#include <QtGlobal>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a child process that may not write past `limitBytes` into any file, as on a
// file system that runs out of room: a write beyond it fails with EFBIG instead of raising
// SIGXFSZ. This needs no special rights and no mount, so it runs as root on CI too. Returns
// the child's answer: 1 when work() returned true, 0 when false, -1 when the child could not
// be started or did not finish normally.
inline int runWithFileSizeLimit(rlim_t limitBytes, const std::function<bool()> &work)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(3);
        _exit(work() ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    const int code = WEXITSTATUS(status);
    return code <= 1 ? code : -1;
}
