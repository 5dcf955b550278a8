// Runs a program (the game binary) in a child process and reads what it
// prints while it runs, so a test can act on its log lines.
#pragma once
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// A started binary whose output (stdout and stderr) is read through a pipe.
struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string output;

    // Reads until `text` shows up or the time is over.
    bool ReadUntil(const std::string& text, std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (output.find(text) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            ssize_t n = ::read(out, buf, sizeof buf);
            if (n <= 0) return output.find(text) != std::string::npos;
            output.append(buf, static_cast<size_t>(n));
        }
        return true;
    }
    // Reads until the child closes its output (it has exited, or is exiting).
    void Drain() { ReadUntil("\x01never", 120s); }
    // Waits for the exit; the status, or -1 when it did not exit by itself.
    int Wait() {
        Drain();
        int st = 0;
        ::waitpid(pid, &st, 0);
        ::close(out);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
};

inline Child Start(const std::vector<std::string>& argv, bool windowed = false) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    Child c;
    c.pid = ::fork();
    if (c.pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The display and D-Bus libraries under SDL leak a little at exit; not ours to find.
        if (windowed) ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    c.out = fds[0];
    return c;
}

