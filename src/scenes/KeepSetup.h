// Ways to keep a finished picture, added to the game scene:
//
//   canvasKeep             KeepWindow: background/substrate/
//                          {Title, pngButton, sheetButton, timeLapseButton, Hint, closeButton}
//   canvasMain/completeDialog/keepButton
//                          opens the window for the open picture (beside
//                          replayButton and shareButton)
//   my-work cells          Item_<name>/keepButton, shown on finished pictures
#pragma once

class GameController;

namespace scenes {

// Call after BuildHome and BuildLoop.
void BuildKeep(GameController* flow);

}  // namespace scenes
