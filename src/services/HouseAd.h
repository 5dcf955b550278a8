// Our own advert creatives, shown by the advert stand-ins: a room of the map
// the player has not reached yet (any room once every one is open), with
// its thumbnail from the map picture, one of its pictures and a line about it.
#pragma once
#include <memory>
#include <string>

#include "map/LevelKey.h"

namespace engine {
class Sprite;
}

namespace house_ad {

struct Creative {
    Tamsel::Map::LevelKey level = Tamsel::Map::LevelKey::Room_1;
    std::string name;                         // "Coffee House"
    std::string line;                         // one line about it
    std::string shortLine;                    // the same for a banner
    std::shared_ptr<engine::Sprite> room;     // its thumbnail on the map (none if the art is missing)
    std::shared_ptr<engine::Sprite> picture;  // one of its pictures (none if missing)
};

// The turn-th of the rooms not reached yet, in map order, round and round.
// The room's thumbnail only withRoom (the map picture is read the first time).
Creative Pick(int turn, bool withRoom = true);

// Forget the loaded art (tests that switch asset folders).
void ClearCache();

}  // namespace house_ad
