// LevelMapData: one level record of the map: which level, its position in
// the record list (the map buttons carry it) and its state.
#pragma once
#include "map/LevelKey.h"

namespace Tamsel {

class LevelMapData {
public:
    LevelMapData(Map::LevelKey levelKey, int id, Map::StateLevel state) : LevelKey(levelKey), Id(id), State(state) {}

    Map::LevelKey LevelKey;
    int Id;
    Map::StateLevel State;

    void ChangeState(Map::StateLevel state) { State = state; }
};

}  // namespace Tamsel
