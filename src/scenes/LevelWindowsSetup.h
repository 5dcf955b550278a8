// The windows and bars around the level chain:
//   canvasHome/levelProgress            ProgressSlider: "Done c / Left n" over the level grid
//   canvasMain/TopBar/ProgressBar       ProgressImageSlider: painted / total tiles
//   canvasBuyMapLevel/background/substrate  BuyMapLevelWindow (descriptionText, finishPictureButton, closeButton)
//   canvasUnlockGold/background/substrate   UnlockGoldLeveWindow (unlockButton, closeButton)
//   canvasCompleteLevel/background/Panel    CompleteLevelWindow (smokeEffect, completeImage, nextLevelButton)
// and the start scene's loading bar (LoadSlider).
#pragma once

namespace engine {
class GameObject;
}

namespace scenes {

// Canvas units the level bar takes from the top of the level grid.
inline constexpr float kLevelBarStrip = 70;

// After the home screen, the painting screen and the controllers exist.
void BuildLevelWindows();
// The loading bar of the start scene.
void BuildLoadBar();

}  // namespace scenes
