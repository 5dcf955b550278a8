// Level: a room scene whose elements appear as its pictures are completed.
// Element i - 1 is named "i" and shows picture i of the level; a room class
// adds extra parts (el_<n>_<k>: part k of picture n) and its intro steps.
//
// The restore sets every element and part visible or not from the stored
// picture states at once; the reveal fades in the element of the picture
// last opened with sparkles; the intro shows the finished room and takes
// it apart step by step. Visibility is alpha only: objects stay active.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "map/LevelKey.h"

namespace engine {
class GameObject;
}

namespace Tamsel::Levels {

class Level : public engine::Component {
public:
    Level() { wantsUpdate = false; }

    static constexpr float kRevealTime = 1.3f;   // the reveal's fade in
    static constexpr float kSparkleDelay = 0.3f;  // from the fade's start to the sparkles
    static constexpr float kIntroStart = 0.3f;   // finished room on screen before step 1

    // Scene values
    Tamsel::Map::LevelKey levelKey = Tamsel::Map::LevelKey::Room_1;
    // Background of the map cameras while this room is current.
    engine::Color colorBackground{0.98f, 0.95f, 0.90f, 1};
    std::vector<engine::GameObject*> elements;
    float animTime = 0.4f;

    bool valueTest = true;  // direction of the next TestFadeOut
    int keyDetal = 1;       // picture of the next TestShow

    Tamsel::Map::LevelKey GetLevelKey() const { return levelKey; }
    engine::Color GetColorBackground() const { return colorBackground; }

    // One extra part: its object name, its picture and the field that holds it.
    struct ExtraPart {
        const char* name;
        int picture;
        engine::GameObject** field;
    };
    // The room's extra parts, ascending picture then part (none in the base).
    virtual std::vector<ExtraPart> ExtraParts() { return {}; }
    // The field of the extra part with that object name; nullptr when the room has none.
    engine::GameObject** PartField(const std::string& name);

    // Intro step 1.
    virtual void HideAnim() {}
    // The restore.
    virtual void ChangeStateElements() {}
    // Every extra part shown at once.
    virtual void AfterShowElementsBeforeAnimationScroll() {}
    // Extra sparkles for picture i.
    virtual void ShowCompleteItemEffect(int) {}
    // The extra parts of a revealed picture.
    virtual void AfterShowAnimElement(int) {}

    void ShowHideAnim();
    void ShowAnimElement();
    // The first element with that object name; an error line and nullptr when none.
    engine::GameObject* GetObjectByName(const std::string& name);
    void TestShow();
    void TestFadeOut();

    // Alpha of an object and every renderer under it, at once (running fades on it stop).
    static void SetAlpha(engine::GameObject* tree, float alpha);
    // Fades to alpha over seconds (at once for 0), from where it is now.
    static void FadeTo(engine::GameObject* tree, float alpha, float seconds);
    // Current alpha of the object's first renderer (1 without one).
    static float AlphaOf(const engine::GameObject* tree);

protected:
    // Shared work of the room classes.
    void RestoreFromStoredStates();
    void ShowAllExtraParts();
    void RevealExtraPartsOf(int picture, float seconds);
    void SparkleExtraPartsOf(int picture);
    void FadeOut(engine::GameObject* object);
    // A delayed call on this room.
    void After(float seconds, std::function<void()> task);

    const std::vector<ExtraPart>& Parts();

private:
    std::vector<ExtraPart> parts_;
    bool partsKnown_ = false;
    std::vector<std::string> statusKeys_;  // "item_status_<K>_<i>" of the last restore's level
    Tamsel::Map::LevelKey statusKeysFor_ = Tamsel::Map::LevelKey::FlyingShip;
};

}  // namespace Tamsel::Levels
