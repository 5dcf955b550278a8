// Room scenes: the procedural background, the placed sprites of elements and
// extra parts, their room.json, and a software render for previews and the map.
#pragma once

#include "Image.h"
#include "Manifest.h"

#include <string>
#include <vector>

namespace content {

// A room is 9 x 16 world units centred on (4, 8): x from -0.5 to 8.5, y from
// 0 to 16, y up. Sprites are drawn at 100 pixels per unit times their scale.
inline constexpr double kRoomLeft = -0.5, kRoomRight = 8.5, kRoomBottom = 0, kRoomTop = 16;
inline constexpr double kPixelsPerUnit = 100;
inline constexpr int kBackgroundPixelsPerUnit = 32;

struct PlacedSprite {
    std::string name;   // "3" for an element, "el_13_2" for an extra part
    int picture = 0;    // the picture it belongs to
    std::string sprite; // path relative to assets/
    const Image8* image = nullptr;
    double cx = 0, cy = 0; // centre in world units
    double scale = 1;      // of the sprite at kPixelsPerUnit
    bool flipX = false;
    int layer = 2;         // 1 wall, 2 floor, 3 on furniture
    double bottomY = 0;    // where the lowest visible pixel rests
    int order = 0;         // sorting order, unique within the room
};

struct RoomScene {
    const RoomEntry* entry = nullptr;
    Image8 background;
    std::vector<PlacedSprite> elements; // "1".."N"
    std::vector<PlacedSprite> parts;    // el_<n>_<k>, ascending n then k
};

// Paints the manifest's draw lines; throws naming the line on a bad one.
Image8 PaintBackground(const RoomEntry& room);

// Gives every element and part a unique sorting order: 100 x layer plus its
// rank in the layer, back (higher bottom) to front, then left to right.
void AssignSortingOrders(RoomScene& scene);

// Centre y of a sprite of side `world` whose visible bottom row (counted from
// the top of an image of `pixels` rows) must stand at world y.
double CentreForBottom(const Image8& img, double world, double bottomY);

std::string RoomJson(const RoomScene& scene);

// Software render of the room at ppu pixels per world unit; with full =
// false only the background (the empty room).
Image8 RenderRoom(const RoomScene& scene, int ppu, bool full);

// Averages factor x factor blocks (premultiplied), for thumbnails.
Image8 Shrink(const Image8& img, int factor);

} // namespace content
