// Audio: the SDL_mixer device and the audio clock.
//
// Audio::Init(headless) opens the device; when headless, or when no device
// opens, audio runs silent: sources keep their play/stop/loop bookkeeping on
// a clock made of unscaled game time (so a test can ask "is the music
// playing clip X" after N frames), and nothing reaches a speaker.
// Without Init at all the same silent rules apply.
#pragma once

namespace engine {

class Audio {
public:
    // Returns true when sound is really output.
    static bool Init(bool headless);
    static void Shutdown();
    static bool IsSilent();

    // Multiplies every source's volume (0..1).
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // Pauses every voice (and the silent clock), e.g. while the app is paused.
    static void SetPaused(bool paused);
    static bool Paused();

    // Seconds on the clock the silent bookkeeping uses.
    static double Clock();
};

}  // namespace engine
