/*
 * Collects frame durations in seconds and turns them into a one-line summary or an on-screen
 * graph. Add appends to a single list in time order; the statistics work on copies, because Recent
 * depends on that order. Process CPU time and peak memory are read from the system when asked for
 * and are not stored. The graph builds its bars and its small built-in digits as lists of x, y,
 * width, height, which go to the device as filled rectangles.
 */
#include "engine/app/FrameStats.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/RenderDevice.h"

namespace engine {

// Nothing is dropped, so memory grows by one float a frame: an hour at 60 frames a second is
// 216,000 entries.
void FrameStats::Add(double seconds) { all_.push_back(static_cast<float>(seconds)); }

double FrameStats::Quantile(double q) const {
    if (all_.empty()) return 0;
    std::vector<float> sorted = all_;
    // Nearest rank, counted from zero: with 10 frames, 0.5 gives ceil(5) - 1 = index 4 and 0.95
    // gives ceil(9.5) - 1 = index 9. A q of 0 skips the subtraction, which would otherwise wrap
    // below zero.
    const size_t k = std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - (q > 0 ? 1 : 0));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(k), sorted.end());
    return sorted[k];
}

double FrameStats::Max() const { return all_.empty() ? 0 : *std::max_element(all_.begin(), all_.end()); }

std::vector<float> FrameStats::Recent(size_t n) const {
    // With 500 frames and n = 120 the copy starts at 380; with fewer than n frames it holds them
    // all.
    const size_t from = all_.size() > n ? all_.size() - n : 0;
    return {all_.begin() + static_cast<long>(from), all_.end()};
}

double FrameStats::PeakResidentMb() {
    // The kernel's high-water mark of the process's resident memory.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    // Without /proc, or without a VmHWM line in it, the result is 0 rather than an error.
    if (!f) return 0;
    char buf[256];
    long kb = 0;
    while (std::fgets(buf, sizeof buf, f))
        if (std::sscanf(buf, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return static_cast<double>(kb) / 1024.0;
}

double FrameStats::ProcessCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string FrameStats::Summary(double wallSeconds) const {
    const double cpu = ProcessCpuSeconds();
    char line[320];
    // CPU time adds up all threads, so the share can pass 100 %: 3 s of CPU in 12 s is 25 %, 18 s
    // would be 150 %. A wall time of zero prints 0.
    std::snprintf(line, sizeof line,
                  "frames %zu, frame time median %.2f ms, p95 %.2f ms, max %.2f ms; process CPU %.2f s in %.2f s "
                  "(%.1f %% of a core); peak memory %.1f MB",
                  Count(), Median() * 1e3, P95() * 1e3, Max() * 1e3, cpu, wallSeconds,
                  wallSeconds > 0 ? 100.0 * cpu / wallSeconds : 0.0, PeakResidentMb());
    return line;
}

namespace {

// 3 x 5 pixel glyphs, rows top first, three bits a row (high bit left).
int Glyph(char c) {
    // Holds just the characters the overlay prints. Any other one, the space included, is blank
    // but still takes its width, so a new label may need new glyphs here.
    switch (c) {
        case '0': return 0b111101101101111;
        case '1': return 0b010110010010111;
        case '2': return 0b111001111100111;
        case '3': return 0b111001111001111;
        case '4': return 0b101101111001001;
        case '5': return 0b111100111001111;
        case '6': return 0b111100111101111;
        case '7': return 0b111001001001001;
        case '8': return 0b111101111101111;
        case '9': return 0b111101111001111;
        case '.': return 0b000000000000010;
        case 'M': return 0b101111111101101;
        case 'E': return 0b111100111100111;
        case 'D': return 0b110101101101110;
        case 'P': return 0b111101111100100;
        case 'A': return 0b010101111101101;
        case 'X': return 0b101101010101101;
        case 'S': return 0b111100111001111;
        default: return 0;
    }
}

void Text(std::vector<int>& rects, const char* s, int x, int y, int px) {
    // Each character takes four units, three of glyph and one of gap. Bit 14 is the top-left
    // pixel; row 1, column 2 is bit 14 - 3 - 2 = 9.
    for (; *s; ++s, x += 4 * px) {
        const int g = Glyph(*s);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g >> (14 - row * 3 - col) & 1) rects.insert(rects.end(), {x + col * px, y + row * px, px, px});
    }
}

}  // namespace

void DrawFrameGraph(RenderDevice& device, const FrameStats& stats) {
    constexpr size_t kFrames = 120;
    // Every length below is a multiple of this, so the panel scales with the screen: a height of
    // 960 gives 2, a graph 100 pixels high and a panel 248 wide.
    const int px = std::max(1, device.Height() / 400);  // one glyph pixel
    const int barW = std::max(1, px);
    const int graphH = 50 * px;  // 1/30 s at the top
    const int w = static_cast<int>(kFrames) * barW + 4 * px;
    const int h = graphH + 26 * px;
    const int x0 = device.Width() - w - 4 * px, y0 = 4 * px;
    device.FillRects(std::vector<int>{x0, y0, w, h}.data(), 1, Color32{0, 0, 0, 170});

    const std::vector<float> recent = stats.Recent(kFrames);
    std::vector<int> fast, slow;
    const int base = y0 + 2 * px + graphH;
    for (size_t i = 0; i < recent.size(); ++i) {
        // A frame of 1/64 s in a 100-pixel graph gives 46.875, cut to 46. Frames longer than 1/30
        // s stop at the top, and very short ones keep one visible pixel.
        const int bh = std::clamp(static_cast<int>(recent[i] * 30.0f * static_cast<float>(graphH)), 1, graphH);
        // Sorted by colour first, so each colour needs a single FillRects call.
        auto& out = recent[i] > 1.0f / 60.0f ? slow : fast;
        out.insert(out.end(), {x0 + 2 * px + static_cast<int>(i) * barW, base - bh, barW, bh});
    }
    device.FillRects(fast.data(), static_cast<int>(fast.size() / 4), Color32{90, 220, 120, 255});
    device.FillRects(slow.data(), static_cast<int>(slow.size() / 4), Color32{240, 90, 80, 255});
    // Half height stands for 1/60 s because the top is 1/30 s; bars of the slow colour are those
    // beyond this limit.
    const int line[4] = {x0 + 2 * px, base - graphH / 2, w - 4 * px, std::max(1, px / 2)};
    device.FillRects(line, 1, Color32{255, 255, 255, 200});

    // Of the recent frames, in milliseconds.
    std::vector<float> sorted = recent;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        if (sorted.empty()) return 0.0;
        // Rounds the rank down, unlike Quantile: of 120 frames the median here is index 60, there
        // 59. The overlay and the summary can therefore differ slightly even on the same frames.
        return 1e3 * sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
    };
    char text[64];
    std::vector<int> glyphs;
    std::snprintf(text, sizeof text, "MED %.1f P95 %.1f", at(0.5), at(0.95));
    Text(glyphs, text, x0 + 2 * px, base + 3 * px, px);
    std::snprintf(text, sizeof text, "MAX %.1f MS", sorted.empty() ? 0.0 : 1e3 * sorted.back());
    Text(glyphs, text, x0 + 2 * px, base + 10 * px + 2 * px, px);
    device.FillRects(glyphs.data(), static_cast<int>(glyphs.size() / 4), Color32{255, 255, 255, 255});
}

}  // namespace engine
