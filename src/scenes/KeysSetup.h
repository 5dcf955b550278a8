// The keys panel, opened from the settings panel's "?" button:
//   canvasSettings/background/substrate/keysButton   opens it
//   canvasKeys             SettingsWindow (the same sliding window):
//                          background/substrate/Row_n/{Key,Action}, closeButton
#pragma once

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
    {"1 - 9, 0", "Pick a shown colour"},
    {"Tab", "Next colours"},
    {"Shift+Tab", "Previous colours"},
    {"Arrows", "Move the picture"},
    {"+ / -", "Zoom in / out"},
    {"Wheel", "Zoom"},
    {"Escape", "Back"},
    {"F11", "Full screen"},
};

// Adds the opening button to the settings panel and builds the keys panel.
void BuildKeysHelp(engine::GameObject* settingsPanel);

}  // namespace scenes
