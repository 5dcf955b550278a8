// Sounds and music the game plays: the formats SDL_mixer loads, levels that
// neither clip nor vanish, no clicks at the ends, music loops that join cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include <SDL.h>
#include <SDL_mixer.h>

#include "Readers.h"

using namespace content_ui;

namespace {

const char* const kSounds[] = {"button_click", "win", "complete_element", "number_fly", "daily_jingle",
                               "level_complete", "gift"};
const char* const kTracks[] = {"MainMusic1", "MainMusic2", "MainMusic3"};

// Root mean square over the half-open range [from, to). An empty range gives 0 instead of dividing
// by zero.
double rmsOf(const std::vector<float>& x, size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += double(x[i]) * x[i];
    return to > from ? std::sqrt(s / double(to - from)) : 0.0;
}

struct Music {
    Pcm pcm;
    double rmsDb = 0, peakDb = 0;
};

// Decodes a track on first use and keeps it, since several tests look at the same long files. The
// returned reference stays valid because std::map does not move its entries when others are added.
// A failed read is cached too, so its error is reported only once.
const Music& music(const std::string& name) {
    static std::map<std::string, Music> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Music m;
    std::string err;
    EXPECT_TRUE(readOgg(assetPath("music/" + name + ".ogg"), m.pcm, err)) << name << ": " << err;
    double sum = 0, pk = 0;
    size_t n = 0;
    for (const auto& ch : m.pcm.ch)
        for (float v : ch) {
            // Samples of both channels go into one sum, so the level describes the track as a
            // whole.
            sum += double(v) * v;
            pk = std::max(pk, double(std::fabs(v)));
            ++n;
        }
    m.rmsDb = dBFS(n ? std::sqrt(sum / double(n)) : 0.0);
    m.peakDb = dBFS(pk);
    return cache.emplace(name, std::move(m)).first->second;
}

}  // namespace

TEST(Sounds, AreShortMonoPcmWavsAtUsableLevels) {
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        Wav w;
        std::string err;
        ASSERT_TRUE(readWav(assetPath(std::string("sounds/") + name + ".wav"), w, err)) << err;
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        double seconds = double(w.samples.size()) / 44100.0;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 4.0);
        int pk = 0;
        double sum = 0;
        for (int16_t s : w.samples) {
            pk = std::max(pk, std::abs(int(s)));
            sum += double(s) * s;
        }
        // Dividing by 32768 maps 16-bit samples to full scale. The upper peak limit of -1 dB is
        // then a sample value of about 29204.
        double peakDb = dBFS(pk / 32768.0), rmsDb = dBFS(std::sqrt(sum / double(w.samples.size())) / 32768.0);
        EXPECT_LE(peakDb, -1.0) << "too hot, risks clipping when sounds overlap";
        EXPECT_GE(peakDb, -9.0) << "too quiet next to the others";
        EXPECT_GE(rmsDb, -30.0);
        // Silence at both ends: a sound that starts or stops on a large value clicks.
        EXPECT_LT(std::abs(int(w.samples.front())), 330);
        // 330 is about 1% of full scale, or roughly -40 dB.
        EXPECT_LT(std::abs(int(w.samples.back())), 330);
        // Feedback has to be immediate: something audible within the first 30 ms.
        int early = 0;
        // 1323 samples are 30 ms at 44100 Hz; the minimum guards sounds shorter than that.
        for (size_t i = 0; i < std::min<size_t>(w.samples.size(), 1323); ++i)
            early = std::max(early, std::abs(int(w.samples[i])));
        // -30 dB means some sample in that window has to exceed about 1036.
        EXPECT_GT(dBFS(early / 32768.0), -30.0) << "the sound starts late";
    }
}

TEST(Music, TracksAreStereoLoopsOfHalfAMinuteToAMinute) {
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        const Music& m = music(name);
        ASSERT_EQ(m.pcm.channels, 2);
        ASSERT_EQ(m.pcm.rate, 44100);
        double seconds = double(m.pcm.frames()) / 44100.0;
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 60.0);
    }
}

TEST(Music, LevelsAreNormalisedToOneLoudnessWithoutClipping) {
    std::vector<double> levels;
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        const Music& m = music(name);
        EXPECT_LE(m.peakDb, -1.0);
        EXPECT_GE(m.rmsDb, -21.0);
        EXPECT_LE(m.rmsDb, -17.0);
        levels.push_back(m.rmsDb);
    }
    // The band above is 4 dB wide, so two tracks could both pass and still sound uneven; this
    // holds the spread below 1 dB.
    auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LT(*hi - *lo, 1.0) << "tracks differ in loudness";
}

TEST(Music, LoopSeamIsNeitherAJumpNorAGap) {
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        const Music& m = music(name);
        size_t n = m.pcm.frames();
        // More than one second of audio makes n - 1 a usable step count and leaves room for the
        // windows measured at both ends.
        ASSERT_GT(n, 44100u);
        for (const auto& x : m.pcm.ch) {
            // The step from the last sample to the first must look like any other step.
            std::vector<double> steps(n - 1);
            for (size_t i = 0; i + 1 < n; ++i) steps[i] = std::fabs(double(x[i + 1]) - x[i]);
            // Finds the 99.9th percentile step without a full sort. A 30-second track has
            // 1,322,999 steps and the index is 1,321,676, so about 1,322 steps rank above it.
            // Using this instead of the maximum keeps a few sharp attacks from excusing a click at
            // the seam.
            std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
            double p999 = steps[steps.size() * 999 / 1000];
            double seam = std::fabs(double(x[0]) - x[n - 1]);
            // The 1e-3 floor keeps very smooth music, whose usual steps are tiny, from failing on
            // an inaudible seam.
            EXPECT_LE(seam, std::max(p999, 1e-3)) << "click at the loop point";
            // No fade at either end: the music plays through the join.
            const size_t w = 4410;
            double whole = rmsOf(x, 0, n);
            // Compares the last tenth of a second with the whole channel; a quarter of its level
            // is about 12 dB lower.
            EXPECT_GT(rmsOf(x, n - w, n), whole * 0.25) << "the end fades out";
            EXPECT_GT(rmsOf(x, 0, w), whole * 0.25) << "the start fades in";
        }
    }
}

// The game plays these through SDL_mixer: it must accept every file as it is.
TEST(MixerLoad, EverySoundAndTrackLoadsInSdlMixer) {
    // Has to be set before SDL_Init, which picks the driver. The dummy driver lets the test run on
    // machines without a sound device.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Mix_Init returns the set of decoders available, so the Ogg bit is tested rather than the
    // whole value.
    ASSERT_NE(Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG, 0) << Mix_GetError();
    // The device must be open before loading, because Mix_LoadWAV converts each sound to the
    // device's format.
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    for (const char* name : kSounds) {
        Mix_Chunk* c = Mix_LoadWAV(assetPath(std::string("sounds/") + name + ".wav").c_str());
        EXPECT_NE(c, nullptr) << name << ": " << Mix_GetError();
        if (c) Mix_FreeChunk(c);
    }
    for (const char* name : kTracks) {
        Mix_Music* m = Mix_LoadMUS(assetPath(std::string("music/") + name + ".ogg").c_str());
        EXPECT_NE(m, nullptr) << name << ": " << Mix_GetError();
        if (m) Mix_FreeMusic(m);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}
