// BuyMapLevelWindow: the locked-level dialog. Tells which level must be
// finished to unlock the touched one and how many of its pictures are left,
// and offers to go and paint one. The panel slides in from the right.
#pragma once
#include <string>

#include "framework/Singleton.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class BuyMapLevelWindow : public Singleton<BuyMapLevelWindow> {
public:
    BuyMapLevelWindow() { wantsUpdate = false; }

    static constexpr const char* DESCRIPTION_1 = "To unlock";
    static constexpr const char* DESCRIPTION_2 = "level you should finish all pictures form";
    static constexpr const char* DESCRIPTION_3 = "level";
    // Local x of the panel while the dialog is closed.
    static constexpr float kOutX = 1000;

    // Scene values
    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;
    engine::Button* finishPictureButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Text* descriptionText = nullptr;

    static std::string Description(const std::string& nameTryOpenLevel, const std::string& nameCurrentLevel,
                                   int countLeft);
    void OpenWindow(const std::string& nameTryOpenLevel, const std::string& nameCurrentLevel, int countLeft);
    void Hide();
    bool IsOpen() const { return open_; }

    void Start() override;

private:
    void FinishPicture();
    bool open_ = false;
};
