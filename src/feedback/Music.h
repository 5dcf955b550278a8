// Background music: the game flow picks the track (playback, fades and the
// music toggle come with the feedback work; until then the choice is kept).
#pragma once
#include "engine/core/Component.h"

class Music : public engine::Component {
public:
    enum class Type { None = 0, MainMusic1 = 1, MainMusic2 = 2, MainMusic3 = 3 };

    Music() { wantsUpdate = false; }
    static inline Music* instance = nullptr;
    Type currentType = Type::None;
    int playCount = 0;

    static void Play(Type type) {
        if (!instance) return;
        instance->currentType = type;
        ++instance->playCount;
    }

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
