// Rate prompt entry points of the game flow: whether the prompt is due at a
// number of completed pictures of the level, and opening it. The window,
// its keys and the rating flow come with the rate prompt work; until then an
// opening is only noted.
#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "framework/Singleton.h"

class GameRateWindow : public Singleton<GameRateWindow> {
public:
    GameRateWindow() { wantsUpdate = false; }

    // Completed pictures of the current level at which the prompt is offered.
    std::vector<int> indexCompleteLevels{2, 20};
    int openWindowCalls = 0;

    bool CanOpen(int numberCompleteLevel) const {
        return std::find(indexCompleteLevels.begin(), indexCompleteLevels.end(), numberCompleteLevel) !=
               indexCompleteLevels.end();
    }
    void OpenWindow() {
        ++openWindowCalls;
        engine::Log::Info("Rate prompt due (its window comes later)");
    }
};
