// The remote picture list: fetched at start-up and on every level-tab tap,
// cached as text under KeyPref ("library_items") once it lists a picture.
// Entries not yet in the level grid join it when both their images loaded.
#include "catalogue/RemoteList.h"

#include <algorithm>

#include "catalogue/LItem.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "framework/CUtils.h"
#include "framework/GameConfig.h"
#include "game/GameController.h"

engine::HttpOptions& remote_list::DocumentOptions() {
    static engine::HttpOptions options = [] {
        engine::HttpOptions o;
        o.connectTimeout = std::chrono::milliseconds(10'000);
        o.totalTimeout = std::chrono::milliseconds(20'000);
        o.maxBodyBytes = kMaxDocumentBytes;
        o.maxRedirects = 3;
        return o;
    }();
    return options;
}

// An unreadable document and one without pictures both come back as an empty list; only the first
// leaves a warning.
std::vector<LItem> GameController::GetLibraryItems(const std::string& data) {
    std::string error;
    auto parsed = litems::Parse(data, &error);
    if (!parsed) {
        engine::Log::Warning("Picture list unreadable: " + error);
        return {};
    }
    return std::move(parsed->items);
}

std::vector<LItem> GameController::GetDownloadedItems() {
    auto& prefs = CUtils::Prefs();
    if (!prefs.HasKey(KeyPref)) return {};
    return GetLibraryItems(prefs.GetString(KeyPref));
}

void GameController::GetDataFromServer(const std::string& url) {
    if (url.empty()) return;
    StartRoutine(DownloadLibraryItems(url));
}

engine::Routine GameController::DownloadLibraryItems(std::string url) {
    auto* http = engine::HttpClient::Default();
    if (!http) co_return;
    // Without a GameConfig the request still goes out, with an empty key.
    const std::string key = GameConfig::instance ? GameConfig::instance->jsonBinSecretKey : std::string();
    engine::HttpRequestPtr request = http->Get(url, {{"secret-key", key}}, remote_list::DocumentOptions());
    while (!request->Done()) co_await engine::NextFrame();

    if (!request->Ok()) {
        engine::Log::Warning("Error: GetDataFromServer - " + request->Error());
        co_return;
    }
    // The text is copied out because the request is released next, while the parser and the
    // preferences still need it.
    const std::string text(request->Text());
    request.reset();
    if (text.empty()) co_return;

    std::string error;
    auto parsed = litems::Parse(text, &error);
    if (!parsed) {
        engine::Log::Warning("Error: GetDataFromServer - " + error);
        co_return;
    }
    // A valid document that lists no pictures leaves the previously stored list in place.
    if (!parsed->items.empty()) {
        CUtils::Prefs().SetString(KeyPref, text);
        CUtils::Prefs().Save();
    }
    // Names decide what is new. Each added entry is recorded at once, so a name listed twice in
    // one document is added once: with B already known, a document of B, C, C adds a single C.
    // Entries the document no longer lists are not removed here.
    for (const LItem& entry : parsed->items) {
        if (std::find(allItemsNames.begin(), allItemsNames.end(), entry.itemName) != allItemsNames.end()) continue;
        AddItemToHome(entry, true);
        allItemsNames.push_back(entry.itemName);
    }
}
