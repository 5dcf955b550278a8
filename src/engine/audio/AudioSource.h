// AudioSource: plays clips on its object. Play() plays `clip` (restarting
// it), PlayOneShot() layers extra sounds that share the source's volume and
// mute; Stop() stops them all. Volume and mute changes apply to sounds
// already playing (from the next Update). Disabling the source stops it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;  // play `clip` when enabled

    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    void Stop();
    // Anything playing on this source (Play or one-shots).
    bool IsPlaying() const;
    // The clip started by Play() while it still plays; nullptr otherwise.
    const AudioClip* PlayingClip() const;
    // Seconds into the clip started by Play() (within the current loop).
    float PlaybackTime() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double start = 0;
        bool loop = false;
        bool main = false;
        float scale = 1;
        int channel = -1;  // mixer channel, kMusicChannel, or -1 when silent
        uint64_t playId = 0;
    };
    bool VoicePlaying(const Voice& v) const;
    void StartVoice(Voice v);
    void StopVoice(Voice& v);
    float Effective(const Voice& v) const;
    std::vector<Voice> voices_;
};

}  // namespace engine
