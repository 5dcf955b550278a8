// The loop around painting in the game scene:
//
//   Controllers            + Zoom, DailyController, GameRateWindow; the
//                            sound, music and effect sources and clips
//   Rooms/Room_1..Room_7   the room scenes (empty until the room art lands)
//   SalutWin               the celebration bursts (drawn above the interface)
//   canvasMain
//     dialogOverlay        dims the board under the completion view
//     completeDialog       Title, Picture (completed-item control),
//                          buttonWinLevel, buttonWinRewardLevel,
//                          restartLevelButton, backFromCompleteLevelButton,
//                          replayButton, shareButton
//     completeOutTr        where the completion view slides to when closed
//   canvasHome/settingsButton  opens the settings panel:
//   canvasSettings         SettingsWindow: background/substrate/
//                          {Sound,Music,Effects,Vibration}Toggle, closeButton
//   canvasMap              MapWindow: background/substrate/Level_1..Level_7, closeButton
//   (the level windows and bars: LevelWindowsSetup.h)
#pragma once

namespace engine {
class GameObject;
}

class GameController;

namespace scenes {

// Builds all of the above and wires it to flow; canvasMain is the painting
// screen's canvas. Call last in the scene build: it also gives every button
// built so far the default button sound.
void BuildLoop(GameController* flow, engine::GameObject* canvasMain);

}  // namespace scenes
