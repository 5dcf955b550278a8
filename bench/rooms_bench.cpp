// Room figures:
//   room_restore_52_us   the restore of a 52-element room with its extra parts
//                        (a generated beach club, pictures alternately complete)
//   home_frame_ms        one headless 720 x 1280 frame of the home screen with
//                        Room_3 fully revealed behind the grid
#include <benchmark/benchmark.h>

#include <string>

#include "BenchApp.h"
#include "Maps/Level.h"
#include "Maps/RoomScene.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/CUtils.h"
#include "map/MapController.h"

namespace {

void BM_room_restore_52_us(benchmark::State& state) {
    // Comes first: the code below uses the map controller's instance without a null check.
    bench::BenchApp b("room_restore");
    engine::GameObject* root = engine::GameObject::Create("Bench");
    auto* level = Tamsel::Levels::AddRoomClass(engine::GameObject::Create("BeachClub", root), "LevelBeachClub");
    auto sprite = engine::Sprite::Create(engine::Texture::Create(8, 8));
    auto add = [&](const std::string& name) {
        engine::GameObject* o = engine::GameObject::Create(name, level->gameObject());
        o->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
        return o;
    };
    // Names and positions must agree: element i sits at index i - 1 and is named after i.
    for (int i = 1; i <= 52; ++i) level->elements.push_back(add(std::to_string(i)));
    // part.field is the address of a member of the level, so this assignment fills the level's own
    // pointers.
    for (const auto& part : level->ExtraParts()) *part.field = add(part.name);
    auto& prefs = CUtils::Prefs();
    // Restoring goes by the current level's keys, not those of the room being restored, so the key
    // is asked of the map instead of being written as the beach club's.
    const std::string key = Tamsel::Map::EnumName(Tamsel::Map::MapController::Instance()->GetCurrentLevelKey());
    // Odd numbers only, 26 of the 52, so the run both shows and hides elements.
    for (int i = 1; i <= 52; i += 2) prefs.SetString("item_status_" + key + "_" + std::to_string(i), "complete");
    for (auto _ : state) level->ChangeStateElements();
}
BENCHMARK(BM_room_restore_52_us)->Unit(benchmark::kMicrosecond);

void BM_home_frame_ms(benchmark::State& state) {
    bench::BenchApp b("home_frame");
    auto* map = Tamsel::Map::MapController::Instance();
    b.Frames(300);  // the first start's map flight and intro
    // Two completions move the current level on twice. The statuses written below name Room_3, so
    // they count only if the map really stands there.
    map->CompleteLevel();
    map->CompleteLevel();  // Room_3 current
    map->EnableCurrentLevel();
    auto& prefs = CUtils::Prefs();
    // Written before ChangeStateElements, which turns the stored statuses into what is visible.
    for (int i = 1; i <= 24; ++i) prefs.SetString("item_status_Room_3_" + std::to_string(i), "complete");
    map->currentLevel->ChangeStateElements();
    if (GameController::instance) GameController::instance->ClickStartButton();
    b.Frames(5);
    // Taken after the five settling frames and before the timed loop.
    if (const char* shot = std::getenv("PR_BENCH_HOME_SHOT")) b.app.SaveScreenshotNow(shot, nullptr);
    for (auto _ : state) b.app.Frame();
    const auto& st = b.app.GetWorld().System<engine::RenderSystem>().Stats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["renderers"] = st.renderersDrawn;
}
BENCHMARK(BM_home_frame_ms)->Unit(benchmark::kMillisecond);

}  // namespace
