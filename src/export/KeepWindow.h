// KeepWindow: the "Keep your picture" window, opened from the completion
// view and from the keep button of a finished picture in the my-work tab.
// Its three buttons save the picture as a PNG, a printable sheet (PDF) or a
// time-lapse (GIF) into the player's pictures folder; a toast says where.
// Opening shows the background and slides the panel in within 0.3 s;
// closing slides it out and then hides the background.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "export/Exporter.h"

namespace engine {
class Button;
class GameObject;
class Sprite;
}  // namespace engine

class KeepWindow : public engine::Component {
public:
    static inline KeepWindow* instance = nullptr;
    static constexpr float kOutX = 1000;

    struct Target {
        std::string key;  // picture key
        std::shared_ptr<engine::Sprite> color;
        std::shared_ptr<engine::Sprite> gray;
    };

    // Scene values
    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;
    engine::Button* pngButton = nullptr;
    engine::Button* sheetButton = nullptr;
    engine::Button* timeLapseButton = nullptr;
    engine::Button* closeButton = nullptr;

    KeepWindow() { wantsUpdate = false; }

    void Open(Target target);
    void Close();
    bool IsOpen() const { return open_; }
    const Target& CurrentTarget() const { return target_; }
    // Exports the open picture; the outcome is also told in a toast.
    picture_export::Outcome Export(picture_export::Kind kind);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Target target_;
    bool open_ = false;
};
