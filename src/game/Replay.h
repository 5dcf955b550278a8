// Painting a finished picture again. The picture keeps its status
// "complete" (its room element, the level bar, my work and the map go on
// counting it); the new board is kept under keys of its own until it is
// finished, so nothing the player earned is lost by replaying.
#pragma once
#include <string>

namespace replay {

std::string FlagKey(const std::string& pictureKey);        // "replay_" + key: 1 while a replay runs
std::string ProgressKey(const std::string& pictureKey);    // the replay's tile progress
std::string PaintOrderKey(const std::string& pictureKey);  // the replay's painting order

bool IsReplaying(const std::string& pictureKey);
// A finished picture opens on its completion view (not on a replay's board).
bool OpensFinished(const std::string& pictureKey);
// A fresh replay: an unpainted board, the finished status untouched. Saves.
void Start(const std::string& pictureKey);
// Forgets the replay's keys (the caller saves).
void Clear(const std::string& pictureKey);

}  // namespace replay
