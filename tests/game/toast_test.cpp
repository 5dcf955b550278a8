#include "GameSceneFixture.h"

#include "engine/ui/UI.h"
#include "framework/Toast.h"

// The game scene carries a toast: a message shows over the home screen,
// sized to its text, and goes again.
TEST_F(GameSceneTest, ToastShowsAMessageSizedToItsTextAndHidesIt) {
    Start();
    ASSERT_NE(Toast::instance, nullptr);
    EXPECT_FALSE(Shown("canvasToast/Toast/Background"));
    Toast::ShowMessage("Ad is not available at the moment", 1.5f);
    Frames(30);  // 0.5 s: sized and faded in
    ASSERT_TRUE(Shown("canvasToast/Toast/Background"));
    auto* bg = app.GetWorld().Find("canvasToast/Toast/Background")->GetComponent<engine::RectTransform>();
    auto* text = app.GetWorld().Find("canvasToast/Toast/Background/Message")->GetComponent<engine::Text>();
    EXPECT_NEAR(bg->Size().x, text->PreferredWidth() + 30, 0.5f);
    EXPECT_GT(bg->Size().x, 300);
    if (const char* shot = std::getenv("PR_TOAST_SHOT")) app.SaveScreenshotNow(shot, nullptr);
    Frames(60 * 3);  // 1.5 s shown + 1 s hiding
    EXPECT_FALSE(Shown("canvasToast/Toast/Background"));
    EXPECT_FALSE(Toast::instance->isShowing);
}
