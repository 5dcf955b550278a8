/*
 * Supplies the sprites, fonts and configured UI components from which scene code assembles its
 * screens. Loaded and drawn art is kept in one cache shared by every caller, filled on first
 * request and emptied by ClearCache. The nine-slice borders are read before the first sprite is
 * made, and Image later looks at a sprite's border to choose how it is drawn. A caller makes a
 * Rect first, then puts an Image or a Label on its game object.
 */
#include "scenes/UiArt.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/assets/Font.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace ui_art {
namespace {

// Holds shared ownership, so art stays loaded after the last image using it is gone. A null
// pointer in sprites is a remembered failed load, not an absent entry. There is no locking.
struct Cache {
    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
    std::shared_ptr<engine::Font> bold, body;
    std::shared_ptr<engine::Sprite> ring, swatch;
    bool bordersRead = false;
    std::map<std::string, engine::Border> borders;  // by file name
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

void ReadBorders(Cache& cache) {
    if (cache.bordersRead) return;
    // Set before the file is opened, so a missing or malformed file is not read again for each new
    // sprite.
    cache.bordersRead = true;
    std::ifstream in(engine::App::AssetPath("ui/nineslice.json"));
    if (!in) return;
    // With exceptions turned off, bad JSON comes back as a discarded value, which is not an object
    // and so ends in the error branch below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Error("ui/nineslice.json is not a JSON object");
        return;
    }
    for (const auto& [key, entry] : doc.items()) {
        // The map key is the "file" value, not the JSON key. A side that is left out counts as 0,
        // and if two entries name the same file the later one visited wins.
        if (!entry.is_object() || !entry.contains("file")) continue;
        engine::Border b;
        b.left = entry.value("left", 0.0f);
        b.right = entry.value("right", 0.0f);
        b.top = entry.value("top", 0.0f);
        b.bottom = entry.value("bottom", 0.0f);
        cache.borders[entry["file"].get<std::string>()] = b;
    }
}

}  // namespace

std::shared_ptr<engine::Sprite> Sprite(const std::string& file) {
    Cache& cache = TheCache();
    // Tests for the entry, not for a non-null pointer: a file that failed once returns null from
    // here without another attempt or another error.
    if (auto it = cache.sprites.find(file); it != cache.sprites.end()) return it->second;
    ReadBorders(cache);
    auto texture = engine::Texture::LoadDeferred(engine::App::AssetPath("ui/" + file));
    std::shared_ptr<engine::Sprite> sprite;
    if (texture) {
        texture->name = file;
        sprite = engine::Sprite::Create(texture);
        sprite->name = file;
        // A file without an entry keeps the border it was created with. The border has to be in
        // place before the sprite reaches Image, which reads it once.
        if (auto it = cache.borders.find(file); it != cache.borders.end()) sprite->border = it->second;
    }
    cache.sprites[file] = sprite;
    return sprite;
}

std::shared_ptr<engine::Font> BoldFont() {
    Cache& cache = TheCache();
    // Tests the pointer itself, so unlike Sprite a load that gave null would be tried again on the
    // next call.
    if (!cache.bold) cache.bold = engine::Font::Load(engine::App::AssetPath("fonts/DejaVuSans-Bold.ttf"));
    return cache.bold;
}

std::shared_ptr<engine::Font> BodyFont() {
    Cache& cache = TheCache();
    if (!cache.body) cache.body = engine::Font::Load(engine::App::AssetPath("fonts/DejaVuSans.ttf"));
    return cache.body;
}

namespace {

// side x side, a rounded square `margin` pixels in from the edges with
// corners of radius `radius`; an outline `width` wide, or filled when width
// is 0. White with anti-aliased edges; nine-sliced at the corners.
std::shared_ptr<engine::Sprite> Rounded(const std::string& name, int side, float margin, float radius, float width) {
    auto texture = engine::Texture::Create(side, side);
    // Half the side of the shape. For the ring this is 48 / 2 - 5 = 19, and its edges run straight
    // up to 19 - 12 = 7 px either side of the centre.
    const float half = side / 2.0f - margin;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Folds the pixel centre into one quadrant and measures how far it lies past the
            // straight part; 0 there leaves only the other axis to count.
            const float qx = std::max(std::fabs(x + 0.5f - side / 2.0f) - (half - radius), 0.0f);
            const float qy = std::max(std::fabs(y + 0.5f - side / 2.0f) - (half - radius), 0.0f);
            // Distance outside the outer edge (negative inside).
            const float outside = std::sqrt(qx * qx + qy * qy) - radius;
            // Fades over one pixel across the edge. On the ring's middle row, x = 5 gives outside
            // -0.5 and alpha 1, while x = 4 gives 0.5 and alpha 0.
            float a = engine::Clamp01(0.5f - outside);
            // Cuts away the inside: on that row x = 11 stays opaque and x = 12 drops to 0, leaving
            // 7 columns. Since outside never falls below -radius, a width above radius - 0.5 would
            // tint the centre.
            if (width > 0) a *= engine::Clamp01(outside + width + 0.5f);
            texture->SetPixel(x, y, {255, 255, 255, engine::Color32::ToByte(a)});
        }
    }
    texture->Apply();
    texture->name = name;
    auto sprite = engine::Sprite::Create(texture);
    sprite->name = name;
    // The curve ends margin + radius px in; 2 more keep it out of the stretched strips. The ring
    // gets 19, leaving a 10 px middle of 48; the swatch gets 14, leaving 20.
    const float b = margin + radius + 2;
    sprite->border = {b, b, b, b};
    return sprite;
}

}  // namespace

std::shared_ptr<engine::Sprite> RingSprite() {
    Cache& cache = TheCache();
    if (!cache.ring) cache.ring = Rounded("selection_ring", 48, 5, 12, 7);
    return cache.ring;
}

std::shared_ptr<engine::Sprite> SwatchSprite() {
    Cache& cache = TheCache();
    if (!cache.swatch) cache.swatch = Rounded("swatch", 48, 0, 12, 0);
    return cache.swatch;
}

// Resets bordersRead too, so the next Sprite call reads the borders again. Sprites still held
// elsewhere stay valid, but later requests make new objects.
void ClearCache() { TheCache() = Cache{}; }

// When the anchors are apart, size is added to the anchored span instead of being the whole size:
// anchors 0 to 1 with size -24 give a box 24 narrower than its parent.
engine::RectTransform* Rect(const std::string& name, engine::GameObject* parent, engine::Vec2 anchorMin,
                            engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
    auto* rt = engine::RectTransform::Create(name, parent);
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::UIImage* Image(engine::GameObject* on, const std::shared_ptr<engine::Sprite>& sprite, engine::Color color,
                       bool raycast) {
    auto* image = on->AddComponent<engine::UIImage>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = raycast;
    // Keeps the corners unstretched when the box is resized. A null sprite leaves the default type
    // and a plain coloured box.
    if (sprite && !sprite->border.IsZero()) image->type = engine::ImageType::Sliced;
    return image;
}

engine::Text* Label(engine::GameObject* on, const std::string& text, float fontSize, engine::Color color, bool bold) {
    auto* label = on->AddComponent<engine::Text>();
    label->font = bold ? BoldFont() : BodyFont();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Paragraph relies on these being plain defaults and switches wrapping on afterwards. Labels
    // ignore raycasts so that a caption does not take the tap meant for the button under it.
    label->wrap = false;
    label->raycastTarget = false;
    // Translations run longer than the English texts the boxes were made for.
    label->shrinkToFit = true;
    return label;
}

}  // namespace ui_art
