// Our push-messaging stand-in. The device's registration token is the
// setting push_token or, without it, a random token made on the first start
// and kept in the data folder (push_token.txt), so it stays the same from
// one start to the next. Start() hands the token to the token listeners on a
// following frame; Deliver() hands a message to the message listeners (no
// message server exists, so only tests and tools send them).
#pragma once
#include <map>
#include <string>

#include "engine/core/Event.h"

namespace engine {
class Component;
}

namespace sdk {

struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

class Push {
public:
    static constexpr const char* kTokenSetting = "push_token";
    static constexpr const char* kTokenFile = "push_token.txt";
    static constexpr std::size_t kTokenLength = 152;
    // A kept token longer than this, or with other characters than a token
    // has, is replaced by a new one.
    static constexpr std::size_t kMaxTokenLength = 512;

    // The process-wide service.
    static Push& Get();

    engine::Event<std::string, std::string> TokenReceived;  // sender, token
    engine::Event<std::string, PushMessage> MessageReceived;  // sender, message

    // The token reaches the listeners one frame later, on a routine of owner.
    void Start(engine::Component* owner);
    void Deliver(const PushMessage& message) { MessageReceived.Invoke("push", message); }

    // The token in use: the setting, else the kept one, else a new kept one.
    static std::string Token();
    static std::string NewToken();
    // Letters, digits, '-', '_' and ':', 1 to kMaxTokenLength of them.
    static bool IsToken(const std::string& token);
};

}  // namespace sdk
