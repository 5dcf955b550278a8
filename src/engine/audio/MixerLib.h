// SDL_mixer's functions, opened when the audio device is first opened (not
// for game code). Linked to the binary, SDL_mixer and the decoders and MIDI
// synthesiser it pulls in cost every start-up about 10 ms of loading, while
// a headless run never opens a device. The browser build links it.
#pragma once
#include <SDL_mixer.h>

#include <string>

namespace engine::audio_detail {

#define PR_MIXER_FUNCTIONS(X)                                                                                \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(HaltChannel) X(HaltMusic) X(Pause)     \
    X(PauseMusic) X(Resume) X(ResumeMusic) X(LoadWAV_RW) X(LoadWAV) X(LoadMUS) X(FreeChunk) X(FreeMusic)     \
    X(Playing) X(PlayingMusic) X(PlayChannel) X(PlayMusic) X(Volume) X(VolumeMusic)

struct MixerLib {
#define PR_MIXER_FIELD(name) decltype(&::Mix_##name) name = nullptr;
    PR_MIXER_FUNCTIONS(PR_MIXER_FIELD)
#undef PR_MIXER_FIELD
};

// Opens and binds the library once; null with the reason when it cannot.
const MixerLib* LoadMixer(std::string& why);
// The bound library: only while DeviceOpen(), which needed it.
const MixerLib& Mixer();

}  // namespace engine::audio_detail
