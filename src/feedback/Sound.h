// Sound: button and event sounds. One-shots play on audioSource; both
// sources are muted while sound is off ("sound_enabled", default on), so a
// sound played then is silent. The completed-element sound is skipped
// instead while sound is off.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class Sound : public engine::Component {
public:
    enum class Button { Default = 0 };
    enum class Others { Win = 0 };

    static constexpr const char* SOUND_KEY = "sound_enabled";

    Sound() { wantsUpdate = false; }
    static Sound* instance;

    // Scene values
    engine::AudioSource* audioSource = nullptr;
    engine::AudioSource* loopAudioSource = nullptr;
    engine::AudioSource* completeItemSource = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> buttonClips;  // by Sound::Button
    std::vector<std::shared_ptr<engine::AudioClip>> otherClips;   // by Sound::Others

    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    static void SetEnabled(bool enabled);
    static void UpdateSetting();

    static void PlayButton(Button button);
    static void Play(Others clip, float volume);
    static void Play(const std::shared_ptr<engine::AudioClip>& clip);
    static void PlayCompleteItemSound();

    void Awake() override { instance = this; }
    void Start() override { UpdateSetting(); }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    // A button and its handler may both ask for the click in one frame: it plays once.
    int64_t lastButtonFrame_ = -1;
};
