// Scripted runs on a fresh data folder: the first start flies the map to the
// first room (about 4.4 s with its fade) and start-up ends on the my-work
// tab. Scripts that play the level's pictures begin with this.
#pragma once

inline constexpr const char* kAfterFirstStart = "wait 4.6\nclick canvasHome/Footer/Tab_0\nframes 2\n";
