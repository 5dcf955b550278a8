// AudioClip: a sound loaded from a WAV or Ogg (Vorbis or Opus) file.
// The length is read from the file itself, so a clip knows its duration
// without an audio device. With a device, samples are decoded by SDL_mixer:
// whole into memory, or streamed from the file when `stream` is set (for
// music; one streamed clip plays at a time).
#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip {
public:
    // nullptr with an error logged when the file is missing, not WAV/Ogg or broken.
    static std::shared_ptr<AudioClip> Load(const std::string& path, bool stream = false);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;  // file name without folder and extension

    float Length() const { return length_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    bool Streamed() const { return stream_; }
    const std::string& Path() const { return path_; }

    // Decoded on first use while a device is open; nullptr when silent.
    Mix_Chunk* Chunk();
    Mix_Music* Music();
    // Drops the decoded data (the device is closing).
    void ReleaseDecoded();

private:
    AudioClip() = default;
    std::string path_;
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    bool stream_ = false;
    bool decodeFailed_ = false;
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
};

// Length of WAV / Ogg data in memory; false if the format is not known or
// the data is broken. Exposed for tests.
struct AudioInfo {
    float seconds = 0;
    int frequency = 0;
    int channels = 0;
};
bool ReadAudioInfo(const unsigned char* data, size_t size, AudioInfo& out, std::string& error);

}  // namespace engine
