// A child process that is to wait for a lock the test holds: its standard
// error goes to a file, which the test reads for the note the child prints
// while it waits.
#pragma once

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>

struct waiting_child {
    pid_t pid;
    std::string err;  // the file of its standard error
    int status = -1;
    bool ended = false;  // reaped, status set

    std::string said() const
    {
        std::ifstream in(err, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Polls for up to a minute, until found(said()) or the child ends.
    template <class Found>
    void wait_for(Found found)
    {
        using namespace std::chrono_literals;
        for (auto t = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < t && !ended;
             std::this_thread::sleep_for(1ms)) {
            if (found(said()))
                break;
            ended = waitpid(pid, &status, WNOHANG) == pid;
        }
    }

    // Waits for the end of a child not yet reaped.
    bool reap()
    {
        if (!ended)
            ended = waitpid(pid, &status, 0) == pid;
        return ended;
    }
};
