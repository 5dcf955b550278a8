// libFuzzer entry for the image decoders. Not part of the test suites; build
// with clang from the repository root:
//
//   clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//       tests/fuzz/fuzz_image.cpp src/engine/assets/Image.cpp src/engine/assets/ImageIo.cpp \
//       src/engine/assets/ImagePng.cpp src/engine/assets/ImageJpeg.cpp src/engine/core/FileUtil.cpp \
//       -lpng -ljpeg -o build-fuzz/fuzz_image
//   mkdir -p build-fuzz/corpus
//   convert -size 24x16 gradient:red-blue build-fuzz/corpus/g.jpg        # optional JPEG seeds
//   convert -size 24x16 gradient:red-blue -interlace JPEG build-fuzz/corpus/p.jpg
//   build-fuzz/fuzz_image -max_len=65536 -rss_limit_mb=2048 -max_total_time=60 build-fuzz/corpus
//
// The mutator below also feeds in small valid PNG files now and then, so
// even an empty corpus reaches past the signature checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/assets/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ImageResult r = engine::DecodeImage(std::span<const std::uint8_t>(data, size));
    // The header peek reads the same untrusted bytes; for a PNG it must agree with the decoder.
    int peekW = 0, peekH = 0;
    const bool peeked = engine::PeekImageSize(std::span<const std::uint8_t>(data, size), peekW, peekH);
    if (r.ok && peeked && data[0] == 0x89 && (peekW != r.image.Width() || peekH != r.image.Height())) std::abort();
    if (r.ok) {
        if (!r.error.empty() || !engine::Image::SizeAllowed(r.image.Width(), r.image.Height()) ||
            r.image.SizeBytes() != std::size_t(r.image.Width()) * std::size_t(r.image.Height()) * 4) {
            std::abort();
        }
        // A decoded image must encode and decode back to itself.
        engine::PngResult png = engine::EncodePng(r.image);
        if (!png.ok) std::abort();
        engine::ImageResult again = engine::DecodeImage(png.bytes);
        if (!again.ok || !(again.image == r.image)) std::abort();
    } else if (r.error.empty() || !r.image.Empty()) {
        std::abort();
    }
    return 0;
}

// Gives libFuzzer valid files to start from when the corpus is empty.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed);
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    if (seed % 64 == 0 || size < 8) {
        engine::Image img(1 + int(seed % 23), 1 + int(seed / 23 % 17));
        for (std::size_t i = 0; i < img.SizeBytes(); ++i) img.Data()[i] = std::uint8_t(seed * 31 + i * 7);
        engine::PngResult png = engine::EncodePng(img);
        if (png.ok && png.bytes.size() <= maxSize) {
            std::copy(png.bytes.begin(), png.bytes.end(), data);
            return png.bytes.size();
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
