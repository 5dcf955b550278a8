// Button and event sounds. The clips and sources come with the feedback work;
// until then the calls are accepted and play nothing.
#pragma once
#include "engine/core/Component.h"

class Sound : public engine::Component {
public:
    enum class Button { Default = 0 };
    enum class Others { Win = 0 };

    Sound() { wantsUpdate = false; }
    static Sound* instance;

    static void PlayButton(Button button);
    static void Play(Others clip, float volume);

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
