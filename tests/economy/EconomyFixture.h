// The real game scene (GameSceneTest) with handles on the gold and booster
// controllers, the booster window and the advert stand-in, pictures made in
// code, and restarts with chosen stored values.
#pragma once
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BoardSceneKit.h"
#include "economy/BombController.h"
#include "economy/BucketController.h"
#include "economy/BuyComponent.h"
#include "economy/GoldController.h"
#include "economy/HelpController.h"
#include "economy/RewardWindow.h"
#include "engine/core/Settings.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/Toast.h"
#include "game/GameSceneFixture.h"
#include "services/AdManager.h"
#include "services/Analytics.h"

inline constexpr char kBombButton[] = "canvasMain/Boosters/bombButton";
inline constexpr char kBucketButton[] = "canvasMain/Boosters/bucketButton";
inline constexpr char kHelpButton[] = "canvasMain/Boosters/helpButton";
inline constexpr char kGoldView[] = "canvasGold/goldButton";
inline constexpr char kWindow[] = "canvasRewardWindow/RewardWindow";

class EconomyTest : public GameSceneTest {
protected:
    void TearDown() override {
        GameSceneTest::TearDown();
        engine::Settings::Clear();
    }

    GoldController* Gold() { return GoldController::Instance(); }
    BombController* Bomb() { return BombController::Instance(); }
    BucketController* Bucket() { return BucketController::Instance(); }
    HelpController* Help() { return HelpController::Instance(); }
    RewardWindow* Window() { return RewardWindow::Instance(); }
    AdManager* Ads() { return AdManager::Instance(); }

    // Stores the values and starts the game again on the same data folder.
    void RestartWith(const std::map<std::string, int>& values) {
        for (const auto& [key, value] : values) Prefs().SetInt(key, value);
        ASSERT_TRUE(Prefs().Save());
        Stop();
        Start();
    }

    // Opens a picture made in code the way the game flow opens one.
    void OpenMade(const board_kit::Picture& p, const std::string& key = "Room_1_1") {
        GameState::colorImage = p.color;
        GameState::grayImage = p.gray;
        GameState::libraryItemName = key;
        Flow()->GotoMainScreen();
        Frames(2);
        ASSERT_TRUE(Shown("mainScreenObjects"));
    }
    void Leave() {
        Flow()->OnMainBackClick(false);
        Frames(1);
    }

    void Click(const std::string& path) { Run("click " + path + "\n"); }
    void Wait(float seconds) { Run("wait " + std::to_string(seconds) + "\n", false); }
    // Frames until the routine-free state: no booster painting running.
    void FramesUntilIdle(int limit = 2000) {
        for (int i = 0; i < limit && (Bomb()->isPaintBombNow || Bucket()->isPaintBucketNow); ++i) Frames(1);
    }

    std::string TextOf(const std::string& path) {
        auto* g = Find(path);
        auto* t = g ? g->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : "<none>";
    }
    const engine::Sprite* SpriteOf(const std::string& path) {
        auto* g = Find(path);
        auto* image = g ? g->GetComponent<engine::UIImage>() : nullptr;
        return image ? image->sprite.get() : nullptr;
    }
    std::string Row(int n) { return std::string(kWindow) + "/substrate/Panel/Row_" + std::to_string(n); }
    BuyComponent* RowComponent(int n) {
        auto* g = Find(Row(n));
        return g ? g->GetComponent<BuyComponent>() : nullptr;
    }

    // The toast text was asked for (shown by the toast, or logged without one).
    bool ToastAsked(const std::string& text) {
        if (log.Contains("Toast: " + text)) return true;
        if (!Toast::instance) return false;
        for (const auto& t : Toast::instance->queue)
            if (t.msg == text) return true;
        return Toast::instance->messageTransform && Toast::instance->messageTransform->text == text;
    }

    // A value as saved in the store's file (not only in memory).
    int SavedInt(const std::string& key, int fallback = -1) {
        engine::PrefStore other;
        if (!other.Open(Prefs().Path())) return -2;
        return other.GetInt(key, fallback);
    }

    static void SetSetting(const std::string& key, const std::string& value) { engine::Settings::Set(key, value); }

    // Event names one analytics service wrote, in order.
    static std::vector<std::string> Events(const char* file = analytics::kFirstServiceFile) {
        std::vector<std::string> out;
        std::ifstream in(engine::DataFolder::FilePath(file));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line).at("event"));
        return out;
    }
    // Both services got exactly these events, in this order, since the last clear.
    static void ExpectEvents(const std::vector<std::string>& names) {
        EXPECT_EQ(Events(analytics::kFirstServiceFile), names);
        EXPECT_EQ(Events(analytics::kSecondServiceFile), names);
    }
    static void ClearEvents() {
        std::error_code ec;
        for (const char* file : {analytics::kFirstServiceFile, analytics::kSecondServiceFile})
            std::filesystem::remove(engine::DataFolder::FilePath(file), ec);
    }

    engine::LogCapture log;
};
