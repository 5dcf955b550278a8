// The rate prompt: offered when the player comes back from a finished
// picture with a chosen number of the level's pictures finished. Rate hands
// over to the rating popup; later and close only hide; from the second
// showing a don't-show-again button is offered. After rating or opting out
// the window never opens again, and without a store page to open (the
// setting store_url, http or https) it never opens at all.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "services/sdk/RatePrompt.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class GameRateWindow : public Singleton<GameRateWindow> {
public:
    GameRateWindow() { wantsUpdate = false; }

    static constexpr const char* IS_RATE_KEY = "IsRate";
    static constexpr const char* COUNT_SHOW = "CountRateShow";
    static constexpr const char* DONT_SHOW_AGAIN = "DontShowAgain";
    static constexpr float SLIDE_TIME = 0.3f;
    static constexpr float HIDDEN_X = 1000;  // at least; wide screens park it further out

    // Completed pictures of the current level at which the prompt is offered.
    std::vector<int> indexCompleteLevels{2, 20};
    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;
    engine::Button* rateButton = nullptr;
    engine::Button* laterButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* dontShowAgainButton = nullptr;

    void Start() override;

    bool CanOpen(int numberCompleteLevel) const {
        return std::find(indexCompleteLevels.begin(), indexCompleteLevels.end(), numberCompleteLevel) !=
               indexCompleteLevels.end();
    }
    void OpenWindow();
    // store_url is set to an address the rating popup can open.
    static bool HasStorePage();
    void Hide();
    void Rate();
    void PopupClosedMethod(RatePromptResult result, const std::string& message);
    bool IsOpen() const { return open_; }

    // Where the panel waits while hidden.
    float HiddenX() const;

private:
    bool open_ = false;
};
