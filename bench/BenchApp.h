// The headless app for benchmarks: 720 x 1280, a fixed 1/60 s frame and a
// data folder of its own that goes with it.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/assets/Texture.h"
#include "engine/storage/PrefStore.h"
#include "game/GameController.h"
#include "game/GameState.h"
#include "map/MapController.h"
#include "scenes/Scenes.h"

namespace bench {

// A player who has started before and seen the tutorial: the first start's
// map flight and the tutorial window would otherwise be what gets measured.
inline void SeedReturningPlayer(const std::string& dataDir) {
    engine::PrefStore seed;
    if (!seed.Open(dataDir + "/prefs.sqlite")) return;
    seed.SetInt("firstStart", 1);
    seed.SetInt("TutorialEnd", 1);
    seed.Save();
}

class BenchApp {
public:
    // gameScene: start the real game scene and let it settle; otherwise an empty world.
    explicit BenchApp(const char* name, bool gameScene = true) {
        std::string tmpl = std::string("/tmp/") + name + "_XXXXXX";
        dataDir_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
        if (gameScene) {
            RegisterGameScenes();
            if (!dataDir_.empty()) SeedReturningPlayer(dataDir_);
        }
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = dataDir_;
        o.firstScene = 1;
        o.loadFirstScene = gameScene;
        o.fixedDt = 1.0f / 60.0f;
        std::string why;
        if (dataDir_.empty() || !app.Init(o, &why)) {
            std::fprintf(stderr, "%s: %s\n", name, dataDir_.empty() ? "no temporary folder" : why.c_str());
            std::abort();
        }
        if (gameScene) Frames(3);
    }
    ~BenchApp() {
        app.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }

    engine::App app;

private:
    std::string dataDir_;
};

struct Picture {
    std::shared_ptr<engine::Sprite> color, gray;
};

// As the game flow opens a picture: the board loads as the painting screen shows.
inline void OpenOnBoard(BenchApp& b, const Picture& p) {
    GameState::colorImage = p.color;
    GameState::grayImage = p.gray;
    GameState::libraryItemName = "Room_1_1";
    // The room behind the home screen goes away while a picture is painted.
    if (auto* map = Tamsel::Map::MapController::Instance()) map->DisableCurrentLevel();
    GameController::instance->GotoMainScreen();
    b.Frames(3);
}

}  // namespace bench
