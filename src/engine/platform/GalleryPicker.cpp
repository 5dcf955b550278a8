/*
 * Asks the player for one image and hands its path to a callback. At most one pick is open at a
 * time, and its state lives in one shared Picker. A path can come from a dialog running as a child
 * process, from a dropped file or from a direct Answer; each route ends by setting haveAnswer, and
 * Poll delivers the result later. Pick, Answer and Cancel do not run callbacks themselves, so
 * nothing arrives unless Poll is called regularly. The shared state has no lock, so calls belong
 * on the polling thread.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Web.h"

namespace engine {

namespace {

// Compared before each append of at most 4096 bytes, so the stored text can end slightly above it:
// 65535 held plus 4096 read gives 69631.
constexpr size_t kMaxDialogOutput = 64 * 1024;

struct Picker {
    bool pending = false;
    GalleryPicker::Callback callback;
    bool haveAnswer = false;
    std::string answer;
    bool haveQueued = false;  // answered before anyone asked
    std::string queued;
    std::vector<std::string> unasked;  // dropped while nothing was asked for
    bool pageChooser = false;          // the browser's file chooser is open for the pick
    std::vector<GalleryPicker::Callback> cancelled;
    bool dialogs = false;
    // Both describe the running dialog and are -1 without one. StopDialog or PollDialog must close
    // fd and reap pid exactly once.
    int pid = -1;
    int fd = -1;
    std::string output;
};

Picker& P() {
    static Picker p;
    return p;
}

// Kept outside Picker, so Reset leaves the handler in place.
std::function<bool(const std::string&)>& UnaskedDrop() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}

// Can be called with no dialog running. The waitpid reaps the killed child, which would otherwise
// remain a zombie, and blocks until that child has ended.
void StopDialog() {
    Picker& p = P();
    if (p.fd >= 0) close(p.fd);
    if (p.pid > 0) {
        kill(p.pid, SIGTERM);
        waitpid(p.pid, nullptr, 0);
    }
    p.fd = p.pid = -1;
    p.output.clear();
}

bool StartDialog(const std::string& title, const std::string& mime) {
    Picker& p = P();
    std::string patterns = GalleryPicker::PatternsForMime(mime);
    std::string label = "Images (" + mime + ")";
    std::vector<std::string> argv;
    if (std::string zenity = Platform::FindProgram("zenity"); !zenity.empty()) {
        // The two programs want the filter in opposite order: for image/png zenity gets "Images
        // (image/png) | *.png *.PNG", kdialog "*.png *.PNG|Images (image/png)".
        argv = {zenity, "--file-selection", "--title=" + title, "--file-filter=" + label + " | " + patterns};
    } else if (std::string kdialog = Platform::FindProgram("kdialog"); !kdialog.empty()) {
        const char* home = std::getenv("HOME");
        argv = {kdialog, "--title", title, "--getopenfilename", home && *home ? home : ".", patterns + "|" + label};
    } else {
        return false;
    }
    SpawnResult r = Platform::Spawn(argv, true);
    if (!r.ok || r.stdoutFd < 0) {
        Log::Warning("gallery picker: cannot start the file dialog: " + r.error);
        if (r.stdoutFd >= 0) close(r.stdoutFd);
        return false;
    }
    // Poll reads this pipe while the dialog is still open; a blocking read would stall the caller
    // until the player chose something.
    fcntl(r.stdoutFd, F_SETFL, fcntl(r.stdoutFd, F_GETFL) | O_NONBLOCK);
    p.fd = r.stdoutFd;
    p.pid = r.pid;
    p.output.clear();
    return true;
}

// Reads what the dialog printed; at its end the first line is the answer.
void PollDialog() {
    Picker& p = P();
    char buf[4096];
    for (;;) {
        ssize_t n = read(p.fd, buf, sizeof buf);
        if (n > 0) {
            // Text past the limit is still read and thrown away, because a child facing a full
            // pipe would block and never exit.
            if (p.output.size() < kMaxDialogOutput) p.output.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        // Zero means the child closed its output. Success also needs exit status 0; otherwise the
        // answer is empty, but haveAnswer is still set so the callback learns that the pick is
        // over.
        bool success = n == 0;
        close(p.fd);
        p.fd = -1;
        if (p.pid > 0) {
            int status = 0;
            waitpid(p.pid, &status, 0);
            success = success && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        p.pid = -1;
        std::string path = p.output.substr(0, p.output.find('\n'));
        p.output.clear();
        p.haveAnswer = true;
        p.answer = success ? path : std::string();
        return;
    }
}

}  // namespace

std::string_view ToString(PickerPermission permission) {
    switch (permission) {
        case PickerPermission::Denied: return "Denied";
        case PickerPermission::Granted: return "Granted";
        case PickerPermission::ShouldAsk: return "ShouldAsk";
    }
    return "Denied";
}

PickerPermission GalleryPicker::Pick(const std::string& title, const std::string& mimeFilter, Callback callback) {
    Picker& p = P();
    if (p.pending) {
        // The old callback is only stored here; Poll calls it with an empty path before it
        // delivers the new pick's answer.
        p.cancelled.push_back(std::move(p.callback));
        StopDialog();
    }
    p.pending = true;
    p.callback = std::move(callback);
    p.haveAnswer = false;
    // An answer given ahead of time completes this pick without opening any chooser, and is used
    // up by it.
    if (p.haveQueued) {
        p.haveAnswer = true;
        p.answer = std::move(p.queued);
        p.haveQueued = false;
        return PickerPermission::Granted;
    }
#ifdef __EMSCRIPTEN__
    p.pageChooser = pr_web_choose_file(mimeFilter.c_str()) != 0;
    if (p.pageChooser) return PickerPermission::Granted;
#endif
    if (p.dialogs && StartDialog(title, mimeFilter)) return PickerPermission::Granted;
    Log::Info("gallery picker: \"" + title + "\": drop an image on the window");
    return PickerPermission::Granted;
}

void GalleryPicker::Answer(const std::string& path) {
    Picker& p = P();
    if (!p.pending) {
        // One slot only: a second early answer replaces the first.
        p.haveQueued = true;
        p.queued = path;
        return;
    }
    // The dialog goes first, so it cannot later overwrite this answer with its own.
    StopDialog();
    p.haveAnswer = true;
    p.answer = path;
}

void GalleryPicker::Dropped(const std::string& path) {
    if (!P().pending) {
        P().unasked.push_back(path);
        return;
    }
    Answer(path);
}

void GalleryPicker::SetUnaskedDropHandler(std::function<bool(const std::string& path)> handler) {
    UnaskedDrop() = std::move(handler);
}

bool GalleryPicker::Pending() { return P().pending; }

bool GalleryPicker::WaitsForDrop() {
    const Picker& p = P();
    return p.pending && !p.haveAnswer && p.dialogs && p.pid <= 0 && !p.pageChooser;
}

void GalleryPicker::Cancel() {
    Picker& p = P();
    if (!p.pending) return;
    StopDialog();
    p.cancelled.push_back(std::move(p.callback));
    p.pending = false;
    p.haveAnswer = false;
}

void GalleryPicker::Poll() {
    Picker& p = P();
    // The lists are moved out before the calls, so a callback may call Pick or Cancel, which
    // append to p.cancelled, without disturbing the loop.
    auto cancelled = std::move(p.cancelled);
    p.cancelled.clear();
    for (auto& cb : cancelled)
        if (cb) cb(std::string());
    auto unasked = std::move(p.unasked);
    p.unasked.clear();
    for (const std::string& path : unasked)
        if (!UnaskedDrop() || !UnaskedDrop()(path)) Log::Info("dropped file ignored, no picture was asked for: " + path);
    if (!p.pending) return;
    if (!p.haveAnswer && p.fd >= 0) PollDialog();
    if (!p.haveAnswer) return;
    // State is cleared before the callback runs, so the callback can start another Pick without
    // having it wiped afterwards.
    auto cb = std::move(p.callback);
    std::string answer = std::move(p.answer);
    p.pending = false;
    p.haveAnswer = false;
    if (cb) cb(answer);
}

void GalleryPicker::SetDialogsEnabled(bool enabled) { P().dialogs = enabled; }

std::string GalleryPicker::PatternsForMime(const std::string& mime) {
    std::string out;
    auto add = [&](const char* patterns) {
        if (!out.empty()) out += ' ';
        out += patterns;
    };
    size_t i = 0;
    while (i < mime.size()) {
        size_t j = mime.find_first_of(" ,;", i);
        // Types may be separated by space, comma or semicolon, and empty pieces are skipped.
        // "image/png, image/jpeg" yields "*.png *.PNG *.jpg *.jpeg *.JPG *.JPEG"; an unknown type
        // adds "*", which admits every file.
        std::string type = mime.substr(i, j == std::string::npos ? std::string::npos : j - i);
        i = j == std::string::npos ? mime.size() : j + 1;
        if (type == "image/png")
            add("*.png *.PNG");
        else if (type == "image/jpeg" || type == "image/jpg")
            add("*.jpg *.jpeg *.JPG *.JPEG");
        else if (type == "image/*")
            add("*.png *.PNG *.jpg *.jpeg *.JPG *.JPEG *.bmp *.gif *.webp");
        else if (!type.empty())
            add("*");
    }
    return out.empty() ? "*" : out;
}

// Drops waiting callbacks without calling them, and turns dialogs off until SetDialogsEnabled is
// called again.
void GalleryPicker::Reset() {
    StopDialog();
    P() = Picker{};
}

}  // namespace engine
