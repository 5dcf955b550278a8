// TileNumbers: the numbers on the unpainted tiles, drawn for the whole board
// by one renderer. Only the tiles in view are visited, from the board's
// grid of numbers, and each number's glyphs are laid out once per raster
// size; a tile object of its own per number made painting and loading a
// large picture cost a renderer each.
#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/render/Renderer.h"

class Board;

class TileNumbers : public engine::Renderer {
public:
    Board* board = nullptr;
    std::shared_ptr<engine::Font> font;
    int fontSize = 48;
    float characterSize = 1;  // world units per font pixel size
    engine::Color color = engine::Color::Black();
    // Numbers show only when zoomed in; the board switches them.
    bool shown = false;

    engine::Rect WorldBounds() override;
    void Draw(engine::DrawContext& ctx) override;

    // Quads drawn by the last Draw (for tests).
    int LastQuadCount() const { return lastQuads_; }

private:
    const engine::TextLayout* LayoutOf(int number, int raster);

    std::vector<engine::TextLayout> layouts_;  // index: number
    std::vector<int> laidRaster_;
    std::vector<float> xy_, uv_;
    std::vector<engine::Color32> colors_;
    int lastQuads_ = 0;
};
