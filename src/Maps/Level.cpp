/*
 * Drives what a room shows through the alpha of its sprites, with SetAlpha and FadeTo as the paths
 * for both elements and extra parts. Each first stops a fade already running on the object, so the
 * latest call wins. Room classes supply the part table and the intro steps through virtual
 * methods, and call the shared helpers here in return. The preferences feed it: they hold the
 * picture states for the restore and the element name for the reveal.
 */
#include "Maps/Level.h"

#include <charconv>

#include "camera/Zoom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/Motion.h"
#include "feedback/EffectsController.h"
#include "framework/CUtils.h"
#include "framework/Timer.h"
#include "map/MapController.h"

namespace Tamsel::Levels {

namespace {

void SetTreeAlpha(engine::GameObject* object, float alpha) {
    for (const auto& c : object->Components())
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(c.get())) sprite->color.a = alpha;
    for (size_t i = 0; i < object->ChildCount(); ++i) SetTreeAlpha(object->Child(i), alpha);
}

// The whole text must be a number: "12" gives 12, while "12a" and an empty text fail. A failure
// may still write *out, as "12a" leaves 12 there.
bool ParseInt(const std::string& text, int* out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Without a map controller the key falls back to Room_1, so a restore then reads that level's
// states.
Tamsel::Map::LevelKey CurrentKey() {
    auto* map = Tamsel::Map::MapController::Instance();
    return map ? map->GetCurrentLevelKey() : Tamsel::Map::LevelKey::Room_1;
}

}  // namespace

// ---------------------------------------------------------------- alpha

void Level::SetAlpha(engine::GameObject* tree, float alpha) {
    if (!tree) return;
    if (engine::Tweens::IsTweening(tree)) engine::Tweens::Kill(tree);
    SetTreeAlpha(tree, alpha);
}

void Level::FadeTo(engine::GameObject* tree, float alpha, float seconds) {
    if (!tree) return;
    if (seconds <= 0) {
        SetAlpha(tree, alpha);
        return;
    }
    engine::Tweens::Kill(tree);
    engine::Tweens::Fade(tree, alpha, seconds);
}

float Level::AlphaOf(const engine::GameObject* tree) {
    if (!tree) return 0;
    auto* sprite = const_cast<engine::GameObject*>(tree)->GetComponentInChildren<engine::SpriteRenderer>(true);
    return sprite ? sprite->color.a : 1;
}

// ---------------------------------------------------------------- parts

const std::vector<Level::ExtraPart>& Level::Parts() {
    // A flag marks the table as built, since a room without extra parts has an empty one. Fields
    // may still be set later, because the table holds their addresses.
    if (!partsKnown_) {
        parts_ = ExtraParts();
        partsKnown_ = true;
    }
    return parts_;
}

engine::GameObject** Level::PartField(const std::string& name) {
    for (const auto& part : Parts())
        if (name == part.name) return part.field;
    return nullptr;
}

engine::GameObject* Level::GetObjectByName(const std::string& name) {
    for (engine::GameObject* element : elements)
        if (element && element->Name() == name) return element;
    engine::Log::Error("Not have object with name " + name);
    return nullptr;
}

// ---------------------------------------------------------------- restore

void Level::RestoreFromStoredStates() {
    // The current level's states, not the room's own: a room restored while
    // another level is current shows that level's pictures.
    const auto key = CurrentKey();
    // The size check also covers a first restore with FlyingShip, the starting value of
    // statusKeysFor_: the key list is still empty then, so it gets built.
    if (statusKeysFor_ != key || statusKeys_.size() != elements.size()) {
        statusKeys_.clear();
        const std::string prefix = "item_status_" + Tamsel::Map::EnumName(key) + "_";
        for (size_t i = 1; i <= elements.size(); ++i) statusKeys_.push_back(prefix + std::to_string(i));
        statusKeysFor_ = key;
    }
    auto& prefs = CUtils::Prefs();
    const auto& parts = Parts();
    size_t p = 0;
    for (size_t i = 1; i <= elements.size(); ++i) {
        // Elements go by position here, not by name, and a stored text other than "complete" hides
        // the picture, even one in progress.
        const float alpha = prefs.GetString(statusKeys_[i - 1]) == "complete" ? 1.f : 0.f;
        SetAlpha(elements[i - 1], alpha);
        // Parts are in ascending picture order: walk them alongside.
        while (p < parts.size() && parts[p].picture < static_cast<int>(i)) ++p;
        // q runs over the parts of picture i without moving p. With parts of pictures 4 and 6, i =
        // 4 sets the first, i = 5 moves p on and sets nothing, and i = 6 sets the second.
        for (size_t q = p; q < parts.size() && parts[q].picture == static_cast<int>(i); ++q)
            SetAlpha(*parts[q].field, alpha);
    }
}

void Level::ShowAllExtraParts() {
    for (const auto& part : Parts()) SetAlpha(*part.field, 1);
}

void Level::RevealExtraPartsOf(int picture, float seconds) {
    for (const auto& part : Parts())
        if (part.picture == picture) FadeTo(*part.field, 1, motion::Time(seconds));
}

void Level::SparkleExtraPartsOf(int picture) {
    auto* effects = EffectsController::Instance();
    if (!effects) return;
    // The position is read straight from the part, so an empty field must be skipped here, while
    // SetAlpha and FadeTo accept one.
    for (const auto& part : Parts())
        if (part.picture == picture && *part.field) effects->ShowCompleteItemEffect((*part.field)->transform().Position());
}

// ---------------------------------------------------------------- reveal

void Level::ShowAnimElement() {
    const std::string name = CUtils::Prefs().GetString("statusIteamkey");
    engine::GameObject* element = nullptr;
    for (engine::GameObject* e : elements)
        if (e && e->Name() == name) {
            element = e;
            break;
        }
    if (element) {
        if (Zoom::Instance) Zoom::Instance->SetPossition(element);
        FadeTo(element, 1, motion::Time(kRevealTime));
        // The element may be gone when the delay ends, so the callback asks the Ref again instead
        // of using the raw pointer.
        engine::Ref<engine::GameObject> ref(element);
        engine::Sequence::Create(gameObject()).AppendInterval(kSparkleDelay).OnComplete([this, ref, name] {
            engine::GameObject* e = ref.Get();
            if (!e) return;
            if (auto* effects = EffectsController::Instance()) effects->ShowCompleteItemEffect(e->transform().Position());
            int n = 0;
            if (ParseInt(name, &n)) ShowCompleteItemEffect(n);
        });
    }
    // The extra parts need only the number, so they are revealed even if no element has that name.
    int n = 0;
    if (ParseInt(name, &n))
        AfterShowAnimElement(n);
    else
        engine::Log::Info("Error parse name element " + name);
}

// ---------------------------------------------------------------- intro

void Level::ShowHideAnim() {
    for (engine::GameObject* element : elements) SetAlpha(element, 1);
    AfterShowElementsBeforeAnimationScroll();
    After(kIntroStart, [this] { HideAnim(); });
}

// FadeTo ignores a null object, so a name that GetObjectByName cannot find costs an error line but
// does not stop the step.
void Level::FadeOut(engine::GameObject* object) { FadeTo(object, 0, animTime); }

void Level::After(float seconds, std::function<void()> task) { Timer::Schedule(this, seconds, std::move(task)); }

// ---------------------------------------------------------------- developer controls

void Level::TestShow() {
    auto& prefs = CUtils::Prefs();
    prefs.SetString("statusIteamkey", std::to_string(keyDetal));
    prefs.Save();
    ShowAnimElement();
    // Wraps after the last picture: with 17 elements, 17 becomes 18 and then 1.
    if (++keyDetal > static_cast<int>(elements.size())) keyDetal = 1;
}

void Level::TestFadeOut() {
    if (elements.empty()) return;
    if (Zoom::Instance) Zoom::Instance->SetPossition(elements.front());
    FadeTo(elements.front(), valueTest ? 0.f : 1.f, animTime);
    valueTest = !valueTest;
}

}  // namespace Tamsel::Levels
