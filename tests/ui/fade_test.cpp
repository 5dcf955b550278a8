// Tree fades of UI through the tween module's fade hooks.
#include "UiFixture.h"
#include "engine/tween/Tween.h"

using namespace uitest;

namespace {

TEST_F(UiTest, TweenFadeChangesGraphicsAndCanvasGroupsOfATree) {
    int hook = Tweens::RegisterFadeHook({UiFadeGet, UiFadeSet});
    auto* panel = Box("Panel", root, {200, 200});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* label = Box("Label", panel, {100, 50});
    label->gameObject()->GetComponent<UIImage>()->color.a = 0.5f;
    Tweens::Fade(panel->gameObject(), 0, 0.5f);
    auto& tweens = world.System<TweenSystem>();
    // Tick without arguments takes its step from Time, so BeginFrame must come first in each
    // round. Forty frames of 1/60 s are about 0.67 s, past the 0.5 s fade, and the values must
    // then be exactly 0, whatever alpha they started from.
    for (int i = 0; i < 40; ++i) {
        Time::BeginFrame(kDt);
        tweens.Tick();
    }
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(panel->gameObject()->GetComponent<UIImage>()->color.a, 0);
    EXPECT_EQ(label->gameObject()->GetComponent<UIImage>()->color.a, 0);
    Tweens::UnregisterFadeHook(hook);
}

}  // namespace
