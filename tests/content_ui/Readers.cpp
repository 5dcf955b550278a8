/*
 * Loads PNG, WAV and Ogg Vorbis files into plain structs so the asset tests can inspect pixels and
 * samples directly. The media readers return false and put a reason in err, and on failure the
 * output struct may be partly filled, so callers must check the result first. WAV chunks are
 * parsed by hand from the bytes readText returns, while PNG and Ogg decoding goes to libpng and
 * vorbisfile.
 */
#include "Readers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include <png.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace content_ui {

std::string assetPath(const std::string& rel) { return std::string(PR_SOURCE_DIR) + "/assets/" + rel; }

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file that cannot be opened yields an empty string, not an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool readPng(const std::string& path, Image& out, std::string& err) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        err = img.message;
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    out.w = int(img.width);
    out.h = int(img.height);
    out.rgba.assign(PNG_IMAGE_SIZE(img), 0);
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        err = img.message;
        png_image_free(&img);
        return false;
    }
    return true;
}

namespace {
uint32_t le32(const std::string& s, size_t i) {
    // Going through uint8_t stops a byte of 0x80 or more from being sign-extended over the higher
    // bytes.
    return uint32_t(uint8_t(s[i])) | uint32_t(uint8_t(s[i + 1])) << 8 | uint32_t(uint8_t(s[i + 2])) << 16 |
           uint32_t(uint8_t(s[i + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t i) { return uint16_t(uint8_t(s[i]) | uint8_t(s[i + 1]) << 8); }
}  // namespace

bool readWav(const std::string& path, Wav& out, std::string& err) {
    std::string s = readText(path);
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
        err = "not a RIFF/WAVE file";
        return false;
    }
    // The RIFF size field leaves out its own 8-byte header, so a 1000-byte file must state 992.
    if (le32(s, 4) + 8 != s.size()) {
        err = "RIFF size does not match the file";
        return false;
    }
    bool haveFmt = false;
    for (size_t i = 12; i + 8 <= s.size();) {
        std::string id = s.substr(i, 4);
        size_t n = le32(s, i + 4);
        if (i + 8 + n > s.size()) {
            err = "chunk " + id + " runs past the end";
            return false;
        }
        if (id == "fmt ") {
            out.format = le16(s, i + 8);
            out.channels = le16(s, i + 10);
            out.rate = int(le32(s, i + 12));
            out.bits = le16(s, i + 22);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) {
                err = "data before fmt";
                return false;
            }
            out.samples.resize(n / 2);
            for (size_t k = 0; k < n / 2; ++k) out.samples[k] = int16_t(le16(s, i + 8 + 2 * k));
            return true;
        }
        // Chunks are padded to an even length: one with 5 data bytes takes 8 + 5 + 1 = 14.
        i += 8 + n + (n & 1);
    }
    err = "no data chunk";
    return false;
}

bool readOgg(const std::string& path, Pcm& out, std::string& err) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        err = "not an Ogg Vorbis file";
        return false;
    }
    vorbis_info* vi = ov_info(&vf, -1);
    out.channels = vi->channels;
    out.rate = int(vi->rate);
    out.ch.assign(size_t(vi->channels), {});
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // Returns the frames decoded per channel, at most 4096: 0 at the end, negative on an
        // error. The buffers belong to the decoder, so the samples are copied out before the next
        // call.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            err = "decode error";
            ov_clear(&vf);
            return false;
        }
        for (int c = 0; c < out.channels; ++c) out.ch[size_t(c)].insert(out.ch[size_t(c)].end(), pcm[c], pcm[c] + n);
    }
    ov_clear(&vf);
    return true;
}

// The floor keeps log10 away from zero; silence comes out as -240 dB.
double dBFS(double v) { return 20 * std::log10(std::max(v, 1e-12)); }

}  // namespace content_ui
