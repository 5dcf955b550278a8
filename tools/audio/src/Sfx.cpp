// Short interface sounds: soft, bright and rounded, never a bare square edge.
#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "Tracks.h"

namespace audio {

namespace {

// Mixes single notes into one fixed-length mono buffer, at a start time in seconds and a gain. All
// notes share one random generator passed by reference, so adding or reordering calls can change
// the random numbers that later notes get. Each sound seeds its own generator, which keeps an edit
// to one sound from altering the others.
struct Builder {
    Mono x;
    Rng rng;
    Builder(double seconds, uint64_t seed) : x(size_t(seconds * kRate), 0.0), rng(seed) {}
    void add(const Mono& s, double at, double gain) { mixInto(x, s, long(std::lround(at * kRate)), gain, false); }
    void note(Mono (*inst)(double, double, double, Rng&), const char* name, double at, double len, double gain) {
        add(inst(midiToHz(noteToMidi(name)), len, 1.0, rng), at, gain);
    }
};

// A little room around the dry sound, then a fade to silence at the end.
Mono finish(Mono x, double wet, double room, double fadeSeconds = 0.4) {
    // The output takes the reverb's length, so the dry signal is read only while it lasts and
    // counts as zero in the tail. The two reverb channels are averaged to mono before the wet
    // gain.
    Stereo r = reverbOnce(x, room, 0.5, 0.0, size_t(0.05 * kRate));
    Mono out(r.size(), 0.0);
    for (size_t i = 0; i < out.size(); ++i) out[i] = (i < x.size() ? x[i] : 0.0) + wet * 0.5 * (r.l[i] + r.r[i]);
    // Capping the fade at half the length keeps out.size() - fade from wrapping below zero on a
    // very short sound.
    size_t fade = std::min(out.size() / 2, size_t(fadeSeconds * kRate));
    for (size_t i = 0; i < fade; ++i) {
        // Half a cosine takes the gain from 1 towards 0. With a fade of 4 samples the gains are 1,
        // 0.85, 0.5 and 0.15.
        double t = double(i) / double(fade);
        out[out.size() - fade + i] *= 0.5 + 0.5 * std::cos(kPi * t);
    }
    return out;
}

Mono click() {
    // A rounded "bloop": a sine that rises quickly and dies away, with a faint tick on top.
    Mono x(size_t(0.09 * kRate), 0.0);
    double ph = 0, ph2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        double t = double(i) / kRate;
        // The pitch starts at 520 Hz and settles towards 940 Hz. After 12 ms it has covered about
        // 63% of the way, so it is near 785 Hz.
        double f = 520 + 420 * (1 - std::exp(-t / 0.012));
        // The phase is summed step by step because the frequency changes. Computing sin(2 * pi * f
        // * t) from the current f would bend the pitch wrongly.
        ph += 2 * kPi * f / kRate;
        ph2 += 2 * kPi * 2600 / kRate;
        // A 1.5 ms attack avoids a click at the first sample, and the 22 ms decay leaves under 2%
        // of the level at the end of the buffer.
        double env = (1 - std::exp(-t / 0.0015)) * std::exp(-t / 0.022);
        x[i] = env * (std::sin(ph) + 0.12 * std::sin(2 * ph)) + 0.08 * std::sin(ph2) * (env / (1 + t)) * std::exp(-t / 0.004);
    }
    return finish(x, 0.15, 0.3, 0.05);
}

Mono win() {
    Builder b(2.3, 0xC0FFEE01);
    const char* up[] = {"C5", "E5", "G5", "C6", "E6"};
    // Notes start 85 ms apart, the last at 0.34 s, so the run is over before the chord enters at
    // 0.45 s.
    for (int i = 0; i < 5; ++i) {
        b.note(pluck, up[i], i * 0.085, 0.2, 0.5);
        b.note(bell, up[i], i * 0.085, 0.2, 0.3);
    }
    for (const char* n : {"C5", "E5", "G5", "C6"}) b.note(bell, n, 0.45, 1.2, 0.22);
    b.note(pluck, "C4", 0.45, 1.0, 0.35);
    const char* sparkle[] = {"G7", "E7", "C7", "A6", "D7", "G7"};
    for (int i = 0; i < 6; ++i) b.note(bell, sparkle[i], 0.5 + i * 0.07, 0.1, 0.06);
    return finish(b.x, 0.35, 0.6);
}

Mono completeElement() {
    Builder b(1.9, 0xC0FFEE02);
    const char* gliss[] = {"G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7"};
    // The gain drops from 0.28 to 0.175 over the eight notes. The last one starts at 0.315 s, just
    // ahead of the closing bells at 0.38 s.
    for (int i = 0; i < 8; ++i) b.note(bell, gliss[i], i * 0.045, 0.1, 0.28 - i * 0.015);
    for (const char* n : {"C5", "G5", "E6"}) b.add(pad(midiToHz(noteToMidi(n)), 0.35, 1.0, b.rng), 0.0, 0.18);
    b.note(bell, "C6", 0.38, 0.6, 0.25);
    b.note(bell, "E6", 0.38, 0.6, 0.18);
    return finish(b.x, 0.4, 0.6);
}

Mono numberFly() {
    // A soft whoosh upwards: band-passed noise sweeping up with a gliding sine inside it.
    Mono x(size_t(0.55 * kRate), 0.0);
    Rng rng(0xC0FFEE03);
    BandPass bp1, bp2;
    double ph = 0, lp = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        double t = double(i) / kRate, u = t / 0.55;
        // The sine reaches its top, 0.8 * 0.625 = 0.5 of pi, exactly where the decay takes over at
        // 1, so the two halves join without a step. Change 0.8 and 0.625 together.
        double env = u < 0.625 ? std::sin(kPi * 0.8 * u) : std::sin(kPi * 0.5) * std::exp(-(u - 0.625) * 7);
        // An exponential sweep rises evenly to the ear: 600 Hz at the start, about 1407 Hz halfway
        // and 3300 Hz at the end.
        double fc = 600 * std::pow(5.5, u);
        double noise = bp2.process(bp1.process(rng.bipolar(), fc, 1.8), fc, 1.8);
        lp += 0.35 * (noise - lp);  // keeps the hiss out of the top octaves
        double f = 480 + 900 * u * u;
        ph += 2 * kPi * f / kRate;
        double tone = std::min(1.0, t / 0.006) * std::exp(-u * 1.5);
        x[i] = env * 5.0 * lp + 0.3 * tone * std::sin(ph);
    }
    return finish(x, 0.25, 0.4, 0.12);
}

Mono dailyJingle() {
    Builder b(2.5, 0xC0FFEE04);
    const std::pair<const char*, double> mel[] = {{"G5", 0.0}, {"C6", 0.12}, {"E6", 0.24}, {"D6", 0.42}, {"G6", 0.6}};
    for (auto [n, t] : mel) {
        // marimba is called here without a length, so it does not fit the function pointer that
        // note() takes and goes through add() instead.
        b.add(marimba(midiToHz(noteToMidi(n)), 1.0, b.rng), t, 0.5);
        b.note(pluck, n, t, 0.15, 0.18);
    }
    for (const char* n : {"C6", "E6", "G6"}) b.note(bell, n, 0.8, 1.0, 0.2);
    b.note(pluck, "C4", 0.8, 1.0, 0.35);
    b.note(pluck, "G4", 0.8, 1.0, 0.2);
    return finish(b.x, 0.3, 0.6);
}

Mono levelComplete() {
    Builder b(3.6, 0xC0FFEE05);
    const double t3 = 0.16;
    // Three short hits start at 0, 0.16 and 0.32 s. The held chord lands on the fourth beat, 3 *
    // t3 = 0.48 s, and everything after it is timed from there.
    for (int i = 0; i < 3; ++i) {
        b.note(brass, "G4", i * t3, 0.11, 0.32);
        b.note(brass, "D4", i * t3, 0.11, 0.16);
    }
    for (const char* n : {"C4", "E4", "G4", "C5"}) b.note(brass, n, 3 * t3, 1.4, 0.2);
    b.note(bass, "C3", 3 * t3, 1.5, 0.4);
    const char* gliss[] = {"C6", "D6", "E6", "G6", "A6", "C7", "E7"};
    for (int i = 0; i < 7; ++i) b.note(bell, gliss[i], 3 * t3 + 0.05 + i * 0.05, 0.1, 0.16);
    for (const char* n : {"C6", "E6", "G6"}) b.note(bell, n, 3 * t3 + 0.45, 1.2, 0.14);
    return finish(b.x, 0.35, 0.7);
}

Mono gift() {
    Builder b(2.3, 0xC0FFEE06);
    b.note(pluck, "G5", 0.0, 0.12, 0.45);
    b.note(bell, "G5", 0.0, 0.12, 0.2);
    for (const char* n : {"C6", "E6", "G6"}) {
        b.note(pluck, n, 0.14, 0.8, 0.3);
        b.note(bell, n, 0.14, 0.8, 0.18);
    }
    b.note(pluck, "C5", 0.14, 0.8, 0.3);
    // Shimmer: quick alternating high notes fading out.
    for (int i = 0; i < 10; ++i) b.note(bell, i % 2 ? "E7" : "C7", 0.25 + i * 0.06, 0.05, 0.07 * (1.0 - i * 0.08));
    return finish(b.x, 0.35, 0.6);
}

}  // namespace

// Every call renders all the sounds again. Gains inside the builders only set the balance within
// one sound, since main rescales each result to the peak given here.
std::vector<Sound> renderSounds() {
    return {
        {"button_click", click(), -6.0},
        {"win", win(), -3.0},
        {"complete_element", completeElement(), -4.0},
        {"number_fly", numberFly(), -6.0},
        {"daily_jingle", dailyJingle(), -3.0},
        {"level_complete", levelComplete(), -3.0},
        {"gift", gift(), -3.0},
    };
}

}  // namespace audio
