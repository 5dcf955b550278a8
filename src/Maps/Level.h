// Level: a room scene whose elements appear as its pictures are completed
// (the room classes come with the room reveal work).
#pragma once
#include "engine/core/Component.h"
#include "map/LevelKey.h"

namespace Tamsel::Levels {

class Level : public engine::Component {
public:
    Level() { wantsUpdate = false; }
    Tamsel::Map::LevelKey levelKey = Tamsel::Map::LevelKey::Room_1;

    // Shows each element as its picture's stored state says.
    virtual void ChangeStateElements() {}
    // The room's intro.
    virtual void ShowHideAnim() {}
};

}  // namespace Tamsel::Levels
