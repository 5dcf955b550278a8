/*
 * Resamples an image into a separate target, so the source stays intact while several threads read
 * it. Scaled checks the size, divides the target rows among threads and returns the finished
 * image; ScaleRows is the step each thread runs on its own range. ThreadedScale then puts the
 * result into the texture. The thread count is kept in a global without a lock, so calls to Scaled
 * should not overlap.
 */
#include "catalogue/TextureScale.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/assets/Texture.h"

namespace {

int g_lastWorkers = 1;

// Image rows are stored top first; the scaler counts from the bottom.
inline const std::uint8_t* RowFromBottom(const engine::Image& img, int y) {
    // With a height of 4, y = 0 gives stored row 3 and y = 3 gives row 0; a pixel takes 4 bytes.
    return img.Data() + static_cast<std::size_t>(img.Height() - 1 - y) * static_cast<std::size_t>(img.Width()) * 4;
}
inline std::uint8_t* RowFromBottom(engine::Image& img, int y) {
    return img.Data() + static_cast<std::size_t>(img.Height() - 1 - y) * static_cast<std::size_t>(img.Width()) * 4;
}

void PointRows(const engine::Image& src, engine::Image& dst, int y0, int y1) {
    const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
    const float ratioX = static_cast<float>(sw) / static_cast<float>(dw);
    const float ratioY = static_cast<float>(sh) / static_cast<float>(dh);
    std::vector<int> column(static_cast<std::size_t>(dw));
    // The column map is the same for each row, so it is worked out once. Widening 2 to 4 has ratio
    // 0.5 and gives columns 0, 0, 1, 1; the min guards against rounding past the last column.
    for (int x = 0; x < dw; ++x) column[std::size_t(x)] = std::min(sw - 1, static_cast<int>(ratioX * static_cast<float>(x)));
    for (int y = y0; y < y1; ++y) {
        const int sy = std::min(sh - 1, static_cast<int>(ratioY * static_cast<float>(y)));
        const std::uint8_t* in = RowFromBottom(src, sy);
        std::uint8_t* out = RowFromBottom(dst, y);
        for (int x = 0; x < dw; ++x) std::memcpy(out + x * 4, in + column[std::size_t(x)] * 4, 4);
    }
}

void BilinearRows(const engine::Image& src, engine::Image& dst, int y0, int y1) {
    const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
    // Going from 3 columns to 4 steps by 0.5, so x = 3 lands on 1.5 and takes half of column 1 and
    // half of column 2. A source one pixel wide has step 0, and the min on xNext keeps it on
    // column 0.
    const float ratioX = static_cast<float>(sw - 1) / static_cast<float>(dw);
    const float ratioY = static_cast<float>(sh - 1) / static_cast<float>(dh);
    for (int y = y0; y < y1; ++y) {
        const float fy = ratioY * static_cast<float>(y);
        const int yFloor = std::min(sh - 1, static_cast<int>(fy));
        const int yNext = std::min(sh - 1, yFloor + 1);
        const float ty = fy - static_cast<float>(yFloor);
        const std::uint8_t* r1 = RowFromBottom(src, yFloor);
        const std::uint8_t* r2 = RowFromBottom(src, yNext);
        std::uint8_t* out = RowFromBottom(dst, y);
        for (int x = 0; x < dw; ++x) {
            const float fx = ratioX * static_cast<float>(x);
            const int xFloor = std::min(sw - 1, static_cast<int>(fx));
            const int xNext = std::min(sw - 1, xFloor + 1);
            const float tx = fx - static_cast<float>(xFloor);
            for (int c = 0; c < 4; ++c) {
                const float top = engine::Lerp(r1[xFloor * 4 + c], r1[xNext * 4 + c], tx);
                const float bottom = engine::Lerp(r2[xFloor * 4 + c], r2[xNext * 4 + c], tx);
                const float v = engine::Lerp(top, bottom, ty);
                // lround returns a long, hence the long bounds: clamp needs one type throughout.
                out[x * 4 + c] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
}

}  // namespace

void TextureScale::ScaleRows(const engine::Image& source, engine::Image& target, int y0, int y1, bool useBilinear) {
    if (source.Empty() || target.Empty()) return;
    y0 = std::max(0, y0);
    y1 = std::min(target.Height(), y1);
    if (useBilinear)
        BilinearRows(source, target, y0, y1);
    else
        PointRows(source, target, y0, y1);
}

engine::Image TextureScale::Scaled(const engine::Image& source, int newWidth, int newHeight, bool useBilinear,
                                   int workers) {
    if (source.Empty() || !engine::Image::SizeAllowed(newWidth, newHeight)) return {};
    engine::Image target(newWidth, newHeight);
    if (workers <= 0) workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // There are no more workers than rows, which keeps the slice below at 1 or more.
    workers = std::min(workers, newHeight);
    g_lastWorkers = workers < 2 ? 1 : workers;
    if (workers < 2) {
        ScaleRows(source, target, 0, newHeight, useBilinear);
        return target;
    }

    // The division rounds down and the calling thread takes the remainder: 10 rows for 4 workers
    // give slices of 2, with rows 6 to 9 left for the caller.
    const int slice = newHeight / workers;
    std::mutex mutex;
    int finished = 0;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers - 1));
    for (int k = 0; k < workers - 1; ++k) {
        // k is captured by value because the loop changes it while the thread runs. The references
        // stay valid because the threads are joined before the function returns.
        threads.emplace_back([&, k] {
            ScaleRows(source, target, k * slice, (k + 1) * slice, useBilinear);
            std::lock_guard<std::mutex> lock(mutex);
            ++finished;
        });
    }
    ScaleRows(source, target, (workers - 1) * slice, newHeight, useBilinear);
    for (;;) {
        {
            // The inner scope frees the mutex before the sleep, so workers can get in to count
            // themselves.
            std::lock_guard<std::mutex> lock(mutex);
            if (finished >= workers - 1) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Destroying a std::thread that is still joinable terminates the program, so the join is
    // needed even once the count is full.
    for (auto& t : threads) t.join();
    return target;
}

bool TextureScale::ThreadedScale(engine::Texture& tex, int newWidth, int newHeight, bool useBilinear) {
    engine::Image scaled = Scaled(tex.Pixels(), newWidth, newHeight, useBilinear);
    if (scaled.Empty()) return false;
    tex.SetImage(std::move(scaled));
    return true;
}

int TextureScale::LastWorkerCount() { return g_lastWorkers; }
