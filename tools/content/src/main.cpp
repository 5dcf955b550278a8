// content_pipeline: makes the room pictures, room scenes and level map from
// the manifest and the emoji font, deterministically.
//
//   content_pipeline [--manifest FILE] [--out ASSETS_DIR] [--check] [--preview DIR]
//
// --check builds everything in memory and writes nothing: a bad manifest
// entry stops it with a message naming the entry. --preview also writes
// contact sheets and full/empty room renders to DIR for people to look at.
#include "Color.h"
#include "Emoji.h"
#include "Image.h"
#include "Manifest.h"
#include "MapArt.h"
#include "Pixelate.h"
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace content;

namespace {

// Both default paths hang off CONTENT_SOURCE_DIR, which the build must define as a string literal,
// so a run without arguments rewrites the assets in the source tree.
struct Settings {
    std::string manifest = CONTENT_SOURCE_DIR "/tools/content/manifest.txt";
    std::string out = CONTENT_SOURCE_DIR "/assets";
    std::string preview;
    // Skips WriteAll but not the preview step: with --check --preview DIR the images still go to
    // DIR while the assets stay untouched.
    bool check = false;
};

// Keyed by relative path, so a second store under a path replaces the first, and WriteAll goes
// through each map in sorted order whatever order the rooms were built in.
struct Output {
    std::map<std::string, Image8> pngs; // path relative to assets/ -> image
    std::map<std::string, std::string> texts;
};

// Scenes hold bare pointers into images. Each image has its own heap block, so growing the vector
// moves just the unique_ptrs and the addresses kept in earlier sprites stay valid.
struct Built {
    std::vector<std::unique_ptr<Image8>> images; // owned sprite images
    std::vector<RoomScene> scenes;
};

std::string Num(int n)
{
    return std::to_string(n);
}

// Adds one room's PNGs to out and its scene and sprite images to built. Pictures go first because
// copied parts borrow their finished images. The scene keeps &room, so the manifest must stay in
// place while scenes are in use.
void BuildRoom(const RoomEntry& room, const EmojiFont& emoji, Output& out, Built& built)
{
    RoomScene scene;
    scene.entry = &room;
    scene.background = PaintBackground(room);
    out.pngs["rooms/" + room.key + "/background.png"] = scene.background;

    // Indexed by picture number, which starts at 1: 12 pictures give 13 slots and slot 0 stays
    // null. A number above the picture count has no slot.
    std::vector<const Image8*> colorOf(room.pictures.size() + 1, nullptr);
    for (const PictureEntry& pic : room.pictures) {
        PixelOptions o;
        o.size = room.size;
        // 20 is this function's own fallback; shade, rim and margin fall back to the PixelOptions
        // defaults.
        o.maxColors = int(pic.opts.Number("colors", 20));
        o.shade = pic.opts.Number("shade", o.shade);
        o.rim = pic.opts.Number("rim", o.rim);
        o.margin = int(pic.opts.Number("margin", o.margin));
        Picture p;
        try {
            if (!emoji.HasGlyph(pic.codepoint))
                throw std::runtime_error("the emoji font has no glyph for this code point");
            p = Pixelate(emoji.Render(pic.codepoint), o);
        } catch (const std::exception& e) {
            throw std::runtime_error(Describe(room, pic) + ": " + e.what());
        }
        std::string color = "levels/" + room.key + "/color/" + Num(pic.number) + ".png";
        std::string gray = "levels/" + room.key + "/gray/" + Num(pic.number) + ".png";
        out.pngs[color] = p.color;
        out.pngs[gray] = p.gray;
        built.images.push_back(std::make_unique<Image8>(p.color));
        const Image8* img = built.images.back().get();
        colorOf[size_t(pic.number)] = img;

        PlacedSprite s;
        s.name = Num(pic.number);
        s.picture = pic.number;
        s.sprite = color;
        s.image = img;
        // A picture 2 units wide with a 50 pixel image gets 2 * 100 / 50 = 4: unscaled, 50 pixels
        // would fill half a unit.
        s.scale = pic.width * kPixelsPerUnit / img->w;
        s.cx = pic.x;
        s.cy = CentreForBottom(*img, pic.width, pic.y);
        s.flipX = pic.flip;
        s.layer = pic.layer;
        s.bottomY = pic.y;
        scene.elements.push_back(s);
    }

    // Sorted in a copy, since room is const. Numbers are compared, not names, so el_2_1 comes
    // before el_10_1.
    std::vector<PartEntry> parts = room.parts;
    std::stable_sort(parts.begin(), parts.end(), [](const PartEntry& a, const PartEntry& b) {
        return a.picture != b.picture ? a.picture < b.picture : a.index < b.index;
    });
    for (const PartEntry& part : parts) {
        std::string name = "el_" + Num(part.picture) + "_" + Num(part.index);
        PlacedSprite s;
        s.name = name;
        s.picture = part.picture;
        s.flipX = part.flip;
        s.cx = part.x;
        try {
            if (part.kind == PartKind::Copy) {
                // Reuses the picture's image and PNG path, so a copy adds no file; the loop above
                // must have filled this slot.
                s.image = colorOf[size_t(part.picture)];
                s.sprite = "levels/" + room.key + "/color/" + Num(part.picture) + ".png";
                s.cy = CentreForBottom(*s.image, part.width, part.y);
            } else {
                if (!emoji.HasGlyph(part.codepoint))
                    throw std::runtime_error("the emoji font has no glyph for this code point");
                PixelOptions o;
                o.size = room.size;
                // Parts take the room's size and this lower limit; the options set on the
                // picture's own entry don't reach them.
                o.minColors = 1;
                Image8 img = Pixelate(emoji.Render(part.codepoint), o).color;
                s.sprite = "rooms/" + room.key + "/parts/" + name + ".png";
                out.pngs[s.sprite] = img;
                built.images.push_back(std::make_unique<Image8>(img));
                s.image = built.images.back().get();
                s.cy = CentreForBottom(*s.image, part.width, part.y);
            }
        } catch (const std::exception& e) {
            throw std::runtime_error(Describe(room, part) + ": " + e.what());
        }
        s.scale = part.width * kPixelsPerUnit / s.image->w;
        s.layer = part.layer;
        s.bottomY = part.y;
        scene.parts.push_back(s);
    }
    // Both lists must be complete here, because orders are unique across elements and parts.
    AssignSortingOrders(scene);
    built.scenes.push_back(std::move(scene));
}

void WriteContactSheet(const RoomScene& scene, const std::string& textFont, const std::string& path)
{
    const int ppu = 48, cell = 128, gap = 12;
    Image8 full = RenderRoom(scene, ppu, true), empty = RenderRoom(scene, ppu, false);
    // Rounds up: 10 elements give (10 + 3) / 4 = 3 rows.
    int cols = 4, rows = int((scene.elements.size() + cols - 1) / cols);
    int gridW = cols * (2 * cell + 3 * gap), gridH = rows * (cell + 2 * gap + 20);
    Image8 sheet(full.w * 2 + 3 * gap + gridW, std::max(full.h + 2 * gap, gridH + 2 * gap));
    for (Rgba8& p : sheet.px)
        p = {205, 205, 210, 255};
    Blit(sheet, full, gap, gap, full.w, full.h);
    Blit(sheet, empty, full.w + 2 * gap, gap, empty.w, empty.h);
    TextFont font(textFont, 16);
    for (size_t i = 0; i < scene.elements.size(); ++i) {
        const Image8& color = *scene.elements[i].image;
        Image8 gray = MakeGray(color);
        int x = full.w * 2 + 3 * gap + int(i % size_t(cols)) * (2 * cell + 3 * gap);
        int y = gap + int(i / size_t(cols)) * (cell + 2 * gap + 20);
        // A checkerboard of 8 pixel squares behind both cells and the gap between them lets
        // transparent pixels show.
        for (int yy = 0; yy < cell; ++yy)
            for (int xx = 0; xx < 2 * cell + gap; ++xx)
                if (((xx / 8) + (yy / 8)) % 2)
                    sheet.at(x + xx, y + 20 + yy) = {235, 235, 235, 255};
        Blit(sheet, color, x, y + 20, cell, cell);
        Blit(sheet, gray, x + cell + gap, y + 20, cell, cell);
        int colors = 0;
        std::vector<Rgba8> seen;
        for (const Rgba8& p : color.px)
            if (p.a && std::find(seen.begin(), seen.end(), p) == seen.end())
                seen.push_back(p);
        colors = int(seen.size());
        // Relies on elements standing in the same order as the manifest's pictures, one for each,
        // as BuildRoom pushes them.
        const PictureEntry& pe = scene.entry->pictures[i];
        font.Draw(sheet, scene.elements[i].name + " " + pe.what + " (" + Num(colors) + ")", x, y + 15,
                  {20, 20, 30, 255});
    }
    WritePng(path, sheet);
}

// Run calls this after everything has been built, so a bad manifest entry stops the program before
// the old folders are removed. Other content under root is left alone, and a folder that doesn't
// exist yet is no error.
void WriteAll(const Output& out, const std::string& root)
{
    // Our folders are wholly generated: clear them so removed entries go too.
    for (const char* dir : {"levels", "rooms", "map"})
        fs::remove_all(fs::path(root) / dir);
    for (const auto& [rel, img] : out.pngs) {
        fs::path p = fs::path(root) / rel;
        fs::create_directories(p.parent_path());
        WritePng(p.string(), img);
    }
    for (const auto& [rel, text] : out.texts) {
        fs::path p = fs::path(root) / rel;
        fs::create_directories(p.parent_path());
        // Binary mode keeps line ends as they are, so the bytes don't depend on the platform.
        std::ofstream f(p, std::ios::binary);
        f << text;
        if (!f)
            throw std::runtime_error("cannot write " + p.string());
    }
}

int Run(const Settings& st)
{
    // Scenes point at the rooms inside m, so it has to outlive built and its room list must not
    // change from here on.
    Manifest m = ParseManifest(st.manifest);
    EmojiFont emoji(m.emojiFont);
    if (m.textFont.empty())
        throw std::runtime_error(st.manifest + ": no text_font line");
    Output out;
    Built built;
    for (const RoomEntry& room : m.rooms)
        BuildRoom(room, emoji, out, built);
    for (const RoomScene& scene : built.scenes)
        out.texts["rooms/" + scene.entry->key + "/room.json"] = RoomJson(scene);
    MapOutput map = MakeMap(built.scenes, emoji, m.textFont);
    out.pngs["map/map.png"] = map.image;
    out.texts["map/map.json"] = map.json;

    size_t pictures = 0;
    for (const RoomEntry& room : m.rooms)
        pictures += room.pictures.size();
    if (st.check) {
        std::printf("manifest OK: %zu rooms, %zu pictures, %zu files\n", m.rooms.size(), pictures,
                    out.pngs.size() + out.texts.size());
    } else {
        WriteAll(out, st.out);
        std::printf("wrote %zu files for %zu rooms, %zu pictures to %s\n", out.pngs.size() + out.texts.size(),
                    m.rooms.size(), pictures, st.out.c_str());
    }
    if (!st.preview.empty()) {
        fs::create_directories(st.preview);
        for (size_t i = 0; i < built.scenes.size(); ++i) {
            const RoomScene& s = built.scenes[i];
            std::string base = st.preview + "/" + s.entry->key;
            WriteContactSheet(s, m.textFont, st.preview + "/contact_" + s.entry->key + ".png");
            WritePng(base + "_full.png", RenderRoom(s, 64, true));
            WritePng(base + "_empty.png", RenderRoom(s, 64, false));
        }
        WritePng(st.preview + "/map.png", map.image);
    }
    return 0;
}

} // namespace

// Exit codes: 0 for success, 1 when building or writing throws, 2 for a wrong command line.
int main(int argc, char** argv)
{
    Settings st;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop doesn't read it as an option.
        // It is taken whatever it looks like: "--out --check" sets the folder to "--check".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "content_pipeline: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--manifest")
            st.manifest = value();
        else if (a == "--out")
            st.out = value();
        else if (a == "--preview")
            st.preview = value();
        else if (a == "--check")
            st.check = true;
        else {
            std::fprintf(stderr, "usage: content_pipeline [--manifest FILE] [--out DIR] [--check] [--preview DIR]\n");
            return 2;
        }
    }
    try {
        return Run(st);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content_pipeline: error: %s\n", e.what());
        return 1;
    }
}
