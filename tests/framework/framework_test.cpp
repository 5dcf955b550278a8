/*
 * Drives the singleton, delayed-call and preference helpers with a world that is stepped by hand
 * and a clock that is set by hand, so no result depends on real time. The fixture makes its own
 * World current before a test creates objects, and Frame then carries that world through one step
 * of 0.1 s. Preferences, clock override and fixed step are shared by the whole process; SetUp
 * therefore resets them, and TearDown lifts the clock override and the fixed step again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/CUtils.h"
#include "framework/Singleton.h"
#include "framework/Timer.h"

using namespace engine;

namespace Tamsel {
// Lives in a namespace because the message for a missing instance spells out the qualified name,
// with a dot: "Tamsel.Probe".
class Probe : public Singleton<Probe> {
public:
    int afterAwakeCalls = 0;
    void AfterAwake() override { ++afterAwakeCalls; }
};
}  // namespace Tamsel

namespace {

// Runs one frame by hand. Starts come before the first update, and destroyed objects are flushed
// last, so an object destroyed during the frame can still be found until the frame ends.
void Frame(World& w) {
    Time::BeginFrame(0.1f);
    w.RunStarts();
    w.RunUpdate();
    w.RunRoutines();
    w.RunLateUpdate();
    w.RunEndOfFrame();
    w.FlushDestroys();
}

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedDelta(0.1f);
        world.MakeCurrent();
        CUtils::Prefs().DeleteAll();
        CUtils::SetClockOverride(1000.0);
    }
    void TearDown() override {
        CUtils::SetClockOverride(std::nullopt);
        Time::SetFixedDelta(0);
    }
    World world;
};

}  // namespace

TEST_F(FrameworkTest, SingletonKeepsFirstInstanceAndNamesTheMissingOne) {
    LogCapture log;
    EXPECT_EQ(Tamsel::Probe::Instance(), nullptr);
    // The text is matched literally, including the two spaces; the Russian words mean "not found".
    EXPECT_TRUE(log.Contains("Tamsel.Probe  не найден!!!"));

    auto* first = GameObject::Create("A")->AddComponent<Tamsel::Probe>();
    auto* dupObject = GameObject::Create("B");
    dupObject->AddComponent<Tamsel::Probe>();
    EXPECT_EQ(Tamsel::Probe::Instance(), first);
    // The count is already 1 before any frame has run, so AfterAwake is called while the component
    // is being added, and adding the duplicate does not call it on the first instance again.
    EXPECT_EQ(first->afterAwakeCalls, 1);
    Frame(world);
    EXPECT_EQ(world.Find("B"), nullptr);  // the duplicate removed its own object

    Destroy(first->gameObject());
    Frame(world);
    EXPECT_FALSE(Tamsel::Probe::HasInstance());
}

TEST_F(FrameworkTest, DelayedCallWaitsAFrameEvenAtZeroAndIsLostWithItsOwner) {
    struct Owner : Component {};
    auto* owner = GameObject::Create("O")->AddComponent<Owner>();
    int ran = 0;
    // A delay of zero does not run the call inside Schedule; ran stays 0 until the next frame.
    Timer::Schedule(owner, 0, [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    Frame(world);
    EXPECT_EQ(ran, 1);

    // Three steps of 0.1 may add up to slightly less than 0.3 in floating point, so a fourth frame
    // leaves room for rounding.
    Timer::Schedule(owner, 0.3f, [&] { ++ran; });
    Frame(world);
    Frame(world);
    Frame(world);
    Frame(world);
    EXPECT_EQ(ran, 2);

    Timer::Schedule(owner, 0.1f, [&] { ++ran; });
    // Switching the owner off drops the waiting call, and switching it on again does not bring it
    // back. Five frames are 0.5 s, well past the 0.1 s delay.
    owner->gameObject()->SetActive(false);
    owner->gameObject()->SetActive(true);
    for (int i = 0; i < 5; ++i) Frame(world);
    EXPECT_EQ(ran, 2);
}

TEST_F(FrameworkTest, StringListsJoinAndSplitWithoutTrimming) {
    EXPECT_EQ(CUtils::BuildStringFromCollection(std::vector<std::string>{}, '|'), "");
    EXPECT_EQ(CUtils::BuildStringFromCollection(std::vector<std::string>{"Room_1_3", "", " x"}, '|'), "Room_1_3|| x");
    EXPECT_EQ(CUtils::BuildStringFromCollection(std::vector<int>{1, 2, 3}, ','), "1,2,3");
    // Joining keeps empty items but splitting drops them, so a list with empty strings does not
    // survive the round trip. The space before "b" is kept.
    EXPECT_EQ(CUtils::BuildListFromString<std::string>("||a| b||", '|'), (std::vector<std::string>{"a", " b"}));
    EXPECT_TRUE(CUtils::BuildListFromString<std::string>("", '|').empty());
    // An item that is not a number is left out, not read as 0.
    EXPECT_EQ(CUtils::BuildListFromString<int>("4,x,5", ','), (std::vector<int>{4, 5}));
}

TEST_F(FrameworkTest, BooleansAreOneAndZeroAndDoublesRoundTripAsShortestText) {
    CUtils::SetBool("flag", true);
    EXPECT_EQ(CUtils::Prefs().GetInt("flag"), 1);
    CUtils::Prefs().SetInt("flag", 2);
    // A stored 2 reads as false, even with true as the default: the default counts just for a
    // missing key.
    EXPECT_FALSE(CUtils::GetBool("flag", true));
    EXPECT_TRUE(CUtils::GetBool("missing", true));

    for (double v : {0.1, 1.0 / 3.0, 1e300, -2.5, 1766500000.123456}) {
        CUtils::SetDouble("d", v);
        // Compares for exact equality on purpose, as the stored text has to give back the
        // identical double.
        EXPECT_EQ(CUtils::GetDouble("d"), v);
    }
    EXPECT_EQ(CUtils::DoubleToString(0.1), "0.1");
    EXPECT_EQ(CUtils::StringToDouble(""), 0);
    EXPECT_EQ(CUtils::GetDouble("none", 2.5), 2.5);
}

TEST_F(FrameworkTest, ActionTimersCountWholeSecondsAndStoreOnlyWhenAsked) {
    // With no stored time, the last argument decides: true makes the action available and stores
    // nothing, false makes it wait and starts the count now.
    EXPECT_TRUE(CUtils::IsActionAvailable("show_ads", 10, true));
    EXPECT_FALSE(CUtils::Prefs().HasKey("show_ads_time"));
    EXPECT_EQ(CUtils::GetActionDeltaTime("show_ads"), 0);

    EXPECT_FALSE(CUtils::IsActionAvailable("first", 10, false));  // stores now
    EXPECT_TRUE(CUtils::Prefs().HasKey("first_time"));

    CUtils::SetActionTime("show_ads");
    // 9.9 seconds have passed since 1000, which counts as 9 whole seconds and is short of 10;
    // rounding would wrongly allow it.
    CUtils::SetClockOverride(1009.9);
    EXPECT_FALSE(CUtils::IsActionAvailable("show_ads", 10, true));
    CUtils::SetClockOverride(1010.0);
    EXPECT_TRUE(CUtils::IsActionAvailable("show_ads", 10, true));
    CUtils::SetClockOverride(900.0);  // clock moved backwards
    EXPECT_FALSE(CUtils::IsActionAvailable("show_ads", 10, true));
    // The difference is not cut off at zero: 900 - 1000 = -100.
    EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("show_ads"), -100.0);
}
