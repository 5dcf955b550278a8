// The game scene with helpers for the loop around painting: painting a
// picture to its end, marking pictures of a level complete, reading the
// analytics event files and looking at the map's records.
#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../game/GameSceneFixture.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleBurst.h"
#include "engine/storage/DataFolder.h"
#include "map/MapController.h"
#include "services/Analytics.h"

class LoopTest : public GameSceneTest {
protected:
    using LevelKey = Tamsel::Map::LevelKey;
    using StateLevel = Tamsel::Map::StateLevel;

    Tamsel::Map::MapController* Map() { return Tamsel::Map::MapController::Instance(); }
    Tamsel::LevelMapData& Record(LevelKey key) { return Map()->mapDatas[static_cast<size_t>(key)]; }

    // Paints every unpainted tile but `leave`, number by number, as taps would.
    void PaintAllBut(int leave) {
        Board* board = TheBoard();
        ASSERT_TRUE(board);
        std::vector<Tile*> todo;
        for (Tile* t : board->tiles)
            if (!t->isPainted) todo.push_back(t);
        std::stable_sort(todo.begin(), todo.end(), [](Tile* a, Tile* b) { return a->number < b->number; });
        for (size_t i = 0; i + static_cast<size_t>(leave) < todo.size(); ++i) {
            GameState::selectedNumber = todo[i]->number;
            todo[i]->Paint();
        }
    }
    void PaintAll() { PaintAllBut(0); }

    // Pictures 1..count of a level stored as complete (and saved).
    void MarkComplete(LevelKey key, int count, int from = 1) {
        for (int i = from; i < from + count; ++i)
            Prefs().SetString("item_status_" + Tamsel::Map::EnumName(key) + "_" + std::to_string(i), "complete");
        Prefs().Save();
    }
    std::string Status(LevelKey key, int i) {
        return Prefs().GetString("item_status_" + Tamsel::Map::EnumName(key) + "_" + std::to_string(i));
    }

    // Event names one analytics service wrote, in order.
    std::vector<std::string> Events(const char* file = analytics::kFirstServiceFile) {
        std::vector<std::string> out;
        std::ifstream in(engine::DataFolder::FilePath(file));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line).at("event"));
        return out;
    }
    bool Sent(const std::string& name) {
        for (const char* file : {analytics::kFirstServiceFile, analytics::kSecondServiceFile}) {
            auto events = Events(file);
            if (std::find(events.begin(), events.end(), name) == events.end()) return false;
        }
        return true;
    }

    void Wait(float seconds) { Run("wait " + std::to_string(seconds) + "\n", false); }
    void Click(const std::string& path) { Run("click " + path + "\n"); }
    void Screenshot(const std::string& name) {
        const std::string dir = std::string(PR_BINARY_DIR) + "/loop";
        std::filesystem::create_directories(dir);
        std::string error;
        ASSERT_TRUE(app.SaveScreenshotNow(dir + "/" + name + ".png", &error)) << error;
    }
};
