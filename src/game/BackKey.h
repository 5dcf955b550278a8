// The back key (Escape) on the home and painting screens: it closes the
// topmost open window or panel first, the way its close button does; only
// with none open does the game (or the picture) leave.
#pragma once

namespace back_key {

// False when no window is open. True when one is: its close control was
// pressed, or it has none usable right now (a break's countdown, the map
// while it flies) and stays, so the key does not leave the game under it.
bool CloseTopWindow();

}  // namespace back_key
