// Small readers for the committed interface and audio assets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content_ui {

std::string assetPath(const std::string& rel);
bool fileExists(const std::string& path);
std::string readText(const std::string& path);

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};
// Decodes any PNG to 8-bit RGBA; returns false with a reason.
bool readPng(const std::string& path, Image& out, std::string& err);

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};
bool readWav(const std::string& path, Wav& out, std::string& err);

struct Pcm {
    int channels = 0, rate = 0;
    std::vector<std::vector<float>> ch;
    size_t frames() const { return ch.empty() ? 0 : ch[0].size(); }
};
bool readOgg(const std::string& path, Pcm& out, std::string& err);

double dBFS(double v);

}  // namespace content_ui
