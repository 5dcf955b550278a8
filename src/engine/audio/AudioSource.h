// AudioSource: plays clips on its object. Play() plays `clip` (restarting
// it), PlayOneShot() layers extra sounds that share the source's volume and
// mute; Stop() stops them all. Volume and mute changes apply to sounds
// already playing (from the next Update). Disabling the source stops it.
// Pause holds its sounds where they are; a paused sound still counts as playing.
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
    // Holds every sound of this source where it is (and sounds started
    // meanwhile at their start) until UnPause.
    void Pause();
    void UnPause();
    bool IsPaused() const { return paused_; }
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
    void PauseChannel(const Voice& v, bool pause) const;
    double Now() const;
    std::vector<Voice> voices_;
    bool paused_ = false;
    double pausedAt_ = 0;  // the audio clock when paused
};

}  // namespace engine
