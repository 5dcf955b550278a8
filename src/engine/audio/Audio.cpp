/*
 * Holds the process-wide audio state and opens and closes the SDL mixer. Init brings up the audio
 * system, the decoders and the device in that order and undoes the earlier steps when the device
 * fails; the open flag then decides whether sources use mixer channels or plain bookkeeping.
 * Sources draw a play id per sound and record it as the owner of its channel, while clips register
 * themselves so that Shutdown can free their decoded data.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int kChannels = 32;

struct State {
    bool initialized = false;
    bool open = false;
    bool paused = false;
    float master = 1;
    double pausedTotal = 0;
    double pausedAt = 0;
    // Starts at 1 because owner 0 means that no play holds the channel.
    uint64_t nextPlay = 1;
    uint64_t owners[kChannels] = {};
    uint64_t musicOwner = 0;
    // Not owned: AudioClip::Load adds each clip and its destructor removes it.
    std::vector<AudioClip*> clips;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

namespace audio_detail {

bool DeviceOpen() { return S().open; }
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
void RemoveClip(AudioClip* clip) { std::erase(S().clips, clip); }

}  // namespace audio_detail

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio system (") + SDL_GetError() + "); sound is off");
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("audio: no Ogg decoder (") + Mix_GetError() + ")");
    // 1024 sample frames at 44100 Hz make a buffer of about 23 ms.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("audio: no audio device (") + Mix_GetError() + "); sound is off");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.open = true;
    return true;
}

void Audio::Shutdown() {
    State& s = S();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Decoded data goes before the decoders are unloaded.
        for (AudioClip* c : s.clips) c->ReleaseDecoded();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.initialized = false;
    s.paused = false;
    // Voices from before the shutdown keep their nonzero ids, so with owners at 0 they count as
    // ended and stopping them halts nothing.
    std::fill(std::begin(s.owners), std::end(s.owners), 0);
    s.musicOwner = 0;
}

bool Audio::IsSilent() { return !S().open; }

void Audio::SetMasterVolume(float v) { S().master = std::clamp(v, 0.0f, 1.0f); }
float Audio::MasterVolume() { return S().master; }

void Audio::SetPaused(bool paused) {
    State& s = S();
    // A repeated pause would move pausedAt forward, and a repeated resume would add the same pause
    // twice.
    if (paused == s.paused) return;
    s.paused = paused;
    double now = static_cast<double>(Time::unscaledTime);
    if (paused)
        s.pausedAt = now;
    else
        s.pausedTotal += now - s.pausedAt;
    if (s.open) {
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }
}

bool Audio::Paused() { return S().paused; }

// Unscaled time minus all pauses, frozen at pausedAt during one. Paused at 10 and resumed at 14,
// it reads 10 throughout the pause and 16 at time 20.
double Audio::Clock() {
    const State& s = S();
    double now = s.paused ? s.pausedAt : static_cast<double>(Time::unscaledTime);
    return now - s.pausedTotal;
}

}  // namespace engine
