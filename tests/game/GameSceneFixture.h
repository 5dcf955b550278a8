// The real game scene in the headless app, driven by scripts (the same
// commands a scripted run uses) and by direct calls. Each fixture has its
// own data folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "board/Board.h"
#include "board/BottomButtons.h"
#include "board/NumberButton.h"
#include "board/Tile.h"
#include "camera/MainCamera.h"
#include "catalogue/LibraryItem.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/RectTransform.h"
#include "framework/CUtils.h"
#include "game/GameController.h"
#include "game/GameState.h"
#include "game/RevealStage.h"
#include "scenes/Scenes.h"
#include "scenes/UiArt.h"
#include "support/QuickAdverts.h"

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        UseQuickAdverts();
        char tmpl[] = "/tmp/game_scene_XXXXXX";
        dataDir = mkdtemp(tmpl);
        {
            // A player who has started once: the first start's map flight has its own tests.
            engine::PrefStore seed;
            ASSERT_TRUE(seed.Open(dataDir + "/prefs.sqlite"));
            seed.SetInt("firstStart", 1);
            seed.Save();
        }
        if (seenTutorial) SeedSeenTutorial();
        Start();
    }
    void TearDown() override {
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // A player who has been through the tutorial: its window would cover
    // the board a second after every first picture. Tutorial tests clear it.
    void SeedSeenTutorial() {
        engine::PrefStore store;
        if (store.Open(dataDir + "/prefs.sqlite")) {
            store.SetInt("TutorialEnd", 1);
            store.Save();
        }
    }
    bool seenTutorial = true;

    // Adverts of a second that close themselves (tests of the advert card set their own).
    static void UseQuickAdverts() {
        for (const auto& [key, value] : QuickAdvertSettings()) engine::Settings::Set(key, value);
    }

    // A fresh app on the same data folder (a restart of the game).
    // The game on dataDir, at the default screen or at width x height pixels.
    void Start(int width = 0, int height = 0, bool settle = true) {
        RegisterGameScenes();
        engine::AppOptions o;
        o.headless = true;
        if (width > 0) {
            o.width = width;
            o.height = height;
        }
        o.dataDir = dataDir;
        o.assetsDir = std::string(PR_SOURCE_DIR) + "/assets";
        o.fixedDt = 1.0f / 60.0f;
        o.firstScene = scenes::kGameScene;
        std::string error;
        ASSERT_TRUE(app.Init(o, &error)) << error;
        Frames(2);
        if (settle) SettleStart();
    }
    // Start-up ends on the my-work tab: open the level's pictures, as a player would first.
    void SettleStart() {
        Run("click canvasHome/Footer/Tab_0\n");
    }
    void Stop() {
        app.Shutdown();
        engine::Input::Reset();
        GameState::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }
    // Runs script commands to their end (and one frame more unless told).
    void Run(const std::string& script, bool extraFrame = true) {
        std::string error;
        ASSERT_TRUE(app.LoadScript(script, &error)) << error;
        for (int guard = 0; !app.ScriptFinished() && guard < 100000; ++guard) app.Frame();
        if (extraFrame) app.Frame();
    }

    GameController* Flow() { return GameController::instance; }
    Board* TheBoard() { return Flow() ? Flow()->board : nullptr; }
    engine::Camera* BoardCam() { return TheBoard() ? TheBoard()->boardCam : nullptr; }
    engine::GameObject* Find(const std::string& path) { return app.GetWorld().Find(path); }
    bool Shown(const std::string& path) {
        auto* g = Find(path);
        return g && g->ActiveInHierarchy();
    }
    engine::PrefStore& Prefs() { return CUtils::Prefs(); }

    // Back from a finished picture its piece is revealed and the home
    // controls step aside for a moment: wait for them, as a player would.
    void WaitForReveal() {
        if (RevealStage::instance && RevealStage::instance->Running())
            Run("wait " + std::to_string(RevealStage::kHold) + "\n");
    }
    // Opens picture n of the home list and waits for the board.
    void OpenPicture(int n) {
        WaitForReveal();
        Run("click canvasHome/List/Grid/Item_" + std::to_string(n) + "\nframes 2\n");
    }
    // Canvas point (top-left origin) of a tile's centre.
    engine::Vec2 CanvasPointOf(const Tile* tile) {
        engine::Vec2 screen = BoardCam()->WorldToScreenPoint(tile->Position());
        return screen / app.CanvasScale();
    }
    std::string TapAt(engine::Vec2 canvas) {
        return "tap " + std::to_string(canvas.x) + " " + std::to_string(canvas.y) + "\n";
    }

    engine::App app;
    std::string dataDir;
};
