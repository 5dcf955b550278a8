// The daily bonus, offer windows, tutorial and rate prompt in the game scene:
//
//   canvasDaily            DailyWindow: background, substrate/Panel (Title,
//                          closeButton, Days/Day_1..Day_7 with Base,
//                          Substrate, Outline, DayText, Rewards/Reward_1..3
//                          (Icon, Count), blackout; currentDailyImage,
//                          currentDailyBigImage), claimButton
//   canvasMain/FinishNow   FinishNowWindow's container; substrate (the
//                          offer panel, a button) waits past the right edge
//   canvasBreakTime        BreakTimeWindow: background, substrate/Panel
//                          (Title, Text, timerText, Reward)
//   canvasGift             RandomPresentWindow: background/substrate/Panel
//                          (Title, presentImage, Count, getPresentButton,
//                          closeButton); canvasHome/giftButton opens it
//   canvasTutorial         TutorialWindow: background, substrate/Panel
//                          (Title, closeButton, tutorImage, tutorText,
//                          Labels/Label_1..4, nextButton)
//   canvasRate             GameRateWindow: background/substrate/Panel (Title,
//                          Text, rateButton, laterButton, dontShowAgainButton,
//                          closeButton)
//   canvasRatePopup        RatePrompt: background, substrate/Panel (Title,
//                          Text, rateButton, notNowButton, neverButton)
#pragma once

class GameController;

namespace scenes {

// Builds the above and wires the controllers on "Controllers". Call after
// the loop (the daily and rate controllers exist then).
void BuildEngagement(GameController* flow);

}  // namespace scenes
