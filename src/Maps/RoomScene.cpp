/*
 * Turns a room's JSON text into a tree of sprite objects under one root that carries the room
 * component. LoadRoom reads the file and passes its text to BuildRoom, which checks each value as
 * it goes and creates objects along the way. The small readers and Builder throw Bad on the first
 * wrong value. BuildRoom catches it, reports the reason and destroys the half-built root, so a
 * caller gets a whole room or an empty result.
 */
#include "Maps/RoomScene.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Maps/FlyingShip.h"
#include "Maps/LevelBeachClub.h"
#include "Maps/LevelFloatingMarket.h"
#include "Maps/LevelRoom_1.h"
#include "Maps/LevelRoom_2.h"
#include "Maps/LevelRoom_3.h"
#include "Maps/LevelRoom_4.h"
#include "Maps/LevelRoom_5.h"
#include "Maps/LevelRoom_6.h"
#include "Maps/LevelRoom_7.h"
#include "Maps/SeaTownLevel.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Tamsel::Levels {

// The match is exact and case-sensitive. A new room class needs its own line here, or BuildRoom
// rejects the rooms that name it.
Level* AddRoomClass(engine::GameObject* object, const std::string& roomClass) {
    if (roomClass == "LevelRoom_1") return object->AddComponent<LevelRoom_1>();
    if (roomClass == "LevelRoom_2") return object->AddComponent<LevelRoom_2>();
    if (roomClass == "LevelRoom_3") return object->AddComponent<LevelRoom_3>();
    if (roomClass == "LevelRoom_4") return object->AddComponent<LevelRoom_4>();
    if (roomClass == "LevelRoom_5") return object->AddComponent<LevelRoom_5>();
    if (roomClass == "LevelRoom_6") return object->AddComponent<LevelRoom_6>();
    if (roomClass == "LevelRoom_7") return object->AddComponent<LevelRoom_7>();
    if (roomClass == "SeaTownLevel") return object->AddComponent<SeaTownLevel>();
    if (roomClass == "LevelBeachClub") return object->AddComponent<LevelBeachClub>();
    if (roomClass == "LevelFloatingMarket") return object->AddComponent<LevelFloatingMarket>();
    if (roomClass == "FlyingShip") return object->AddComponent<FlyingShip>();
    return nullptr;
}

namespace {

using nlohmann::json;

// Carries the message for the caller's error string. It does not derive from std::exception, so
// BuildRoom needs a separate catch for it.
struct Bad {
    std::string why;
};

float Num(const json& node, const char* key) {
    // The key is tested first because operator[] on a const json must not be used with a missing
    // key.
    if (!node.contains(key) || !node[key].is_number()) throw Bad{std::string("\"") + key + "\" is not a number"};
    return node[key].get<float>();
}

engine::Vec2 Pair(const json& node, const char* key) {
    if (!node.contains(key) || !node[key].is_array() || node[key].size() != 2 || !node[key][0].is_number() ||
        !node[key][1].is_number())
        throw Bad{std::string("\"") + key + "\" is not a pair of numbers"};
    return {node[key][0].get<float>(), node[key][1].get<float>()};
}

std::string Str(const json& node, const char* key) {
    if (!node.contains(key) || !node[key].is_string()) throw Bad{std::string("\"") + key + "\" is not a string"};
    return node[key].get<std::string>();
}

// Makes the sprite objects of one room, with a shared pixels-per-unit value, layer and image
// cache.
class Builder {
public:
    Builder(std::string assetsDir, float ppu, int layer) : dir_(std::move(assetsDir)), ppu_(ppu), layer_(layer) {}

    engine::SpriteRenderer* Sprite(const json& node, engine::GameObject* parent, const std::string& name) {
        const std::string path = Str(node, "sprite");
        // Any ".." is refused, even inside a file name such as "a..b.png", and so is a leading
        // slash.
        if (path.find("..") != std::string::npos || (!path.empty() && path[0] == '/'))
            throw Bad{"sprite path " + path + " leaves the assets folder"};
        // A reference into the cache: nodes naming the same path share one sprite, and the texture
        // is loaded only for the first.
        auto& sprite = sprites_[path];
        if (!sprite) {
            auto texture = engine::Texture::LoadDeferred(dir_ + "/" + path);
            if (!texture) throw Bad{"cannot read " + path};
            texture->filter = engine::FilterMode::Point;
            sprite = engine::Sprite::Create(texture, {0, 0, float(texture->Width()), float(texture->Height())},
                                            {0.5f, 0.5f}, ppu_, path);
        }
        // The object exists before its numbers are checked. If one is bad, it is removed along
        // with the root by BuildRoom.
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        object->layer = layer_;
        const engine::Vec2 at = Pair(node, "position");
        object->transform().SetLocalPosition({at.x, at.y, 0});
        object->transform().SetLocalScale(Num(node, "scale"));
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = sprite;
        // Fractions are cut towards zero, so an order of 2.9 becomes 2.
        renderer->sortingOrder = static_cast<int>(Num(node, "order"));
        // A missing flipX means false; one of another type throws a json exception, which
        // BuildRoom also catches.
        renderer->flipX = node.value("flipX", false);
        return renderer;
    }

private:
    std::string dir_;
    float ppu_;
    int layer_;
    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites_;
};

engine::Color ColorOf(const json& node) {
    if (!node.is_array() || node.size() != 4) throw Bad{"\"colorBackground\" is not four numbers"};
    for (const auto& v : node)
        if (!v.is_number()) throw Bad{"\"colorBackground\" is not four numbers"};
    return {node[0].get<float>(), node[1].get<float>(), node[2].get<float>(), node[3].get<float>()};
}

}  // namespace

RoomBuild BuildRoom(const std::string& jsonText, const std::string& assetsDir, engine::GameObject* parent, int layer,
                    std::string* error) {
    RoomBuild out;
    // With exceptions off, malformed text gives a discarded value, which the is_object test below
    // turns into an error.
    json doc = json::parse(jsonText, nullptr, false);
    // Declared outside the try so that the cleanup after the handlers can reach it.
    engine::GameObject* root = nullptr;
    try {
        if (!doc.is_object()) throw Bad{"not a JSON object"};
        const std::string key = Str(doc, "level");
        const std::string roomClass = Str(doc, "roomClass");
        root = engine::GameObject::Create(key, parent);
        root->layer = layer;
        Level* level = AddRoomClass(root, roomClass);
        if (!level) throw Bad{"no room class " + roomClass};
        bool known = false;
        // Tries each key value from 0 up to FlyingShip, so FlyingShip has to stay the last one: a
        // key placed after it would not be found.
        for (int i = 0; i <= static_cast<int>(Tamsel::Map::LevelKey::FlyingShip); ++i)
            if (Tamsel::Map::EnumName(static_cast<Tamsel::Map::LevelKey>(i)) == key) {
                level->levelKey = static_cast<Tamsel::Map::LevelKey>(i);
                known = true;
            }
        if (!known) throw Bad{"no level " + key};
        if (doc.contains("colorBackground")) level->colorBackground = ColorOf(doc["colorBackground"]);
        // Set before any animation runs, since the HideAnim waves read it for their waits. Without
        // the entry the component keeps its own value.
        if (doc.contains("animTime")) level->animTime = Num(doc, "animTime");
        const float ppu = doc.contains("pixelsPerUnit") ? Num(doc, "pixelsPerUnit") : 100.f;
        // Tested after the conversion to float, so a tiny value such as 1e-60, which becomes 0, is
        // refused too.
        if (!(ppu > 0)) throw Bad{"\"pixelsPerUnit\" is not above 0"};
        Builder build(assetsDir, ppu, layer);
        if (!doc.contains("background") || !doc["background"].is_object()) throw Bad{"no background"};
        out.background = build.Sprite(doc["background"], root, "background");

        if (!doc.contains("elements") || !doc["elements"].is_array()) throw Bad{"no elements"};
        // Names must run "1", "2", "3" without gaps, which puts element n at index n - 1. A list
        // starting "1", "3" stops at "3", and "01" fails as well.
        int expected = 1;
        for (const auto& node : doc["elements"]) {
            const std::string name = Str(node, "name");
            if (name != std::to_string(expected)) throw Bad{"element " + name + " is out of order"};
            level->elements.push_back(build.Sprite(node, root, name)->gameObject());
            ++expected;
        }
        if (doc.contains("parts")) {
            if (!doc["parts"].is_array()) throw Bad{"\"parts\" is not a list"};
            for (const auto& node : doc["parts"]) {
                const std::string name = Str(node, "name");
                // The room class owns the field; the built object is stored through this pointer.
                engine::GameObject** field = level->PartField(name);
                if (!field) throw Bad{roomClass + " has no part " + name};
                *field = build.Sprite(node, root, name)->gameObject();
            }
        }
        // Catches parts the JSON left out, including when it has no "parts" list at all. This must
        // follow the loop that fills the fields.
        for (const auto& part : level->ExtraParts())
            if (!*part.field) throw Bad{std::string("part ") + part.name + " is missing"};
        out.level = level;
        out.name = doc.value("name", key);
        return out;
    } catch (const Bad& bad) {
        if (error) *error = bad.why;
    } catch (const json::exception& e) {
        if (error) *error = e.what();
    }
    // Immediate, so that nothing remains under parent when the call returns. The root takes its
    // children with it.
    if (root) engine::DestroyImmediate(root);
    // A fresh result rather than out, whose background may already point to a destroyed renderer.
    return {};
}

RoomBuild LoadRoom(const std::string& jsonPath, const std::string& assetsDir, engine::GameObject* parent, int layer,
                   std::string* error) {
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + jsonPath;
        return {};
    }
    std::stringstream text;
    // An empty file leaves the text empty, and BuildRoom then reports "not a JSON object".
    text << in.rdbuf();
    return BuildRoom(text.str(), assetsDir, parent, layer, error);
}

}  // namespace Tamsel::Levels
