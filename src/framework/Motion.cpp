/*
 * Decides whether movement is cut down and shortens durations to suit. Init settles one flag from
 * the stored choice, the setting or the desktop, in that order, and Reduced, Time and MoveTime
 * read that flag. The desktop is asked through a gsettings child process first and GTK's settings
 * files second, both parsed by ParseAnimationsValue. SetReduced changes the flag at once and
 * stores it, so the next Init finds the player's choice first.
 */
#include "framework/Motion.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Settings.h"
#include "engine/platform/Web.h"
#include "engine/storage/PrefStore.h"

extern char** environ;

namespace motion {
namespace {

bool g_reduced = false;
int g_desktop = -2;  // not asked yet

// Strips whitespace and both kinds of quote from the ends only, then lowercases: " 'False'"
// becomes "false". A string of nothing else comes out empty.
std::string Trim(std::string s) {
    auto keep = [](unsigned char c) { return !std::isspace(c) && c != '\'' && c != '"'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), keep));
    s.erase(std::find_if(s.rbegin(), s.rend(), keep).base(), s.end());
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

[[maybe_unused]] bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        const std::string dir = all.substr(start, end - start);
        // An empty PATH entry is skipped rather than taken as the current directory.
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// `gsettings get org.gnome.desktop.interface enable-animations`, run without a
// shell, given a second at most.
int AskGnome() {
#ifdef __EMSCRIPTEN__
    return pr_web_reduced_motion();  // the browser passes on the system's choice
#else
    if (!OnPath("gsettings")) return -1;
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that adddup2 makes as its
    // stdout does not carry the flag and survives.
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"gsettings", "get", "org.gnome.desktop.interface", "enable-animations", nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "gsettings", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before reading: while it is open, read never reports end of
    // file and the loop would wait out the full second.
    close(fds[1]);
    std::string out;
    if (spawned == 0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        char buf[256];
        for (;;) {
            // The time left is worked out anew each round, so output arriving in pieces cannot
            // stretch the total wait past one second.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0 || out.size() > 1024) break;
            out.append(buf, static_cast<size_t>(n));
        }
    }
    close(fds[0]);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        // The blocking wait collects the killed child, which would otherwise stay a zombie.
        waitpid(pid, &status, 0);
        return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ParseAnimationsValue(out.c_str());
#endif
}

// gtk-enable-animations in GTK's settings.ini (GTK 4, then 3).
int AskGtk() {
    std::string config;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) config = x;
    else if (const char* h = std::getenv("HOME"); h && *h) config = std::string(h) + "/.config";
    else return -1;
    for (const char* version : {"gtk-4.0", "gtk-3.0"}) {
        std::ifstream f(config + "/" + version + "/settings.ini");
        std::string line;
        for (int lines = 0; f && lines < 1000 && std::getline(f, line); ++lines) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos || Trim(line.substr(0, eq)) != "gtk-enable-animations") continue;
            // A value that cannot be parsed does not end the search: later lines, then the GTK 3
            // file, may still answer.
            const int v = ParseAnimationsValue(line.substr(eq + 1).c_str());
            if (v >= 0) return v;
        }
    }
    return -1;
}

}  // namespace

// The sense is inverted: the text says whether animations are enabled, the result whether to
// reduce them. So "'false'" gives 1 and "true" gives 0; null, empty or unknown text gives -1.
int ParseAnimationsValue(const char* text) {
    const std::string v = Trim(text ? text : "");
    if (v == "false" || v == "0" || v == "no") return 1;
    if (v == "true" || v == "1" || v == "yes") return 0;
    return -1;
}

int DesktopPreference() {
    // -2 is the only value that leads to asking, so an answer of -1 is kept as well and the child
    // process is not started again.
    if (g_desktop == -2) {
        g_desktop = AskGnome();
        if (g_desktop < 0) g_desktop = AskGtk();
    }
    return g_desktop;
}

void Init() {
    engine::PrefStore* prefs = engine::PrefStore::Default();
    // HasKey tells a stored "off" from no choice at all; a player who turned the option off is not
    // overruled by the desktop.
    if (prefs && prefs->HasKey(kKey)) g_reduced = prefs->GetInt(kKey, 0) != 0;
    else if (engine::Settings::Find(kKey)) g_reduced = engine::Settings::GetBool(kKey, false);
    else g_reduced = DesktopPreference() == 1;
}

bool Reduced() { return g_reduced; }

void SetReduced(bool on) {
    g_reduced = on;
    if (engine::PrefStore* prefs = engine::PrefStore::Default()) {
        prefs->SetInt(kKey, on ? 1 : 0);
        prefs->Save();
    }
}

// Only caps, never lengthens: with the flag on, 1.0 becomes 0.3 while 0.2 stays 0.2.
float Time(float seconds) { return g_reduced ? std::min(seconds, kShortFade) : seconds; }

float MoveTime(float seconds) { return g_reduced ? 0.0f : seconds; }

}  // namespace motion
