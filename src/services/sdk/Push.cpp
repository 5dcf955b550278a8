/*
 * Finds the device's push token and passes it to listeners. Token() tries the setting, then the
 * file in the data folder, and as a last resort makes a random token and writes it to that file
 * for later calls to find. Nothing is cached in memory, so without a setting each call goes back
 * to the file. Start() only schedules the lookup, and TokenReceived is raised when that scheduled
 * call runs.
 */
#include "services/sdk/Push.h"

#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/storage/DataFolder.h"
#include "framework/Timer.h"

namespace sdk {

Push& Push::Get() {
    static Push push;
    return push;
}

void Push::Start(engine::Component* owner) {
    if (!owner) return;
    // The lambda holds no pointer to owner, and the token is looked up when the timer fires, not
    // when Start() is called.
    Timer::Schedule(owner, 0, [] {
        const std::string token = Token();
        if (!token.empty()) Get().TokenReceived.Invoke("push", token);
    });
}

std::string Push::NewToken() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::random_device device;
    // sizeof counts the closing zero, so 64 characters give 65. The bounds of pick are inclusive,
    // which makes 63 the last valid index.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kAlphabet) - 2);
    std::string token;
    token.reserve(kTokenLength);
    for (std::size_t i = 0; i < kTokenLength; ++i) token.push_back(kAlphabet[pick(device)]);
    // This overwrites a character, so the length stays kTokenLength. IsToken() has to accept ':'
    // or a kept token would be refused on the next start.
    token[22] = ':';  // the shape of a registration token: instance id, colon, the rest
    return token;
}

bool Push::IsToken(const std::string& token) {
    if (token.empty() || token.size() > kMaxTokenLength) return false;
    for (char c : token) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == ':';
        if (!ok) return false;
    }
    return true;
}

std::string Push::Token() {
    if (auto set = engine::Settings::Find(kTokenSetting); set && !set->empty()) return *set;
    const std::string path = engine::DataFolder::FilePath(kTokenFile);
    if (engine::DataFolder::Exists(path)) {
        // Read no more than a token and its line end can take: a huge or
        // binary file is replaced, never copied on into the reports.
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (engine::ReadFile(path, bytes, &error, kMaxTokenLength + 2)) {
            std::string kept(bytes.begin(), bytes.end());
            while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r')) kept.pop_back();
            if (IsToken(kept)) return kept;
            error = "not a token";
        }
        engine::Log::Warning("DEBUG - kept push token unusable (" + error + "); a new one is made");
    }
    std::string token = NewToken();
    std::string error;
    // A failed write is only logged. The caller still gets a token, but a later call may make a
    // different one.
    if (!engine::DataFolder::WriteFileAtomic(path, token + "\n", &error))
        engine::Log::Warning("DEBUG - push token not kept: " + error);
    return token;
}

}  // namespace sdk
