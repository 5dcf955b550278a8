/*
 * Builds the picture lists of the rooms from numbered PNG files on disk. The loader for all rooms
 * calls the one for a single room with each key in turn. That one reads colour and grey files in
 * pairs and appends both or neither, so one index means the same picture in both lists.
 */
#include "game/LevelSpritesData.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace {

std::shared_ptr<engine::Sprite> LoadPictureSprite(const std::string& path, const std::string& name) {
    auto texture = engine::Texture::LoadDeferred(path);
    if (!texture) return nullptr;
    // Point filtering keeps the edges of the pixels hard when the picture is scaled up.
    texture->filter = engine::FilterMode::Point;
    texture->name = name;
    auto sprite = engine::Sprite::Create(texture);
    sprite->name = name;
    return sprite;
}

}  // namespace

LevelSpritesData LoadLevelSprites(const std::string& levelsDir, Tamsel::Map::LevelKey key) {
    namespace fs = std::filesystem;
    LevelSpritesData data;
    data.LevelKey = key;
    const fs::path dir = fs::path(levelsDir) / Tamsel::Map::EnumName(key);
    for (int n = 1;; ++n) {
        const std::string name = std::to_string(n);
        const fs::path colorPath = dir / "color" / (name + ".png");
        const fs::path grayPath = dir / "gray" / (name + ".png");
        // With an error code, exists() returns false on a failure instead of throwing, so an
        // unreachable folder ends the level like a missing file.
        std::error_code ec;
        if (!fs::exists(colorPath, ec)) break;
        auto color = LoadPictureSprite(colorPath.string(), name);
        // A missing grey file becomes a null sprite, so it takes the same error branch as one that
        // fails to load.
        auto gray = fs::exists(grayPath, ec) ? LoadPictureSprite(grayPath.string(), name) : nullptr;
        if (!color || !gray) {
            engine::Log::Error("Level " + Tamsel::Map::EnumName(key) + ": picture " + name +
                               " has no readable colour and grey image; the level ends before it");
            break;
        }
        data.ColorImages.push_back(std::move(color));
        data.GrayImages.push_back(std::move(gray));
    }
    return data;
}

std::vector<LevelSpritesData> LoadAllLevelSprites(const std::string& levelsDir) {
    std::vector<LevelSpritesData> all;
    // The cast needs keys numbered from 0 without gaps; a level's index in the result is then its
    // key's number.
    for (int i = 0; i < Tamsel::Map::kLevelCount; ++i)
        all.push_back(LoadLevelSprites(levelsDir, static_cast<Tamsel::Map::LevelKey>(i)));
    return all;
}
