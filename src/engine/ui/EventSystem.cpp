/*
 * Turns touch and mouse state into enter, exit, press, click, drag and scroll events on UI
 * objects. Each input pass updates the layout, drops touches that ended in an earlier frame, then
 * runs ProcessOne for each pointer it handles. That step reloads the pointer's record, ray casts,
 * and calls Press, HandleEnterExit, Move and Release in this order before storing the record.
 * Between passes a record keeps handles to its objects, which can come back null. ClickObject
 * stands apart: it sends a click without a ray cast or a record.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Measured from press to press in unscaled time, so a paused or slowed game does not change it.
constexpr float kDoubleClickSeconds = 0.3f;

struct Hit {
    GameObject* object;
    Graphic* graphic;
    int depth;
};

// Visits objects in the order they are drawn, so the last hit added is the topmost one. Alpha is
// not looked at here, which lets an invisible graphic serve as a touch surface.
void RaycastNode(GameObject* go, const RectSpace& space, Vec2 canvasPoint, bool blocked, std::vector<Hit>& hits,
                 int& depth) {
    if (!go->ActiveInHierarchy() || go->IsPendingDestroy()) return;
    for (auto* cg : go->GetComponents<CanvasGroup>()) {
        if (!cg->IsActiveAndEnabled()) continue;
        // A blocking state is inherited until a group with ignoreParentGroups replaces it with its
        // own flag.
        blocked = cg->ignoreParentGroups ? !cg->blocksRaycasts : (blocked || !cg->blocksRaycasts);
    }
    const Affine& m = space.toCanvas;
    // Scaling an axis to 0 makes the determinant 0 and leaves no inverse; such an object takes no
    // hits.
    bool invertible = m.a * m.d - m.b * m.c != 0;
    Vec2 local = invertible ? m.Inverse().Apply(canvasPoint).xy() : Vec2{};
    for (auto& c : go->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->IsActiveAndEnabled()) continue;
        // Counts each enabled graphic, hit or not, so depth is a position in the canvas's draw
        // order.
        ++depth;
        if (!blocked && invertible && g->raycastTarget && g->HitTest(local, space.rect)) hits.push_back({go, g, depth});
    }
    // Runs after the object's own graphics were tested: a point outside the mask cuts off the
    // children only.
    for (auto* mask : go->GetComponents<Mask>())
        if (mask->IsActiveAndEnabled() && (!invertible || !space.rect.Contains(local))) return;
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        GameObject* child = go->Child(i);
        if (!child->ActiveSelf()) continue;
        RaycastNode(child, RectTransform::ChildSpace(space, child, child->GetComponent<RectTransform>()), canvasPoint,
                    blocked, hits, depth);
    }
}

}  // namespace

EventSystem* EventSystem::Current() {
    World* w = World::Current();
    return w ? &Of(*w) : nullptr;
}

EventSystem& EventSystem::Of(World& world) {
    auto& s = world.System<EventSystem>();
    s.world_ = &world;
    return s;
}

World* EventSystem::WorldOf() const { return world_ ? world_ : World::Current(); }

// dragThreshold is in canvas units: 10 units at a scale of 1.5 are 15 pixels.
float EventSystem::DragThresholdPixels() const {
    World* w = WorldOf();
    return dragThreshold * (w ? UISystem::Of(*w).ScaleFactor() : 1.0f);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastResult> out;
    World* w = WorldOf();
    if (!w) return out;
    auto canvases = UISystem::Of(*w).Canvases();
    // Drawn last = topmost: go through the draw order backwards.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        std::vector<Hit> hits;
        int depth = 0;
        RaycastNode(canvas->gameObject(), canvas->RootSpace(), canvas->ScreenToCanvas(screen), false, hits, depth);
        for (auto h = hits.rbegin(); h != hits.rend(); ++h)
            out.push_back({h->object, h->graphic, canvas, screen, canvas->sortingOrder, h->depth});
    }
    return out;
}

RaycastResult EventSystem::Raycast(Vec2 screen) {
    auto all = RaycastAll(screen);
    return all.empty() ? RaycastResult{} : all.front();
}

// Reloads the raw pointers from the handles. It must run before the data is used, as objects may
// have gone since the last pass.
void EventSystem::Refresh(PointerRecord& r) {
    r.data.pressObject = r.press.Get();
    r.data.rawPressObject = r.rawPress.Get();
    r.data.dragObject = r.drag.Get();
    r.data.enterObject = r.enter.Get();
    // Clears the whole result, since its graphic belonged to the object that is gone.
    if (!r.lastHit.Get()) r.data.currentRaycast = {};
}

void EventSystem::Store(PointerRecord& r) {
    r.press = r.data.pressObject;
    r.rawPress = r.data.rawPressObject;
    r.drag = r.data.dragObject;
    r.enter = r.data.enterObject;
    r.lastHit = r.data.currentRaycast.gameObject;
}

// Objects above both the old and the new one get no event. Going from A/B/C to A/D, the common
// object is A: C and B get exit, then D gets enter. With a null newEnter there is no common
// object, and the exits run up to the root.
void EventSystem::HandleEnterExit(PointerRecord& r, GameObject* newEnter) {
    PointerEventData& d = r.data;
    GameObject* old = d.enterObject;
    if (old == newEnter) return;
    GameObject* common = nullptr;
    for (GameObject* g = old; g && newEnter; g = g->Parent()) {
        if (newEnter == g || newEnter->IsChildOf(g)) {
            common = g;
            break;
        }
    }
    for (GameObject* g = old; g && g != common; g = g->Parent())
        ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    // Changed between the two loops, so exit handlers still see the old object and enter handlers
    // see the new one.
    d.enterObject = newEnter;
    for (GameObject* g = newEnter; g && g != common; g = g->Parent())
        ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::Press(PointerRecord& r) {
    PointerEventData& d = r.data;
    GameObject* hit = d.currentRaycast.gameObject;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.delta = {};
    d.pressPosition = d.position;
    d.pressRaycast = d.currentRaycast;
    // Sends enter before pointer down. The later call in ProcessOne then finds the same object and
    // does nothing.
    HandleEnterExit(r, hit);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Release clicks only if the pressed object is the click handler, so an object that handles
    // clicks but not pointer down must be recorded here.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    float now = Time::unscaledTime;
    // Presses on one object at 1.0, 1.2 and 1.6 s count 1, 2, 1, as the last gap of 0.4 s is too
    // long.
    if (pressed && pressed == r.lastPress.Get() && now - d.clickTime < kDoubleClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    r.lastPress = pressed;
    d.pressObject = pressed;
    d.rawPressObject = hit;
    d.dragObject = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // Sent before any movement, so a handler that clears useDragThreshold makes the drag start
    // with the first move.
    if (d.dragObject)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d.dragObject, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    // Pressing where nothing handles the press clears the selection.
    selected_ = pressed;
    r.held = true;
    r.released = false;
}

void EventSystem::Move(PointerRecord& r) {
    PointerEventData& d = r.data;
    if (!r.held) return;
    bool moving = d.delta.x != 0 || d.delta.y != 0;
    if (!moving) return;
    if (!d.dragging) {
        float threshold = DragThresholdPixels();
        // Measured from the press position, not per frame, so slow movement adds up. With a
        // threshold of 10, moving from (100, 100) to (106, 108) is a distance of 10 and starts the
        // drag.
        bool past = !d.useDragThreshold || Vec2::Distance(d.position, d.pressPosition) >= threshold;
        if (!past) return;
        d.dragging = true;
        // Happens even without a drag object: sliding too far off the press point cancels the
        // click.
        d.eligibleForClick = false;
        if (d.dragObject)
            ExecuteEvents::Execute<IBeginDragHandler>(d.dragObject, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // A button inside a dragged area is let go as soon as the drag starts. Clearing
        // pressObject keeps Release from sending a second pointer up. If one object handles both,
        // its pointer up waits for Release.
        if (d.pressObject && d.pressObject != d.dragObject) {
            ExecuteEvents::Execute<IPointerUpHandler>(d.pressObject, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.pressObject = nullptr;
        }
    }
    if (d.dragObject) ExecuteEvents::Execute<IDragHandler>(d.dragObject, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Handlers run in the order up, click, end drag, and the state is cleared only afterwards, so they
// can still read it.
void EventSystem::Release(PointerRecord& r) {
    PointerEventData& d = r.data;
    if (!r.held) return;
    GameObject* hit = d.currentRaycast.gameObject;
    if (d.pressObject)
        ExecuteEvents::Execute<IPointerUpHandler>(d.pressObject, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // The release must land on the same click handler as the press; sliding off before lifting
    // gives no click.
    if (d.pressObject && d.pressObject == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(d.pressObject,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragObject && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d.dragObject, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.eligibleForClick = false;
    d.pressObject = nullptr;
    d.rawPressObject = nullptr;
    d.dragObject = nullptr;
    d.dragging = false;
    r.held = false;
    r.released = true;
    r.releasedFrame = Time::frameCount;
}

void EventSystem::DropFinishedTouches() {
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // Only touches have ids from 0 up. The mouse record (-1) stays, which keeps its last
        // position and click count. The frame test leaves a lifted touch readable for the rest of
        // its frame.
        if (it->first >= 0 && it->second.released && it->second.releasedFrame < Time::frameCount)
            it = pointers_.erase(it);
        else
            ++it;
    }
}

void EventSystem::ProcessOne(const PointerState& st, float wheel) {
    auto [it, fresh] = pointers_.try_emplace(st.id);
    PointerRecord& r = it->second;
    PointerEventData& d = r.data;
    Refresh(r);
    d.pointerId = st.id;
    // Must be computed before position is overwritten. A new pointer has no earlier position, so
    // its first delta is zero.
    d.delta = fresh ? Vec2{} : st.position - d.position;
    d.position = st.position;
    d.scrollDelta = {0, wheel};
    // Touches always count as present. A missing mouse hits nothing, so the object it was over
    // gets its exit.
    bool present = st.present || st.id >= 0;
    d.currentRaycast = present ? Raycast(st.position) : RaycastResult{};
    GameObject* hit = d.currentRaycast.gameObject;

    if (st.pressed) Press(r);
    HandleEnterExit(r, hit);
    // Also runs in the release frame, so a last jump past the threshold cancels the click before
    // Release looks at it. The press frame itself never drags.
    if (!st.pressed && (st.held || st.released)) Move(r);
    if (st.released) Release(r);
    if (wheel != 0 && hit)
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(d); });
    // A finger that lifts is no longer over anything.
    if (st.id >= 0 && st.released) HandleEnterExit(r, nullptr);
    Store(r);
}

// Feeds one pointer supplied by the caller through the same steps as ProcessInput, without reading
// Input.
void EventSystem::ProcessPointer(const PointerState& state, float wheel) {
    if (!sendEvents) return;
    World* w = WorldOf();
    if (!w) return;
    UISystem::Of(*w).UpdateLayout();
    DropFinishedTouches();
    ProcessOne(state, wheel);
}

void EventSystem::ProcessInput() {
    if (!sendEvents) return;
    World* w = WorldOf();
    if (!w) return;
    UISystem::Of(*w).UpdateLayout();
    DropFinishedTouches();
    for (const Touch& t : Input::Touches()) {
        PointerState s;
        s.present = true;
        s.id = t.fingerId;
        s.position = t.position;
        s.delta = t.deltaPosition;
        s.pressed = t.phase == TouchPhase::Began;
        s.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        s.held = !s.released;
        ProcessOne(s, 0);
    }
    // While fingers are down the mouse is left alone (platforms also send
    // mouse events made from touches), unless it has a press to finish.
    auto mouse = pointers_.find(-1);
    bool mouseHeld = mouse != pointers_.end() && mouse->second.held;
    if (Input::TouchCount() == 0 || mouseHeld) {
        PointerState m;
        m.id = -1;
        m.present = Input::MousePresent();
        m.position = Input::MousePosition();
        m.pressed = Input::GetMouseButtonDown(0);
        m.released = Input::GetMouseButtonUp(0);
        m.held = Input::GetMouseButton(0);
        ProcessOne(m, Input::MouseWheel());
    }
}

// Answers from the last processed ray casts. A lifted touch still counts until its record is
// dropped.
bool EventSystem::IsPointerOverGameObject() const {
    for (auto& entry : pointers_)
        if (entry.second.lastHit.Get()) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.lastHit.Get() != nullptr;
}

// Points into the live record, so do not keep the result past the next input pass.
const PointerEventData* EventSystem::Pointer(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return nullptr;
    Refresh(it->second);
    return &it->second.data;
}

// Reaches the object even if something covers it, and leaves the selection and the pointer records
// alone. Without a click handler it returns false before sending anything.
bool EventSystem::ClickObject(GameObject* object) {
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(object);
    if (!clickHandler) return false;
    PointerEventData d;
    d.pointerId = -1;
    if (auto* rt = object->GetComponent<RectTransform>()) d.position = d.pressPosition = rt->ScreenCenter();
    d.eligibleForClick = true;
    d.clickCount = 1;
    d.clickTime = Time::unscaledTime;
    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(object, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!pressed) pressed = clickHandler;
    d.pressObject = pressed;
    d.rawPressObject = object;
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Goes to the click handler even when a different object took the pointer down, unlike in
    // Release.
    ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    return true;
}

// Ends each gesture with up, end drag and exit, but no click. A finger still down gets a new
// record that is not held, so its later moves and release send no drag, up or click.
void EventSystem::Reset() {
    for (auto& [id, r] : pointers_) {
        Refresh(r);
        PointerEventData& d = r.data;
        if (d.pressObject)
            ExecuteEvents::Execute<IPointerUpHandler>(d.pressObject, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        if (d.dragObject && d.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(d.dragObject, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        HandleEnterExit(r, nullptr);
    }
    pointers_.clear();
}

}  // namespace engine
