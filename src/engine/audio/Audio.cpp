/*
 * Opens and closes the SDL_mixer device and keeps the state that playback code shares: channel
 * owners, registered clips, master volume and pause. Everything lives in one static State reached
 * through S(). Init works in stages, and when one fails open stays false, so the mixer calls in
 * Shutdown and SetPaused are skipped. Pausing and Clock() keep working without a device, since
 * they rest on unscaled time alone.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerLib.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

using audio_detail::Mixer;

namespace {

constexpr int kChannels = 32;

struct State {
    bool initialized = false;
    bool open = false;
    bool paused = false;
    float master = 1;
    double pausedTotal = 0;
    double pausedAt = 0;
    uint64_t nextPlay = 1;
    uint64_t owners[kChannels] = {};
    uint64_t musicOwner = 0;
    std::vector<AudioClip*> clips;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

namespace audio_detail {

bool DeviceOpen() { return S().open; }
// Ids start at 1, which leaves 0 to mean no owner, as Owner() returns for a channel out of range.
uint64_t NextPlayId() { return S().nextPlay++; }

void SetOwner(int channel, uint64_t id) {
    if (channel == kMusicChannel)
        S().musicOwner = id;
    else if (channel >= 0 && channel < kChannels)
        S().owners[channel] = id;
}

uint64_t Owner(int channel) {
    if (channel == kMusicChannel) return S().musicOwner;
    return channel >= 0 && channel < kChannels ? S().owners[channel] : 0;
}

void AddClip(AudioClip* clip) { S().clips.push_back(clip); }
// Shutdown calls through these raw pointers, so a clip must be removed before it is destroyed.
void RemoveClip(AudioClip* clip) { std::erase(S().clips, clip); }

}  // namespace audio_detail

// True only when a device was opened; on false the game can run on silently. Calling it again
// shuts the earlier session down first.
bool Audio::Init(bool headless) {
    State& s = S();
    if (s.initialized) Shutdown();
    s.initialized = true;
    s.paused = false;
    s.pausedTotal = 0;
    if (headless) {
        Log::Info("audio: headless, silent");
        return false;
    }
    std::string why;
    if (!audio_detail::LoadMixer(why)) {
        Log::Warning("audio: no SDL_mixer (" + why + "); sound is off");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio system (") + SDL_GetError() + "); sound is off");
        return false;
    }
    // A missing Ogg decoder only warns; the device is still opened.
    if ((Mixer().Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("audio: no Ogg decoder (") + Mix_GetError() + ")");
    if (Mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("audio: no audio device (") + Mix_GetError() + "); sound is off");
        Mixer().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mixer().AllocateChannels(kChannels);
    s.open = true;
    return true;
}

void Audio::Shutdown() {
    State& s = S();
    if (s.open) {
        // Channel -1 means all of them. Playback stops before the clips free the data it reads.
        Mixer().HaltChannel(-1);
        Mixer().HaltMusic();
        // Decoded data goes before the decoders are unloaded.
        for (AudioClip* c : s.clips) c->ReleaseDecoded();
        Mixer().CloseAudio();
        Mixer().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.initialized = false;
    s.paused = false;
    // nextPlay is not reset, so ids from before a restart never match a new owner.
    std::fill(std::begin(s.owners), std::end(s.owners), 0);
    s.musicOwner = 0;
}

bool Audio::IsSilent() { return !S().open; }

void Audio::SetMasterVolume(float v) { S().master = std::clamp(v, 0.0f, 1.0f); }
float Audio::MasterVolume() { return S().master; }

void Audio::SetPaused(bool paused) {
    State& s = S();
    // A repeated pause would otherwise move pausedAt forward and count too little paused time.
    if (paused == s.paused) return;
    s.paused = paused;
    double now = Time::unscaledTimeAsDouble;
    if (paused)
        s.pausedAt = now;
    else
        s.pausedTotal += now - s.pausedAt;
    if (s.open) {
        if (paused) {
            Mixer().Pause(-1);
            Mixer().PauseMusic();
        } else {
            Mixer().Resume(-1);
            Mixer().ResumeMusic();
        }
    }
}

bool Audio::Paused() { return S().paused; }

// Paused at 10 and resumed at 14, pausedTotal is 4: the clock stands at 10 meanwhile and reads 16
// at time 20.
double Audio::Clock() {
    const State& s = S();
    double now = s.paused ? s.pausedAt : Time::unscaledTimeAsDouble;
    return now - s.pausedTotal;
}

}  // namespace engine
