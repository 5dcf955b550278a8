// The room scenes and the map camera, and the home screen's room view:
//
//   Rooms/Room_1 .. Room_7   the room scenes (LevelRoom_K, from assets/rooms), layer kRoomLayer
//   mapCam                   the room camera (Zoom's camera), drawn only where the room view is
//   canvasHome/RoomFrame     where the room shows on the home screen: the whole screen behind
//                            the grids on a tall screen, a 9:16 column left of them on a wide one
//   RoomView                 keeps mapCam on that frame while a room is shown and no picture is
//                            open; with the home screen away, on the middle of the screen
//
// The header's title shows the current level's name.
#pragma once
#include <vector>

namespace engine {
class GameObject;
}
namespace Tamsel::Levels {
class Level;
}

namespace scenes {

inline constexpr int kRoomLayer = 2;

// Builds the seven rooms in progression order (an empty room, with an error
// line, for a room whose description cannot be read) and the map camera.
std::vector<Tamsel::Levels::Level*> BuildRoomScenes();

// The room view of the home screen and the level name in its header.
void BuildRoomView(engine::GameObject* canvasHome);

}  // namespace scenes
