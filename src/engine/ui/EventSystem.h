// EventSystem: ray casts pointers against the UI and sends pointer events.
//
// Ray casts: RaycastAll(screen) lists the graphics under a screen point,
// topmost first: canvases by descending sortingOrder (ties: the later
// enabled first), within a canvas the later drawn first. A graphic is hit
// when it is active and enabled, raycastTarget is set, the point is inside
// its rect (rotation and scale included) and inside every Mask above it,
// and no CanvasGroup above it has blocksRaycasts off.
//
// Dispatch (per pointer; mouse = id -1, touches = their finger id):
//   press:   PointerDown to the first IPointerDownHandler walking up from the
//            hit object (or, if none, the first IPointerClickHandler: that
//            object is the press object); InitializePotentialDrag to the
//            first IDragHandler walking up (the drag object).
//   move:    PointerEnter/PointerExit as the hovered object changes.
//            Moving past dragThreshold (canvas units, scaled to pixels) from
//            the press starts a drag: the click is off; BeginDrag, then Drag
//            on every move, go to the drag object; a press object that is
//            not the drag object gets its PointerUp at once.
//   release: PointerUp to the press object; PointerClick to it when the
//            release hits the same click handler and no drag started;
//            EndDrag to the drag object when dragging.
//   wheel:   Scroll to the first IScrollHandler walking up from the hit.
// Handlers are components implementing the interfaces below; every live
// component of the handling object that implements one gets the event.
// Event data keeps weak handles, so objects destroyed meanwhile read as none.
//
// Per frame the app calls ProcessInput() once, after Input has been fed
// and before components read input (it also runs the UI layout pass).
#pragma once
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vec2 screenPosition;
    int sortingOrder = 0;
    int depth = 0;  // draw index within its canvas
    bool IsValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = -1;
    Vec2 position;       // screen pixels
    Vec2 delta;          // since the previous event of this pointer
    Vec2 pressPosition;
    Vec2 scrollDelta;    // wheel: y = notches away from the user
    bool dragging = false;
    bool eligibleForClick = false;
    // A handler may clear this in OnInitializePotentialDrag to start the
    // drag at the first movement.
    bool useDragThreshold = true;
    GameObject* pressObject = nullptr;     // got the press (down or click handler)
    GameObject* rawPressObject = nullptr;  // hit at the press
    GameObject* dragObject = nullptr;
    GameObject* enterObject = nullptr;     // hovered
    RaycastResult currentRaycast;
    RaycastResult pressRaycast;
    float clickTime = 0;
    int clickCount = 0;
};

struct IEventHandler {
    virtual ~IEventHandler() = default;
};
struct IPointerEnterHandler : virtual IEventHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventHandler {
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Sending events to handler components.
struct ExecuteEvents {
    // Calls fn on every live component of `object` implementing H; true if any.
    template <typename H, typename Fn>
    static bool Execute(GameObject* object, Fn&& fn) {
        if (!object || !object->ActiveInHierarchy() || object->IsPendingDestroy()) return false;
        bool any = false;
        // By id: a handler may add or remove components.
        std::vector<ObjectId> ids;
        for (auto& c : object->Components())
            if (dynamic_cast<H*>(c.get())) ids.push_back(c->Id());
        for (ObjectId id : ids) {
            auto* c = static_cast<Component*>(HandleTable::Resolve(id));
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c)) {
                fn(*h);
                any = true;
            }
        }
        return any;
    }
    // The first object from `start` upwards with a live H component.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* g = start; g; g = g->Parent()) {
            if (!g->ActiveInHierarchy()) continue;
            for (auto& c : g->Components())
                if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return g;
        }
        return nullptr;
    }
    // Execute on the first handler from `start` upwards; returns it.
    template <typename H, typename Fn>
    static GameObject* ExecuteHierarchy(GameObject* start, Fn&& fn) {
        GameObject* g = GetEventHandler<H>(start);
        if (g) Execute<H>(g, fn);
        return g;
    }
};

class EventSystem : public WorldSystem {
public:
    // The system of World::Current(); nullptr without a world.
    static EventSystem* Current();
    static EventSystem& Of(World& world);

    // Canvas units; multiplied by the canvas scale for screen pixels.
    float dragThreshold = 10;
    // Off: ProcessInput and ProcessPointer do nothing.
    bool sendEvents = true;

    std::vector<RaycastResult> RaycastAll(Vec2 screen);
    RaycastResult Raycast(Vec2 screen);

    // Reads Input: every touch, and the mouse (left button) while no finger
    // is down; the wheel goes to the mouse pointer. Runs the layout first.
    void ProcessInput();
    // One pointer's state for this frame; wheel = notches this frame.
    void ProcessPointer(const PointerState& state, float wheel = 0);

    // The mouse pointer, or any touch, is over a UI graphic.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;
    // Event data of a pointer seen before (nullptr if unknown).
    const PointerEventData* Pointer(int pointerId);

    GameObject* CurrentSelected() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }

    // Sends down, up and click to the handlers from `object` upwards, as a
    // tap on its centre would, without a ray cast (script `click`). False
    // when no click handler is found.
    bool ClickObject(GameObject* object);

    float DragThresholdPixels() const;
    // Forget every pointer (ends drags with EndDrag).
    void Reset();

private:
    struct PointerRecord {
        PointerEventData data;
        Ref<GameObject> press, rawPress, drag, enter, lastHit, lastPress;
        bool held = false;
        bool released = false;
        int64_t releasedFrame = -1;
    };
    void Refresh(PointerRecord& r);
    void Store(PointerRecord& r);
    void HandleEnterExit(PointerRecord& r, GameObject* newEnter);
    void Press(PointerRecord& r);
    void Move(PointerRecord& r);
    void Release(PointerRecord& r);
    void ProcessOne(const PointerState& state, float wheel);
    void DropFinishedTouches();
    World* WorldOf() const;

    std::map<int, PointerRecord> pointers_;
    Ref<GameObject> selected_;
    World* world_ = nullptr;
};

}  // namespace engine
