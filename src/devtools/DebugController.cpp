#include "devtools/DebugController.h"

#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

// Rich-text markup in a logged line must not break the console's own.
std::string Plain(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) out += ch == '<' ? '(' : ch == '>' ? ')' : ch;
    return out;
}

// The last `lines` lines of text (whole lines, so their markup stays paired).
std::string Tail(const std::string& text, int lines) {
    size_t at = text.size();
    for (int n = 0; n < lines && at > 0; ++n) {
        at = text.rfind('\n', at - 1);
        if (at == std::string::npos) return text;
    }
    return text.substr(at);
}

}  // namespace

void DebugController::AfterAwake() {
    if (viewDebug) {
        engine::GameObject* view = viewDebug->gameObject();
        viewDebug->onClick.Add([view] { view->SetActive(false); });
    }
    if (!isNeedLog) return;
    // The game's own log lines reach the console too (HasInstance: the
    // lookup of a missing instance logs, which would come back here).
    // Lines logged on worker threads stay on stderr: the console is main-thread UI.
    const std::thread::id mainThread = std::this_thread::get_id();
    sink_ = engine::Log::AddSink([mainThread](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Debug || std::this_thread::get_id() != mainThread || !HasInstance()) return;
        if (level == engine::LogLevel::Error)
            LogErrorText(Plain(text));
        else
            LogText(Plain(text));
    });
}

void DebugController::OnDestroy() {
    if (sink_ >= 0) engine::Log::RemoveSink(sink_);
    sink_ = -1;
}

void DebugController::LogText(const std::string& mes) {
    if (HasInstance()) Instance()->Append("\n" + mes);
}

void DebugController::LogErrorText(const std::string& mes) {
    if (HasInstance()) Instance()->Append("\n<color=red>" + mes + "</color>");
}

void DebugController::Append(const std::string& line) {
    if (!isNeedLog) return;
    message += line;
    if (debugText) debugText->text = Tail(message, kShownLines);
    if (viewDebug) viewDebug->gameObject()->SetActive(true);
}
