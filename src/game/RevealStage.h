// RevealStage: keeps a room reveal in sight. While the room camera holds the
// close-up on the piece just finished, the home controls that cover the room
// (the tab contents with the level bar, the footer) fade out; a tap or the
// end of the hold brings the room back to its stored state, the camera to
// the overview and the controls back.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

class RevealStage : public engine::Component {
public:
    static inline RevealStage* instance = nullptr;

    static constexpr float kStepAside = 0.25f;  // controls fading out and back in
    static constexpr float kHold = 1.5f;        // the 1.3 s fade in, then a beat on the piece
    static constexpr float kReturn = 0.4f;      // camera back to the overview

    // Scene values: the objects that may lie over the room (each gets a
    // CanvasGroup) and the room's view; only those over the view step aside
    // (on a wide screen the grid sits beside the room and stays).
    std::vector<engine::GameObject*> covers;
    engine::RectTransform* roomView = nullptr;

    // Starts the hold; `after` runs when it ends (timed, tapped or cut short).
    void Begin(std::function<void()> after = {});
    void End();
    bool Running() const { return running_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FadeCovers(float alpha, float seconds);
    // The groups of the covers over the room view now.
    std::vector<engine::Ref<engine::CanvasGroup>> CoversOverRoom();
    std::vector<engine::Ref<engine::CanvasGroup>> faded_;
    int fade_ = 0;  // the running fade; older fades' steps do nothing
    bool running_ = false;
    float elapsed_ = 0;
    int64_t startFrame_ = -1;
    std::function<void()> after_;
};
