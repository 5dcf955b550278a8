// Ray cast order and filtering: hierarchy order, canvases, canvas groups,
// masks, targets, rotation.
#include "UiFixture.h"

using namespace uitest;

namespace {

class RaycastTest : public UiTest {
protected:
    std::vector<std::string> Names(Vec2 topLeft) {
        std::vector<std::string> out;
        for (auto& r : es->RaycastAll(Screen(topLeft))) out.push_back(r.gameObject->Name());
        return out;
    }
    using V = std::vector<std::string>;
};

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreAboveTheirParentTopmostFirst) {
    auto* a = Box("A", root, {300, 300});
    Box("C", a, {100, 100}, {50, 0});
    Box("B", root, {200, 200}, {100, 0});
    EXPECT_EQ(Names({400, 640}), (V{"B", "C", "A"}));
    EXPECT_EQ(Names({300, 640}), (V{"A"}));
    EXPECT_EQ(Names({100, 100}), V{});
    EXPECT_EQ(es->Raycast(Screen({400, 640})).gameObject->Name(), "B");
    // Moving B before A in the hierarchy puts it below A and C.
    a->gameObject()->SetAsLastSibling();
    EXPECT_EQ(Names({400, 640}), (V{"C", "A", "B"}));
}

TEST_F(RaycastTest, CanvasSortingOrderDecidesFirstThenTheLaterCanvas) {
    Box("Low", root, {200, 200});
    auto* top = RectTransform::Create("Top", nullptr);
    top->gameObject()->AddComponent<Canvas>()->sortingOrder = 5;
    Box("High", top, {200, 200});
    auto* under = RectTransform::Create("Under", nullptr);
    auto* underCanvas = under->gameObject()->AddComponent<Canvas>();
    underCanvas->sortingOrder = -1;
    Box("Bottom", under, {200, 200});
    EXPECT_EQ(Names({360, 640}), (V{"High", "Low", "Bottom"}));
    // Same order: the canvas enabled later is on top.
    underCanvas->sortingOrder = 0;
    EXPECT_EQ(Names({360, 640}), (V{"High", "Bottom", "Low"}));
    auto canvases = ui->Canvases();
    ASSERT_EQ(canvases.size(), 3u);
    EXPECT_EQ(canvases.back()->gameObject()->Name(), "Top");
}

TEST_F(RaycastTest, TargetsMustBeActiveEnabledAndRaycastTargets) {
    auto* below = Box("Below", root, {200, 200});
    auto* off = Box("NoTarget", root, {200, 200});
    off->gameObject()->GetComponent<UIImage>()->raycastTarget = false;
    auto* disabled = Box("Disabled", root, {200, 200});
    disabled->gameObject()->GetComponent<UIImage>()->SetEnabled(false);
    auto* hidden = Box("Hidden", root, {200, 200});
    hidden->gameObject()->SetActive(false);
    // Transparent graphics still take ray casts.
    auto* clear = Box("Clear", root, {200, 200});
    clear->gameObject()->GetComponent<UIImage>()->color = Color::Clear();
    EXPECT_EQ(Names({360, 640}), (V{"Clear", "Below"}));
    (void)below;
}

TEST_F(RaycastTest, CanvasGroupsThatDoNotBlockRaycastsHideTheirSubtree) {
    auto* panel = Box("Panel", root, {300, 300});
    auto* inner = Box("Inner", panel, {200, 200});
    auto* deep = Box("Deep", inner, {100, 100});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(Names({360, 640}), V{});
    // A group that ignores its parents decides for its own subtree.
    auto* own = inner->gameObject()->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_EQ(Names({360, 640}), (V{"Deep", "Inner"}));
    // Alpha 0 does not stop ray casts.
    group->blocksRaycasts = true;
    group->alpha = 0;
    EXPECT_EQ(Names({360, 640}), (V{"Deep", "Inner", "Panel"}));
    (void)deep;
}

TEST_F(RaycastTest, MaskedChildrenAreOnlyHitInsideTheMask) {
    Box("Backdrop", root, {700, 700});
    auto* view = Box("View", root, {200, 200});
    view->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    auto* content = Box("Content", view, {200, 600}, {0, -150});  // hangs out below the view
    Box("Item", content, {100, 100}, {0, -150});                   // entirely below the view
    // Inside the view: content (and the hidden mask graphic) are hit.
    EXPECT_EQ(Names({360, 700}), (V{"Content", "View", "Backdrop"}));
    // Below the view the content and its items are clipped away.
    EXPECT_EQ(Names({360, 940}), (V{"Backdrop"}));
}

TEST_F(RaycastTest, RotatedAndScaledRectsAreHitByTheirRealShape) {
    auto* box = Rect_("Box", root, {100, 50}, {}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    box->gameObject()->AddComponent<UIImage>();
    box->transform().SetLocalScale(2);
    box->transform().SetLocalRotation(90);
    // Rotated 90 degrees about the pivot at the canvas centre: covers x 260..360 and canvas y 640..840.
    EXPECT_EQ(Names({300, 580}), V{"Box"});
    EXPECT_EQ(Names({400, 600}), V{});  // inside the unrotated rect only
}

}  // namespace
