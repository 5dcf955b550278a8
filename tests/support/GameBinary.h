// Runs the real game binary (or another command) with arguments and collects
// what it prints (stdout and stderr together). For end-to-end tests.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/QuickAdverts.h"

struct GameRun {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string output;
};

// Runs a shell command and collects what it prints (stdout and stderr together).
inline GameRun RunShell(const std::string& command) {
    GameRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The game with args; its adverts are quick ones unless told (the environment wins over a settings file).
inline GameRun RunGameBinary(const std::string& args, bool quickAdverts = true) {
    return RunShell((quickAdverts ? QuickAdvertEnvironment() : std::string()) + PR_GAME_EXE + " " + args);
}

// The program can be found on PATH.
inline bool OnPath(const std::string& program) { return RunShell("command -v " + program).status == 0; }
