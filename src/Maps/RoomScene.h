// Room scenes from their description (assets/rooms/Room_K/room.json, format
// in assets/README.md): the room's background, its elements "1".."N" and
// its extra parts as sprites with their sorting orders, on one object that
// carries the room class named by "roomClass".
#pragma once
#include <memory>
#include <string>

#include "Maps/Level.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace Tamsel::Levels {

// A new room component of the class with that name on object; nullptr when
// no room class bears the name.
Level* AddRoomClass(engine::GameObject* object, const std::string& roomClass);

struct RoomBuild {
    Level* level = nullptr;
    engine::SpriteRenderer* background = nullptr;
    std::string name;  // display name
};

// Builds the room described by the JSON text under parent on `layer`.
// Image paths are relative to assetsDir. On bad input: an empty result and
// the reason in *error; nothing is left under parent.
RoomBuild BuildRoom(const std::string& jsonText, const std::string& assetsDir, engine::GameObject* parent, int layer,
                    std::string* error);
// The same from a file.
RoomBuild LoadRoom(const std::string& jsonPath, const std::string& assetsDir, engine::GameObject* parent, int layer,
                   std::string* error);

}  // namespace Tamsel::Levels
