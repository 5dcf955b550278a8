/*
 * Chooses the room a house advert shows and gathers its name, lines and art. Pick lists the rooms
 * still disabled on the map, or all rooms if there are none, and walks round that list by turn
 * number. Sprites stay in one static Art: the thumbnails are cut together on the first Pick that
 * wants a room, the pictures are loaded one by one as they come up. Art that cannot be read leaves
 * a null sprite, and the creative still has its text.
 */
#include "services/HouseAd.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "framework/I18n.h"
#include "map/MapController.h"

namespace house_ad {
namespace {

using Tamsel::Map::LevelKey;
using Tamsel::Map::StateLevel;

constexpr int kFrameInset = 12;  // the wooden frame round a room on the map
constexpr int kBadgeInset = 34;  // the level's number badge over its top corner

struct Art {
    bool loaded = false;
    // Indexed by the LevelKey's value; a slot stays null when its room could not be cut.
    std::array<std::shared_ptr<engine::Sprite>, Tamsel::Map::kLevelCount> rooms;
    std::map<std::string, std::shared_ptr<engine::Sprite>> pictures;
};

Art& TheArt() {
    static Art art;
    return art;
}

// The rooms' thumbnails cut out of the map picture once, so the large
// picture is not kept for them.
void LoadRooms(Art& art) {
    // Set before reading, so a failed load is not tried and logged again at each advert;
    // ClearCache allows a new try.
    art.loaded = true;
    std::ifstream in(engine::App::AssetPath("map/map.json"));
    // With exceptions off, a missing or broken file gives a discarded value, which fails the
    // is_object test below.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const engine::ImageResult map = engine::LoadImageFile(engine::App::AssetPath("map/map.png"));
    if (!map.ok || !doc.is_object()) {
        engine::Log::Error("house advert: the map art cannot be read");
        return;
    }
    // at() and get() throw on absent or mistyped entries. Rooms cut before the bad entry are kept.
    try {
        const int height = map.image.Height();
        for (const auto& level : doc.at("levels")) {
            const auto key = Tamsel::Map::LevelKeyFromName(level.at("level").get<std::string>());
            if (!key || static_cast<int>(*key) >= Tamsel::Map::kLevelCount) continue;
            // In the picture's pixels, y up: the room inside its wooden frame,
            // under the level's number badge and above its name label.
            const auto& f = level.at("frame");
            const auto& label = level.at("label");
            const int x0 = f.at(0).get<int>() + kFrameInset, x1 = f.at(2).get<int>() - kFrameInset;
            const int y0 = std::max(f.at(1).get<int>(), label.at(3).get<int>()) + 2;
            const int y1 = f.at(3).get<int>() - kBadgeInset;
            // Rows count from the top here, so y is flipped. With a picture 1000 high, a frame
            // from y 200 to 500 and a label top at 230, y0 is 232 and y1 is 466: the crop starts
            // at row 534 and is 234 high.
            engine::Image part = map.image.Cropped(x0, height - y1, x1 - x0, y1 - y0);
            if (part.Empty()) continue;
            art.rooms[static_cast<size_t>(*key)] = engine::Sprite::Create(engine::Texture::FromImage(std::move(part)));
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("house advert: map/map.json: ") + e.what());
    }
}

std::shared_ptr<engine::Sprite> Picture(Art& art, const std::string& relative) {
    if (auto it = art.pictures.find(relative); it != art.pictures.end()) return it->second;
    std::shared_ptr<engine::Sprite> sprite;
    const std::string path = engine::App::AssetPath(relative);
    if (std::filesystem::exists(path))
        if (auto texture = engine::Texture::Load(path)) {
            texture->filter = engine::FilterMode::Point;  // pixel art stays sharp when scaled up
            sprite = engine::Sprite::Create(texture);
        }
    // A null result is stored too, so a missing file is looked for once and not at each pick.
    art.pictures[relative] = sprite;
    return sprite;
}

}  // namespace

Creative Pick(int turn, bool withRoom) {
    Art& art = TheArt();
    if (withRoom && !art.loaded) LoadRooms(art);

    std::vector<LevelKey> notReached;
    // Without a map controller the list stays empty, which is treated like a map with every room
    // open.
    auto* map = Tamsel::Map::MapController::HasInstance() ? Tamsel::Map::MapController::Instance() : nullptr;
    if (map)
        for (const auto& record : map->mapDatas)
            if (record.State == StateLevel::Disable) notReached.push_back(record.LevelKey);
    const bool allOpen = notReached.empty();
    if (allOpen)
        for (int i = 0; i < Tamsel::Map::kLevelCount; ++i) notReached.push_back(static_cast<LevelKey>(i));

    const int n = static_cast<int>(notReached.size());
    // Stays within 0 to n-1 for negative turns too: with n = 5, turn 7 gives 2 and turn -1 gives
    // 4. The fallback above keeps n from being zero.
    const int index = ((turn % n) + n) % n;
    Creative c;
    c.level = notReached[static_cast<size_t>(index)];
    c.name = Tamsel::Map::MapController::GetNameLevel(c.level);
    c.line = allOpen ? _("Paint it again from your map") : _("Keep painting to reach this room");
    // The banner's line, in a narrower box.
    c.shortLine = allOpen ? _("Paint it again from the map") : _("Keep painting to reach it");
    // withRoom only decides whether to load: once another pick has read the rooms, the thumbnail
    // is filled in here regardless.
    c.room = art.rooms[static_cast<size_t>(c.level)];
    const std::string folder = "levels/" + Tamsel::Map::EnumName(c.level) + "/color/";
    // The picture number moves on after each full round: with 4 rooms, turns 0 to 3 use 1.png,
    // turns 4 to 7 use 2.png, and turn 40 is back at 1.png. A number without a file falls back to
    // 1.png.
    c.picture = Picture(art, folder + std::to_string(1 + (turn / n) % 10) + ".png");
    if (!c.picture) c.picture = Picture(art, folder + "1.png");
    return c;
}

// Creatives already handed out share ownership of their sprites and keep them.
void ClearCache() { TheArt() = Art{}; }

}  // namespace house_ad
