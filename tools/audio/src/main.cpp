// audiogen: synthesises the game's sounds (WAV) and music loops (Ogg Vorbis).
//
//   audiogen --sounds assets/sounds --music assets/music
//
// Output is deterministic: the same build gives the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "Dsp.h"
#include "Tracks.h"

using namespace audio;

namespace {

// Music is levelled by its average loudness, while sounds are levelled by their peak.
constexpr double kMusicRmsDb = -19.0;
constexpr double kMusicCeilingDb = -1.5;

// Above the threshold, peaks bend smoothly towards full scale instead of clipping.
double softLimit(double v, double th) {
    double a = std::fabs(v);
    if (a <= th) return v;
    // The curve leaves the threshold with slope 1, so there is no corner, and tanh keeps the
    // result within full scale for a threshold below 1. With th = 0.708, an input of 1.0 comes out
    // near 0.93.
    double y = th + (1 - th) * std::tanh((a - th) / (1 - th));
    return v < 0 ? -y : y;
}

}  // namespace

int main(int argc, char** argv) {
    std::string soundsDir, musicDir;
    // Arguments are read in pairs of option and directory. If an option is repeated, the last one
    // wins.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--sounds") soundsDir = argv[i + 1];
        else if (k == "--music") musicDir = argv[i + 1];
        else {
            std::fprintf(stderr, "audiogen: unknown option %s\n", k.c_str());
            return 2;
        }
    }
    // Either directory may be left out, and that kind of output is then not rendered. Bad usage
    // returns 2, a failure while working returns 1.
    if (soundsDir.empty() && musicDir.empty()) {
        std::fprintf(stderr, "usage: audiogen [--sounds DIR] [--music DIR]\n");
        return 2;
    }
    try {
        std::string err;
        if (!soundsDir.empty()) {
            for (Sound& s : renderSounds()) {
                // Decibels become a linear factor, divided by the present peak. For -6 dB the
                // target is about 0.5, so a raw peak of 0.25 gives a gain near 2.
                double g = std::pow(10.0, s.peakDb / 20.0) / peak(s.samples);
                for (double& v : s.samples) v *= g;
                std::string path = soundsDir + "/" + s.name + ".wav";
                if (!writeWav(path, s.samples, err)) throw std::runtime_error(err);
                std::printf("%-18s %5.2f s  peak %6.2f dB  rms %6.2f dB\n", s.name.c_str(),
                            double(s.samples.size()) / kRate, dB(peak(s.samples)), dB(rms(s.samples)));
            }
        }
        if (!musicDir.empty()) {
            int serial = 1;
            for (Track& t : renderMusic()) {
                // Both channels are joined to measure one loudness, and a single gain is then used
                // for the two, which keeps the stereo balance. This copy is not limited, so the
                // figures taken from it describe the level before the limiter.
                Mono both(t.samples.l);
                both.insert(both.end(), t.samples.r.begin(), t.samples.r.end());
                double g = std::pow(10.0, kMusicRmsDb / 20.0) / rms(both);
                // Bending starts 1.5 dB under kMusicCeilingDb, at -3 dB or about 0.708.
                double th = std::pow(10.0, (kMusicCeilingDb - 1.5) / 20.0);
                double rawPeak = peak(both) * g;
                for (Mono* ch : {&t.samples.l, &t.samples.r})
                    for (double& v : *ch) v = softLimit(v * g, th);
                std::string path = musicDir + "/" + t.name + ".ogg";
                // The number follows the render order, so inserting a track shifts it for the
                // tracks after it and changes the value passed to writeOgg. The first failed write
                // ends the run, and files written earlier stay.
                if (!writeOgg(path, t.samples, 0.3, 0x50520000 + serial++, err)) throw std::runtime_error(err);
                Mono l = t.samples.l;
                std::printf("%-18s %5.2f s  peak %6.2f dB (before limit %6.2f)  rms %6.2f dB\n", t.name.c_str(),
                            double(t.samples.size()) / kRate, dB(std::max(peak(t.samples.l), peak(t.samples.r))),
                            dB(rawPeak), dB(rms(both) * g));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "audiogen: %s\n", e.what());
        return 1;
    }
    return 0;
}
