// Developer tools in the game scene:
//   canvasSettings/background/substrate/openCheatButton  the version line of
//       the settings panel: five taps open the cheat panel
//   canvasCheat/cheatPanel/substrate   Cheat: getBoostersButton, bigBacketButton,
//       paintedMapButton, openAllLevelsButton, closeCheatPanelButton
//   canvasDebug/viewDebug/debugText    DebugController: the log console, on
//       with the setting debug_log
#pragma once

namespace scenes {

// After the settings panel exists.
void BuildDevtools();

}  // namespace scenes
