// Level: a room scene whose elements appear as its pictures are completed
// (the room art and its animations come with the room reveal work; until
// then a room is an empty scene object the map shows and hides).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "map/LevelKey.h"

namespace Tamsel::Levels {

class Level : public engine::Component {
public:
    Level() { wantsUpdate = false; }
    Tamsel::Map::LevelKey levelKey = Tamsel::Map::LevelKey::Room_1;
    // Background of the map cameras while this room is current.
    engine::Color colorBackground{0.98f, 0.95f, 0.90f, 1};

    Tamsel::Map::LevelKey GetLevelKey() const { return levelKey; }
    engine::Color GetColorBackground() const { return colorBackground; }

    // Shows each element as its picture's stored state says.
    virtual void ChangeStateElements() {}
    // The room's intro.
    virtual void ShowHideAnim() {}
    // Reveals the element of the picture last opened.
    virtual void ShowAnimElement() {}
};

}  // namespace Tamsel::Levels
