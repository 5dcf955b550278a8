#include "camera/KeyboardControls.h"

#include "game/BackKey.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BottomButtons.h"
#include "board/NumberButton.h"
#include "board/SnapScrollRect.h"
#include "camera/CameraZoom.h"
#include "camera/MainCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

using engine::Input;
using engine::Key;

namespace {

// The palette's row in content units: where each shown button lies along the
// scroll axis, and where the view is (or is settling).
struct Row {
    SnapScrollRect* scroll = nullptr;
    float range = 0;       // content width minus view width
    float viewLeft = 0;    // view's left edge in content units
    float viewWidth = 0;
    struct Item {
        NumberButton* button;
        float left, right;
    };
    std::vector<Item> items;  // shown buttons, left to right
};

// Fills row from the current layout. On false there is no palette to act on and row must not be
// used.
bool ReadRow(Board& board, Row& row) {
    BottomButtons* bar = board.bottomButtons;
    if (!bar || !bar->scrollRect || !bar->scrollRect->content) return false;
    SnapScrollRect* scroll = bar->scrollRect;
    if (!scroll->gameObject()->ActiveInHierarchy()) return false;
    engine::RectTransform* view = scroll->viewport ? scroll->viewport.Get() : engine::RectTransform::Of(scroll->gameObject());
    if (!view) return false;
    const engine::Rect content = scroll->content->CanvasRect();
    const engine::Rect v = view->CanvasRect();
    row.scroll = scroll;
    row.viewWidth = v.w;
    // Content narrower than the view gives 0: there is nothing to scroll, and PagePalette stops
    // before dividing by it.
    row.range = std::max(0.0f, content.w - v.w);
    // Keys act on where the palette is going, not where the glide is now.
    const float position = scroll->lerp ? scroll->target : scroll->AxisPosition();
    // Content 1000 wide in a view of 400 has a range of 600, so position 0.5 puts the view's left
    // edge at 300.
    row.viewLeft = std::clamp(position, 0.0f, 1.0f) * row.range;
    for (NumberButton* b : bar->numButtons) {
        // A finished number may still be flying off the bar: it is not there.
        if (!b || !b->gameObject()->ActiveInHierarchy() || board.GetCountNotPaintedTiles(b->number) == 0) continue;
        // A button whose grid hangs under another parent is not part of the scrolling row.
        if (b->myGrid && b->myGrid->Parent() != scroll->content->gameObject()) continue;
        const engine::Rect r = engine::RectTransform::Of(b->gameObject())->CanvasRect();
        // Taken from the content's own left edge, so the numbers do not change as the palette
        // scrolls.
        row.items.push_back({b, r.x - content.x, r.x + r.w - content.x});
    }
    // Digit keys count from the left and paging looks for the nearest neighbour; both need this
    // order.
    std::sort(row.items.begin(), row.items.end(), [](const Row::Item& a, const Row::Item& b) { return a.left < b.left; });
    return true;
}

bool InView(const Row& row, const Row::Item& item) {
    // The centre decides: in a view from 300 to 700, a button from 680 to 760 has its centre at
    // 720 and is out.
    const float centre = (item.left + item.right) / 2;
    return centre >= row.viewLeft && centre <= row.viewLeft + row.viewWidth;
}

// Whether what a tap at the object's centre would reach is that object (or
// inside it): false while a window or dialog covers it.
bool Reachable(engine::GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    auto* rt = engine::RectTransform::Of(object);
    engine::World* world = engine::World::Current();
    if (!rt || !world) return false;
    const engine::RaycastResult hit = engine::EventSystem::Of(*world).Raycast(rt->ScreenCenter());
    return hit.IsValid() && (hit.gameObject == object || hit.gameObject->IsChildOf(object));
}

}  // namespace

bool KeyboardControls::AnyHeld() {
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Plus, Key::Equals, Key::Minus})
        if (Input::GetKey(k)) return true;
    return false;
}

Board* KeyboardControls::ActiveBoard() const {
    Board* b = board ? board : Board::Instance();
    // A finished, hidden or empty board takes no keys.
    if (!b || !b->gameObject()->ActiveInHierarchy() || b->isGameComplete || b->tiles.empty()) return nullptr;
    return b;
}

std::vector<NumberButton*> KeyboardControls::VisibleNumbers(Board& b) {
    std::vector<NumberButton*> out;
    Row row;
    if (!ReadRow(b, row)) return out;
    for (const Row::Item& item : row.items)
        if (InView(row, item)) out.push_back(item.button);
    return out;
}

bool KeyboardControls::PickVisible(Board& b, int n) {
    std::vector<NumberButton*> visible = VisibleNumbers(b);
    // n counts from 0, and a digit beyond the buttons in view does nothing.
    if (n < 0 || n >= static_cast<int>(visible.size())) return false;
    visible[static_cast<size_t>(n)]->OnClick();
    return true;
}

bool KeyboardControls::PagePalette(Board& b, bool forward) {
    Row row;
    if (!ReadRow(b, row) || row.range <= 0 || row.items.empty()) return false;
    const float viewRight = row.viewLeft + row.viewWidth;
    float left = row.viewLeft;
    if (forward) {
        // The first number past the view comes to its left edge, without
        // scrolling past the last number.
        auto next = std::find_if(row.items.begin(), row.items.end(), [&](const Row::Item& i) {
            // The opposite of InView's test at this edge, so the button found is the first one a
            // digit key cannot reach.
            return (i.left + i.right) / 2 > viewRight;
        });
        if (next == row.items.end()) return false;
        // In a view from 300 to 700 with the next button starting at 680, the shift would be 380.
        // If the last button ends at 900, the smaller shift of 200 wins and the view stops there.
        left += std::min(next->left - row.viewLeft, row.items.back().right - viewRight);
    } else {
        auto previous = std::find_if(row.items.rbegin(), row.items.rend(), [&](const Row::Item& i) {
            return (i.left + i.right) / 2 < row.viewLeft;
        });
        if (previous == row.items.rend()) return false;
        // The mirror case, with negative shifts: a previous button ending at 280 asks for -420,
        // but a first button at 0 allows only -300, so the larger value is taken.
        left += std::max(previous->right - viewRight, row.items.front().left - row.viewLeft);
    }
    row.scroll->MoveToPosition(std::clamp(left / row.range, 0.0f, 1.0f));
    return true;
}

void KeyboardControls::Pan(Board& b, engine::Vec2 offset) {
    if (!b.boardCam) return;
    engine::Transform& t = b.boardCam->transform();
    engine::Vec3 p = t.Position() + engine::Vec3{offset.x, offset.y, 0};
    if (b.boardSize > 0) {
        // Arrow keys never lose the picture: the view's centre stays over it.
        // (The fitted start position counts as inside.)
        const engine::Vec3 corner = b.transform().Position();
        const engine::Vec3 home = b.boardCamOriginalPosition;
        // With the corner at 0, a board size of 5 and a start at 6, x may run from 0 to 6; a start
        // at 2.5 leaves 0 to 5.
        p.x = std::clamp(p.x, std::min(corner.x, home.x), std::max(corner.x + b.boardSize, home.x));
        p.y = std::clamp(p.y, std::min(corner.y, home.y), std::max(corner.y + b.boardSize, home.y));
    }
    t.SetPosition(p);
}

void KeyboardControls::ZoomBy(Board& b, float factor) {
    if (!b.boardCam || factor <= 0) return;
    const float size = board_rules::ClampZoom(b.boardCam->orthographicSize * factor, b.minOrthographicSize,
                                              b.maxOrthographicSize);
    b.boardCam->orthographicSize = size;
    // The wheel zoom applies its own value every frame: keep it in step.
    if (b.cameraZoom) b.cameraZoom->Zoom = size;
}

void KeyboardControls::Update() {
    Board* b = ActiveBoard();
    if (!b) {
        std::fill(std::begin(heldFor_), std::end(heldFor_), 0.0f);
        zoomHeld_ = 0;
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime;

    if (!Input::AnyKeyDown() && !AnyHeld()) return;
    // Keys act on what the player could tap: nothing behind a window.
    SnapScrollRect* palette = b->bottomButtons ? b->bottomButtons->scrollRect : nullptr;
    const bool paletteOpen = palette && Reachable(palette->gameObject());
    const bool boardOpen = Reachable(b->eventHandler);

    static constexpr Key kDigits[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5,
                                      Key::Num6, Key::Num7, Key::Num8, Key::Num9, Key::Num0};
    for (int i = 0; i < 10 && paletteOpen; ++i)
        if (Input::GetKeyDown(kDigits[i])) PickVisible(*b, i);

    // With a window open Tab moves between its buttons (game/WindowKeys).
    if (paletteOpen && Input::GetKeyDown(Key::Tab) && !back_key::FindTopWindow().shown) {
        const bool back = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
        PagePalette(*b, !back);
    }

    if (boardOpen && b->boardCam && b->mainCam && b->mainCam->Enabled()) {
        static constexpr Key kArrows[] = {Key::Left, Key::Right, Key::Up, Key::Down};
        static constexpr engine::Vec2 kDirections[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
        const float viewHeight = 2 * b->boardCam->orthographicSize;
        for (int i = 0; i < 4; ++i) {
            float& held = heldFor_[i];
            if (Input::GetKeyDown(kArrows[i])) {
                held = 0;
                Pan(*b, kDirections[i] * (kPanStep * viewHeight));
            } else if (Input::GetKey(kArrows[i])) {
                held += dt;
                if (held > kRepeatDelay) Pan(*b, kDirections[i] * (kPanSpeed * viewHeight * dt));
            }
        }

        const bool inDown = Input::GetKeyDown(Key::Plus) || Input::GetKeyDown(Key::Equals);
        const bool outDown = Input::GetKeyDown(Key::Minus);
        const bool inHeld = Input::GetKey(Key::Plus) || Input::GetKey(Key::Equals);
        const bool outHeld = Input::GetKey(Key::Minus);
        if (inDown || outDown) {
            zoomHeld_ = 0;
            ZoomBy(*b, inDown ? 1 / kZoomStep : kZoomStep);
        } else if (inHeld != outHeld) {
            zoomHeld_ += dt;
            if (zoomHeld_ > kRepeatDelay) {
                const float f = std::pow(kZoomStep, kZoomRate * dt);
                ZoomBy(*b, inHeld ? 1 / f : f);
            }
        }
    }
}
