// Toast: messages shown one at a time from a queue. The "show" animation
// state fades the toast in and out. The toast is sized to its text; a long
// message wraps so the toast keeps kMargin from the screen's sides. It sits
// at its place above the palette bar unless a panel it keeps clear of is
// shown there; then it goes under that panel, or over it where there is no
// room under it.
#pragma once
#include <deque>
#include <string>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "framework/I18n.h"

namespace engine {
class RectTransform;
class Text;
class CanvasGroup;
}  // namespace engine

class Toast : public engine::Component {
public:
    struct AToast {
        std::string msg;
        float time;
    };

    static Toast* instance;
    // Shown once when the save file cannot be read or written (full disk, lock).
    static constexpr const char* kCannotSaveMessage = N_("Progress cannot be saved right now");
    // Shown when the save file comes from a newer version of the game (left as it is).
    static constexpr const char* kNewerStoreMessage =
        N_("Your progress was saved by a newer version of Pixel Rooms. Nothing will be saved in this version");

    // Canvas units: around the text, and between the toast and the screen's sides.
    static constexpr float kPaddingX = 30;
    static constexpr float kPaddingY = 28;
    static constexpr float kMargin = 24;
    // Wider toasts are hard to read on wide screens.
    static constexpr float kMaxWidth = 900;

    engine::RectTransform* backgroundTransform = nullptr;
    engine::Text* messageTransform = nullptr;
    engine::CanvasGroup* group = nullptr;  // faded by the "show" state
    // Panels a message must not cover while they are shown (the completion view).
    std::vector<engine::Ref<engine::RectTransform>> keepClearOf;
    bool isShowing = false;
    std::deque<AToast> queue;

    static void ShowMessage(const std::string& msg, float time);
    void ShowOldestToast();
    void Show(const AToast& aToast);
    void SetMessage(const std::string& msg);
    void Hide();
    void CompleteHiding();
    bool AnimShow() const { return animShow_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetChildrenActive(bool on);
    void FitToText();
    void Place();
    bool animShow_ = false;
    float homeY_ = 0;  // the background's own height above the bottom
    bool homeKnown_ = false;
};
