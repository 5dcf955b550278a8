// FrameStats: how long frames take to make (input to present, the sleep to
// the frame target left out) and the process CPU time, for `--stats` at exit
// and the F3 frame-time overlay.
//
//   stats.Add(seconds);            // once a frame
//   stats.Summary(wallSeconds);    // "frames 600, frame time median 1.20 ms, ..."
//   DrawFrameGraph(device, stats); // the overlay: recent frames as bars
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class RenderDevice;

class FrameStats {
public:
    void Add(double seconds);
    size_t Count() const { return all_.size(); }
    // Of every frame so far, in seconds (0 without frames).
    double Median() const { return Quantile(0.5); }
    double P95() const { return Quantile(0.95); }
    double Max() const;
    double Quantile(double q) const;
    // The last frames, oldest first.
    std::vector<float> Recent(size_t n) const;
    // CPU time of the whole process so far, user and system, in seconds.
    static double ProcessCpuSeconds();
    // Peak resident memory of the process so far (VmHWM), in MiB.
    static double PeakResidentMb();
    std::string Summary(double wallSeconds) const;

private:
    std::vector<float> all_;
};

// Bars of the last frames in the top-right corner, a line at 1/60 s, and
// the median, 95th percentile and maximum of the last ones in digits.
void DrawFrameGraph(RenderDevice& device, const FrameStats& stats);

}  // namespace engine
