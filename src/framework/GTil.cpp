/*
 * Fetches a report id over HTTP into the preferences, and fades the screen in through a
 * CanvasGroup. ScreenFade::Start passes itself to GTil::Init, which runs the fetch as a routine on
 * it while Update fades. A failed fetch leaves the stored id as it was.
 */
#include "framework/GTil.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Canvas.h"
#include "framework/CUtils.h"

namespace {
// Takes url by value: the coroutine outlives the caller's string.
engine::Routine Fetch(std::string url) {
    engine::HttpClient* http = engine::HttpClient::Default();
    if (!http) co_return;
    auto req = http->Get(url);
    // A loop rather than Until(lambda): g++ 12 may destroy a lambda temporary
    // of a co_await expression twice.
    while (!req->Done()) co_await engine::NextFrame();
    if (!req->Ok() || req->Text().empty()) {
        if (!req->Ok()) engine::Log::Debug("DEBUG - report id: " + req->Error());
        co_return;
    }
    if (!engine::JsonDepthWithin(req->Text())) {
        engine::Log::Warning("DEBUG - report id: the answer nests too deeply; ignored");
        co_return;
    }
    // With exceptions off, malformed text gives a discarded value, tested next.
    auto doc = nlohmann::json::parse(req->Text(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("reportId")) co_return;
    const auto& id = doc["reportId"];
    // An id that is not a string is kept as its JSON text: 42 becomes "42".
    CUtils::Prefs().SetString("ri", id.is_string() ? id.get<std::string>() : id.dump());
    CUtils::Prefs().Save();
}
}  // namespace

void GTil::Init(engine::Component* owner) {
    std::string url = engine::Settings::Get(kSettingKey);
    if (url.empty() || !owner) return;
    owner->StartRoutine(Fetch(url));
}

void ScreenFade::Start() { GTil::Init(this); }

void ScreenFade::Update() {
    auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) return;
    // Unscaled time keeps the fade independent of the game's time scale.
    group->alpha = std::max(0.0f, group->alpha - engine::Time::unscaledDeltaTime / fadeTime);
    group->blocksRaycasts = group->alpha > 0.01f;
}
