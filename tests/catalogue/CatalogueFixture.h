// The real game scene (tests/game's fixture) with a picture server on
// 127.0.0.1 set as the remote picture list, and helpers for the home grids.
#pragma once
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "../game/GameSceneFixture.h"
#include "PictureServer.h"
#include "catalogue/LibraryItem.h"
#include "catalogue/PictureLoader.h"
#include "catalogue/RemoteList.h"
#include "engine/assets/Image.h"
#include "engine/core/Settings.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UIImage.h"

namespace catalogue_test {

// A small picture: colour blocks on transparent, and its grey image.
struct TestPicture {
    engine::Image color, gray;
};

inline TestPicture MakePicture(int side, int seed) {
    TestPicture p{engine::Image(side, side), engine::Image(side, side)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if ((x + y + seed) % 5 == 0) continue;  // a few transparent pixels
            const int k = (x / 4 + y / 4 + seed) % 4;
            const engine::Color32 c{static_cast<uint8_t>(40 + 50 * k), static_cast<uint8_t>(200 - 30 * k),
                                    static_cast<uint8_t>(90 + seed * 7 % 120), 255};
            const auto v = static_cast<uint8_t>(0.299f * c.r + 0.587f * c.g + 0.114f * c.b + 0.5f);
            p.color.SetPixel(x, y, c);
            p.gray.SetPixel(x, y, {v, v, v, 255});
        }
    return p;
}

inline bool SaveInDataFolder(const std::string& name, const engine::Image& image) {
    return engine::SavePng(engine::DataFolder::FilePath(name), image).ok;
}

}  // namespace catalogue_test

class CatalogueTest : public GameSceneTest {
protected:
    static constexpr const char* kKey = "k3y-for-tests-only-5150";

    void SetUp() override {
        server = std::make_unique<PictureServer>(kKey);
        ASSERT_TRUE(server->Running());
        engine::Settings::Set("json_url", server->Url("/list"));
        engine::Settings::Set("json_bin_secret_key", kKey);
        BeforeStart();
        GameSceneTest::SetUp();
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        server.reset();
        engine::Settings::Clear();
        remote_list::DocumentOptions() = defaultDocumentOptions;
        PictureLoader::Options() = defaultPictureOptions;
    }
    // Runs before the game starts (documents and images of the server).
    virtual void BeforeStart() {}

    // Frames until done() or the time is up; the server answers on its own thread.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            app.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames for a while of real time (to show that something does not happen).
    void FramesFor(double seconds) {
        FramesUntil([] { return false; }, seconds);
    }

    // Puts a picture's two images on the server under the names Entry() uses.
    void ServePicture(const std::string& name, int seed) {
        auto p = catalogue_test::MakePicture(16, seed);
        server->SetImage(name + "_color.png", p.color);
        server->SetImage(name + "_gray.png", p.gray);
    }

    engine::GameObject* Grid() { return Find("canvasHome/List/Grid"); }
    std::vector<std::string> ChildNames(engine::GameObject* parent) {
        std::vector<std::string> out;
        for (size_t i = 0; parent && i < parent->ChildCount(); ++i)
            if (!parent->Child(i)->IsPendingDestroy()) out.push_back(parent->Child(i)->Name());
        return out;
    }
    LibraryItem* Cell(engine::GameObject* grid, const std::string& name) {
        auto* object = grid ? grid->FindChild(name) : nullptr;
        return object && !object->IsPendingDestroy() ? object->GetComponent<LibraryItem>() : nullptr;
    }
    int CountNamed(engine::GameObject* grid, const std::string& name) {
        int n = 0;
        for (const auto& child : ChildNames(grid)) n += child == name;
        return n;
    }

    std::unique_ptr<PictureServer> server;
    const engine::HttpOptions defaultDocumentOptions = remote_list::DocumentOptions();
    const engine::HttpOptions defaultPictureOptions = PictureLoader::Options();
};
