// Windows worked with keys only: Tab / Shift+Tab ring the window's buttons,
// Space presses the ringed one, Enter the main one; on the painting screen
// Tab pages the palette again once the window is gone.
#include "EngagementFixture.h"
#include "board/SnapScrollRect.h"
#include "game/ReplayWindow.h"
#include "game/WindowKeys.h"
#include "map/BuyMapLevelWindow.h"
#include "map/MapController.h"

class WindowKeysTest : public EngagementTest {
protected:
    WindowKeys* Keys() { return Find("Controllers")->GetComponent<WindowKeys>(); }
    engine::GameObject* Focused() {
        engine::Button* b = Keys()->Focused();
        return b ? b->gameObject() : nullptr;
    }
    // Tabs until the ring is on the object at path; false when it never gets there.
    bool TabTo(const std::string& path) {
        engine::GameObject* target = Find(path);
        for (int i = 0; i < 20 && target; ++i) {
            Run("key tab\n");
            if (Focused() == target) return true;
        }
        return false;
    }
    // A small picture painted to its end, the completion view up.
    void FinishMade(const std::string& key) {
        OpenMade(board_kit::MakePicture({"rg", "gr"}), key);
        for (Tile* t : TheBoard()->tiles) {
            GameState::selectedNumber = t->number;
            t->Paint();
        }
        Wait(0.4f);
        ASSERT_TRUE(Shown("canvasMain/dialogOverlay"));
    }
    void ShiftTab() {
        engine::Input::InjectKey(engine::Key::LeftShift, true);
        Run("key tab\n");
        engine::Input::InjectKey(engine::Key::LeftShift, false);
        Frames(1);
    }
};

TEST_F(WindowKeysTest, TheBoosterWindowIsBoughtFromAndClosedWithKeys) {
    RestartWith({{"Gold", 100}, {"Bomb", 0}, {"Buckets", 0}});
    OpenMade(board_kit::MakePicture({"rrgg", "rrgg", "bbyy", "bbyy"}));
    Window()->OpenWindow(TypeBooster::Bomb);
    Wait(0.35f);

    // The ring appears on the first button, is drawn on it, and walks both ways.
    Run("key tab\n");
    engine::GameObject* first = Focused();
    ASSERT_TRUE(first);
    engine::GameObject* ring = first->FindChild("FocusRing");
    ASSERT_TRUE(ring && ring->ActiveInHierarchy());
    Run("key tab\n");
    EXPECT_NE(Focused(), first);
    ShiftTab();
    EXPECT_EQ(Focused(), first);
    // Tab did not page the palette under the window.
    EXPECT_EQ(TheBoard()->bottomButtons->scrollRect->AxisPosition(), 0);

    ASSERT_TRUE(TabTo(Row(2) + "/goldButton"));
    Run("key space\n");
    FramesUntilIdle();
    EXPECT_EQ(Bomb()->counterBomb, 6);
    EXPECT_EQ(Gold()->GetGold(), 10);
    EXPECT_FALSE(Window()->IsOpen());  // a purchase closes the window

    Window()->OpenWindow(TypeBooster::Bomb);
    Wait(0.35f);
    ASSERT_TRUE(TabTo(std::string(kWindow) + "/substrate/Panel/closeButton"));
    Run("key space\nwait 0.4\n");
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_FALSE(Shown(std::string(kWindow) + "/background"));
    EXPECT_EQ(Keys()->Focused(), nullptr);
    // Nothing open: Space and Enter press nothing, Tab is the palette's again.
    Run("key space\nkey return\n");
    EXPECT_EQ(Bomb()->counterBomb, 6);
}

TEST_F(WindowKeysTest, EnterClaimsTheDailyBonus) {
    RestartWith({{"NumberDay", 1}, {"Bomb", 0}, {"Buckets", 0}});
    Daily()->TryShowDaily();
    Wait(0.35f);
    ASSERT_TRUE(Shown("canvasDaily/background"));
    Run("key return\nwait 0.4\n");
    EXPECT_EQ(SavedInt("NumberDay"), 2);
    EXPECT_EQ(Bucket()->counterBucket, 1);
    EXPECT_FALSE(Shown("canvasDaily/background"));
}

TEST_F(WindowKeysTest, TheLevelGateLeadsToAPictureWithEnterAndClosesWithTabAndSpace) {
    auto* gate = Find("canvasBuyMapLevel")->GetComponentInChildren<BuyMapLevelWindow>(true);
    ASSERT_TRUE(gate);
    gate->OpenWindow("Travel Shop", "Living Room", 10);
    Wait(0.35f);
    ASSERT_TRUE(TabTo("canvasBuyMapLevel/background/substrate/closeButton"));
    Run("key space\nwait 0.4\n");
    EXPECT_FALSE(gate->IsOpen());

    gate->OpenWindow("Travel Shop", "Living Room", 10);
    Wait(0.35f);
    Run("key return\nframes 3\n");
    EXPECT_EQ(GameState::libraryItemName, "Room_1_1");
    EXPECT_TRUE(Shown("canvasMain"));
}

TEST_F(WindowKeysTest, TheCompletionViewAnswersKeysLikeAWindow) {
    const std::string view = "canvasMain/completeDialog/";
    FinishMade("Room_1_1");
    // The ring walks the buttons in reading order and never lands on the picture.
    std::vector<engine::GameObject*> ringed;
    for (int i = 0; i < 5; ++i) {
        Run("key tab\n");
        ringed.push_back(Focused());
        if (i == 0) ASSERT_TRUE(ringed[0] && ringed[0]->FindChild("FocusRing"));
    }
    EXPECT_EQ(ringed[0], Find(view + "Buttons/buttonWinLevel"));
    EXPECT_EQ(std::count(ringed.begin(), ringed.end(), Find(view + "Picture")), 0);

    // Space presses the ringed button; Escape closes what it opened, then leaves paying once.
    const int gold = Gold()->GetGold();
    ASSERT_TRUE(TabTo(view + "replayButton"));
    Run("key space\nwait 0.4\n");
    ASSERT_TRUE(Flow()->replayWindow->IsOpen());
    Run("key escape\nwait 0.4\n");
    EXPECT_FALSE(Flow()->replayWindow->IsOpen());
    EXPECT_TRUE(Shown(view + "Picture"));
    Run("key escape\nframes 2\n");
    EXPECT_EQ(Gold()->GetGold(), gold + 10);
    EXPECT_TRUE(Shown("canvasHome"));

    // Enter is Next: +10 once, and the view is left.
    FinishMade("Room_1_2");
    Run("key return\nframes 2\nkey return\nframes 2\n");
    EXPECT_EQ(Gold()->GetGold(), gold + 20);
    EXPECT_TRUE(Shown("canvasHome"));
    EXPECT_FALSE(Shown("canvasMain"));
}
