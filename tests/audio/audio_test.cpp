/*
 * Tests the reading of WAV and Ogg headers, the loading of clips and the playback state of
 * sources. The input files are built byte by byte in memory, so each length, rate and defect is
 * known exactly. Most playback tests run on silent audio with a fixed step of 0.25 s, where time
 * moves only through Frames() and positions can be worked out by hand. The last test opens SDL's
 * dummy driver instead and waits in real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as both WAV and Ogg store their numbers: 0x1234 becomes 34 12. Put32 and Put64
// build on this, low half first.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Put64(Bytes& b, uint64_t v) {
    Put32(b, static_cast<uint32_t>(v));
    Put32(b, static_cast<uint32_t>(v >> 32));
}
// The closing zero is not written, because chunk names and codec marks are stored as bare
// characters.
void PutText(Bytes& b, const char* s) {
    while (*s) b.push_back(static_cast<uint8_t>(*s++));
}

// 16-bit PCM with a quiet square wave. cutData drops bytes off the end.
Bytes Wav(int rate, int channels, float seconds, size_t cutData = 0, uint16_t format = 1) {
    uint32_t frames = static_cast<uint32_t>(rate * seconds);
    // Two bytes a sample: one second of mono at 8000 Hz is 16000 bytes.
    uint32_t dataLen = frames * channels * 2;
    Bytes b;
    PutText(b, "RIFF");
    Put32(b, 36 + dataLen);
    PutText(b, "WAVE");
    PutText(b, "LIST");  // an extra chunk to skip
    Put32(b, 4);
    PutText(b, "abcd");
    PutText(b, "fmt ");
    Put32(b, 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * 2);
    Put16(b, channels * 2);
    Put16(b, 16);
    PutText(b, "data");
    Put32(b, dataLen);
    // The level flips every 50 samples between 0xFC00 and 0x0400, which are -1024 and 1024 as
    // signed 16-bit values.
    for (uint32_t i = 0; i < frames * channels; ++i) Put16(b, (i / 50) % 2 ? 0x0400 : 0xFC00);
    // The cut comes after the sizes are written, so the data chunk still claims its full length,
    // as in a file that was truncated.
    b.resize(b.size() - cutData);
    return b;
}

// An Ogg page: header + one segment of `body`.
void OggPage(Bytes& b, uint64_t granule, uint32_t serial, const Bytes& body) {
    PutText(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    Put64(b, granule);
    Put32(b, serial);
    Put32(b, 0);
    Put32(b, 0);  // crc (not checked)
    b.push_back(1);
    // One length byte describes the whole body, so a body must stay under 255 bytes; in Ogg, 255
    // means that the packet goes on in the next segment.
    b.push_back(static_cast<uint8_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
}

// Only the first page holds a codec header and the other bodies are zeros, so the length has to
// come from the granule positions. Vorbis counts samples at its own rate: 88200 at 44100 Hz is 2
// s. Opus counts at 48 kHz and includes the preskip: 48312 - 312 = 48000, or 1 s.
Bytes Ogg(bool opus, uint32_t rate, uint64_t lastGranule, uint16_t preskip = 0) {
    Bytes head;
    if (opus) {
        PutText(head, "OpusHead");
        head.push_back(1);
        head.push_back(2);
        Put16(head, preskip);
        Put32(head, rate);
        Put16(head, 0);
        head.push_back(0);
    } else {
        head.push_back(1);
        PutText(head, "vorbis");
        Put32(head, 0);
        head.push_back(2);
        Put32(head, rate);
        Put32(head, 0);
        Put32(head, 128000);
        Put32(head, 0);
        head.push_back(0xB8);
        head.push_back(1);
    }
    Bytes b;
    OggPage(b, 0, 77, head);
    OggPage(b, lastGranule / 2, 77, Bytes(40, 0));
    OggPage(b, lastGranule, 77, Bytes(40, 0));
    // Placed last so that a reader has to pass over it and use lastGranule from the page before.
    // Taken as a sample count, all ones would give an absurd length.
    OggPage(b, ~uint64_t{0}, 77, Bytes(10, 0));  // a page with no sample count
    return b;
}

// Gives each test a reset clock, silent audio and a folder named after the process id, so that
// test processes running side by side don't share files. Time and Audio are process-wide, so
// TearDown() has to put them back before the next test.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedDelta(0.25f);
        Audio::Init(true);
        world.MakeCurrent();
        dir = fs::temp_directory_path() / ("pr_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        Time::SetFixedDelta(0);
        Audio::Shutdown();
        fs::remove_all(dir);
    }
    // A failed write is reported here, but the path is still returned and the test goes on.
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::string path = (dir / name).string();
        EXPECT_TRUE(WriteFileAtomic(path, std::span<const uint8_t>(bytes)));
        return path;
    }
    void Frames(int n) {  // 0.25 s each
        for (int i = 0; i < n; ++i) {
            Time::BeginFrame(0.25f);
            world.RunStarts();
            world.RunUpdate();
        }
    }
    AudioSource* Source() { return GameObject::Create("src")->AddComponent<AudioSource>(); }

    World world;
    fs::path dir;
};

}  // namespace

TEST(AudioInfoTest, LengthsFromWavAndOggHeaders) {
    // "wav cut short" loses 8000 of its 16000 data bytes, so 0.5 s shows that the length follows
    // the bytes present, not the size in the header. "wav without data" loses the 16000 bytes and
    // also the 8 bytes of the data chunk's name and size. The Opus case is built with 44100 but
    // must report 48000, the rate Opus granules count in.
    struct Case {
        const char* name;
        Bytes data;
        bool ok;
        float seconds;
        int frequency, channels;
    } cases[] = {
        {"wav mono", Wav(8000, 1, 1.0f), true, 1.0f, 8000, 1},
        {"wav stereo", Wav(44100, 2, 0.5f), true, 0.5f, 44100, 2},
        {"wav cut short", Wav(8000, 1, 1.0f, 8000), true, 0.5f, 8000, 1},
        {"vorbis", Ogg(false, 44100, 88200), true, 2.0f, 44100, 2},
        {"opus", Ogg(true, 44100, 48312, 312), true, 1.0f, 48000, 2},
        {"garbage", Bytes(100, 0x5A), false, 0, 0, 0},
        {"empty", Bytes(), false, 0, 0, 0},
        {"wav without data", Wav(8000, 1, 1.0f, 8000 * 2 + 8), false, 0, 0, 0},
        {"ogg cut in the header", Ogg(false, 44100, 88200), false, 0, 0, 0},
    };
    // Works on the last entry, so the truncated Ogg case must stay at the end of the table. The 30
    // bytes left are the 28-byte page header and two bytes of the codec header.
    cases[std::size(cases) - 1].data.resize(30);
    Bytes unknownCodec = Ogg(false, 44100, 88200);
    // The fixed part of an Ogg page header takes 27 bytes and the single segment length one more,
    // so the packet begins at offset 28.
    unknownCodec[28] = 'X';  // first packet is no longer a Vorbis identification header
    for (auto& c : cases) {
        AudioInfo info;
        std::string error;
        bool ok = ReadAudioInfo(c.data.data(), c.data.size(), info, error);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << error;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        EXPECT_NEAR(info.seconds, c.seconds, 1e-4f) << c.name;
        EXPECT_EQ(info.frequency, c.frequency) << c.name;
        EXPECT_EQ(info.channels, c.channels) << c.name;
    }
    AudioInfo info;
    std::string error;
    EXPECT_FALSE(ReadAudioInfo(unknownCodec.data(), unknownCodec.size(), info, error));
}

TEST_F(AudioTest, LoadRefusesMissingAndBrokenFilesWithALogLine) {
    // Has to exist before the loads below so that it catches their log lines.
    LogCapture log;
    EXPECT_EQ(AudioClip::Load((dir / "missing.wav").string()), nullptr);
    EXPECT_TRUE(log.Contains("missing.wav"));
    std::string bad = Write("bad.ogg", Bytes(64, 1));
    EXPECT_EQ(AudioClip::Load(bad), nullptr);
    EXPECT_TRUE(log.Contains("bad.ogg: not a WAV or Ogg file"));

    auto clip = AudioClip::Load(Write("click.wav", Wav(22050, 1, 0.75f)));
    ASSERT_NE(clip, nullptr);
    // The clip's name is the file name without folder and extension.
    EXPECT_EQ(clip->name, "click");
    EXPECT_NEAR(clip->Length(), 0.75f, 1e-4f);
    EXPECT_TRUE(Audio::IsSilent());
}

TEST_F(AudioTest, SilentSourcesKeepPlayStopLoopAndOneShotBookkeepingByTime) {
    auto song = AudioClip::Load(Write("song.wav", Wav(8000, 1, 1.0f)));
    auto blip = AudioClip::Load(Write("blip.wav", Wav(8000, 1, 0.5f)));
    ASSERT_TRUE(song && blip);
    AudioSource* s = Source();
    EXPECT_FALSE(s->IsPlaying());
    s->Play();  // no clip: nothing
    EXPECT_FALSE(s->IsPlaying());

    s->clip = song;
    s->Play();
    EXPECT_EQ(s->PlayingClip(), song.get());
    Frames(3);  // 0.75 s
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->PlaybackTime(), 0.75f, 1e-4f);
    // Without a restart, the next three frames would take the position to 1.5 s, past the end of
    // the one-second clip.
    s->Play();  // restarts
    Frames(3);
    EXPECT_TRUE(s->IsPlaying());
    // Four steps of 0.25 s reach the length exactly, and that already counts as ended.
    Frames(1);  // 1.0 s after the restart
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->PlayingClip(), nullptr);

    // Looping plays on until stopped; muting does not stop it.
    s->loop = true;
    s->mute = true;
    s->Play();
    // 20 steps are 5 s, a whole number of passes through the one-second clip, so the position is
    // back at 0.
    Frames(20);
    EXPECT_EQ(s->PlayingClip(), song.get());
    EXPECT_NEAR(s->PlaybackTime(), 0.0f, 1e-4f);  // 5 whole loops
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());

    // One-shots count as playing but are not the source's clip; Stop ends them.
    s->PlayOneShot(blip, 0.5f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->PlayingClip(), nullptr);
    // Two steps make 0.5 s, the full length of blip.
    Frames(2);
    EXPECT_FALSE(s->IsPlaying());
    s->PlayOneShot(blip);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());

    // Disabling stops; playOnAwake starts `clip` when enabled again.
    s->loop = false;
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
    // Set only after the source was disabled, so that enabling it is what starts the clip.
    s->playOnAwake = true;
    s->SetEnabled(true);
    EXPECT_EQ(s->PlayingClip(), song.get());
}

TEST_F(AudioTest, PauseFreezesTheSilentClock) {
    auto song = AudioClip::Load(Write("song.wav", Wav(8000, 1, 1.0f)));
    AudioSource* s = Source();
    s->clip = song;
    s->Play();
    Frames(2);
    Audio::SetPaused(true);
    Frames(8);  // 2 s pass while paused
    Audio::SetPaused(false);
    EXPECT_TRUE(s->IsPlaying());
    // Only the two frames before the pause count. With the paused time included, the clip would
    // have ended long ago.
    EXPECT_NEAR(s->PlaybackTime(), 0.5f, 1e-4f);
    Frames(2);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, ASourcePausedAloneHoldsItsPlaceWhileTheClockRuns) {
    auto song = AudioClip::Load(Write("song.wav", Wav(8000, 1, 1.0f)));
    AudioSource* s = Source();
    s->clip = song;
    s->Play();
    Frames(2);  // 0.5 s in
    s->Pause();
    Frames(8);  // 2 s while held
    // A held source still counts as playing, so IsPlaying() can't be used to tell that it is
    // paused.
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->PlaybackTime(), 0.5f, 1e-4f);
    // The whole app paused and resumed meanwhile: still held.
    Audio::SetPaused(true);
    // Resuming the whole app must not release a source that was paused by itself; the position has
    // to stay at 0.5 s through the next frame.
    Audio::SetPaused(false);
    Frames(1);
    EXPECT_NEAR(s->PlaybackTime(), 0.5f, 1e-4f);
    s->UnPause();
    Frames(1);
    EXPECT_NEAR(s->PlaybackTime(), 0.75f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());  // the rest of the second, then the end
}

TEST_F(AudioTest, RealMixerPathOnTheDummyDevice) {
    // The fixture has already started silent audio, so it is shut down before Init() is called for
    // a real device.
    Audio::Shutdown();
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv() call below may invalidate the pointer from getenv(). After that,
    // old only tells whether the variable was set.
    std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    bool open = Audio::Init(false);
    if (old)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    // The environment is restored above this line, so a skipped test leaves it unchanged for the
    // tests that follow.
    if (!open) GTEST_SKIP() << "no dummy audio driver";
    EXPECT_FALSE(Audio::IsSilent());

    auto blip = AudioClip::Load(Write("blip.wav", Wav(44100, 2, 0.1f)));
    // With true as the second argument the clip is expected to offer Music(), while blip, loaded
    // without it, offers Chunk().
    auto music = AudioClip::Load(Write("music.wav", Wav(44100, 2, 0.2f)), true);
    ASSERT_TRUE(blip && music);
    EXPECT_NE(blip->Chunk(), nullptr);
    EXPECT_NE(music->Music(), nullptr);
    {
        LogCapture log;  // a header we can read but an encoding SDL cannot decode
        EXPECT_EQ(AudioClip::Load(Write("odd.wav", Wav(8000, 1, 0.1f, 0, 0x1234))), nullptr);
        EXPECT_TRUE(log.Contains("odd.wav"));
    }

    AudioSource* fx = Source();
    AudioSource* bgm = Source();
    bgm->clip = music;
    bgm->loop = true;
    bgm->Play();
    fx->PlayOneShot(blip);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(bgm->PlayingClip(), music.get());
    // The device plays in real time; the short blip ends, the looped music does not.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The limit of 5 s keeps a stuck device from hanging the test; the blip itself lasts 0.1 s.
    while (fx->IsPlaying() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(bgm->IsPlaying());
    bgm->volume = 0.5f;
    Frames(1);  // volume reaches the mixer in Update
    bgm->Stop();
    EXPECT_FALSE(bgm->IsPlaying());
}
