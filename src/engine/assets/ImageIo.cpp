/*
 * Identifies encoded images by signature, passes them to the matching decoder, and moves images
 * between files and memory. Loading reads the whole file and hands the bytes to DecodeImage;
 * saving encodes completely in memory before the file is written. PeekImageSize takes a separate
 * path that walks header bytes itself and never starts a decoder.
 */
#include "engine/assets/Image.h"

#include <algorithm>
#include <cstring>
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
        // Resetting first discards whatever the interrupted decode left in the result, so ok is
        // false and the image empty.
        result = {};
        result.error = "out of memory decoding image";
    }
    return result;
}

bool PeekImageSize(std::span<const std::uint8_t> b, int& width, int& height) {
    auto be32 = [&](std::size_t at) {
        // Each byte is widened to unsigned before the shift, because a high byte shifted by 24
        // would not fit a signed int.
        return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
    };
    auto be16 = [&](std::size_t at) { return static_cast<int>((b[at] << 8) | b[at + 1]); };
    // Caps a 32-bit PNG side at 2^30 so the cast stays positive. The capped value is still far
    // over kMaxImageSide, so SizeAllowed refuses it.
    auto clamp = [](std::uint32_t v) { return static_cast<int>(std::min<std::uint32_t>(v, 1u << 30)); };
    if (image_detail::IsPng(b)) {
        // Signature, then the IHDR chunk: length, type, width, height.
        if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
        width = clamp(be32(16));
        height = clamp(be32(20));
        return true;
    }
    if (!image_detail::IsJpeg(b)) return false;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            // Moving one byte makes the second 0xFF the possible start of the real marker.
            ++at;
            continue;
        }
        // These markers stand alone with no length field, so reading one would misplace the next
        // step.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker. A segment at offset 2 with
        // length 16 therefore puts the next marker at 2 + 2 + 16 = 20.
        const int length = be16(at + 2);
        // The three excluded codes lie inside the frame range but do not start a frame, so their
        // payload holds no picture size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After marker, length and one precision byte come height at +5 and then width at +7,
            // so nine bytes must be present.
            if (at + 9 > b.size()) return false;
            height = be16(at + 5);
            width = be16(at + 7);
            return true;
        }
        if (marker == 0xDA || marker == 0xD9 || length < 2) return false;  // image data before any frame
        at += 2 + static_cast<std::size_t>(length);
    }
    return false;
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
    // Encoding comes first so that a failure here leaves an existing file at this path untouched.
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
