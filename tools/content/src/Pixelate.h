// Turns a large emoji rendering into paintable pixel art: trimmed, padded
// square, area-filtered down, binary alpha, a small palette of colours a
// player can tell apart, no stray single pixels, and no pure white.
#pragma once

#include "Image.h"

namespace content {

struct PixelOptions {
    int size = 32;          // side of the square picture in pixels
    int maxColors = 16;     // palette size before near colours are merged
    int minColors = 8;      // fewer than this is an error
    int margin = 1;         // empty pixels kept around the object
    double minDistance = 0; // CIEDE2000; 0 means kMinColorDistance
    int minPixelsPerColor = 4;
    double shade = 16;      // lightness range of a top-left light across the object
    double rim = 10;        // lightness taken from pixels on the object's edge
};

struct Picture {
    Image8 color;
    Image8 gray;
    int colors = 0;
};

// Throws std::runtime_error (with the reason) when the result breaks a rule.
Picture Pixelate(const ImageF& glyph, const PixelOptions& opt);

// Area filter of the trimmed glyph into a size x size square, premultiplied.
ImageF Downscale(const ImageF& glyph, int size, int margin);

// The grey image of a picture: grey level per opaque pixel, transparent kept.
Image8 MakeGray(const Image8& color);

} // namespace content
