// The create tab's editor view (createScreen), under the create tab:
//
//   createScreen                CreateManager; hidden until a photo is picked
//     Content                   fixed-size box scaled to fit the tab; portrait
//                               or landscape arrangement by the tab's shape
//       TopRow/backButton       back to the list (OnBackFromCreateScreen)
//       TopRow/Title
//       PhotoArea               PhotoDragArea (drag moves, wheel zooms), masked
//         Frame                 200 x 200 frame units, scaled up
//           Photo               the photo (CreateManager::image), pivot at its lower-left
//         Shade_0..3, Border    dims the photo outside the frame, outlines it
//       Preview/Image           the grey preview; Preview/Size its pixel size
//       zoomOutButton, zoomInButton
//       Slider                  resolution, 1 (coarse) to 10 (full)
//       applyButton             Apply
#pragma once

namespace engine {
class GameObject;
}

class GameController;

namespace scenes {

// Makes createScreen (inactive) under createTab and sets flow->createScreen
// and flow->createManager.
engine::GameObject* BuildCreateScreen(engine::GameObject* createTab, GameController* flow);

}  // namespace scenes
