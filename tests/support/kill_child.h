#pragma once
// Kill tests: a forked child saves in a loop and reports each save that returned through a pipe;
// the parent lets some saves go through, kills the child at a random moment and reads what it said.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace el::test {

// Runs `work(reportFd)` in a child (it must not return), reads `reports` of its reports, waits
// `delay`, kills it and reads the rest. The last report, or `last` when the child sent none.
inline std::int64_t RunThenKill(const std::function<void(int)>& work, int reports,
                                std::chrono::microseconds delay, std::int64_t last) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return last;
    }
    pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork";
        return last;
    }
    if (child == 0) {
        ::close(fds[0]);
        work(fds[1]);
        _exit(5);
    }
    ::close(fds[1]);
    std::int64_t value = 0;
    for (int i = 0; i < reports; ++i) {
        if (::read(fds[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
            ADD_FAILURE() << "the child stopped reporting after " << i << " saves";
            break;
        }
        last = value;
    }
    std::this_thread::sleep_for(delay);
    EXPECT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        last = value;
    ::close(fds[0]);
    return last;
}

}  // namespace el::test
