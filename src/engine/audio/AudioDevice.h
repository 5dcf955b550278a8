// Shared state of the audio module's files (not for game code).
#pragma once
#include <cstdint>

namespace engine {
class AudioClip;
}

namespace engine::audio_detail {

constexpr int kMusicChannel = -2;

bool DeviceOpen();
uint64_t NextPlayId();
// Which play owns a mixer channel (channels are reused by later plays).
void SetOwner(int channel, uint64_t playId);
uint64_t Owner(int channel);
void AddClip(AudioClip* clip);
void RemoveClip(AudioClip* clip);

}  // namespace engine::audio_detail
