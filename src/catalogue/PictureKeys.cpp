/*
 * Takes picture keys apart and gathers each photo picture's painting under a single key.
 * LevelOfPhoto and Split both try the level names in enum order. CarryOverPhotoKeys gets the home
 * level from LevelOfPhoto, ranks the candidate keys with Advance, copies the winner with MoveKey
 * and clears the old keys with DeleteKeys. The copy must come before the clearing, because the
 * winner is usually one of the keys being cleared.
 */
#include "catalogue/PictureKeys.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "export/PaintOrder.h"
#include "framework/CUtils.h"
#include "map/LevelKey.h"

namespace picture_keys {

namespace {

// Relies on FlyingShip being the last enum value and on the values running from 0 without gaps; a
// level added after it would not be recognised here.
std::vector<std::string> LevelNames() {
    std::vector<std::string> out;
    for (int i = 0; i <= static_cast<int>(Tamsel::Map::LevelKey::FlyingShip); ++i)
        out.push_back(Tamsel::Map::EnumName(static_cast<Tamsel::Map::LevelKey>(i)));
    return out;
}

// How far a stored painting got: finished beats any progress, then painted tiles.
long long Advance(const engine::PrefStore& prefs, const std::string& key) {
    const std::string status = prefs.GetString(StatusKey(key));
    // Far above any tile count, so a finished painting wins whatever the others hold.
    if (status == "complete") return 1LL << 40;
    const std::string progress = prefs.GetString(ProgressKey(key));
    // Each character other than '0' counts as a painted tile. "0120" gives 2, so the result is 3;
    // status "painting" without progress gives 1 and still beats an empty key at 0.
    const auto painted = static_cast<long long>(std::count_if(progress.begin(), progress.end(), [](char c) { return c != '0'; }));
    if (status == "painting") return 1 + painted;
    return painted > 0 ? 1 + painted : 0;
}

// When the source is absent the target is deleted, so the result never mixes parts of two
// paintings. The source itself stays.
void MoveKey(engine::PrefStore& prefs, const std::string& from, const std::string& to) {
    if (prefs.HasKey(from))
        prefs.SetString(to, prefs.GetString(from));
    else
        prefs.DeleteKey(to);
}

void DeleteKeys(engine::PrefStore& prefs, const std::string& key) {
    prefs.DeleteKey(StatusKey(key));
    prefs.DeleteKey(ProgressKey(key));
    prefs.DeleteKey(paint_order::Key(key));
}

}  // namespace

std::string LevelOfPhoto(const std::string& name) {
    for (const std::string& level : LevelNames()) {
        // The length test guarantees at least one character after the 'c'. "Room_10c3" does not
        // match "Room_1", because '0' stands where the 'c' should be.
        if (name.size() <= level.size() + 1 || !name.starts_with(level) || name[level.size()] != 'c') continue;
        const std::string number = name.substr(level.size() + 1);
        if (std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); })) return level;
    }
    return {};
}

bool Split(const std::string& key, std::string* level, std::string* name) {
    for (const std::string& l : LevelNames()) {
        // The underscore must follow the level name directly, and something must follow it:
        // "Room_2_" alone is refused. Only the prefix is cut, so "Room_2_Room_2c1" gives the name
        // "Room_2c1".
        if (key.size() > l.size() + 1 && key.starts_with(l) && key[l.size()] == '_') {
            if (level) *level = l;
            if (name) *name = key.substr(l.size() + 1);
            return true;
        }
    }
    return false;
}

bool CarryOverPhotoKeys(engine::PrefStore& prefs) {
    if (prefs.HasKey(kCarriedOverKey)) return false;
    auto mywork = CUtils::BuildListFromString<std::string>(prefs.GetString("mywork_items"), '|');
    const auto photos = CUtils::BuildListFromString<std::string>(prefs.GetString("mycreate_items"), '|');
    for (const std::string& name : photos) {
        const std::string level = LevelOfPhoto(name);
        if (level.empty()) continue;
        const std::string key = level + "_" + name;
        // Where this picture's painting may be: its bare name (opened right
        // after it was made) or any other room's prefix (opened from there).
        std::vector<std::string> old{name};
        // The home level is left out because every key in this list is deleted further down.
        for (const std::string& other : LevelNames())
            if (other != level) old.push_back(other + "_" + name);

        std::string best = key;
        long long bestAdvance = Advance(prefs, key);
        // Strictly greater, so on a tie the painting already under the right key stays, and after
        // it the earliest candidate.
        for (const std::string& k : old)
            if (const long long a = Advance(prefs, k); a > bestAdvance) best = k, bestAdvance = a;

        if (best != key) {
            MoveKey(prefs, StatusKey(best), StatusKey(key));
            MoveKey(prefs, ProgressKey(best), ProgressKey(key));
            // The paint order goes with the progress it was recorded for, so all three values come
            // from the same painting.
            MoveKey(prefs, paint_order::Key(best), paint_order::Key(key));
            // The error_code overloads report failure without throwing; a failed rename is logged
            // and the moved preferences stand.
            std::error_code ec;
            const std::string from = engine::DataFolder::FilePath(best + ".png");
            const std::string to = engine::DataFolder::FilePath(key + ".png");
            if (std::filesystem::exists(from, ec)) {
                std::filesystem::rename(from, to, ec);
                if (ec) engine::Log::Error("Snapshot " + from + " not moved: " + ec.message());
            } else {
                engine::DataFolder::Remove(to);  // a snapshot of the losing painting
            }
            engine::Log::Info("Picture " + name + ": painting carried over from " + best + " to " + key);
        }
        for (const std::string& k : old) {
            DeleteKeys(prefs, k);
            // The winner's file is spared: normally it has been renamed already, and if that
            // failed this is the remaining copy.
            if (k != best) engine::DataFolder::Remove(engine::DataFolder::FilePath(k + ".png"));
        }
        // The my-work list names the picture once, under its one key.
        bool listed = false;
        std::vector<std::string> kept;
        for (const std::string& entry : mywork) {
            // The first mention keeps its place and later ones are dropped:
            // "Room_1c3|5|Room_2_Room_1c3" becomes "Room_1_Room_1c3|5".
            const bool mine = entry == key || std::find(old.begin(), old.end(), entry) != old.end();
            if (!mine) {
                kept.push_back(entry);
            } else if (!listed) {
                kept.push_back(key);
                listed = true;
            }
        }
        // The next photo works on the list as this one left it.
        mywork = std::move(kept);
    }
    // A store that had no such list does not gain an empty one.
    if (prefs.HasKey("mywork_items")) prefs.SetString("mywork_items", CUtils::BuildStringFromCollection(mywork, '|'));
    prefs.SetInt(kCarriedOverKey, 1);
    prefs.Save();
    return true;
}

}  // namespace picture_keys
