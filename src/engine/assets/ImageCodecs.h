// Internal to the image module: the per-format decoders behind DecodeImage.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/Image.h"

namespace engine::image_detail {

bool IsPng(std::span<const std::uint8_t> bytes);
bool IsJpeg(std::span<const std::uint8_t> bytes);
ImageResult DecodePng(std::span<const std::uint8_t> bytes);
ImageResult DecodeJpeg(std::span<const std::uint8_t> bytes);
std::string TooLargeText(unsigned long width, unsigned long height);

}  // namespace engine::image_detail
