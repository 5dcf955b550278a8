#include "game/BackKey.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "catalogue/CreateManager.h"
#include "devtools/Cheat.h"
#include "economy/BreakTimeWindow.h"
#include "economy/DailyWindow.h"
#include "economy/FinishNowWindow.h"
#include "economy/GameRateWindow.h"
#include "economy/RandomPresentWindow.h"
#include "economy/RewardWindow.h"
#include "economy/TutorialWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "export/KeepWindow.h"
#include "feedback/MyButton.h"
#include "feedback/SettingsWindow.h"
#include "game/GameController.h"
#include "game/ReplayWindow.h"
#include "map/BuyMapLevelWindow.h"
#include "map/CompleteLevelWindow.h"
#include "map/MapWindow.h"
#include "map/UnlockGoldLeveWindow.h"
#include "services/sdk/RatePrompt.h"

namespace back_key {
namespace {

struct OpenWindow {
    engine::GameObject* shown = nullptr;  // what the window shows while open (its dim)
    engine::Button* close = nullptr;      // none: only the window's own flow ends it
    std::function<void()> dismiss;        // a panel without a close button: what sends it away
    engine::Button* main = nullptr;
    engine::Button* tapOnly = nullptr;
};

engine::Button* ButtonOf(engine::GameObject* o) { return o ? o->GetComponent<engine::Button>() : nullptr; }

// Every window the home screen can show, open or not, with what closes it.
template <typename T, typename Open, typename Parts>
void Collect(std::vector<OpenWindow>& out, Open open, Parts parts) {
    // Not tested for null here: CloseTopWindow has already returned when there is no current
    // world.
    engine::World* world = engine::World::Current();
    std::vector<T*> found;
    for (size_t i = 0; i < world->RootCount(); ++i) world->Root(i)->GetComponentsInChildren<T>(found);
    for (T* window : found)
        if (open(window)) out.push_back(parts(window));
}

std::vector<OpenWindow> OpenWindows() {
    std::vector<OpenWindow> out;
    auto active = [](engine::GameObject* o) { return o && o->ActiveInHierarchy(); };
    Collect<SettingsWindow>(out, [](auto* w) { return w->IsOpen(); },
                            [](auto* w) { return OpenWindow{w->background, w->closeButton}; });
    Collect<ReplayWindow>(out, [](auto* w) { return w->IsOpen(); },
                          [](auto* w) { return OpenWindow{w->background, w->closeButton}; });
    Collect<KeepWindow>(out, [](auto* w) { return w->IsOpen(); },
                        [](auto* w) { return OpenWindow{w->background, w->closeButton}; });
    Collect<Tamsel::Map::MapWindow>(
        out, [&](auto* w) { return w->background && active(w->background->gameObject()); },
        [](auto* w) { return OpenWindow{w->background->gameObject(), w->closeButton}; });
    Collect<Tamsel::Daily::DailyWindow>(out, [](auto* w) { return w->IsOpen(); },
                                        [](auto* w) { return OpenWindow{w->background, w->closeButton}; });
    Collect<RandomPresentWindow>(out, [](auto* w) { return w->IsOpen(); },
                                 [](auto* w) { return OpenWindow{w->background, w->closeButton}; });
    Collect<TutorialWindow>(out, [](auto* w) { return w->IsShown(); },
                            [](auto* w) { return OpenWindow{w->background, w->closeButton}; });
    Collect<GameRateWindow>(out, [](auto* w) { return w->IsOpen(); },
                            [](auto* w) { return OpenWindow{w->background, w->closeButton}; });
    Collect<BuyMapLevelWindow>(out, [](auto* w) { return w->IsOpen(); },
                               [](auto* w) { return OpenWindow{w->background, w->closeButton}; });
    Collect<Tamsel::UnlockGoldLeveWindow>(out, [](auto* w) { return w->IsOpen(); },
                                          [](auto* w) { return OpenWindow{w->background, w->closeButton}; });
    Collect<RewardWindow>(out, [](auto* w) { return w->IsOpen(); },
                          [](auto* w) { return OpenWindow{w->background, w->closeButton}; });
    Collect<Cheat>(out, [&](auto* w) { return active(w->cheatPanel); },
                   [](auto* w) { return OpenWindow{w->cheatPanel, w->closeCheatPanelButton}; });
    // "Not now" is the popup's way of saying no for the moment.
    Collect<RatePrompt>(out, [](auto* w) { return w->IsShown(); },
                        [](auto* w) { return OpenWindow{w->background, w->notNowButton}; });
    // The room's finish goes on with its only button.
    Collect<Tamsel::CompleteLevelWindow>(out, [&](auto* w) { return active(w->background); },
                                         [](auto* w) { return OpenWindow{w->background, w->nextLevelButton}; });
    // The finish-now offer has no close button: the key slides it away, as leaving does.
    Collect<FinishNowWindow>(out, [](auto* w) { return w->IsOffered(); }, [](auto* w) {
        engine::GameObject* panel = w->substrate ? w->substrate->gameObject() : w->background;
        return OpenWindow{panel, nullptr, [w] { w->StopTimer(); }};
    });
    // A break ends by itself with its advert.
    Collect<BreakTimeWindow>(out, [](auto* w) { return w->IsBreakShown(); },
                             [](auto* w) { return OpenWindow{w->background, nullptr}; });
    // The photo editor over the create tab goes back to the tab.
    Collect<CreateManager>(out, [](auto* w) { return w->gameObject()->ActiveInHierarchy(); }, [](auto* w) {
        engine::GameObject* back = w->gameObject()->FindChild("Content/TopRow/backButton");
        return OpenWindow{w->gameObject(), ButtonOf(back)};
    });
    // The completion view: the key leaves the picture as before (its gold paid
    // once); Enter goes on with Next, or Back for a picture finished before.
    if (GameController* flow = GameController::instance;
        flow && active(flow->dialogOverlay) && active(flow->completeDialog)) {
        OpenWindow view{flow->completeDialog, nullptr, [flow] { flow->OnMainBackClick(true); }};
        view.main = active(flow->buttonWinLevel) ? ButtonOf(flow->buttonWinLevel) : flow->backFromCompleteLevelButton;
        view.tapOnly = ButtonOf(flow->completeDialog->FindChild("Picture"));
        out.push_back(std::move(view));
    }
    return out;
}

// Place of the window's canvas in draw order (later is on top); -1 when not drawn.
int DrawPlace(const engine::GameObject* shown, const std::vector<engine::Canvas*>& canvases) {
    // The walk goes on to the topmost parent and overwrites root at each canvas it meets, so a
    // window on a nested canvas is ranked by the outermost one.
    const engine::Canvas* root = nullptr;
    for (const engine::GameObject* o = shown; o; o = o->Parent())
        if (auto* canvas = o->GetComponent<engine::Canvas>()) root = canvas;
    auto it = std::find(canvases.begin(), canvases.end(), root);
    return it == canvases.end() ? -1 : static_cast<int>(it - canvases.begin());
}

}  // namespace

namespace {
// The open window drawn over the others, among those of the screen shown.
bool TopOf(std::vector<OpenWindow> open, OpenWindow& out) {
    // A window of the screen not shown (the home screen's under a picture) is not in the way.
    std::erase_if(open, [](const OpenWindow& w) { return !w.shown || !w.shown->ActiveInHierarchy(); });
    if (open.empty()) return false;
    std::vector<engine::Canvas*> canvases;
    if (auto* ui = engine::UISystem::Current()) canvases = ui->Canvases();
    const OpenWindow* top = &open.front();
    for (const OpenWindow& w : open)
        if (DrawPlace(w.shown, canvases) >= DrawPlace(top->shown, canvases)) top = &w;
    out = *top;
    return true;
}
}  // namespace

TopWindow FindTopWindow() {
    OpenWindow top;
    if (!engine::World::Current() || !TopOf(OpenWindows(), top)) return {};
    return {top.shown, top.close, top.main, top.tapOnly};
}

bool CloseTopWindow() {
    OpenWindow top;
    if (!engine::World::Current() || !TopOf(OpenWindows(), top)) return false;
    if (top.dismiss) {
        top.dismiss();
        return true;
    }
    engine::Button* close = top.close;
    if (!close || !close->IsActiveAndEnabled() || !close->IsInteractable()) return true;
    // As a click: the button's sound, then what it does.
    if (auto* sound = close->gameObject()->GetComponent<MyButton>()) sound->OnButtonClick();
    close->onClick.Invoke();
    return true;
}

}  // namespace back_key
