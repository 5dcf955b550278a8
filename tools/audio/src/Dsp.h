// Building blocks of the synthesiser: instruments that render one note,
// a reverb, filters and file writers. Everything is plain double maths with a
// seeded generator, so a run always produces the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<double>;

struct Stereo {
    Mono l, r;
    explicit Stereo(size_t n = 0) : l(n, 0.0), r(n, 0.0) {}
    size_t size() const { return l.size(); }
};

// xorshift64*: small, fast and the same everywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 0x2545F4914F6CDD1Dull;
    }
    double uniform() { return double(next() >> 11) / double(1ull << 53); }  // [0, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }                      // [-1, 1)

private:
    uint64_t s_;
};

double midiToHz(double midi);
int noteToMidi(const std::string& name);  // "C4" = 60, "F#5", "Bb3"; -1 when malformed

// Instruments: each returns the note's samples (mono, at kRate), the tail included.
Mono pluck(double hz, double seconds, double velocity, Rng& rng);
Mono bell(double hz, double seconds, double velocity, Rng& rng);
Mono marimba(double hz, double velocity, Rng& rng);
Mono pad(double hz, double seconds, double velocity, Rng& rng);
Mono bass(double hz, double seconds, double velocity, Rng& rng);
Mono brass(double hz, double seconds, double velocity, Rng& rng);
Mono kick(double velocity);
Mono shaker(double velocity, Rng& rng);

// Mixes src into dst at sample offset start; with wrap the buffer is a loop and
// samples past its end continue at its start.
void mixInto(Mono& dst, const Mono& src, long start, double gain, bool wrap);
void mixPan(Stereo& dst, const Mono& src, long start, double gain, double pan, bool wrap);

// Freeverb-style room: mono in, stereo out.
class Reverb {
public:
    Reverb(double room, double damp, double width);
    void process(double in, double& outL, double& outR);

private:
    struct Comb {
        Mono buf;
        size_t pos = 0;
        double store = 0;
    };
    struct Allpass {
        Mono buf;
        size_t pos = 0;
    };
    std::vector<Comb> combL_, combR_;
    std::vector<Allpass> apL_, apR_;
    double feedback_, damp_, width_;
};

// Applies the reverb to a looped send: the loop is run twice and the second
// pass kept, so the tail at the end carries on into the start.
Stereo reverbLoop(const Mono& send, double room, double damp, double width);
Stereo reverbOnce(const Mono& send, double room, double damp, double width, size_t tail);

// One-pole low-pass; looped version warms up on one pass first.
void lowpass(Mono& x, double hz, bool loop);
// Biquad band-pass (constant peak gain), centre may move per sample.
class BandPass {
public:
    double process(double x, double hz, double q);

private:
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double peak(const Mono& x);
double rms(const Mono& x);
double dB(double v);

bool writeWav(const std::string& path, const Mono& samples, std::string& err);
bool writeOgg(const std::string& path, const Stereo& samples, double quality, int serial, std::string& err);

}  // namespace audio
