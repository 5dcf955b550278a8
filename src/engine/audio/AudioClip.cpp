/*
 * Works out a clip's length, rate and channel count from the bytes of a WAV or Ogg file, then
 * hands the samples to SDL_mixer if a device is open. AudioClip::Load reads the file, has
 * ReadAudioInfo choose a parser, registers the clip with the audio module and decodes it. Without
 * a device decoding waits: Chunk() or Music() does it from the stored path on a later request.
 * ReleaseDecoded() drops only the decoded data, so the same path can fill it again.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerLib.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace engine {

using audio_detail::Mixer;

namespace {

uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Built byte by byte, so neither alignment nor the host's byte order matters: 44 AC 00 00 gives
// 0xAC44 = 44100.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const unsigned char* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }

// Walks the chunks in whatever order they come, skipping unknown ones, and stops once format and
// data are both found. The caller has already checked the 12 header bytes.
bool ReadWav(const unsigned char* d, size_t size, AudioInfo& out, std::string& error) {
    bool haveFmt = false, haveData = false;
    uint32_t byteRate = 0;
    uint64_t dataLen = 0;
    size_t pos = 12;
    while (pos + 8 <= size && !(haveFmt && haveData)) {
        uint32_t len = Le32(d + pos + 4);
        size_t body = pos + 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (len < 16 || body + 16 > size) {
                error = "WAV format chunk is cut short";
                return false;
            }
            out.channels = Le16(d + body + 2);
            out.frequency = static_cast<int>(Le32(d + body + 4));
            byteRate = Le32(d + body + 8);
            haveFmt = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            dataLen = std::min<uint64_t>(len, size - body);  // a cut file plays what it has
            haveData = true;
        }
        // Chunks are padded to an even size: a 5-byte body at 20 puts the next chunk at 26.
        pos = body + static_cast<size_t>(len) + (len & 1);
        // Where size_t has 32 bits a huge len can wrap pos round; going on would read earlier
        // bytes again.
        if (pos < body) break;  // overflow
    }
    if (!haveFmt || !haveData) {
        error = "WAV file without format or data chunk";
        return false;
    }
    if (byteRate == 0 || out.channels == 0 || out.frequency == 0) {
        error = "WAV format chunk has zero rate or channels";
        return false;
    }
    // Data bytes over bytes per second: 88200 bytes at a byte rate of 176400 last 0.5 s.
    out.seconds = static_cast<float>(static_cast<double>(dataLen) / byteRate);
    return true;
}

// Takes rate and channels from the first packet, and the length from the last page of the same
// stream that has a sample count.
bool ReadOgg(const unsigned char* d, size_t size, AudioInfo& out, std::string& error) {
    if (size < 28) {
        error = "Ogg file is cut short";
        return false;
    }
    // A file may hold several streams; the serial number lets the search below ignore pages of the
    // others.
    uint32_t serial = Le32(d + 14);
    size_t nsegs = d[26];
    // A page header is 27 bytes plus one byte per segment, so with one segment the first packet
    // starts at 28.
    size_t packet = 27 + nsegs;
    if (packet + 19 > size) {
        error = "Ogg file is cut short";
        return false;
    }
    const unsigned char* p = d + packet;
    double rate;
    uint64_t skip = 0;
    if (p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        out.channels = p[11];
        out.frequency = static_cast<int>(Le32(p + 12));
        rate = out.frequency;
    } else if (std::memcmp(p, "OpusHead", 8) == 0) {
        out.channels = p[9];
        // Opus counts these priming samples in its page positions though they are not heard, so
        // they come off the length.
        skip = Le16(p + 10);
        // Opus positions count at 48 kHz whatever the rate of the source material.
        out.frequency = 48000;
        rate = 48000;
    } else {
        error = "Ogg file is neither Vorbis nor Opus";
        return false;
    }
    if (rate <= 0 || out.channels == 0) {
        error = "Ogg header has zero rate or channels";
        return false;
    }
    // The last page of the stream carries the total sample count.
    for (size_t pos = size - 27;; --pos) {
        // The search runs backwards from the last offset where a 27-byte header fits, so the first
        // match is the latest page.
        if (std::memcmp(d + pos, "OggS", 4) == 0 && Le32(d + pos + 14) == serial) {
            uint64_t granule = Le64(d + pos + 6);
            // All ones means that no packet ends on this page, so an earlier page must give the
            // count.
            if (granule != ~uint64_t{0}) {
                // With granule 96312 and skip 312, 96000 / 48000 gives 2 s. A granule below skip
                // gives 0 instead of wrapping round.
                out.seconds = static_cast<float>((granule > skip ? granule - skip : 0) / rate);
                return true;
            }
        }
        if (pos == 0) break;
    }
    error = "Ogg file has no page with a sample count";
    return false;
}

}  // namespace

// Goes by the leading bytes, not the file extension. On failure out may be partly filled, so use
// it only after true.
bool ReadAudioInfo(const unsigned char* data, size_t size, AudioInfo& out, std::string& error) {
    out = {};
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        return ReadWav(data, size, out, error);
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return ReadOgg(data, size, out, error);
    error = "not a WAV or Ogg file";
    return false;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, bool stream) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadFile(path, bytes, &error)) {
        Log::Error("audio clip " + path + ": " + error);
        return nullptr;
    }
    AudioInfo info;
    if (!ReadAudioInfo(bytes.data(), bytes.size(), info, error)) {
        Log::Error("audio clip " + path + ": " + error);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path_ = path;
    clip->name = std::filesystem::path(path).stem().string();
    clip->length_ = info.seconds;
    clip->frequency_ = info.frequency;
    clip->channels_ = info.channels;
    clip->stream_ = stream;
    // Registered before decoding: if a return below gives up, the clip's destructor takes it off
    // again.
    audio_detail::AddClip(clip.get());
    if (audio_detail::DeviceOpen()) {
        if (stream) {
            if (!clip->Music()) return nullptr;
        } else {
            // The memory is not copied by the RWops, so bytes must outlive this call; the final 1
            // lets the mixer close the RWops.
            clip->chunk_ = Mixer().LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            if (!clip->chunk_) {
                Log::Error("audio clip " + path + ": " + Mix_GetError());
                return nullptr;
            }
        }
    }
    return clip;
}

AudioClip::~AudioClip() {
    ReleaseDecoded();
    audio_detail::RemoveClip(this);
}

// Gives nullptr for a streamed clip. A failed decode is remembered, so a broken file is logged
// once and not tried at each play.
Mix_Chunk* AudioClip::Chunk() {
    if (!chunk_ && !stream_ && !decodeFailed_ && audio_detail::DeviceOpen()) {
        chunk_ = Mixer().LoadWAV(path_.c_str());
        if (!chunk_) {
            decodeFailed_ = true;
            Log::Error("audio clip " + path_ + ": " + Mix_GetError());
        }
    }
    return chunk_;
}

Mix_Music* AudioClip::Music() {
    if (!music_ && stream_ && !decodeFailed_ && audio_detail::DeviceOpen()) {
        music_ = Mixer().LoadMUS(path_.c_str());
        if (!music_) {
            decodeFailed_ = true;
            Log::Error("audio clip " + path_ + ": " + Mix_GetError());
        }
    }
    return music_;
}

// The null checks also keep a silent run from calling mixer functions that were never bound.
void AudioClip::ReleaseDecoded() {
    if (chunk_) Mixer().FreeChunk(chunk_);
    if (music_) Mixer().FreeMusic(music_);
    chunk_ = nullptr;
    music_ = nullptr;
}

}  // namespace engine
