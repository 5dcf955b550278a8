// Our rate-prompt layer: the rating popup the game draws itself (no
// platform review on this machine). It reports how it closed: rated, not
// now or never. Rating opens the store page set as `store_url` (http or
// https only; none by default, and then nothing is opened).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

enum class RatePromptResult { Rated, NotNow, Never, NativeReviewSucceeded, NativeReviewFailed };

const char* RatePromptResultName(RatePromptResult result);

class RatePrompt : public engine::Component {
public:
    using Callback = std::function<void(RatePromptResult result, const std::string& message)>;
    static constexpr float SLIDE_TIME = 0.3f;

    RatePrompt() { wantsUpdate = false; }

    // Scene values
    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;
    engine::Button* rateButton = nullptr;
    engine::Button* notNowButton = nullptr;
    engine::Button* neverButton = nullptr;

    static RatePrompt* instance;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // Opens the popup now, whatever the package's own display rules would
    // say; callback runs once when it closes.
    void ForceShowPopup(Callback callback);
    bool IsShown() const { return shown_; }
    void Close(RatePromptResult result);

private:
    void Hide();
    Callback callback_;
    bool shown_ = false;
};
