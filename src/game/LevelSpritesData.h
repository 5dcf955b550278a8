// LevelSpritesData: the pictures of one level (room). ColorImages[i] is
// picture i + 1 and its sprite is named i + 1; GrayImages is index-aligned.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "map/LevelKey.h"

struct LevelSpritesData {
    Tamsel::Map::LevelKey LevelKey = Tamsel::Map::LevelKey::Room_1;
    std::vector<std::shared_ptr<engine::Sprite>> ColorImages;
    std::vector<std::shared_ptr<engine::Sprite>> GrayImages;
    std::vector<int> AdLevels;  // 1-based positions unlocked by a rewarded advert
};

// Loads <levelsDir>/<LevelKey name>/color/N.png and gray/N.png for N = 1, 2,
// ... until the first missing colour image. A picture whose grey image is
// missing or unreadable ends the level there with an error line (the images
// are matched by position). Sizes are checked when a picture is opened.
LevelSpritesData LoadLevelSprites(const std::string& levelsDir, Tamsel::Map::LevelKey key);
// Every level Room_1 .. Room_7.
std::vector<LevelSpritesData> LoadAllLevelSprites(const std::string& levelsDir);
