// Pointer dispatch: click versus drag, handlers found walking up, hover,
// several pointers, interactable rules, pointer-over queries.
#include "UiFixture.h"

using namespace uitest;

namespace {

// Shared by the probes of a test, so entries from different objects stay in one order of arrival.
// Being global it outlives a test, which is why SetUp clears it.
std::vector<std::string> g_log;

// Takes press, click, hover and drag events alike, so wherever it sits it ends the upward search
// for a press or drag handler and logs what arrived.
struct Probe : Component,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerClickHandler,
               IPointerEnterHandler,
               IPointerExitHandler,
               IInitializePotentialDragHandler,
               IBeginDragHandler,
               IDragHandler,
               IEndDragHandler {
    std::string tag;
    explicit Probe(std::string t) : tag(std::move(t)) { wantsUpdate = false; }
    void Add(const char* what) { g_log.push_back(tag + "." + what); }
    void OnPointerDown(PointerEventData&) override { Add("Down"); }
    void OnPointerUp(PointerEventData&) override { Add("Up"); }
    void OnPointerClick(PointerEventData&) override { Add("Click"); }
    void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(PointerEventData&) override { Add("Exit"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Add("Init"); }
    void OnBeginDrag(PointerEventData&) override { Add("Begin"); }
    void OnDrag(PointerEventData&) override { Add("Drag"); }
    void OnEndDrag(PointerEventData&) override { Add("End"); }
};

// Press and click only (no drag handler of its own).
struct PressProbe : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    std::string tag;
    explicit PressProbe(std::string t) : tag(std::move(t)) { wantsUpdate = false; }
    void OnPointerDown(PointerEventData&) override { g_log.push_back(tag + ".Down"); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back(tag + ".Up"); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back(tag + ".Click"); }
};

// Only a click handler: the press goes to it as well.
struct ClickOnly : Component, IPointerClickHandler {
    int clicks = 0;
    ClickOnly() { wantsUpdate = false; }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class EventsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_log.clear();
    }
    // The image that Box adds gives the pointer something to hit. The click counter is kept by
    // address, so it must outlive the last click on the button.
    Button* MakeButton(const char* name, RectTransform* parent, Vec2 size, Vec2 pos, int* clicks) {
        auto* rt = Box(name, parent, size, pos);
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick.Add([clicks] { ++*clicks; });
        return b;
    }
    // Keeps log order and picks entries that end in one of the kinds: Down picks parent.Down. An
    // entry is added once for each kind it matches, so no kind passed in may be the ending of
    // another.
    std::vector<std::string> Only(const std::vector<std::string>& kinds) {
        std::vector<std::string> out;
        for (auto& e : g_log)
            for (auto& k : kinds)
                if (e.size() > k.size() && e.compare(e.size() - k.size(), k.size(), k) == 0) out.push_back(e);
        return out;
    }
    using V = std::vector<std::string>;
};

TEST_F(EventsTest, ClickNeedsPressAndReleaseOnTheSameHandlerWithoutADrag) {
    int clicks = 0;
    MakeButton("Button", root, {200, 100}, {}, &clicks);  // top-left 260..460, 590..690
    struct Case {
        const char* what;
        Vec2 down, up;
        std::vector<Vec2> moves;
        int clicks;
    } cases[] = {
        {"tap", {360, 640}, {360, 640}, {}, 1},
        {"small wobble under the threshold", {360, 640}, {366, 645}, {{363, 643}, {366, 645}}, 1},
        {"released elsewhere", {360, 640}, {600, 640}, {{600, 640}}, 0},
        {"pressed elsewhere", {600, 640}, {360, 640}, {{360, 640}}, 0},
        {"dragged away and back", {360, 640}, {360, 640}, {{420, 640}, {360, 640}}, 0},
    };
    // The wobble ends about 7.8 units from the press (6 across, 5 down) and still clicks. Going 60
    // units away cancels the click for good, even though the release is back on the button.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        Down(c.down);
        for (Vec2 m : c.moves) MoveHeld(m);
        Up(c.up);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(EventsTest, EventsGoToTheFirstHandlerWalkingUpFromTheHit) {
    auto* parent = Rect_("Parent", root, {300, 300});
    parent->gameObject()->AddComponent<Probe>("parent");
    auto* child = Box("Child", parent, {100, 100});  // a plain image: no handler of its own
    (void)child;
    Tap({360, 640});
    // The press frame gives Down and Init, the release frame Up and then Click. The parent has no
    // image, so it gets these only through the child that was hit.
    EXPECT_EQ(Only({"Down", "Up", "Click", "Init"}), (V{"parent.Down", "parent.Init", "parent.Up", "parent.Click"}));

    // With only a click handler the press lands on it and the click follows.
    auto* lone = Box("Lone", root, {100, 100}, {250, 0});
    auto* co = lone->gameObject()->AddComponent<ClickOnly>();
    Tap({610, 640});
    EXPECT_EQ(co->clicks, 1);
}

TEST_F(EventsTest, DraggingAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    auto* view = Box("View", root, {400, 400});
    view->gameObject()->AddComponent<Mask>();
    auto* content = Rect_("Content", view, {0, 1200}, {}, {0, 1}, {1, 1}, {0.5f, 1});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->gameObject()->AddComponent<Probe>("scroll");
    int clicks = 0;
    // The view's top is at y 440 and the content hangs from it, 1200 high, so the content's centre
    // is at 1040. An offset of 400 up puts the button's centre at 640.
    Button* b = MakeButton("Button", content, {200, 100}, {0, 400}, &clicks);  // top-left y 590..690
    b->gameObject()->AddComponent<PressProbe>("button");

    Down({360, 640});
    // Nothing on the button handles drags, so the drag goes to the scroll view above. This one
    // move crosses the threshold and brings Begin, the button's Up and the first Drag in the same
    // frame.
    MoveHeld({360, 600});
    EXPECT_FALSE(b->IsPressed());  // the drag took the press away at once
    MoveHeld({360, 560});
    // The pointer moved 80 up; the first 40 crossed the threshold.
    EXPECT_NEAR(content->AnchoredPosition().y, 40, 1e-3);
    Up({360, 560});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Only({"Down", "Up", "Click", "Init", "Begin", "Drag", "End"}),
              (V{"button.Down", "scroll.Init", "scroll.Begin", "button.Up", "scroll.Drag", "scroll.Drag",
                 "scroll.End"}));

    // A tap on the same button still clicks.
    scroll->StopMovement();
    content->SetAnchoredPosition({0, 0});
    Frame();
    Tap({360, 640});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, HoverSendsEnterAndExitOnlyBelowTheCommonParent) {
    auto* parent = Rect_("P", root, {400, 200});
    parent->gameObject()->AddComponent<Probe>("P");
    auto* left = Box("L", parent, {200, 200}, {-100, 0});
    left->gameObject()->AddComponent<Probe>("L");
    auto* right = Box("R", parent, {200, 200}, {100, 0});
    right->gameObject()->AddComponent<Probe>("R");
    // The pointer goes over L, then R, then empty canvas. P stays entered while the pointer moves
    // between its children, so it gets one Enter and one Exit; leaving runs from the child up, as
    // entering does.
    PointerFrame({260, 640}, false, false, false);
    PointerFrame({460, 640}, false, false, false);
    PointerFrame({50, 50}, false, false, false);
    EXPECT_EQ(Only({"Enter", "Exit"}), (V{"L.Enter", "P.Enter", "L.Exit", "R.Enter", "R.Exit", "P.Exit"}));
}

TEST_F(EventsTest, DisabledButtonsSwallowTheClickAndTintDisabled) {
    int below = 0, clicks = 0;
    // Both buttons have the same rect and the later sibling lies on top. Top takes the hit even
    // when disabled, so Below gets nothing either.
    MakeButton("Below", root, {200, 100}, {}, &below);
    Button* b = MakeButton("Top", root, {200, 100}, {}, &clicks);
    b->interactable = false;
    // Ten frames are about 0.17 s, time for the tint to fade; the check below wants the exact
    // disabled colour.
    for (int i = 0; i < 10; ++i) Frame();
    Tap({360, 640});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(b->CurrentState(), Selectable::State::Disabled);
    EXPECT_EQ(b->TargetGraphic()->tintColor, b->colors.disabledColor);

    // A canvas group above can turn interaction off too.
    b->interactable = true;
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();
    // The button's own flag is on again, so the lost click is the group's doing: both must allow
    // interaction.
    group->interactable = false;
    Tap({360, 640});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Tap({360, 640});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, PressTintsTheTargetGraphicAndFadesBack) {
    int clicks = 0;
    Button* b = MakeButton("B", root, {200, 100}, {}, &clicks);
    b->colors.fadeDuration = 0.05f;
    Graphic* g = b->TargetGraphic();
    g->color = {1, 0, 0, 1};
    Down({360, 640});
    // Five more frames are about 0.083 s, longer than the 0.05 s fade, so the tint has reached its
    // target exactly.
    for (int i = 0; i < 5; ++i) MoveHeld({360, 640});
    EXPECT_EQ(g->tintColor, b->colors.pressedColor);
    EXPECT_EQ(g->color, Color(1, 0, 0, 1));  // the game's colour is left alone
    Up({360, 640});
    PointerFrame({50, 50}, false, false, false);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(g->tintColor, b->colors.normalColor);
}

TEST_F(EventsTest, SeveralTouchesPressDifferentButtonsAtOnce) {
    int left = 0, right = 0;
    MakeButton("L", root, {200, 100}, {-200, 0}, &left);
    MakeButton("R", root, {200, 100}, {200, 0}, &right);
    auto state = [&](int id, Vec2 p, bool pressed, bool released) {
        PointerState s;
        s.present = true;
        s.id = id;
        s.position = Screen(p);
        s.pressed = pressed;
        s.held = !released;
        s.released = released;
        return s;
    };
    // PointerFrame handles one pointer per frame, so both touches are fed by hand inside a single
    // frame.
    Frame([&] {
        es->ProcessPointer(state(0, {160, 640}, true, false));
        es->ProcessPointer(state(1, {560, 640}, true, false));
    });
    EXPECT_TRUE(es->IsPointerOverGameObject(0));
    EXPECT_TRUE(es->IsPointerOverGameObject(1));
    // Finger 0 sends nothing here and stays pressed, so its own release later still clicks the
    // left button.
    Frame([&] { es->ProcessPointer(state(1, {560, 640}, false, true)); });
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    // The finger that lifted still counts as over the UI in its release frame...
    EXPECT_TRUE(es->IsPointerOverGameObject(1));
    Frame([&] { es->ProcessPointer(state(0, {160, 640}, false, true)); });
    EXPECT_EQ(left, 1);
    // ...and is forgotten afterwards.
    EXPECT_FALSE(es->IsPointerOverGameObject(1));
    Frame([&] { es->ProcessPointer(state(0, {160, 640}, true, false)); });
    EXPECT_EQ(es->Pointer(1), nullptr);
}

TEST_F(EventsTest, PointerOverGameObjectFollowsTheMouse) {
    Box("Panel", root, {200, 200});
    PointerFrame({360, 640}, false, false, false);
    EXPECT_TRUE(es->IsPointerOverGameObject());
    EXPECT_TRUE(es->IsPointerOverGameObject(-1));
    PointerFrame({10, 10}, false, false, false);
    EXPECT_FALSE(es->IsPointerOverGameObject());
}

TEST_F(EventsTest, InputIsReadFromTheInputModule) {
    int clicks = 0;
    MakeButton("B", root, {200, 100}, {}, &clicks);
    // Input is reached through static calls, so it is reset at both ends to keep state from
    // leaking between tests.
    Input::Reset();
    // Opens an input frame, injects, then lets the event system read the result, all in the
    // frame's pointer step ahead of starts and updates.
    auto frame = [&](auto inject) {
        Frame([&] {
            Input::BeginFrame();
            inject();
            es->ProcessInput();
        });
    };
    frame([&] {
        Input::InjectMouseMove(Screen({360, 640}));
        Input::InjectMouseButton(0, true);
    });
    frame([&] { Input::InjectMouseButton(0, false); });
    EXPECT_EQ(clicks, 1);
    // A touch tap clicks once even when the platform also reports it as mouse.
    frame([&] {
        Input::InjectTouch(0, TouchPhase::Began, Screen({360, 640}));
        Input::InjectMouseButton(0, true);
    });
    frame([&] {
        Input::InjectTouch(0, TouchPhase::Ended, Screen({360, 640}));
        Input::InjectMouseButton(0, false);
    });
    // An empty frame gives a late mouse click the chance to show before the count: one from the
    // mouse plus one from the touch makes 2.
    frame([] {});
    EXPECT_EQ(clicks, 2);
    Input::Reset();
}

TEST_F(EventsTest, ClickObjectPressesAnObjectByPath) {
    int clicks = 0;
    auto* panel = Rect_("Panel", root, {400, 400});
    MakeButton("Ok", panel, {100, 50}, {}, &clicks);
    GameObject* target = world.Find("Canvas/Panel/Ok");
    ASSERT_NE(target, nullptr);
    // The press goes straight to the object, with no frame run and no pointer placed. The panel
    // has no click handler on itself or on the canvas above, so the second call returns false.
    EXPECT_TRUE(es->ClickObject(target));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(es->ClickObject(panel->gameObject()));
}

}  // namespace
