// Room scenes: the restore from stored picture states, the reveal with its
// sparkles, the intros, the map camera and the map window's flight.
#include <algorithm>
#include <cstdlib>

#include "LoopFixture.h"
#include "Maps/FlyingShip.h"
#include "Maps/LevelBeachClub.h"
#include "Maps/LevelFloatingMarket.h"
#include "Maps/RoomScene.h"
#include "Maps/SeaTownLevel.h"
#include "camera/Zoom.h"
#include "engine/assets/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "feedback/EffectsController.h"
#include "framework/Motion.h"
#include "map/MapWindow.h"

namespace {

using Tamsel::Levels::Level;

// A generated room of `count` elements with every extra part of its class, one sprite each.
Level* MakeRoom(engine::GameObject* parent, const std::string& roomClass, int count) {
    engine::GameObject* root = engine::GameObject::Create(roomClass, parent);
    Level* level = Tamsel::Levels::AddRoomClass(root, roomClass);
    // One tiny sprite is shared by the whole generated room. The tests that build such rooms look
    // at visibility, not at pictures.
    auto texture = engine::Texture::Create(2, 2);
    auto sprite = engine::Sprite::Create(texture);
    auto add = [&](const std::string& name) {
        engine::GameObject* o = engine::GameObject::Create(name, root);
        o->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
        return o;
    };
    // Elements are named and pushed in the order 1 to `count`, so element n sits at index n - 1,
    // which is where Element() looks for it.
    for (int i = 1; i <= count; ++i) level->elements.push_back(add(std::to_string(i)));
    // `part.field` points at the pointer member inside the level, so this assignment fills in the
    // room itself. It has to happen before a restore or reveal touches the parts.
    for (const auto& part : level->ExtraParts()) *part.field = add(part.name);
    return level;
}

// Callers compare the result exactly with 0 and 1 once a fade is over, and against open bounds
// while it is under way.
float Alpha(engine::GameObject* o) { return Level::AlphaOf(o); }

// Counts the sparkle effects that currently hang under the effects controller. The number is
// absolute, so a test takes it before a reveal and compares the difference afterwards.
int Sparkles() {
    auto* effects = EffectsController::Instance();
    int n = 0;
    for (size_t i = 0; i < effects->gameObject()->ChildCount(); ++i)
        if (effects->gameObject()->Child(i)->Name() == "CompleteItemEffect") ++n;
    return n;
}

}  // namespace

class RoomTest : public LoopTest {
protected:
    // Rooms are stored in the order of the LevelKey values, so the key doubles as the index.
    Level* Room(LevelKey key) { return Map()->levels[static_cast<size_t>(key)]; }
    // Picture numbers start at 1 and the vector at 0. No range check is made: n must lie between 1
    // and the element count.
    engine::GameObject* Element(Level* level, int n) { return level->elements[static_cast<size_t>(n - 1)]; }
};

TEST_F(RoomTest, EveryRoomIsBuiltFromItsDescriptionWithAnElementPerPictureAndAllItsParts) {
    for (int i = 0; i < Tamsel::Map::kLevelCount; ++i) {
        const auto key = static_cast<LevelKey>(i);
        Level* level = Room(key);
        SCOPED_TRACE(EnumName(key));
        ASSERT_TRUE(level);
        EXPECT_EQ(level->levelKey, key);
        // Ties two sources together: the elements built from the description and the number of
        // pictures the flow reports for that level. Adding a picture without its element, or the
        // reverse, fails here.
        EXPECT_EQ(static_cast<int>(level->elements.size()), Flow()->GetCountColorImages(key));
        for (const auto& part : level->ExtraParts()) {
            // An assert rather than an expect, because the next line dereferences the part.
            ASSERT_TRUE(*part.field) << part.name;
            EXPECT_EQ((*part.field)->Name(), part.name);
        }
        // Drawn in the description's order: the background under everything.
        auto* background = level->gameObject()->FindChild("background")->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(background->sortingOrder, 0);
        // Strictly above 0, so no element can share the background's order and leave it open which
        // is drawn first.
        for (auto* e : level->elements) EXPECT_GT(e->GetComponent<engine::SpriteRenderer>()->sortingOrder, 0);
    }
}

TEST_F(RoomTest, BadRoomDescriptionsAreRefusedWithTheirReasonAndLeaveNothing) {
    const std::string assets = std::string(PR_SOURCE_DIR) + "/assets";
    // All cases build under this one parent, which must still be empty after each refusal. A
    // half-built room left behind by one case would therefore also fail the cases after it.
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    // A valid background, so that the cases using it get past that check and fail on what follows
    // it.
    const std::string background = R"("background": {"sprite": "rooms/Room_1/background.png", "position": [4, 8], "scale": 1, "order": 0})";
    // Each description is broken in one place and paired with a fragment of the expected message.
    // In the third case the list begins with "2" where "1" is due. In the fourth the empty element
    // list is not what gets reported, but the first part that the room class requires.
    struct Case {
        std::string json, reason;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"level": "Room_1", "roomClass": "Kitchen"})", "no room class Kitchen"},
        {R"({"level": "Room_1", "roomClass": "LevelRoom_1", )" + background + R"(, "elements": [{"name": "2"}]})",
         "element 2 is out of order"},
        {R"({"level": "Room_1", "roomClass": "LevelRoom_1", )" + background + R"(, "elements": []})",
         "part el_13_2 is missing"},
        {R"({"level": "Room_1", "roomClass": "LevelRoom_1", "background": {"sprite": "../secret.png", "position": [0, 0], "scale": 1, "order": 0}})",
         "leaves the assets folder"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from the previous one cannot satisfy the search below.
        std::string error;
        auto build = Tamsel::Levels::BuildRoom(c.json, assets, parent, 2, &error);
        EXPECT_FALSE(build.level) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(parent->ChildCount(), 0u);
    }
}

// The room classes are generated, but Room_1 stays the current level throughout the table, so the
// picture states are stored under Room_1 whatever class is being tested. The two LevelBeachClub
// rows complement each other: with 4 and 44 complete el_4_2 shows and el_45_2 does not, with 3 and
// 45 it is the other way round.
TEST_F(RoomTest, TheRestoreShowsExactlyTheCompletePicturesOfTheCurrentLevelWithTheirParts) {
    engine::GameObject* parent = engine::GameObject::Create("Generated");
    struct Case {
        const char* roomClass;
        int count;
        std::vector<int> complete;
        std::vector<std::pair<const char*, bool>> parts;  // part name, visible after the restore
    } cases[] = {
        {"LevelRoom_1", 18, {1, 2, 5, 13}, {{"el_13_2", true}, {"el_15_2", false}}},
        {"LevelBeachClub", 52, {4, 44}, {{"el_4_2", true}, {"el_45_2", false}, {"el_6_2", false}}},
        {"LevelBeachClub", 52, {3, 45}, {{"el_4_2", false}, {"el_45_2", true}}},
        {"SeaTownLevel", 37, {7, 37}, {{"el_7_2", true}, {"el_7_7", true}, {"el_31_2", false}}},
        {"LevelFloatingMarket", 39, {21}, {{"el_21_2", true}, {"el_21_3", true}, {"el_23_2", false}}},
        {"FlyingShip", 30, {22, 30}, {{"el_22_2", true}, {"el_22_3", true}, {"el_4_2", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomClass);
        // States outlive a case, so they are wiped first. Sixty covers the largest room in the
        // table, which has 52 elements.
        for (int i = 1; i <= 60; ++i) Prefs().DeleteKey("item_status_Room_1_" + std::to_string(i));
        for (int n : c.complete) MarkComplete(LevelKey::Room_1, 1, n);
        Level* level = MakeRoom(parent, c.roomClass, c.count);
        level->ChangeStateElements();
        for (int i = 1; i <= c.count; ++i) {
            const bool shown = std::find(c.complete.begin(), c.complete.end(), i) != c.complete.end();
            EXPECT_EQ(Alpha(Element(level, i)), shown ? 1.f : 0.f) << i;
        }
        // PartField returns the address of the member, hence the extra dereference to reach the
        // object.
        for (auto [name, shown] : c.parts) EXPECT_EQ(Alpha(*level->PartField(name)), shown ? 1.f : 0.f) << name;
    }
    // Another level current: its states count, not the room's own.
    MarkComplete(LevelKey::Room_2, 1, 3);
    // Moves the current level from Room_1 to Room_2. The last case left only 22 and 30 stored for
    // Room_1, so element 3 can show below only through Room_2's state.
    Map()->CompleteLevel();
    Level* room1 = Room(LevelKey::Room_1);
    room1->ChangeStateElements();
    EXPECT_EQ(Alpha(Element(room1, 3)), 1.f);
    EXPECT_EQ(Alpha(Element(room1, 1)), 0.f);
}

TEST_F(RoomTest, ARevealClosesInFadesTheElementAndItsPartsAndSparklesOnEach) {
    Map()->CompleteLevel();
    Map()->CompleteLevel();  // Room_3 current
    Map()->EnableCurrentLevel();
    Level* room = Room(LevelKey::Room_3);
    // Puts the room into its stored state first: picture 7 is not complete, so the fade starts
    // from a hidden element.
    room->ChangeStateElements();
    // The reveal takes no argument; it reads the picture's number, as text, from this key. The key
    // must be set before ShowAnimElement is called.
    Prefs().SetString("statusIteamkey", "7");
    const int before = Sparkles();
    room->ShowAnimElement();
    Frames(1);
    engine::GameObject* seven = Element(room, 7);
    auto* cam = Zoom::Instance->camera;
    EXPECT_FLOAT_EQ(cam->transform().Position().x, seven->transform().Position().x);
    // At least the close-up size, and wide enough for the whole piece.
    EXPECT_NEAR(cam->orthographicSize, Zoom::Instance->CloseUpSize(seven), 0.01f);
    EXPECT_GE(cam->orthographicSize, Zoom::kCloseUpSize);
    const engine::Rect piece = seven->GetComponentInChildren<engine::SpriteRenderer>(true)->WorldBounds();
    const engine::Vec3 at = cam->transform().Position();
    // orthographicSize is half the height of the view, so the distance from the camera to the top
    // or bottom edge of the piece must not exceed it. Sideways the half-width is that size times
    // the aspect.
    EXPECT_LE(piece.y + piece.h - at.y, cam->orthographicSize);
    EXPECT_LE(at.y - piece.y, cam->orthographicSize);
    EXPECT_LE(piece.x + piece.w - at.x, cam->orthographicSize * cam->Aspect());
    Wait(0.2f);
    EXPECT_GT(Alpha(seven), 0.f);
    EXPECT_LT(Alpha(seven), 1.f);
    EXPECT_GT(Alpha(room->gameObject()->FindChild("el_7_2")), 0.f);
    // The sparkles wait until the fade is well under way: none at about 0.2 s, both by about 0.4
    // s.
    EXPECT_EQ(Sparkles(), before);
    Wait(0.2f);
    EXPECT_EQ(Sparkles(), before + 2);  // the element and el_7_2
    Screenshot("reveal_sparkles");
    Wait(1);
    EXPECT_EQ(Alpha(seven), 1.f);
    EXPECT_EQ(Alpha(room->gameObject()->FindChild("el_7_2")), 1.f);
}

TEST_F(RoomTest, RevealsOfNamesThatAreNoNumberOrNoElement) {
    Level* room = Room(LevelKey::Room_1);
    room->ChangeStateElements();
    {
        engine::LogCapture log;
        // Text that does not parse as a number is reported in the log.
        Prefs().SetString("statusIteamkey", "Room_1_server_cat");
        room->ShowAnimElement();
        EXPECT_TRUE(log.Contains("Error parse name element Room_1_server_cat")) << log.Text();
    }
    {
        // A number without an element: no sparkles, but its parts still appear.
        engine::GameObject* parent = engine::GameObject::Create("Generated");
        // Only three elements, yet every extra part of the class: number 22 thus has no element
        // while el_22_2 exists.
        Level* ship = MakeRoom(parent, "FlyingShip", 3);
        ship->ChangeStateElements();
        Prefs().SetString("statusIteamkey", "22");
        const int before = Sparkles();
        ship->ShowAnimElement();
        // Long enough for both the fade and any sparkles, so an unchanged count means that none
        // came.
        Wait(1.5f);
        EXPECT_EQ(Sparkles(), before);
        EXPECT_EQ(Alpha(*ship->PartField("el_22_2")), 1.f);
        // Capturing starts only here, so the message must come from the lookup below and not from
        // the reveal.
        engine::LogCapture log;
        EXPECT_EQ(ship->GetObjectByName("99"), nullptr);
        EXPECT_TRUE(log.Contains("Not have object with name 99"));
    }
}

TEST_F(RoomTest, IntrosTakeTheRoomApartStepByStepAndEndAsTheirTablesSay) {
    // Living Room, animTime 0.4: steps at 0.3, 0.8, 1.2, 1.6 s, the restore at 2.0 s.
    MarkComplete(LevelKey::Room_1, 1, 8);
    Level* room = Room(LevelKey::Room_1);
    // The waits below are worked out from this value, so a different one stops the test here
    // instead of failing at some later step.
    ASSERT_FLOAT_EQ(room->animTime, 0.4f);
    // The waits add up to about 0.25, 0.4, 0.9, 1.7 and 2.1 s after the first frame. Each lands
    // between two events of the timetable, so changing one wait shifts all the checks after it.
    room->ShowHideAnim();
    Frames(1);
    // The intro begins with the full room, although only picture 8 is complete.
    for (int i = 1; i <= 18; ++i) EXPECT_EQ(Alpha(Element(room, i)), 1.f) << i;
    Wait(0.25f);
    EXPECT_EQ(Alpha(Element(room, 1)), 1.f);  // step 1 not yet
    Wait(0.15f);
    EXPECT_LT(Alpha(Element(room, 1)), 1.f);  // step 1 fading
    EXPECT_EQ(Alpha(Element(room, 4)), 1.f);
    Wait(0.5f);
    EXPECT_LT(Alpha(Element(room, 4)), 1.f);  // step 2 since 0.8 s
    EXPECT_EQ(Alpha(Element(room, 8)), 1.f);
    Wait(0.8f);  // 1.7 s: step 4 under way, 8 fading out
    EXPECT_LT(Alpha(Element(room, 8)), 1.f);
    Wait(0.4f);  // 2.1 s: the restore, 8 is complete
    EXPECT_EQ(Alpha(Element(room, 8)), 1.f);
    // Picture 11 was visible at the start of the intro but is not complete, so the restore leaves
    // it hidden.
    EXPECT_EQ(Alpha(Element(room, 11)), 0.f);

    // Beauty Salon: its intro ends with the restore too, so pieces painted
    // before the flight show again and element 3 (in no step) follows its picture.
    Map()->CompleteLevel();
    // Together with the call above this makes four steps, from Room_1 to Room_5.
    for (int i = 0; i < 3; ++i) Map()->CompleteLevel();
    Map()->EnableCurrentLevel();
    MarkComplete(LevelKey::Room_5, 1, 2);
    MarkComplete(LevelKey::Room_5, 1, 12);
    Level* salon = Room(LevelKey::Room_5);
    salon->ShowHideAnim();
    Wait(2.2f);  // step 5 (from 2.0 s) under way: 12 fading out with everything else
    EXPECT_LT(Alpha(Element(salon, 12)), 1.f);
    Wait(1.8f);  // the restore at 2.4 s
    for (int i : {2, 12}) EXPECT_EQ(Alpha(Element(salon, i)), 1.f) << i;
    // Parts come back with the picture they belong to: el_2_2 and el_2_6 with 2, el_12_2 with 12.
    // el_13_2 stays hidden below because 13 is not complete.
    for (const char* part : {"el_2_2", "el_2_6", "el_12_2"})
        EXPECT_EQ(Alpha(salon->gameObject()->FindChild(part)), 1.f) << part;
    for (int i : {1, 3, 16}) EXPECT_EQ(Alpha(Element(salon, i)), 0.f) << i;
    EXPECT_EQ(Alpha(salon->gameObject()->FindChild("el_13_2")), 0.f);
}

TEST_F(RoomTest, TheMapCameraClampsZoomsAndFallsBackToTheOverview) {
    Zoom* zoom = Zoom::Instance;
    auto* cam = zoom->camera;
    ASSERT_TRUE(cam && zoom->mapRender);
    Frames(1);
    EXPECT_FLOAT_EQ(zoom->mapMinX, -0.5f);
    EXPECT_FLOAT_EQ(zoom->mapMaxY, 16);

    // Size limits apply every frame; the view never leaves the room.
    cam->orthographicSize = 50;
    // Far outside the room to the left and above, so both the left and the top bound have to act.
    cam->transform().SetPosition({-20, 40, -10});
    Frames(1);
    EXPECT_FLOAT_EQ(cam->orthographicSize, zoom->zoomMax);
    // Half the width of the view. The camera's x must stay at least this far from the left bound
    // for the view's edge to remain inside the room.
    const float w = cam->orthographicSize * cam->Aspect();
    EXPECT_GE(cam->transform().Position().x, -0.5f + w - 1e-3f);
    EXPECT_LE(cam->transform().Position().y, 16 - cam->orthographicSize + 1e-3f);

    // ZoomCamera(20, 0.4) at 60 fps: at most 24 steps of 0.1, never past zoomMax.
    cam->orthographicSize = 1.95f;
    zoom->ZoomCamera(20, 0.4f);
    Wait(1);
    // The zoom runs for 0.4 s, so after a full second its flag must have been cleared.
    EXPECT_FALSE(zoom->isZoomNow);
    EXPECT_LE(cam->orthographicSize, std::min(1.95f + 2.4f, zoom->zoomMax) + 1e-3f);
    EXPECT_GT(cam->orthographicSize, 3.f);

    // Size 8 or more: the overview at (4, 8) in the same frame (on a 9:16 view).
    cam->viewport = {0, 0, 1, 1};
    // Raised so that size 8 is within the limits. With a lower maximum the clamp could shrink the
    // view before it counts as an overview.
    zoom->zoomMax = 10;
    zoom->CameraDetalReset();
    cam->orthographicSize = 8;
    cam->transform().SetPosition({1, 2, -10});
    // Update is called directly, so the jump has to happen within this single call. At 9:16 the
    // half-width is 8 * 9 / 16 = 4.5, so x = 4 puts the view's left edge exactly on the room's
    // bound of -0.5.
    zoom->Update();
    EXPECT_FLOAT_EQ(cam->transform().Position().x, 4);
    EXPECT_FLOAT_EQ(cam->transform().Position().y, 8);

    // A view wider than the map holds x at the right-hand bound.
    zoom->mapMinX = 0;
    // The map is now 2 wide while the view at size 4 is 4.5 wide on 9:16. The allowed range is
    // turned around: the lower limit is 0 + 2.25 = 2.25 and the upper one 2 - 2.25 = -0.25.
    zoom->mapMaxX = 2;
    cam->orthographicSize = 4;
    const float half = 4 * cam->Aspect();
    // The lower limit is tested first: x = 1 is below 2.25 and becomes 2.25, although that is past
    // the upper limit.
    EXPECT_FLOAT_EQ(zoom->ClampCamera({1, 8, -10}).x, 0 + half);  // below the left bound
    // x = 3.25 passes the lower limit, exceeds the upper one and becomes -0.25.
    EXPECT_FLOAT_EQ(zoom->ClampCamera({half + 1, 8, -10}).x, 2 - half);
}

TEST_F(RoomTest, TheMapFliesToALevelFadesOutAndReportsOnce) {
    auto* window = Map()->mapWindow;
    ASSERT_TRUE(window && window->scrollView);
    int ended = 0;
    // Counts calls, so that a flight reporting twice would be noticed as well as one that does not
    // report.
    window->EndAninEvent.Add([&] { ++ended; });
    const engine::Vec3 start = window->scrollView->transform().LocalPosition();
    window->ShowAnimScroll(LevelKey::Room_3);
    Frames(2);
    auto* first = window->levelMapButtons[0]->gameObject()->GetComponent<engine::Button>();
    // Taps are locked out during the flight, on the level buttons and on the window as a whole.
    EXPECT_FALSE(first->interactable);
    EXPECT_FALSE(window->background->interactable);
    Wait(1.9f);
    EXPECT_FLOAT_EQ(window->scrollView->transform().LocalScale().x, 1);  // nothing moves for 2 s
    EXPECT_EQ(window->scrollView->transform().LocalPosition().y, start.y);
    Wait(2.05f);
    // Just short of 4 s: the zoom has practically reached its final factor of 2, but the fade is
    // still to come, so nothing has been reported yet.
    EXPECT_NEAR(window->scrollView->transform().LocalScale().x, 2, 0.01f);
    EXPECT_EQ(ended, 0);
    Wait(0.5f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Shown("canvasMap/background"));
    // The window is hidden and also put back: opacity, scale, position and buttons are as before
    // the flight, ready for the next time it opens.
    EXPECT_FLOAT_EQ(window->background->alpha, 1);
    EXPECT_FLOAT_EQ(window->scrollView->transform().LocalScale().x, 1);
    EXPECT_EQ(window->scrollView->transform().LocalPosition().y, start.y);
    EXPECT_TRUE(first->interactable);
    EXPECT_TRUE(window->maskView->Enabled());

    // Eight buttons for seven records: reported, the eighth left alone.
    auto* extra = window->levelMapButtons[0]->gameObject()->AddComponent<Tamsel::Map::LevelMapButton>();
    // A marker value. SetData must not overwrite it, since there is no eighth record to fill this
    // button from.
    extra->idButton = 42;
    window->levelMapButtons.push_back(extra);
    engine::LogCapture log;
    window->SetData(Map()->mapDatas);
    EXPECT_TRUE(log.Contains("Count levelMapButtons 8 != mapDatas.Length 7")) << log.Text();
    EXPECT_EQ(extra->idButton, 42);
    // Takes the extra entry out of the list again, so that list and records match once more.
    window->levelMapButtons.pop_back();
}

// The flight stays inside the map window: frame by frame, nothing around
// the map's viewport differs from the window as the player opened it, so no
// map spills over it and no strip of the home screen shows beside it.
TEST_F(RoomTest, TheMapFlightStaysInsideTheWindowAtEveryFrame) {
    struct Case {
        int w, h;
        bool reduced;
    } cases[] = {{720, 1280, false}, {1280, 720, false}, {540, 1170, false}, {540, 1170, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.reduced ? " reduce motion" : ""));
        // The screen size is set at start, so each case restarts the app. Pointers from the
        // previous round are invalid afterwards and are fetched anew below.
        Stop();
        Start(c.w, c.h);
        motion::SetReduced(c.reduced);
        auto* window = Map()->mapWindow;
        ASSERT_TRUE(window);
        window->Show();
        Frames(2);
        // The reference picture: the window open and at rest, taken before the flight starts.
        // Later frames are compared with it pixel by pixel, so it must have the same size.
        const engine::Image opened = app.Device()->ReadPixels();
        auto* viewport = engine::RectTransform::Of(Find("canvasMap/background/substrate/Viewport"));
        ASSERT_TRUE(viewport);
        // The close button greys out while the map flies, on purpose.
        const engine::Rect inside = viewport->ScreenRect();
        const engine::Rect close = engine::RectTransform::Of(window->closeButton->gameObject())->ScreenRect();
        // Two pixels of slack on each side, so that the border of a rectangle does not count as
        // outside.
        auto in = [](const engine::Rect& r, int x, int y) {
            return x >= r.x - 2 && x <= r.x + r.w + 2 && y >= r.y - 2 && y <= r.y + r.h + 2;
        };
        auto outside = [&](int x, int y) { return !in(inside, x, y) && !in(close, x, y); };
        // Sampled pixels around the viewport that changed since the window opened.
        auto changed = [&] {
            // Every sixth pixel in both directions is read, about 25,000 samples at 720 x 1280
            // before the excluded areas are taken out.
            const engine::Image shot = app.Device()->ReadPixels();
            int n = 0;
            for (int y = 0; y < shot.Height(); y += 6)
                for (int x = 0; x < shot.Width(); x += 6) {
                    if (!outside(x, y)) continue;
                    const engine::Color32 a = shot.GetPixel(x, y), b = opened.GetPixel(x, y);
                    // The differences of the three channels are summed: 8 in each gives 24 and is
                    // tolerated, 9 in each gives 27 and counts as changed.
                    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++n;
                }
            return n;
        };
        window->ShowAnimScroll(LevelKey::Room_3);
        int spilled = 0, frames = 0, worst = 0;
        bool saved = false;
        // Up to the fade, which dims the whole window on purpose.
        while (frames < 600) {
            Frames(1);
            // Checked before the frame is counted or compared, so the first frame of the fade is
            // left out. The loop's limit of 600 frames keeps a flight that does not end from
            // hanging the test.
            if (!window->isAnimating || window->background->alpha < 1) break;
            ++frames;
            const int n = changed();
            if (n > 0) ++spilled;
            worst = std::max(worst, n);
            // 180 frames are 3 s at 60 fps, halfway through the movement that runs from 2 s to 4
            // s.
            if (!saved && frames >= 180) {  // well into the zoom
                Screenshot("map_flight_" + std::to_string(c.w) + "x" + std::to_string(c.h) + (c.reduced ? "_reduced" : ""));
                saved = true;
            }
        }
        EXPECT_EQ(spilled, 0) << "frames with something outside the map window, at worst " << worst << " samples";
        // The wait and the flight take 4 s, about 240 frames. Without this check a flight that
        // broke off at once would pass, having had no frames to compare.
        if (!c.reduced) EXPECT_GT(frames, 230);  // reduce motion goes straight to the fade
        Wait(1);
        EXPECT_FALSE(window->isAnimating);
        EXPECT_FALSE(Shown("canvasMap/background"));
        motion::SetReduced(false);
    }
}

TEST_F(RoomTest, WithReduceMotionTheMapCutsToItsFadeAndARevealFadesWithNoCloseUpOrSparkles) {
    motion::SetReduced(true);
    auto* window = Map()->mapWindow;
    int ended = 0;
    window->EndAninEvent.Add([&] { ++ended; });
    window->ShowAnimScroll(LevelKey::Room_3);
    Frames(2);
    EXPECT_FLOAT_EQ(window->scrollView->transform().LocalScale().x, 1);  // no flight
    // The short fade plus a small margin is all the time the window gets to report and close.
    Wait(motion::kShortFade + 0.05f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Shown("canvasMap/background"));

    Map()->CompleteLevel();
    Map()->CompleteLevel();  // Room_3 current
    Map()->EnableCurrentLevel();
    Level* room = Room(LevelKey::Room_3);
    room->ChangeStateElements();
    auto* cam = Zoom::Instance->camera;
    // Camera place and size are noted after the restore and before the reveal, so any close-up
    // would show as a difference.
    const engine::Vec3 at = cam->transform().Position();
    const float size = cam->orthographicSize;
    Prefs().SetString("statusIteamkey", "7");
    const int before = Sparkles();
    room->ShowAnimElement();
    Wait(motion::kShortFade + 0.05f);
    EXPECT_EQ(cam->transform().Position().x, at.x);
    EXPECT_EQ(cam->orthographicSize, size);
    EXPECT_EQ(Alpha(Element(room, 7)), 1.f);
    EXPECT_EQ(Alpha(room->gameObject()->FindChild("el_7_2")), 1.f);
    // With full motion the sparkles come within about 0.4 s, so another second is ample time for a
    // stray one to appear.
    Wait(1);
    EXPECT_EQ(Sparkles(), before);
    // The choice is kept.
    EXPECT_EQ(Prefs().GetInt(motion::kKey, 0), 1);
    // Switched back so that the setting does not carry over into what runs next.
    motion::SetReduced(false);
}
