// Picture keys: level name + "_" + picture name, the stem of every
// per-picture preference key and of the snapshot file.
//
// A picture from a photo is named after the level it was made in plus "c"
// and a number ("Room_1c3"), and that level is its key's prefix wherever it
// is opened from ("Room_1_Room_1c3"): its painting must not depend on the
// room that happens to be current. Stores written before kept such a
// picture's painting under the bare name (the key it was opened with right
// after being made) or under another room's prefix; CarryOverPhotoKeys moves
// that to the one key, once.
#pragma once
#include <string>

namespace engine {
class PrefStore;
}

namespace picture_keys {

// The level a photo picture was made in ("Room_1" for "Room_1c3"); empty
// when the name is not of that form.
std::string LevelOfPhoto(const std::string& name);

// Splits "Room_2_5" into "Room_2" and "5" (the first level name followed by
// "_"); false for a key that begins with no level name.
bool Split(const std::string& key, std::string* level, std::string* name);

// Preference key stems that go with a picture key.
inline std::string StatusKey(const std::string& key) { return "item_status_" + key; }
inline std::string ProgressKey(const std::string& key) { return "game_progress_" + key; }

// Set once the carry-over has run on a store.
inline constexpr const char* kCarriedOverKey = "photo_keys_carried";

// Moves the painting of every picture in "mycreate_items" kept under an old
// key to its one key (the most advanced painting wins when there are
// several), rewrites "mywork_items" to match and saves. Runs once a store;
// true when it ran.
bool CarryOverPhotoKeys(engine::PrefStore& prefs);

}  // namespace picture_keys
