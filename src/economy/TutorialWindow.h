// The tutorial window: four pages, each a picture (played by TutorAnimation
// on the trigger "Tutor_N"), a text and a row of page markers. "Next" or a
// swipe moves through the pages; "Close" on the last page finishes the
// tutorial and the close button leaves it early.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Sprite;
class Text;
class UIImage;
}  // namespace engine

// One page marker: bigger and coloured on the current page.
class LabelTutorial : public engine::Component {
public:
    LabelTutorial() { wantsUpdate = false; }
    engine::Color enableColor = engine::Color::White();
    engine::Color disableColor = engine::Color::White();
    engine::UIImage* image = nullptr;

    void Init();
    void EnableColor();
    void DisableColor();
};

// The page picture's animation: a trigger "Tutor_N" shows page N's art and
// plays its entrance.
class TutorAnimation : public engine::Component {
public:
    TutorAnimation() { wantsUpdate = false; }
    engine::UIImage* image = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> pages;
    std::string lastTrigger;

    void SetTrigger(const std::string& name);
};

class TutorialWindow : public engine::Component {
public:
    static constexpr const char* NAME_ANIM = "Tutor_";
    static constexpr float SLIDE_TIME = 0.3f;
    static constexpr int LAST_PAGE = 3;

    // Scene values
    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Text* nextButtonText = nullptr;  // the next button's label
    TutorAnimation* tutorImage = nullptr;
    std::vector<LabelTutorial*> labels;
    engine::Text* tutorText = nullptr;
    std::vector<std::string> tutorInfo;
    float minSwipeDistance = 0.2f;

    engine::Vec3 startSubstratePosition;
    engine::Vec3 startSwipePos;
    int counterTutor = 0;

    void Start() override;
    void Update() override;

    void ShowWindow();
    void HideWindow();
    void ChangeTutorial();
    bool IsShown() const { return shown_; }

private:
    void Advance();
    bool shown_ = false;
    bool pressed_ = false;
    engine::Vec2 startScreen_;
};
