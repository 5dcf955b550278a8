// Runs the real game binary with arguments and collects what it prints
// (stdout and stderr together). For end-to-end tests of the game suites.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct GameRun {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string output;
};

inline GameRun RunGameBinary(const std::string& args) {
    GameRun r;
    const std::string cmd = std::string(PR_GAME_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
