// TextureScale: resizes a texture in place, spreading the rows over worker
// threads. Rows are counted from the bottom, as texture pixels are.
//
// Nearest-pixel: target row y takes source row floor(ratioY * y) and column
// x takes floor(ratioX * x), ratio = source size / new size. Bilinear blends
// the four neighbours of the same point on the (size - 1) / new size grid.
//
// Threads: workers = min(processor count, new height); with fewer than two
// everything runs on the calling thread. Otherwise worker k < workers - 1
// takes rows [k * slice, (k + 1) * slice) on its own thread and the calling
// thread scales the last range itself, then waits in 1 ms sleeps until every
// worker has counted itself done under the mutex. Workers write only their
// own rows of the target and read the shared source; the texture is touched
// only after all of them are done.
#pragma once
#include <cstdint>

#include "engine/assets/Image.h"

namespace engine {
class Texture;
}

class TextureScale {
public:
    // The texture gets the new size and pixels and is marked for upload.
    // Sizes the image limits refuse leave it unchanged (false).
    static bool ThreadedScale(engine::Texture& tex, int newWidth, int newHeight, bool useBilinear);
    static bool Point(engine::Texture& tex, int newWidth, int newHeight) {
        return ThreadedScale(tex, newWidth, newHeight, false);
    }
    static bool Bilinear(engine::Texture& tex, int newWidth, int newHeight) {
        return ThreadedScale(tex, newWidth, newHeight, true);
    }

    // The same on a CPU image (rows still counted from the bottom); empty
    // when the size is not allowed. `workers` 0 = the processor count.
    static engine::Image Scaled(const engine::Image& source, int newWidth, int newHeight, bool useBilinear,
                                int workers = 0);

    // Rows [y0, y1) of the target, from the bottom; the single-thread path.
    static void ScaleRows(const engine::Image& source, engine::Image& target, int y0, int y1, bool useBilinear);

    // Threads the last Scaled call used (1 = the calling thread alone).
    static int LastWorkerCount();
};
