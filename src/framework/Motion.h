// Reduce motion: when on, map flights, camera close-ups, sliding panels and
// particle bursts give way to short fades or cuts. The flow, the timers that
// count for rewards and everything stored stay as they are.
//
// On when the player says so in the settings panel (kept as "reduce_motion"
// in the preference store), else the setting `reduce_motion`, else when the
// desktop asks for it (GNOME's enable-animations, GTK's gtk-enable-animations).
#pragma once

namespace motion {

inline constexpr const char* kKey = "reduce_motion";  // preference store key
inline constexpr float kShortFade = 0.3f;             // the longest a fade in its place runs

// Reads the choice (once per scene build; the desktop is asked only once a run).
void Init();
bool Reduced();
// Keeps the player's choice.
void SetReduced(bool on);
// A move's time: as it is, or at most kShortFade with reduce motion on.
float Time(float seconds);
// A slide's or a camera move's time: none with reduce motion on (a cut; the
// timers around it keep theirs, so the flow is the same).
float MoveTime(float seconds);

// What the desktop says: 1 reduce, 0 animate, -1 nothing readable.
int DesktopPreference();
// "false", "0", "'false'" -> reduce; parsing of gsettings and settings.ini values.
int ParseAnimationsValue(const char* text);

}  // namespace motion
