// Music: the background track. A track change fades the playing track out
// in steps of 0.2 every 0.1 s, then starts the new one at full volume (only
// while music is on: "music_enabled", off on a first launch). The game flow
// picks the track; nothing plays by itself.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class Music : public engine::Component {
public:
    enum class Type { None = 0, MainMusic1 = 1, MainMusic2 = 2, MainMusic3 = 3 };

    static constexpr const char* MUSIC_KEY = "music_enabled";

    Music() { wantsUpdate = false; }
    static inline Music* instance = nullptr;

    // Scene values
    engine::AudioSource* audioSource = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> musicClips;  // by Music::Type

    Type currentType = Type::None;
    // Track changes started.
    int playCount = 0;

    static bool IsEnabled();
    static void SetEnabled(bool enabled, bool updateMusic);
    static void UpdateSetting();
    static void Play(Type type);

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    engine::Routine PlayNewMusic(Type type);
    engine::RoutineId change_{};
};
