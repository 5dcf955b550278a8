// Xlib stays in its own file: its macros (None, Status...) break gtest.
#pragma once
#include <string>

// What a window manager's close button does: WM_DELETE_WINDOW to the
// top-level window titled `title` on `display`. False when none was found.
bool SendCloseToWindow(const std::string& display, const std::string& title);
