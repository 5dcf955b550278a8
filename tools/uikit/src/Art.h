// The interface art: icons, round buttons, nine-slice panels and tutorial
// illustrations, all drawn in one palette.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Raster.h"

namespace uikit {

struct NineSlice {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Asset {
    std::string name;  // file name without ".png"
    std::string group;  // "icon", "button", "panel", "tutorial"
    int w = 128, h = 128;
    bool nineSlice = false;
    NineSlice borders;
    std::function<void(Canvas&)> draw;
};

// Fonts used for the few glyphs in the art (numbers, "?", "AD").
void setArtFont(const Font* bold);

std::vector<Asset> allAssets();

}  // namespace uikit
