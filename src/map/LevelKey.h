// Level keys and states. Their value names are stored in the preference
// store ("CurrentLevel", "Room_1" ... "Room_7"), so never rename them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Tamsel::Map {

enum class LevelKey { Room_1 = 0, Room_2, Room_3, Room_4, Room_5, Room_6, Room_7, FlyingShip };
enum class StateLevel { Disable = 0, Active = 1, Complete = 2 };

inline constexpr int kLevelCount = 7;  // Room_1 .. Room_7; FlyingShip has no record

inline std::string EnumName(LevelKey key) {
    switch (key) {
        case LevelKey::Room_1: return "Room_1";
        case LevelKey::Room_2: return "Room_2";
        case LevelKey::Room_3: return "Room_3";
        case LevelKey::Room_4: return "Room_4";
        case LevelKey::Room_5: return "Room_5";
        case LevelKey::Room_6: return "Room_6";
        case LevelKey::Room_7: return "Room_7";
        case LevelKey::FlyingShip: return "FlyingShip";
    }
    return std::to_string(static_cast<int>(key));
}

inline std::optional<LevelKey> LevelKeyFromName(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(LevelKey::FlyingShip); ++i)
        if (EnumName(static_cast<LevelKey>(i)) == name) return static_cast<LevelKey>(i);
    return std::nullopt;
}

}  // namespace Tamsel::Map
