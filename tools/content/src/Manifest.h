// The readable list of everything the pipeline makes: rooms, the pictures
// (which emoji, size, place in the room), extra parts and background drawing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace content {

struct Options {
    std::map<std::string, std::string> values; // key=value words
    std::vector<std::string> flags;             // bare words such as "flip"
    bool Has(const std::string& flag) const;
    double Number(const std::string& key, double fallback) const;
};

struct PictureEntry {
    int number = 0;
    uint32_t codepoint = 0;
    std::string what; // the object, for people reading the manifest
    double x = 0, y = 0, width = 1;
    int layer = 2;
    bool flip = false;
    Options opts;
    int line = 0;
};

enum class PartKind { Copy, Emoji };

struct PartEntry {
    int picture = 0, index = 0; // el_<picture>_<index>
    PartKind kind = PartKind::Copy;
    uint32_t codepoint = 0;
    double x = 0, y = 0, width = 1;
    int layer = 2;
    bool flip = false;
    int line = 0;
};

struct DrawEntry {
    std::vector<std::string> words; // shape name then its arguments
    int line = 0;
};

struct RoomEntry {
    std::string key, roomClass, title;
    int size = 32;
    double animTime = 0.4;
    std::string backdrop = "#000000";
    std::vector<DrawEntry> draws; // in order, painted onto the background
    std::vector<PictureEntry> pictures;
    std::vector<PartEntry> parts;
    int line = 0;
};

struct Manifest {
    std::string emojiFont, textFont;
    std::vector<RoomEntry> rooms;
};

// Throws std::runtime_error with "<file>:<line>: <message>" on a bad line.
Manifest ParseManifest(const std::string& path);

// "Room_1 picture 4 (line 12)" and similar, for error messages.
std::string Describe(const RoomEntry& room, const PictureEntry& pic);
std::string Describe(const RoomEntry& room, const PartEntry& part);

} // namespace content
