/*
 * Renders single notes as mono buffers, places them in longer mixes, adds reverb and filtering,
 * and writes WAV or Ogg Vorbis files. Most pitched instruments list their partials, have them
 * summed into one buffer, then shape the start with an attack curve and the end with a release.
 * Random phases and noise come from the caller's generator, so the order of calls decides the
 * exact samples. Mixing adds into buffers the caller has already sized. The reverb and band-pass
 * keep state between calls and must be fed samples in time order.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <vorbis/vorbisenc.h>

namespace audio {

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// "Bb3" becomes (3 + 1) * 12 + 11 - 1 = 58. The accidental is applied without wrapping, which
// keeps "Cb4" at 59, just below C4. Lower-case letters and negative octaves count as malformed.
int noteToMidi(const std::string& name) {
    if (name.size() < 2) return -1;
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int pc = base[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++pc;
        ++i;
    } else if (name[i] == 'b') {
        --pc;
        ++i;
    }
    if (i >= name.size()) return -1;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        octave = octave * 10 + (name[i] - '0');
    }
    return (octave + 1) * 12 + pc;
}

namespace {

// One decaying sine: tau is the time in seconds for its amplitude to fall to 1/e, phase is in
// radians.
struct Partial {
    double hz, amp, tau, phase;
};

size_t samples(double seconds) { return size_t(std::max(0.0, seconds) * kRate); }

// Sum of exponentially decaying sines; rotating phasors keep it cheap.
Mono additive(const std::vector<Partial>& ps, size_t n) {
    Mono out(n, 0.0);
    for (const Partial& p : ps) {
        if (p.hz <= 0 || p.hz >= kRate * 0.45) continue;
        double w = 2 * kPi * p.hz / kRate;
        double cr = std::cos(w), ci = std::sin(w);
        double zr = std::cos(p.phase), zi = std::sin(p.phase);
        // A tau above 1e6 means a steady tone; instruments pass 1e9 when they shape the level
        // themselves.
        double a = p.amp, decay = p.tau > 1e6 ? 1.0 : std::exp(-1.0 / (p.tau * kRate));
        for (size_t i = 0; i < n; ++i) {
            out[i] += a * zi;
            // Turns (zr, zi) by the angle w. nr is held back because the next line still needs the
            // old zr.
            double nr = zr * cr - zi * ci;
            zi = zr * ci + zi * cr;
            zr = nr;
            a *= decay;
            // Below 1e-6 (-120 dB) the rest of this partial is inaudible.
            if (a < 1e-6) break;
        }
    }
    return out;
}

// Rises as a squared sine, with no corner at either end; halfway through the attack it is 0.5.
double smoothAttack(double t, double attack) {
    if (t >= attack) return 1.0;
    double s = std::sin(0.5 * kPi * t / attack);
    return s * s;
}

// Fades the end of a note to silence after its note-off.
void release(Mono& x, double noteOff, double tau) {
    size_t from = samples(noteOff);
    for (size_t i = from; i < x.size(); ++i) x[i] *= std::exp(-double(i - from) / (tau * kRate));
    // Last few milliseconds go to exactly zero so nothing clicks when the note ends.
    size_t fade = std::min<size_t>(x.size(), samples(0.01));
    // Counts back from the last sample, which is multiplied by 0. An empty buffer gives fade = 0
    // and skips the division.
    for (size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= double(i) / double(fade);
}

}  // namespace

// The fundamental's decay time is 1.1 s at 262 Hz and shorter for higher notes, about 0.68 s at
// 1048 Hz. The buffer ends 0.6 s after note-off or after about five decay times, whichever is
// sooner.
Mono pluck(double hz, double seconds, double velocity, Rng& rng) {
    double tau1 = 1.1 * std::pow(262.0 / hz, 0.35);
    double len = std::min(seconds + 0.6, 5 * tau1 + 0.1);
    std::vector<Partial> ps;
    double norm = 0;
    for (int n = 1; n <= 14 && n * hz < 9000; ++n) {
        double a = (std::fabs(std::sin(kPi * n * 0.21)) + 0.08) / std::pow(n, 1.15);
        norm += a;
        // Upper partials are stretched slightly sharp, by 2% at n = 10, and die sooner: n = 2 gets
        // tau1 / 1.6.
        ps.push_back({n * hz * (1 + 0.0002 * n * n), a, tau1 / (1 + 0.6 * (n - 1)), rng.uniform() * 2 * kPi});
    }
    for (Partial& p : ps) p.amp *= velocity / norm * 1.6;
    Mono x = additive(ps, samples(len));
    for (size_t i = 0; i < x.size(); ++i) x[i] *= smoothAttack(double(i) / kRate, 0.004);
    release(x, seconds, 0.18);
    return x;
}

// seconds can only lengthen the note. At 523 Hz k is 1, so a short note still gets a 7.5 s buffer,
// with its release starting at 6 s, after four decay times of the fundamental.
Mono bell(double hz, double seconds, double velocity, Rng& rng) {
    static const double ratio[] = {1.0, 2.0, 3.0, 4.16, 5.43, 6.8};
    static const double amp[] = {1.0, 0.32, 0.12, 0.09, 0.04, 0.02};
    static const double tau[] = {1.5, 0.8, 0.45, 0.28, 0.16, 0.1};
    double k = std::pow(523.0 / hz, 0.3);
    std::vector<Partial> ps;
    for (int i = 0; i < 6; ++i)
        ps.push_back({hz * ratio[i], amp[i] * velocity, tau[i] * k, rng.uniform() * 2 * kPi});
    Mono x = additive(ps, samples(std::max(seconds, 5 * 1.5 * k)));
    for (size_t i = 0; i < x.size(); ++i) x[i] *= smoothAttack(double(i) / kRate, 0.002);
    release(x, std::max(seconds, 4 * 1.5 * k), 0.2);
    return x;
}

// Takes no note length because the sound rings out by itself: at 440 Hz the buffer lasts 2.3 s and
// the release starts at 1.8 s.
Mono marimba(double hz, double velocity, Rng& rng) {
    double k = std::pow(440.0 / hz, 0.4);
    std::vector<Partial> ps{{hz, velocity, 0.45 * k, rng.uniform() * 2 * kPi},
                            {hz * 3.93, 0.25 * velocity, 0.09 * k, rng.uniform() * 2 * kPi},
                            {hz * 9.3, 0.05 * velocity, 0.03 * k, rng.uniform() * 2 * kPi}};
    Mono x = additive(ps, samples(5 * 0.45 * k + 0.05));
    for (size_t i = 0; i < x.size(); ++i) x[i] *= smoothAttack(double(i) / kRate, 0.0025);
    release(x, 4 * 0.45 * k, 0.1);
    return x;
}

Mono pad(double hz, double seconds, double velocity, Rng& rng) {
    const double attack = 0.8, rel = 1.4;
    std::vector<Partial> ps;
    double norm = 0;
    // Three copies 7 cents apart beat slowly: at 440 Hz the outer ones lie about 1.8 Hz from the
    // middle one.
    for (double cents : {-7.0, 0.0, 7.0}) {
        double f = hz * std::pow(2.0, cents / 1200.0);
        for (int n = 1; n <= 8 && n * f < 8000; ++n) {
            double a = 1.0 / std::pow(n, 1.7);
            norm += a;
            ps.push_back({n * f, a, 1e9, rng.uniform() * 2 * kPi});
        }
    }
    for (Partial& p : ps) p.amp *= velocity / norm * 2.2;
    Mono x = additive(ps, samples(seconds + rel));
    double wob = rng.uniform() * 2 * kPi;
    for (size_t i = 0; i < x.size(); ++i) {
        double t = double(i) / kRate;
        double env = smoothAttack(t, attack);
        // The raised cosine reaches 0 where the buffer ends, so release() is not needed. It
        // multiplies the attack, so a note shorter than 0.8 s starts to fade before reaching full
        // level.
        if (t > seconds) env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - seconds) / rel));
        x[i] *= env * (1.0 + 0.06 * std::sin(2 * kPi * 0.35 * t + wob));
    }
    return x;
}

// The fundamental has no decay of its own; the loop lets the note sink towards 70% of its level.
// The 0.4 s tail is five release times, enough to fall below 1%.
Mono bass(double hz, double seconds, double velocity, Rng& rng) {
    std::vector<Partial> ps{{hz, velocity, 1e9, rng.uniform() * 2 * kPi},
                            {2 * hz, 0.3 * velocity, 0.25, rng.uniform() * 2 * kPi},
                            {3 * hz, 0.1 * velocity, 0.12, rng.uniform() * 2 * kPi}};
    Mono x = additive(ps, samples(seconds + 0.4));
    for (size_t i = 0; i < x.size(); ++i) {
        double t = double(i) / kRate;
        x[i] *= smoothAttack(t, 0.008) * (0.7 + 0.3 * std::exp(-t / 0.25));
    }
    release(x, seconds, 0.08);
    return x;
}

Mono brass(double hz, double seconds, double velocity, Rng& rng) {
    std::vector<double> phase;
    int count = 0;
    for (int n = 1; n <= 12 && n * hz < 7000; ++n) {
        ++count;
        phase.push_back(rng.uniform() * 2 * kPi);
    }
    Mono x(samples(seconds + 0.5), 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        double t = double(i) / kRate;
        // Dark at the very start, opening up as the note speaks.
        double k = 0.7 + 0.8 * std::exp(-t / 0.05);
        // Each harmonic's weight shrinks by r on top of 1/n. r rises from about 0.22 to 0.5 as k
        // falls from 1.5 to 0.7, and dividing by norm keeps the weights summing to 1 meanwhile.
        double r = std::exp(-k), w = 1.0, s = 0, norm = 0;
        double vib = 1.0 + 0.003 * std::sin(2 * kPi * 5.2 * t) * std::min(1.0, std::max(0.0, t - 0.15) * 4);
        for (int n = 1; n <= count; ++n) {
            s += w / n * std::sin(2 * kPi * n * hz * vib * t + phase[size_t(n - 1)]);
            norm += w / n;
            w *= r;
        }
        x[i] = velocity * s / norm * smoothAttack(t, 0.025);
    }
    release(x, seconds, 0.12);
    return x;
}

Mono kick(double velocity) {
    Mono x(samples(0.45), 0.0);
    double ph = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        double t = double(i) / kRate;
        double f = 48 + 62 * std::exp(-t / 0.035);
        // f changes with time, so the phase is summed step by step; sin(2 * kPi * f * t) would
        // give the wrong sweep.
        ph += 2 * kPi * f / kRate;
        x[i] = velocity * std::sin(ph) * std::exp(-t / 0.16) * smoothAttack(t, 0.002);
    }
    release(x, 0.4, 0.02);
    return x;
}

Mono shaker(double velocity, Rng& rng) {
    Mono x(samples(0.12), 0.0);
    BandPass bp;
    for (size_t i = 0; i < x.size(); ++i) {
        double t = double(i) / kRate;
        x[i] = velocity * bp.process(rng.bipolar(), 7000, 1.2) * smoothAttack(t, 0.003) * std::exp(-t / 0.035);
    }
    release(x, 0.11, 0.01);
    return x;
}

void mixInto(Mono& dst, const Mono& src, long start, double gain, bool wrap) {
    long n = long(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        long j = start + long(i);
        // Copes with a start before zero and with sources longer than the loop: for n = 10, j = -3
        // lands on 7.
        if (wrap) j = ((j % n) + n) % n;
        else if (j < 0 || j >= n) continue;
        dst[size_t(j)] += src[i] * gain;
    }
}

void mixPan(Stereo& dst, const Mono& src, long start, double gain, double pan, bool wrap) {
    // pan runs from -1 (left) to 1 (right). The sqrt(2) below gives both channels a factor of 1 at
    // the centre; hard left gives 1.41 and 0.
    double a = (pan + 1) * kPi / 4;  // equal power
    mixInto(dst.l, src, start, gain * std::cos(a) * std::sqrt(2.0), wrap);
    mixInto(dst.r, src, start, gain * std::sin(a) * std::sqrt(2.0), wrap);
}

// ---- reverb ---------------------------------------------------------------

Reverb::Reverb(double room, double damp, double width)
    : feedback_(room * 0.28 + 0.7), damp_(damp * 0.4), width_(width) {
    // Delay lengths in samples, all different so that echoes do not pile up on the same moments.
    // The extra 23 samples on the right make the two channels differ.
    static const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allpasses[] = {556, 441, 341, 225};
    const int spread = 23;
    for (int c : combs) {
        combL_.push_back({Mono(size_t(c), 0.0)});
        combR_.push_back({Mono(size_t(c + spread), 0.0)});
    }
    for (int a : allpasses) {
        apL_.push_back({Mono(size_t(a), 0.0)});
        apR_.push_back({Mono(size_t(a + spread), 0.0)});
    }
}

void Reverb::process(double in, double& outL, double& outR) {
    double x = in * 0.015;
    auto runCombs = [&](std::vector<Comb>& cs) {
        double sum = 0;
        for (Comb& c : cs) {
            double y = c.buf[c.pos];
            // store is a low-pass inside the feedback path, so high frequencies fade faster on
            // each round. The feedback is 0.7 + 0.28 * room, 0.91 for a room of 0.75; at 1 or more
            // the tail would not die away.
            c.store = y * (1 - damp_) + c.store * damp_;
            c.buf[c.pos] = x + c.store * feedback_;
            c.pos = (c.pos + 1) % c.buf.size();
            sum += y;
        }
        return sum;
    };
    auto runAllpass = [](std::vector<Allpass>& as, double v) {
        for (Allpass& a : as) {
            double b = a.buf[a.pos];
            double y = b - v;
            a.buf[a.pos] = v + b * 0.5;
            a.pos = (a.pos + 1) % a.buf.size();
            v = y;
        }
        return v;
    };
    double l = runAllpass(apL_, runCombs(combL_));
    double r = runAllpass(apR_, runCombs(combR_));
    // width 1 keeps the sides apart and 0 makes them equal; 0.8 mixes 0.9 of one with 0.1 of the
    // other.
    double wet1 = 0.5 * (1 + width_), wet2 = 0.5 * (1 - width_);
    outL = l * wet1 + r * wet2;
    outR = r * wet1 + l * wet2;
}

Stereo reverbLoop(const Mono& send, double room, double damp, double width) {
    Reverb rv(room, damp, width);
    Stereo out(send.size());
    double l, r;
    // This pass is run for the state it leaves in the delay lines; its output is overwritten. The
    // second pass must use the same rv.
    for (double v : send) rv.process(v, l, r);
    for (size_t i = 0; i < send.size(); ++i) {
        rv.process(send[i], l, r);
        out.l[i] = l;
        out.r[i] = r;
    }
    return out;
}

Stereo reverbOnce(const Mono& send, double room, double damp, double width, size_t tail) {
    Reverb rv(room, damp, width);
    Stereo out(send.size() + tail);
    for (size_t i = 0; i < out.size(); ++i) rv.process(i < send.size() ? send[i] : 0.0, out.l[i], out.r[i]);
    return out;
}

void lowpass(Mono& x, double hz, bool loop) {
    double a = 1 - std::exp(-2 * kPi * hz / kRate);
    double y = 0;
    // Leaves x unchanged and brings y to its value at the loop's end, so the real pass does not
    // start from silence.
    if (loop)
        for (double v : x) y += a * (v - y);
    for (double& v : x) {
        y += a * (v - y);
        v = y;
    }
}

// Coefficients are worked out afresh on each call, so hz can move while the history carries on. hz
// must lie between 0 and kRate / 2, and q above 0.
double BandPass::process(double x, double hz, double q) {
    double w0 = 2 * kPi * hz / kRate;
    double alpha = std::sin(w0) / (2 * q);
    double a0 = 1 + alpha;
    double y = (alpha * x - alpha * x2_ + 2 * std::cos(w0) * y1_ - (1 - alpha) * y2_) / a0;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double peak(const Mono& x) {
    double p = 0;
    for (double v : x) p = std::max(p, std::fabs(v));
    return p;
}
double rms(const Mono& x) {
    double s = 0;
    for (double v : x) s += v * v;
    return x.empty() ? 0.0 : std::sqrt(s / double(x.size()));
}
// The floor avoids log10(0): silence reads -240 dB.
double dB(double v) { return 20 * std::log10(std::max(v, 1e-12)); }

// ---- files ----------------------------------------------------------------

namespace {
// Low byte first, as WAV requires, whatever the host's byte order: through put32, 44100 becomes
// the hex bytes 44 AC 00 00.
void put16(std::string& s, uint32_t v) {
    s.push_back(char(v & 255));
    s.push_back(char((v >> 8) & 255));
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
}  // namespace

bool writeWav(const std::string& path, const Mono& x, std::string& err) {
    std::string s;
    uint32_t data = uint32_t(x.size() * 2);
    s += "RIFF";
    // The RIFF size counts what follows this field: one second of audio has 88200 data bytes and
    // stores 88236.
    put32(s, 36 + data);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, kRate);
    put32(s, kRate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, data);
    for (double v : x) {
        // Clamping first makes loud samples flatten instead of wrapping round to the opposite
        // sign.
        long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(s, uint32_t(uint16_t(int16_t(q))));
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        err = "cannot open " + path;
        return false;
    }
    bool ok = std::fwrite(s.data(), 1, s.size(), f) == s.size();
    // fclose stands before && ok so that it runs even after a failed write; an error while
    // flushing counts too.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) err = "cannot write " + path;
    return ok;
}

bool writeOgg(const std::string& path, const Stereo& x, double quality, int serial, std::string& err) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        err = "cannot open " + path;
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kRate, float(quality)) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        err = "vorbis encoder rejected the settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", path.substr(path.find_last_of('/') + 1).c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet h, hc, hcode;
    // The three header packets must come first, and the flush below closes their page so that
    // audio starts on a fresh one.
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    ogg_page og;
    bool ok = true;
    auto writePage = [&]() {
        ok = std::fwrite(og.header, 1, size_t(og.header_len), f) == size_t(og.header_len) && ok;
        ok = std::fwrite(og.body, 1, size_t(og.body_len), f) == size_t(og.body_len) && ok;
    };
    while (ogg_stream_flush(&os, &og) != 0) writePage();

    const size_t chunk = 1024;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min(chunk, x.size() - pos);
        if (n == 0) {
            // Zero samples tells the encoder the input is over, so it hands out its last blocks
            // and marks the final packet.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) {
                buf[0][i] = float(x.l[pos + i]);
                buf[1][i] = float(x.r[pos + i]);
            }
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    writePage();
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // If no page written so far carried the end mark, push out what is left and stop.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &og) != 0) writePage();
            eos = true;
        }
    }
    // Cleared in reverse order of set-up, since vb depends on vd and vd on vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    ok = std::fclose(f) == 0 && ok;
    if (!ok) err = "cannot write " + path;
    return ok;
}

}  // namespace audio
