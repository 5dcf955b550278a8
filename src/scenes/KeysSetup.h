// The keys panel, opened from the settings panel's "?" button:
//   canvasSettings/background/substrate/keysButton   opens it
//   canvasKeys             SettingsWindow (the same sliding window):
//                          background/substrate/Row_n/{Key,Action}, closeButton
#pragma once
#include "framework/I18n.h"

namespace engine {
class GameObject;
}

namespace scenes {

// The rows the panel lists (also what the README lists).
struct KeyHelp {
    const char* keys;
    const char* action;
};
inline constexpr KeyHelp kKeyHelp[] = {
    {"1 - 9, 0", N_("Pick a shown colour")},
    {"Tab", N_("Next colours or button")},
    {"Shift+Tab", N_("Previous colours or button")},
    {N_("Arrows"), N_("Move the picture")},
    {"+ / -", N_("Zoom in / out")},
    {N_("Wheel"), N_("Zoom")},
    {N_("Enter"), N_("A window's main button")},
    {N_("Space"), N_("Press the ringed button")},
    {N_("Escape"), N_("Close a window, or back")},
    {"F11", N_("Full screen")},
};

// Adds the opening button to the settings panel and builds the keys panel.
void BuildKeysHelp(engine::GameObject* settingsPanel);

}  // namespace scenes
