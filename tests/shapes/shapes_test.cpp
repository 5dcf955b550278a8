// Every screen and window at every screen shape, checked from the scene by
// one table of rules: whatever is visible lies inside the screen, text fits
// its box, and no two controls a player can reach overlap. A screenshot of
// every step goes to build/shapes/WxH/ for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../game/GameSceneFixture.h"
#include "economy/DailyController.h"
#include "economy/FinishNowWindow.h"
#include "economy/GameRateWindow.h"
#include "economy/RewardWindow.h"
#include "economy/TutorialController.h"
#include "economy/TutorialWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "export/ExportFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/CUtils.h"
#include "framework/Toast.h"
#include "services/AdManager.h"
#include "map/CompleteLevelWindow.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vec2;

struct Shape {
    int w, h;
};

const Shape kShapes[] = {{360, 640},  {540, 1170}, {720, 1280},  {720, 1600},  {1080, 2340},
                         {768, 1024}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1080}};

std::string Name(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
bool Empty(const Rect& r) { return r.w <= 0.5f || r.h <= 0.5f; }

std::string PathOf(const GameObject* g) {
    std::string path = g->Name();
    for (const GameObject* p = g->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

bool IsUnder(const GameObject* g, const GameObject* ancestor) {
    for (; g; g = g->Parent())
        if (g == ancestor) return true;
    return false;
}

// What a player sees of one object: its screen rect clipped by the masks above it.
struct Seen {
    GameObject* object;
    Rect rect;
    bool cutAcross = false;  // a vertical scroll view's mask cuts its sides
};

class ShapesTest : public GameSceneTest, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Stop();
        Start(GetParam().w, GetParam().h);
        screen_ = {0, 0, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
        dir_ = std::string(PR_BINARY_DIR) + "/shapes/" + Name(GetParam());
        std::filesystem::create_directories(dir_);
    }

    // The rules, on what the screen shows now; then its screenshot.
    void Check(const std::string& step) {
        SCOPED_TRACE(step);
        Frames(2);
        std::vector<Seen> visible, controls;
        for (engine::Canvas* canvas : engine::UISystem::Of(app.GetWorld()).Canvases())
            Walk(canvas->gameObject(), screen_, visible, controls);

        constexpr float kSlack = 1.5f;  // pixels: rounding of anchors and scales
        auto inside = [&](const Rect& r) {
            return r.x >= -kSlack && r.y >= -kSlack && r.x + r.w <= screen_.w + kSlack &&
                   r.y + r.h <= screen_.h + kSlack;
        };
        for (const Seen& s : visible) {
            // Wholly off screen is parked, not shown.
            if (Empty(Intersect(s.rect, screen_))) continue;
            EXPECT_TRUE(inside(s.rect)) << PathOf(s.object) << " runs off the screen: " << Describe(s.rect);
            if (auto* text = s.object->GetComponent<engine::Text>(); text && !text->text.empty())
                ExpectFits(text, s.object);
        }

        // Controls a tap at their centre reaches.
        std::vector<Seen> reachable;
        auto& events = engine::EventSystem::Of(app.GetWorld());
        for (const Seen& c : controls) {
            const Rect on = Intersect(c.rect, screen_);
            if (Empty(on)) continue;
            EXPECT_FALSE(c.cutAcross) << PathOf(c.object) << " is cut at the side by its scroll view";
            const engine::RaycastResult hit = events.Raycast(on.Center());
            if (hit.gameObject && IsUnder(hit.gameObject, c.object)) reachable.push_back(c);
        }
        for (size_t i = 0; i < reachable.size(); ++i)
            for (size_t j = i + 1; j < reachable.size(); ++j) {
                const Seen& a = reachable[i];
                const Seen& b = reachable[j];
                if (IsUnder(a.object, b.object) || IsUnder(b.object, a.object)) continue;
                const Rect both = Intersect(a.rect, b.rect);
                EXPECT_TRUE(both.w <= 2 || both.h <= 2)
                    << PathOf(a.object) << " " << Describe(a.rect) << " overlaps " << PathOf(b.object) << " "
                    << Describe(b.rect);
            }

        std::string error;
        EXPECT_TRUE(app.SaveScreenshotNow(dir_ + "/" + step + ".png", &error)) << error;
    }

    void Walk(GameObject* g, Rect clip, std::vector<Seen>& visible, std::vector<Seen>& controls,
              bool columns = false) {
        if (!g->ActiveSelf()) return;
        auto* rt = engine::RectTransform::Of(g);
        if (!rt) return;
        const Rect rect = rt->ScreenRect();
        const Rect shown = Intersect(rect, clip);
        const bool drawn = !Empty(shown) && engine::CanvasGroup::GroupAlpha(g) > 0.01f;
        if (drawn) {
            if (auto* graphic = g->GetComponent<engine::Graphic>(); graphic && graphic->Enabled() && Drawn(graphic))
                visible.push_back({g, shown});
            if (auto* control = g->GetComponent<engine::Selectable>();
                control && control->Enabled() && control->IsInteractable() &&
                engine::CanvasGroup::GroupsAllowInteraction(g)) {
                const bool cut = columns && (shown.x > rect.x + 1 || shown.x + shown.w < rect.x + rect.w - 1);
                controls.push_back({g, shown, cut});
            }
        }
        if (g->GetComponent<engine::Mask>()) {
            clip = shown;
            auto* scroll = g->GetComponent<engine::ScrollRect>();
            columns = scroll && scroll->vertical && !scroll->horizontal;
        }
        for (size_t i = 0; i < g->ChildCount(); ++i) Walk(g->Child(i), clip, visible, controls, columns);
    }

    static bool Drawn(engine::Graphic* graphic) {
        if (graphic->color.a <= 0.01f) return false;
        if (auto* image = dynamic_cast<engine::UIImage*>(graphic)) return image->sprite != nullptr;
        if (auto* mask = graphic->gameObject()->GetComponent<engine::Mask>(); mask && !mask->showMaskGraphic)
            return false;
        return true;
    }

    // Text inside its box: one line no wider than the box, wrapped lines no taller.
    void ExpectFits(engine::Text* text, GameObject* object) {
        const Vec2 box = text->rectTransform()->Size();
        constexpr float kTextSlack = 4;  // canvas units: glyph bearings
        // A label that shrinks to fit is measured at the size it is drawn at.
        const Vec2 drawn = text->DrawnSizeIn(box);
        if (text->wrap)
            EXPECT_LE(drawn.y, box.y + kTextSlack)
                << PathOf(object) << " \"" << text->text << "\" is taller than its box";
        else
            EXPECT_LE(drawn.x, box.x + kTextSlack)
                << PathOf(object) << " \"" << text->text << "\" is wider than its box";
    }

    static std::string Describe(const Rect& r) {
        std::ostringstream out;
        out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
        return out.str();
    }

    void Wait(float seconds) { Run("wait " + std::to_string(seconds) + "\n", false); }
    // An advert of a second that waits for its close button, as a player's does.
    void ShowAdvert(bool rewarded) {
        for (const char* key : {"ads_reward_close_after", "ads_interstitial_close_after"}) engine::Settings::Set(key, "");
        auto* ads = AdManager::Instance();
        if (rewarded) {
            ASSERT_TRUE(ads->CanShowReward());
            ads->ShowRewardEvent.Add([] { AdManager::Instance()->ShowRewardEvent.RemoveAll(); });
            ads->ShowReward();
        } else {
            ads->canShowInterstitial = true;
            ads->timeBeforeInterstitialGo = false;
            CUtils::ShowInterstitialAd();
        }
        Wait(0.6f);
        ASSERT_TRUE(Shown("canvasAdvert/Card"));
    }
    void Back() { Run("key escape\nwait 0.5\n"); }

    Rect screen_;
    std::string dir_;
};

TEST_P(ShapesTest, EveryScreenAndWindowFitsAndNoControlsOverlap) {
    // The home screen, each tab.
    Wait(0.5f);
    Check("home_pictures");
    Run("click canvasHome/Footer/Tab_1\nwait 0.5\n");
    Check("home_mywork");
    Run("click canvasHome/Footer/Tab_2\nwait 0.5\n");
    Check("home_create");
    Run("click canvasHome/Footer/Tab_0\nwait 0.5\n");

    // Windows over the home screen: each opened, looked at and closed.
    struct Window {
        const char* name;
        std::function<void()> open;
        int closes;  // escapes that close it
    };
    const Window windows[] = {
        {"map", [&] { Run("click canvasHome/mapButton\nwait 1\n"); }, 0},
        {"level_gate", [&] { Run("click canvasMap/background/substrate/Viewport/scrollView/Map/Level_2/lockButton\nwait 0.6\n"); }, 2},
        {"settings", [&] { Run("click canvasHome/settingsButton\nwait 0.6\n"); }, 0},
        {"keys", [&] { Run("click canvasSettings/background/substrate/keysButton\nwait 0.6\n"); }, 2},
        {"gift", [&] { Run("click canvasHome/giftButton\nwait 0.6\n"); }, 1},
        {"daily", [&] { Tamsel::Daily::DailyController::Instance()->ShowDaily(); Wait(0.6f); }, 1},
        {"unlock_gold", [&] { Find("canvasHome/List/Grid/Item_7")->GetComponent<LibraryItem>()->OnClick(); Wait(0.6f); }, 1},
        {"rate", [&] { GameRateWindow::Instance()->OpenWindow(); Wait(0.6f); }, 1},
        // The advert card counting down, then with its close button (Escape closes it).
        {"advert_rewarded", [&] { ShowAdvert(true); }, 0},
        {"advert_rewarded_closable", [&] { Wait(1.2f); }, 1},
        {"advert_interstitial", [&] { ShowAdvert(false); }, 0},
        {"advert_interstitial_closable", [&] { Wait(1.2f); }, 1},
    };
    for (const Window& w : windows) {
        w.open();
        Check(w.name);
        for (int i = 0; i < w.closes; ++i) Back();
    }
    Toast::ShowMessage("Ad is not available at the moment", 1.5f);
    Wait(0.6f);
    Check("toast");
    Wait(2);

    // The painting screen, its windows and the completion view.
    OpenPicture(1);
    Wait(1);
    Check("painting");
    TutorialController::Instance()->tutorWindow->ShowWindow();
    Wait(0.6f);
    Check("tutorial");
    TutorialController::Instance()->tutorWindow->HideWindow();
    Wait(0.5f);
    // The booster window: what a booster button opens when its count is out.
    RewardWindow::Instance()->OpenWindow(TypeBooster::Bomb);
    Wait(0.6f);
    Check("booster");
    RewardWindow::Instance()->CloseWindow();
    Wait(0.5f);
    ASSERT_TRUE(Shown("canvasMain"));
    FinishNowWindow::Instance()->OpenWindow();
    Wait(0.6f);
    Check("finish_now");
    // Painted to the end by hand: the completion view sends the offer away.
    Board* board = TheBoard();
    ASSERT_TRUE(board);
    for (Tile* t : board->tiles)
        if (!t->isPainted) {
            GameState::selectedNumber = t->number;
            t->Paint();
        }
    Wait(1);
    ASSERT_TRUE(Shown("canvasMain/completeDialog"));
    Check("completion");
    // Share's message (three lines) stays clear of the view, inside the screen.
    engine::Settings::Set(export_files::kFolderSetting, dataDir + "/pictures");
    engine::Platform::SetSpawner([](const std::vector<std::string>&, bool) { return engine::SpawnResult{}; });
    Run("click canvasMain/completeDialog/shareButton\nwait 0.6\n");
    engine::Platform::SetSpawner(nullptr);
    {
        ASSERT_TRUE(Shown("canvasToast/Toast/Background"));
        const Rect toast = engine::RectTransform::Of(Find("canvasToast/Toast/Background"))->ScreenRect();
        for (const char* part : {"canvasMain/completeDialog", "canvasMain/completeDialog/Title"}) {
            const Rect r = engine::RectTransform::Of(Find(part))->ScreenRect();
            EXPECT_TRUE(Empty(Intersect(toast, r))) << Describe(toast) << " covers " << part << " " << Describe(r);
        }
    }
    Check("share");
    Wait(5.5f);
    Run("click canvasMain/completeDialog/keepButton\nwait 0.6\n");
    Check("keep");
    Back();

    // The room's finish.
    Flow()->canvasHome->SetActive(false);
    Flow()->canvasMain->SetActive(false);
    Tamsel::CompleteLevelWindow::Instance()->Show();
    Wait(1.6f);
    Check("level_complete");
}

INSTANTIATE_TEST_SUITE_P(Matrix, ShapesTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& info) { return "s" + Name(info.param); });

}  // namespace
