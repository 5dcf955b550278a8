// The three background tracks. Each is a fixed number of bars that loops:
// notes ringing past the end wrap round to the start, and the reverb and
// filter run over the loop twice, so the last sample leads into the first.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "Dsp.h"
#include "Tracks.h"

namespace audio {

namespace {

enum class Lead { Pluck, Bell, Marimba };

// A song's score and mix settings. A bar is four beats, so chords sets the length of the loop and
// the melody has to fill exactly that many beats. reverbSend applies to the melody; the other
// parts use fixed amounts in render().
struct Song {
    const char* name;
    double bpm;
    std::vector<const char*> chords;  // one per bar
    const char* melody;               // "E5:1 r:0.5 ..." durations in beats
    Lead lead;
    double leadGain;
    int arpStyle;  // 0: eighth-note marimba, 1: up-down pluck, 2: off-beat stabs
    double arpGain, padGain, bassGain;
    int bassStyle;  // 0: root + fifth, 1: whole notes, 2: walking
    double kickGain, shakerGain;
    double reverbSend, room;
    uint64_t seed;
};

// Gives the chord's notes as pitch classes 0 to 11. The added "0" lets noteToMidi parse the root:
// "Bb7" reads "Bb0" as 22, and the intervals 0, 4, 7, 10 give 10, 2, 5, 8. Octaves are lost here,
// even for the ninth of add9; place() chooses them later.
std::vector<int> chordTones(const std::string& name) {
    int root = noteToMidi(name.substr(0, (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) ? 2 : 1) + "0");
    if (root < 0) throw std::runtime_error("bad chord " + name);
    std::string q = name.substr((name.size() > 1 && (name[1] == '#' || name[1] == 'b')) ? 2 : 1);
    std::vector<int> iv;
    if (q.empty()) iv = {0, 4, 7};
    else if (q == "m") iv = {0, 3, 7};
    else if (q == "maj7") iv = {0, 4, 7, 11};
    else if (q == "m7") iv = {0, 3, 7, 10};
    else if (q == "7") iv = {0, 4, 7, 10};
    else if (q == "sus4") iv = {0, 5, 7};
    else if (q == "add9") iv = {0, 4, 7, 14};
    else throw std::runtime_error("bad chord quality " + name);
    std::vector<int> out;
    for (int i : iv) out.push_back((root + i) % 12);  // pitch classes, root first
    return out;
}

// Puts a pitch class into [lo, lo + 12).
int place(int pc, int lo) { return lo + ((pc - lo) % 12 + 12) % 12; }

struct Note {
    int midi;  // -1 for a rest
    double beats;
};

std::vector<Note> parseMelody(const std::string& s, const char* song) {
    std::vector<Note> out;
    std::istringstream in(s);
    std::string tok;
    while (in >> tok) {
        size_t c = tok.find(':');
        if (c == std::string::npos) throw std::runtime_error(std::string(song) + ": bad melody token " + tok);
        std::string n = tok.substr(0, c);
        double beats = std::stod(tok.substr(c + 1));
        int midi = n == "r" ? -1 : noteToMidi(n);
        // midi is -1 both for a rest and for a malformed name, so the name itself has to tell them
        // apart.
        if (n != "r" && midi < 0) throw std::runtime_error(std::string(song) + ": bad note " + n);
        out.push_back({midi, beats});
    }
    return out;
}

// Values follow the field order of Song. Each line of a melody string is one bar of four beats,
// matching one chord; keep it so when editing, as render() checks just the total.
const Song kSongs[] = {
    {"MainMusic1",
     92,
     {"C", "Am", "F", "G", "C", "Am", "F", "G", "F", "G", "Em", "Am", "Dm", "G", "C", "G"},
     "E5:1 D5:0.5 E5:0.5 G5:2 "
     "A5:1 G5:0.5 E5:0.5 C5:2 "
     "F5:1 A5:1 G5:0.5 F5:0.5 E5:1 "
     "D5:3 r:1 "
     "E5:1 D5:0.5 E5:0.5 G5:1 C6:1 "
     "B5:1 A5:0.5 G5:0.5 E5:2 "
     "F5:1 A5:0.5 C6:0.5 D6:1 C6:1 "
     "G5:3 r:1 "
     "A5:1.5 G5:0.5 F5:1 A5:1 "
     "G5:1.5 F5:0.5 E5:1 D5:1 "
     "E5:1 G5:1 B5:1 G5:1 "
     "A5:3 r:1 "
     "F5:1 E5:0.5 D5:0.5 F5:1 A5:1 "
     "G5:1 F5:0.5 E5:0.5 D5:2 "
     "E5:1 G5:1 C6:2 "
     "B5:1 A5:0.5 G5:0.5 D5:1 r:1",
     Lead::Pluck, 0.55, 0, 0.2, 0.16, 0.42, 0, 0.22, 0.05, 0.3, 0.75, 0x5EED0001},
    {"MainMusic2",
     76,
     {"Fmaj7", "Am7", "Bb", "C", "Fmaj7", "Am7", "Bb", "C", "Dm7", "Am7", "Bb", "F", "Gm7", "Am7", "Bb", "C"},
     "A5:2 C6:1 A5:1 "
     "G5:2 E5:2 "
     "F5:1 G5:1 A5:1 D6:1 "
     "C6:3 r:1 "
     "A5:1 C6:1 F6:1.5 E6:0.5 "
     "E6:2 C6:1 A5:1 "
     "D6:1.5 C6:0.5 Bb5:1 A5:1 "
     "G5:3 r:1 "
     "F5:1 A5:1 D6:2 "
     "C6:1 A5:1 E5:2 "
     "F5:1 Bb5:1 D6:1 C6:1 "
     "A5:3 r:1 "
     "Bb5:1 A5:1 G5:1 D6:1 "
     "C6:2 E6:2 "
     "D6:1 C6:1 Bb5:1 A5:1 "
     "G5:2 E5:1 r:1",
     Lead::Bell, 0.42, 1, 0.16, 0.22, 0.36, 1, 0.0, 0.0, 0.45, 0.85, 0x5EED0002},
    {"MainMusic3",
     104,
     {"G", "D", "Em", "C", "G", "D", "C", "D", "Em", "C", "G", "D", "C", "D", "G", "D"},
     "B4:0.5 D5:0.5 G5:1 F#5:0.5 G5:0.5 A5:1 "
     "F#5:1 D5:1 A4:1 D5:1 "
     "E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 E5:1 "
     "G5:2 E5:1 r:1 "
     "B4:0.5 D5:0.5 G5:1 A5:0.5 B5:0.5 D6:1 "
     "C6:1 B5:0.5 A5:0.5 F#5:1 D5:1 "
     "E5:1 G5:1 C6:1 B5:0.5 A5:0.5 "
     "A5:3 r:1 "
     "G5:1 B5:1 E6:1 D6:1 "
     "C6:1 B5:0.5 A5:0.5 G5:1 E5:1 "
     "D5:1 G5:1 B5:1 A5:1 "
     "F#5:2 A5:1 r:1 "
     "E5:0.5 G5:0.5 C6:1 B5:0.5 A5:0.5 G5:1 "
     "F#5:0.5 A5:0.5 D6:1 C6:0.5 A5:0.5 F#5:1 "
     "G5:2 B5:1 D6:1 "
     "C6:1 A5:1 F#5:1 r:1",
     Lead::Marimba, 0.6, 2, 0.14, 0.14, 0.4, 2, 0.26, 0.06, 0.25, 0.7, 0x5EED0003},
};

// Builds a dry stereo mix and a mono reverb send side by side, then adds the reverb of the send to
// the dry mix and filters the sum. One generator serves notes and timing, so adding, removing or
// reordering parts changes the random values of everything rendered after them.
Stereo render(const Song& s) {
    const double beat = 60.0 / s.bpm;
    const int bars = int(s.chords.size());
    // 16 bars at 92 bpm last 64 * 60 / 92 = 41.74 s, or 1840696 samples.
    const size_t total = size_t(std::lround(bars * 4 * beat * kRate));
    Stereo dry(total);
    Mono send(total, 0.0);
    Rng rng(s.seed);
    // Shifts each start by up to 4 ms, about 176 samples, either way. A note on beat 0 can
    // therefore start before the loop, and wrapping puts its first samples at the end.
    auto at = [&](double beats) {
        // A touch of human timing so the parts breathe.
        return long(std::lround((beats * beat + rng.bipolar() * 0.004) * kRate));
    };
    // start is drawn once, so the dry sound and its reverb send stay aligned. rev scales with
    // gain, and pan does not reach the mono send.
    auto add = [&](const Mono& x, double beats, double gain, double pan, double rev) {
        long start = at(beats);
        mixPan(dry, x, start, gain, pan, true);
        mixInto(send, x, start, gain * rev, true);
    };

    // Melody.
    std::vector<Note> mel = parseMelody(s.melody, s.name);
    double pos = 0;
    for (const Note& n : mel) {
        if (n.midi >= 0) {
            double hz = midiToHz(n.midi), sec = n.beats * beat, vel = 0.9 + 0.1 * rng.uniform();
            switch (s.lead) {
                case Lead::Pluck: add(pluck(hz, sec, vel, rng), pos, s.leadGain, 0.1, s.reverbSend); break;
                case Lead::Bell:
                    add(bell(hz, sec, vel, rng), pos, s.leadGain, 0.1, s.reverbSend * 1.2);
                    // A quiet pluck an octave lower supports the bell. It draws its own timing
                    // shift, so the two do not start at exactly the same moment.
                    add(pluck(hz / 2, sec, vel, rng), pos, s.leadGain * 0.25, -0.1, s.reverbSend);
                    break;
                case Lead::Marimba:
                    add(marimba(hz, vel, rng), pos, s.leadGain, 0.1, s.reverbSend);
                    add(pluck(hz, sec, vel, rng), pos, s.leadGain * 0.22, 0.15, s.reverbSend);
                    break;
            }
        }
        // Rests advance the position too.
        pos += n.beats;
    }
    // The tolerance allows for rounding in the summed durations. A melody that is too long would
    // otherwise wrap and sound over the opening bars.
    if (std::fabs(pos - bars * 4) > 1e-9)
        throw std::runtime_error(std::string(s.name) + ": melody lasts " + std::to_string(pos) + " beats, bars need " +
                                 std::to_string(bars * 4));

    for (int bar = 0; bar < bars; ++bar) {
        std::vector<int> pcs = chordTones(s.chords[size_t(bar)]);
        double b0 = bar * 4.0;
        // Pad: the chord in close root position, root between C3 and B3.
        int padRoot = place(pcs[0], 48);
        // Each tone goes into the octave above the root: for G, padRoot is 55 and the chord
        // becomes 55, 59, 62. The pad's 1.4 s release runs into the next bar and softens the chord
        // change.
        for (int pc : pcs) add(pad(midiToHz(place(pc, padRoot)), 4 * beat, 1.0, rng), b0, s.padGain, 0.0, 0.6);
        // Arpeggio tones above the pad.
        std::vector<int> arp;
        for (int pc : pcs) arp.push_back(place(pc, 64));
        std::sort(arp.begin(), arp.end());
        // Adds the lowest tone an octave up. C gives 64, 67, 72 and then 76, so a triad has the
        // four tones that pattern index 3 needs; a seventh chord has five, and the patterns leave
        // out the last.
        arp.push_back(arp[0] + 12);
        if (s.arpStyle == 0) {
            static const int pat[8] = {0, 2, 1, 2, 3, 2, 1, 2};
            for (int i = 0; i < 8; ++i) {
                int m = arp[size_t(pat[i]) % arp.size()];
                add(marimba(midiToHz(m), i % 2 ? 0.75 : 1.0, rng), b0 + i * 0.5, s.arpGain, -0.35, 0.3);
            }
        } else if (s.arpStyle == 1) {
            static const int pat[8] = {0, 1, 2, 3, 2, 1, 2, 1};
            for (int i = 0; i < 8; ++i) {
                int m = arp[size_t(pat[i]) % arp.size()];
                add(pluck(midiToHz(m), 0.5 * beat, i % 2 ? 0.7 : 0.9, rng), b0 + i * 0.5, s.arpGain, -0.4, 0.5);
            }
        } else {
            // Plays the chord halfway through each beat, without the octave tone added above.
            for (int i = 0; i < 4; ++i)
                for (size_t k = 0; k + 1 < arp.size(); ++k)
                    add(pluck(midiToHz(arp[k]), 0.3 * beat, 0.8, rng), b0 + i + 0.5, s.arpGain * 0.6, -0.3, 0.3);
        }
        // Bass.
        int root = place(pcs[0], 36), fifth = place((pcs[0] + 7) % 12, 36);
        if (s.bassStyle == 0) {
            add(bass(midiToHz(root), 1.8 * beat, 1.0, rng), b0, s.bassGain, 0, 0.05);
            add(bass(midiToHz(fifth), 1.8 * beat, 0.85, rng), b0 + 2, s.bassGain, 0, 0.05);
        } else if (s.bassStyle == 1) {
            add(bass(midiToHz(root), 3.8 * beat, 1.0, rng), b0, s.bassGain, 0, 0.05);
        } else {
            // For G this walks 43, 38, 55, 38.
            const int walk[4] = {root, fifth, root + 12, fifth};
            for (int i = 0; i < 4; ++i)
                add(bass(midiToHz(walk[i]), 0.8 * beat, i == 0 ? 1.0 : 0.8, rng), b0 + i, s.bassGain, 0, 0.05);
        }
        // Soft percussion.
        if (s.kickGain > 0) {
            // The kick sends nothing to the reverb, which keeps the low end dry.
            add(kick(1.0), b0, s.kickGain, 0, 0.0);
            add(kick(0.8), b0 + 2, s.kickGain, 0, 0.0);
        }
        if (s.shakerGain > 0)
            for (int i = 0; i < 8; ++i)
                add(shaker(i % 2 ? 1.0 : 0.55, rng), b0 + i * 0.5, s.shakerGain, 0.35, 0.2);
    }

    // send already holds the note tails that wrapped round, so the reverb hears the loop as it
    // will repeat.
    Stereo wet = reverbLoop(send, s.room, 0.5, 0.8);
    Stereo out(total);
    for (size_t i = 0; i < total; ++i) {
        out.l[i] = dry.l[i] + wet.l[i];
        out.r[i] = dry.r[i] + wet.r[i];
    }
    // Filters the finished mix, reverb included; the looped mode keeps the seam smooth.
    lowpass(out.l, 9000, true);
    lowpass(out.r, 9000, true);
    return out;
}

}  // namespace

// Renders in table order. Each song has its own seed, so editing one leaves the samples of the
// others unchanged, but an exception from one of them ends the whole call.
std::vector<Track> renderMusic() {
    std::vector<Track> tracks;
    for (const Song& s : kSongs) tracks.push_back({s.name, render(s)});
    return tracks;
}

}  // namespace audio
