// The tall level map: a winding road through seven stops, each a framed
// thumbnail of its finished room with the level's name, plus its anchors.
#pragma once

#include "Emoji.h"
#include "Image.h"
#include "Scene.h"

#include <string>
#include <vector>

namespace content {

struct MapOutput {
    Image8 image;
    std::string json;
};

MapOutput MakeMap(const std::vector<RoomScene>& rooms, const EmojiFont& emoji, const std::string& textFont);

} // namespace content
