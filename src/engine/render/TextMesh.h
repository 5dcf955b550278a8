// TextMesh: text in the world. One em is fontSize * characterSize world
// units (characterSize = world units per font pixel size); lines are
// aligned within the widest line by alignment, and the text block is
// placed on the transform's origin by anchor (UpperLeft: the origin is the
// block's top-left corner). Rich-text colour tags as in Font.h.
// Glyphs are rasterized at the size they cover on screen (so text stays
// crisp at any zoom) and drawn as quads of the font atlas; consecutive
// texts sharing an atlas share one draw call. No wrapping.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/render/Renderer.h"

namespace engine {


class TextMesh : public Renderer {
public:
    TextMesh();

    std::string text;
    std::shared_ptr<Font> font;
    float characterSize = 1;
    int fontSize = 13;
    TextAnchor anchor = TextAnchor::UpperLeft;
    HAlign alignment = HAlign::Left;
    Color color = Color::White();
    bool richText = true;
    float lineSpacing = 1;

    // Block size in world units (before the transform's scale), at the
    // raster size last drawn (or a 1 px per unit guess before that).
    Vec2 Size();
    Rect WorldBounds() override;
    void Draw(DrawContext& ctx) override;

private:
    bool EnsureLayout(int pixelSize);
    Rect LocalRect() const;

    TextLayout layout_;
    bool haveLayout_ = false;
    // What layout_ was made from.
    std::string laidText_;
    const Font* laidFont_ = nullptr;
    int laidFontSize_ = 0;
    int laidPixelSize_ = 0;
    HAlign laidAlign_ = HAlign::Left;
    Color laidColor_;
    bool laidRich_ = true;
    float laidSpacing_ = 1;
    uint32_t layoutGeneration_ = 0;
    int layoutsSinceDraw_ = 0;  // reported in the next draw's stats
    // Screen quads for the last camera mapping.
    std::vector<float> xy_;
    std::vector<float> uv_;
    std::vector<Color32> colors_;
    Affine cachedMatrix_;
    uint32_t cachedGeneration_ = 0;
    TextAnchor cachedAnchor_ = TextAnchor::UpperLeft;
    float cachedCharacterSize_ = 0;
    // World bounds for culling, kept while nothing they depend on changes.
    Rect bounds_;
    uint32_t boundsTransformVersion_ = 0;
    uint32_t boundsGeneration_ = 0;
    TextAnchor boundsAnchor_ = TextAnchor::UpperLeft;
    float boundsCharacterSize_ = 0;
};

}  // namespace engine
