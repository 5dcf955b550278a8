/*
 * Forwards the app's start, frame steps and shutdown to the static Input, Platform and Audio
 * interfaces and to the systems held by the World. InitModules comes first and ShutdownModules
 * last. Within a frame, BeginInputFrame opens the input state, platform events and injected script
 * input then fill it, and DispatchPointer hands the result to the UI and the colliders. The two
 * ids at the top outlast an App, so they decide what a second InitModules registers again.
 */
#include "engine/app/AppHooks.h"

#include <SDL.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Collider.h"
#include "engine/input/Input.h"
#include "engine/input/PointerColliderSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"

namespace engine::hooks {

namespace {
// Zero means not registered. ShutdownModules clears the pause listener's id but keeps this one, so
// a later InitModules does not add the fade hook twice.
int g_fadeHook = 0;
int g_pauseListener = 0;
}

void InitModules(App& app, bool headless) {
    Input::Reset();
    if (auto* d = app.Device()) Input::SetScreenSize({static_cast<float>(d->Width()), static_cast<float>(d->Height())});
    Platform::Init(headless);
    if (app.Window()) {
        Platform::SetWindow(app.Window());
        // Mouse positions come in window points; the renderer works in pixels.
        float d = Platform::PixelDensity();
        Input::SetWindowScale({d, d});
    }
    // UI graphics fade like renderers (ui does not depend on tween).
    if (!g_fadeHook)
        g_fadeHook = Tweens::RegisterFadeHook({[](Component* c, float* a) {
                                                   // The reader returns false for a component that is
                                                   // no Graphic. The writer below casts without a
                                                   // check, so it may only be given components the
                                                   // reader accepted.
                                                   auto* g = dynamic_cast<Graphic*>(c);
                                                   if (g) *a = g->color.a;
                                                   return g != nullptr;
                                               },
                                               [](Component* c, float a) { static_cast<Graphic*>(c)->color.a = a; }});
    Audio::Init(headless);
    if (!g_pauseListener) g_pauseListener = Platform::PauseChanged().Add([](bool p) { Audio::SetPaused(p); });
}

void ShutdownModules() {
    if (g_pauseListener) Platform::PauseChanged().Remove(g_pauseListener);
    g_pauseListener = 0;
    Audio::Shutdown();
    Platform::SetWindow(nullptr);
    Platform::Shutdown();
    Input::Reset();
}

void BeginInputFrame() {
    Input::BeginFrame();
    Platform::Update();
}

void HandleSdlEvent(App& app, const SDL_Event* e) {
    Input::HandleSdlEvent(*e);
    // Input has already seen the event here; the new size and density are stored before Platform
    // gets its turn.
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        if (auto* d = app.Device()) Input::SetScreenSize({static_cast<float>(d->Width()), static_cast<float>(d->Height())});
        // Moving to a screen of another density changes pixels per point.
        if (app.Window()) {
            float d = Platform::PixelDensity();
            Input::SetWindowScale({d, d});
        }
    }
    Platform::HandleSdlEvent(*e, app.GetWorld());
}

void DispatchPointer(App& app) {
    World& w = app.GetWorld();
    if (Input::GetKeyDown(Key::F11)) Platform::ToggleFullscreen();
    if (auto* d = app.Device()) {
        Vec2 size{static_cast<float>(d->Width()), static_cast<float>(d->Height())};
        // Set again on each dispatch, so drawing and input agree on the size even where no resize
        // event came, as in a run without a window.
        w.System<RenderSystem>().SetScreenSize(size);
        Input::SetScreenSize(size);
    }
    // The UI goes first, and EndUiTurn marks the point where its turn is over before the colliders
    // read the pointer.
    EventSystem::Of(w).ProcessInput();
    Input::EndUiTurn();
    w.System<PointerColliderSystem>().Tick(nullptr, Input::Pointer());
}

void TickTweens(World& world) {
    world.System<TweenSystem>().Tick();
}

bool QuitRequested() {
    return Platform::QuitRequested();
}

void CatchQuitSignals() { Platform::CatchQuitSignals(); }

void PauseForQuit(World& world) { Platform::PauseForQuit(&world); }

bool IsKeyName(const std::string& name) { return KeyFromName(name) != Key::Unknown; }

void InjectMouseMove(Vec2 screen) { Input::InjectMouseMove(screen); }

void InjectMouseButton(bool down) {
    Input::InjectMouseButton(0, down);
}

void InjectWheel(float steps) { Input::InjectWheel(steps); }

void InjectKey(const std::string& name, bool down) { Input::InjectKey(KeyFromName(name), down); }

void InjectTouch(int id, int phase, Vec2 screen) {
    // 0 gives Began, 1 gives Moved, and any other number, such as 3, gives Ended.
    TouchPhase p = phase == 0 ? TouchPhase::Began : phase == 1 ? TouchPhase::Moved : TouchPhase::Ended;
    Input::InjectTouch(id, p, screen);
}

void AnswerPicker(const std::string& path) {
    GalleryPicker::Answer(path);
}

// Returns false and leaves the output alone when the object is missing or inactive, or when it has
// no RectTransform and there is no main camera. A RectTransform takes precedence, so a UI object
// needs no camera.
bool ScreenPointOfObject(World& world, const std::string& path, Vec2& out) {
    GameObject* g = world.Find(path);
    if (!g || !g->ActiveInHierarchy()) return false;
    if (auto* rt = g->GetComponent<RectTransform>()) {
        out = rt->ScreenCenter();
        return true;
    }
    if (Camera* cam = Camera::Main()) {
        out = cam->WorldToScreenPoint(g->transform().Position());
        return true;
    }
    return false;
}

}  // namespace engine::hooks
