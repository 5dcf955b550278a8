// Gold and boosters in the game scene:
//
//   canvasMain/Boosters    helpButton, bucketButton, bombButton (each with
//                          Badge/Count: the stock label), above the palette
//   canvasRewardWindow     RewardWindow: background, substrate/Panel
//                          (Title, closeButton, Row_1..Row_4 with Icon,
//                          Count, adButton, goldButton/Price)
//   canvasGold             goldButton (Coin, Text): the gold counter, over
//                          the windows; home and map show it
#pragma once

namespace engine {
class GameObject;
}

class GameController;
class MainCamera;

namespace scenes {

// Builds the rest of the above and wires the controllers on "Controllers".
// Call after the painting screen, the board and the controllers exist.
void BuildEconomy(GameController* flow, MainCamera* mainCam);

}  // namespace scenes
