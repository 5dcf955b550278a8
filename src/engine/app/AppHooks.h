// The app's glue to the input, UI, collider, tween, audio and platform
// modules, kept in one place so App.cpp reads as the frame order.
#pragma once
#include <string>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {
class App;
class World;
namespace hooks {

void InitModules(App& app, bool headless);
void ShutdownModules();
void BeginInputFrame();
void HandleSdlEvent(App& app, const SDL_Event* e);
// UI event system first, then collider notices through the main camera.
void DispatchPointer(App& app);
void TickTweens(World& world);
bool QuitRequested();
void CatchQuitSignals();
// Components get the application pause before anything is torn down.
void PauseForQuit(World& world);

bool IsKeyName(const std::string& name);
void InjectMouseMove(Vec2 screen);
void InjectMouseButton(bool down);
void InjectWheel(float steps);
void InjectKey(const std::string& name, bool down);
void InjectTouch(int id, int phase /*0 began, 1 moved, 3 ended*/, Vec2 screen);
void AnswerPicker(const std::string& path);
// Centre of a UI object's screen rect, or a world object seen by the main camera.
bool ScreenPointOfObject(World& world, const std::string& path, Vec2& out);

}  // namespace hooks
}  // namespace engine
