// The map window (canvasMap, over the home screen):
//
//   canvasMap                      MapWindow
//     background                   CanvasGroup, dims the screen; shown while the map is open
//       substrate                  the panel: Title, closeButton
//         Viewport                 Mask + ScrollRect (vertical)
//           scrollView             moved and scaled by the map animation
//             Map                  the map picture (assets/map), the ScrollRect's content
//               Level_1..Level_7   LevelMapButton + activeButton on the level's thumbnail frame:
//                                  blackout, lockObject, lockButton
//               Anchor_1..Anchor_7 posScrollMap of each level
#pragma once

namespace Tamsel::Map {
class MapWindow;
}

namespace scenes {

// Builds the window from assets/map/map.json; without it the buttons sit in a column.
Tamsel::Map::MapWindow* BuildMapWindow();

}  // namespace scenes
