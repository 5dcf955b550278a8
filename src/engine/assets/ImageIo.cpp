#include <new>

#include "engine/assets/ImageCodecs.h"
#include "engine/core/FileUtil.h"

namespace engine {

namespace image_detail {

std::string TooLargeText(unsigned long width, unsigned long height) {
    return "image too large: " + std::to_string(width) + " x " + std::to_string(height) + " (limit " +
           std::to_string(kMaxImageSide) + " pixels a side and " + std::to_string(kMaxImageBytes >> 20) +
           " MiB decoded)";
}

}  // namespace image_detail

ImageResult DecodeImage(std::span<const std::uint8_t> bytes) {
    ImageResult result;
    try {
        if (bytes.empty()) {
            result.error = "no image data";
        } else if (image_detail::IsPng(bytes)) {
            result = image_detail::DecodePng(bytes);
        } else if (image_detail::IsJpeg(bytes)) {
            result = image_detail::DecodeJpeg(bytes);
        } else {
            result.error = "unknown image format (not PNG or JPEG)";
        }
    } catch (const std::bad_alloc&) {
        result = {};
        result.error = "out of memory decoding image";
    }
    return result;
}

ImageResult LoadImageFile(const std::string& path) {
    ImageResult result;
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A valid file is never much larger than its decoded pixels.
    if (!ReadFile(path, bytes, &error, 2 * kMaxImageBytes)) {
        result.error = "cannot read image: " + error;
        return result;
    }
    result = DecodeImage(bytes);
    if (!result.ok) result.error = path + ": " + result.error;
    return result;
}

SaveResult SavePng(const std::string& path, const Image& image) {
    SaveResult result;
    PngResult png = EncodePng(image);
    if (!png.ok) {
        result.error = png.error;
        return result;
    }
    std::string error;
    if (!WriteFileAtomic(path, png.bytes, &error)) {
        result.error = "cannot save PNG: " + error;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace engine
