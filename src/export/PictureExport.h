// Ways to keep a finished picture outside the game: a PNG scaled up by whole
// tiles, a printable colour-by-number sheet (PDF) and an animated GIF of the
// painting in the order it was done. Every encoder returns the whole file in
// memory; ExportFiles.h writes it out.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/core/Math.h"

namespace picture_export {

struct Picture {
    std::string key;         // picture key: names the files
    engine::Image color;     // the finished picture, top row first
    engine::Image gray;      // its grey version, same size (may be empty)
    std::vector<int> order;  // tile indices in painting order, oldest first
};

// A tile: column x and row y counted from the top of the image.
struct Cell {
    int x = 0;
    int y = 0;
    int number = 0;  // 1-based colour number
};

// Tiles in tile index order (column by column from the left, each column from
// the bottom up) and their colours numbered by first appearance, as the board
// numbers them.
struct Tiles {
    std::vector<Cell> cells;
    std::vector<engine::Color32> colors;  // colour of number n at n - 1
};
Tiles ScanTiles(const engine::Image& color);

struct Encoded {
    std::vector<std::uint8_t> bytes;  // the whole file; empty on failure
    std::string error;
    bool ok() const { return error.empty(); }
};

inline constexpr int kDefaultTilePixels = 16;
// Largest side of an exported PNG; bigger pictures get fewer pixels a tile.
inline constexpr int kMaxPngSide = 8192;

// The picture with every pixel a tilePixels x tilePixels square (nearest neighbour).
Encoded EncodePng(const engine::Image& color, int tilePixels = kDefaultTilePixels);
// Pixels a tile for a picture side, tilePixels unless the result would pass kMaxPngSide.
int PngTilePixels(int side, int tilePixels = kDefaultTilePixels);

enum class Paper { A4, Letter };
struct PaperSize {
    double width = 0, height = 0;  // points
};
PaperSize SizeOf(Paper paper);
// Letter for the territories that use it (the US, Canada, Mexico, ...), A4 elsewhere.
Paper PaperForLocale(std::string_view locale);
// From LC_ALL, LC_PAPER, then LANG, as the C library picks them.
Paper PaperFromEnvironment();

// One page: the numbered grid of the picture's tiles, then the legend
// (number, swatch, hex colour) of every colour.
Encoded EncodeSheet(const Picture& picture, Paper paper);

// The time-lapse: the grey picture, the tiles appearing in painting order in
// a fixed number of frames whatever the tile count, and the finished picture
// held at the end. Tiles absent from the order were painted before it was
// kept and show from the first frame. Loops forever.
struct TimeLapseTiming {
    int growFrames = 50;        // at most; fewer for pictures with fewer tiles
    int growCentiseconds = 300; // the growth takes this long
    int firstCentiseconds = 50; // the grey picture
    int holdCentiseconds = 150; // the finished picture, after its own frame time
    int targetSide = 480;       // pixels a tile are chosen to come near this
};
Encoded EncodeTimeLapse(const Picture& picture, const TimeLapseTiming& timing = {});
// Pixels a tile of the time-lapse for a picture side.
int TimeLapseTilePixels(int side, const TimeLapseTiming& timing = {});

}  // namespace picture_export
