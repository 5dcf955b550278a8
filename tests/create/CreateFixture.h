// The game scene with the create tab's editor: photo files made here with
// libpng and libjpeg directly, paths of the editor's objects, and a restart
// at another screen size.
#pragma once
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../assets/codec_helpers.h"
#include "../game/GameSceneFixture.h"
#include "catalogue/CreateManager.h"
#include "engine/platform/Platform.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "framework/Toast.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace createtest {

inline const std::string kCreateCell = "canvasHome/Create/createListItems/Grid/CreateCell";
inline const std::string kList = "canvasHome/Create/createListItems";
inline const std::string kScreen = "canvasHome/Create/createScreen";
inline const std::string kContent = kScreen + "/Content";

using PixelFn = std::function<engine::Color32(int x, int yFromBottom)>;

// An 8-bit RGBA PNG; fn gets rows counted from the bottom, as the editor counts them.
inline void WritePngPhoto(const std::string& path, int w, int h, const PixelFn& fn) {
    testutil::PngRecipe r;
    r.width = w;
    r.height = h;
    r.fillRow = [&](int y, png_bytep row) {
        for (int x = 0; x < w; ++x) {
            const engine::Color32 c = fn(x, h - 1 - y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    };
    const testutil::Bytes bytes = testutil::WritePng(r);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteJpegPhoto(const std::string& path, int w, int h) {
    testutil::JpegRecipe r = testutil::GradientJpeg(w, h);
    r.quality = 85;
    const testutil::Bytes bytes = testutil::WriteJpeg(r);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every pixel tells where it is: red = x, green and blue = row from the bottom.
inline engine::Color32 Where(int x, int y) {
    return {std::uint8_t(x), std::uint8_t(y & 255), std::uint8_t(100 + (y >> 8) * 50), 255};
}

// A few flat colour areas, like a simple photo.
inline engine::Color32 Blocks(int x, int y) {
    const int k = (x / 40 + y / 50) % 4;
    static const engine::Color32 c[] = {{200, 40, 40, 255}, {40, 160, 60, 255}, {30, 60, 200, 255}, {240, 220, 60, 255}};
    return {std::uint8_t(c[k].r + (x % 7)), c[k].g, std::uint8_t(c[k].b + (y % 5)), 255};
}

// A small landscape for the eye: sky, sun, hills, a house (w x h, y from the bottom).
inline PixelFn Scenery(int w, int h) {
    return [w, h](int x, int y) -> engine::Color32 {
        const float u = float(x) / float(w), v = float(y) / float(h);
        auto rgb = [](float r, float g, float b) {
            return engine::Color32{std::uint8_t(r * 255), std::uint8_t(g * 255), std::uint8_t(b * 255), 255};
        };
        const float du = u - 0.72f, dv = v - 0.78f;
        if (du * du + dv * dv < 0.008f) return rgb(1.0f, 0.85f, 0.3f);
        const float hill = 0.35f + 0.08f * std::sin(u * 9.0f) + 0.05f * std::sin(u * 23.0f + 1);
        if (u > 0.2f && u < 0.42f && v < hill + 0.12f && v > hill - 0.06f) {
            if (u > 0.28f && u < 0.34f && v < hill + 0.03f) return rgb(0.35f, 0.2f, 0.1f);
            return rgb(0.85f, 0.3f, 0.25f);
        }
        if (v < hill) return rgb(0.2f + 0.3f * v, 0.55f + 0.4f * v, 0.2f);
        return rgb(0.45f + 0.3f * v, 0.65f + 0.2f * v, 0.95f);
    };
}

}  // namespace createtest

class CreateTest : public GameSceneTest {
protected:
    void SetUp() override {
        engine::GalleryPicker::Reset();
        GameSceneTest::SetUp();
        photos = dataDir + "/photos";
        std::filesystem::create_directories(photos);
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        engine::GalleryPicker::Reset();
    }

    // The game again on the same data folder, at another screen size.
    void RestartAt(int width, int height) {
        Stop();
        Start(width, height, false);
    }

    CreateManager* Editor() { return Flow() ? Flow()->createManager : nullptr; }

    // The create tab, its "new picture" cell, and the picker answered with path.
    void PickPhoto(const std::string& path) {
        Run("click canvasHome/Footer/Tab_2\nframes 1\nclick " + createtest::kCreateCell + "\nframes 2\npick " + path +
            "\nframes 2\n");
    }

    engine::Vec2 PhotoPosition() {
        return Editor()->image->gameObject()->GetComponent<engine::RectTransform>()->AnchoredPosition();
    }

    // The toast, shown or (without a toast in the scene) logged.
    bool Toasted(const engine::LogCapture& log, const std::string& text) {
        if (Toast::instance) {
            for (const auto& t : Toast::instance->queue)
                if (t.msg == text) return true;
            return Toast::instance->messageTransform && Toast::instance->messageTransform->text == text;
        }
        return log.Contains("Toast: " + text);
    }

    std::vector<std::string> PictureFiles() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dataDir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("colorImage_", 0) == 0 || name.rfind("grayImage_", 0) == 0) out.push_back(name);
        }
        return out;
    }

    std::string photos;
};
