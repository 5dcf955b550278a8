/*
 * Keeps a replay apart from the finished picture by storing it in the prefs under keys built from
 * the picture key. The flag alone decides whether a replay runs; the stored status is only read
 * here.
 */
#include "game/Replay.h"

#include "framework/CUtils.h"

namespace replay {

std::string FlagKey(const std::string& pictureKey) { return "replay_" + pictureKey; }
std::string ProgressKey(const std::string& pictureKey) { return "replay_progress_" + pictureKey; }
std::string PaintOrderKey(const std::string& pictureKey) { return "replay_paint_order_" + pictureKey; }

bool IsReplaying(const std::string& pictureKey) { return CUtils::Prefs().GetInt(FlagKey(pictureKey), 0) == 1; }

bool OpensFinished(const std::string& pictureKey) {
    return CUtils::Prefs().GetString("item_status_" + pictureKey) == "complete" && !IsReplaying(pictureKey);
}

void Start(const std::string& pictureKey) {
    auto& prefs = CUtils::Prefs();
    // Leftovers of an earlier replay go before the flag is set, so the new one cannot pick up old
    // tiles.
    prefs.DeleteKey(ProgressKey(pictureKey));
    prefs.DeleteKey(PaintOrderKey(pictureKey));
    prefs.SetInt(FlagKey(pictureKey), 1);
    prefs.Save();
}

void Clear(const std::string& pictureKey) {
    auto& prefs = CUtils::Prefs();
    // Without the flag, a picture whose status is "complete" opens finished again.
    prefs.DeleteKey(FlagKey(pictureKey));
    prefs.DeleteKey(ProgressKey(pictureKey));
    prefs.DeleteKey(PaintOrderKey(pictureKey));
}

}  // namespace replay
