/*
 * Keeps a list of voices, one per sound started, and maps each to a mixer channel, the music
 * stream or, without a device, a start time on the audio clock. Play and PlayOneShot build a voice
 * and StartVoice launches it; Update drops finished voices and passes on volume changes. Channels
 * get reused, so a voice touches its channel only while the channel's recorded owner is still its
 * playId.
 */
#include "engine/audio/AudioSource.h"


#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerLib.h"
#include "engine/core/Log.h"

namespace engine {

using audio_detail::Mixer;

using audio_detail::kMusicChannel;

AudioSource::AudioSource() = default;

// Without this the mixer would go on playing sounds that no source controls.
AudioSource::~AudioSource() {
    for (auto& v : voices_) StopVoice(v);
}

float AudioSource::Effective(const Voice& v) const {
    if (mute) return 0;
    return std::clamp(volume, 0.0f, 1.0f) * v.scale * Audio::MasterVolume();
}

// Time stands still while paused, so silent voices neither advance nor run out.
double AudioSource::Now() const { return paused_ ? pausedAt_ : Audio::Clock(); }

// A silent loop plays until stopped unless its clip has no length; other silent voices end when
// the clock passes their length. A voice whose channel has a new owner counts as finished.
bool AudioSource::VoicePlaying(const Voice& v) const {
    if (v.channel == -1) {  // silent bookkeeping
        if (v.loop) return v.clip->Length() > 0;
        return Now() - v.start < v.clip->Length();
    }
    if (audio_detail::Owner(v.channel) != v.playId) return false;
    return v.channel == kMusicChannel ? Mixer().PlayingMusic() != 0 : Mixer().Playing(v.channel) != 0;
}

// The voice joins the list only if it really started; a failed load or a full mixer drops it.
void AudioSource::StartVoice(Voice v) {
    v.playId = audio_detail::NextPlayId();
    v.start = Now();
    if (audio_detail::DeviceOpen()) {
        // Volume 0.5, scale 1 and master 0.5 give 0.25, which is 32 of the mixer's 128.
        int volume128 = static_cast<int>(std::lround(Effective(v) * MIX_MAX_VOLUME));
        if (v.clip->Streamed()) {
            Mix_Music* m = v.clip->Music();
            if (!m) return;
            // The count differs from PlayChannel below: here 1 means play once, there 0 means no
            // repeats.
            if (Mixer().PlayMusic(m, v.loop ? -1 : 1) != 0) {
                Log::Warning("audio: cannot play " + v.clip->name + ": " + Mix_GetError());
                return;
            }
            Mixer().VolumeMusic(volume128);
            v.channel = kMusicChannel;
        } else {
            Mix_Chunk* c = v.clip->Chunk();
            if (!c) return;
            int ch = Mixer().PlayChannel(-1, c, v.loop ? -1 : 0);
            if (ch < 0) {
                Log::Warning("audio: no free channel for " + v.clip->name);
                return;
            }
            Mixer().Volume(ch, volume128);
            v.channel = ch;
        }
        // Must come before PauseChannel, which ignores a channel the voice does not own.
        audio_detail::SetOwner(v.channel, v.playId);
        if (paused_) PauseChannel(v, true);
    }
    voices_.push_back(std::move(v));
}

void AudioSource::PauseChannel(const Voice& v, bool pause) const {
    if (v.channel == -1 || audio_detail::Owner(v.channel) != v.playId) return;
    if (v.channel == kMusicChannel)
        pause ? Mixer().PauseMusic() : Mixer().ResumeMusic();
    else
        pause ? Mixer().Pause(v.channel) : Mixer().Resume(v.channel);
}

void AudioSource::Pause() {
    if (paused_) return;
    pausedAt_ = Audio::Clock();
    paused_ = true;
    if (audio_detail::DeviceOpen())
        for (auto& v : voices_) PauseChannel(v, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    const double held = Audio::Clock() - pausedAt_;
    paused_ = false;
    for (auto& v : voices_) {
        // Moves the start by the time held: start 8, paused at 10 and resumed at 14 gives start
        // 12, so 2 s have still been played.
        v.start += held;
        // The whole app's pause keeps its own hold on the mixer.
        if (audio_detail::DeviceOpen() && !Audio::Paused()) PauseChannel(v, false);
    }
}

// Halts the channel only if this voice still owns it, so a later sound there is not cut off.
// Callers discard the voice afterwards.
void AudioSource::StopVoice(Voice& v) {
    if (v.channel != -1 && audio_detail::Owner(v.channel) == v.playId) {
        if (v.channel == kMusicChannel)
            Mixer().HaltMusic();
        else
            Mixer().HaltChannel(v.channel);
        audio_detail::SetOwner(v.channel, 0);
    }
    v.playId = 0;
}

// Replaces only the main voice; one-shots play on. With no clip set it just stops the main voice.
void AudioSource::Play() {
    for (auto& v : voices_)
        if (v.main) StopVoice(v);
    std::erase_if(voices_, [](const Voice& v) { return v.main; });
    if (!clip) return;
    Voice v;
    v.clip = clip;
    v.loop = loop;
    v.main = true;
    StartVoice(std::move(v));
}

// The voice is not marked main, so PlayingClip and PlaybackTime pass over it.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    Voice v;
    v.clip = std::move(oneShot);
    v.scale = std::max(0.0f, volumeScale);
    StartVoice(std::move(v));
}

void AudioSource::Stop() {
    for (auto& v : voices_) StopVoice(v);
    voices_.clear();
}

bool AudioSource::IsPlaying() const {
    for (auto& v : voices_)
        if (VoicePlaying(v)) return true;
    return false;
}

const AudioClip* AudioSource::PlayingClip() const {
    for (auto& v : voices_)
        if (v.main && VoicePlaying(v)) return v.clip.get();
    return nullptr;
}

float AudioSource::PlaybackTime() const {
    for (auto& v : voices_) {
        if (!v.main || !VoicePlaying(v)) continue;
        double t = Now() - v.start;
        double len = v.clip->Length();
        // Wraps within the loop: 7 s into a 3 s clip gives 1. The time comes from the audio clock
        // even when a device plays.
        return static_cast<float>(len > 0 ? std::fmod(t, len) : 0);
    }
    return 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    // Goes first, so the volumes below cannot reach a channel that now belongs to another play.
    std::erase_if(voices_, [this](const Voice& v) { return !VoicePlaying(v); });
    if (!audio_detail::DeviceOpen()) return;
    for (auto& v : voices_) {
        // The app's resume resumes every channel: keep ours held.
        if (paused_) PauseChannel(v, true);
        int volume128 = static_cast<int>(std::lround(Effective(v) * MIX_MAX_VOLUME));
        if (v.channel == kMusicChannel)
            Mixer().VolumeMusic(volume128);
        else if (v.channel >= 0)
            Mixer().Volume(v.channel, volume128);
    }
}

}  // namespace engine
