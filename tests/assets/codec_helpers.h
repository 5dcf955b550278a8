// Test-side encoders, independent of the code under test: PNG files of every
// colour type written with libpng directly, and JPEG files written with libjpeg.
#pragma once
#include <png.h>
#include <zlib.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/Image.h"

namespace testutil {

using Bytes = std::vector<std::uint8_t>;

// Describes one file for WritePng. fillRow has to be set, because it is called for every row
// without a check. Tests fill the leading fields by position, as in {9, 9, PNG_COLOR_TYPE_PALETTE,
// 8, true}, so reordering them would change what those tests write.
struct PngRecipe {
    int width = 0, height = 0;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int depth = 8;
    bool interlace = false;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;  // tRNS for palette images
    int trnsGray = -1;                   // tRNS for grey images
    // Fills one row of raw, packed sample bytes as libpng expects them.
    std::function<void(int y, png_bytep row)> fillRow;
};

// Expects a recipe that libpng accepts: no error callback or setjmp is installed, so there is no
// way to report a failure to the caller.
inline Bytes WritePng(const PngRecipe& s) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.depth, s.colorType,
                 s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.paletteAlpha.empty()) {
        png_set_tRNS(png, info, s.paletteAlpha.data(), int(s.paletteAlpha.size()), nullptr);
    }
    // Zero is a usable key (black), so "no transparent grey" has to be a negative number.
    if (s.trnsGray >= 0) {
        png_color_16 c{};
        c.gray = png_uint_16(s.trnsGray);
        png_set_tRNS(png, info, nullptr, 0, &c);
    }
    png_write_info(png, info);
    // The row size comes from libpng because samples are packed: 13 pixels at 1 bit need 2 bytes,
    // not 13.
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    // Gives 7 passes for Adam7 and 1 otherwise. Each pass takes all rows at full width and libpng
    // picks out the pixels it needs, so fillRow must produce the same bytes every time it is asked
    // for a row.
    int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < s.height; ++y) {
            // Cleared before each call because the fillers for 1-bit and 4-bit images OR their
            // bits in, and a filler that does nothing counts on getting zeros.
            std::fill(row.begin(), row.end(), 0);
            s.fillRow(y, row.data());
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

inline void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
    };
    be32(std::uint32_t(data.size()));
    // The CRC covers the type and the data but not the length, so the start is taken after the
    // length has been written.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    be32(std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Signature, IHDR with the given size (8-bit RGBA) and IEND: a header and nothing else.
inline Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    // The size goes in unchecked, so tests can ask for widths such as 0 or 100000 without
    // supplying any pixels.
    for (std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(std::uint8_t(v >> shift));
    }
    // Bit depth 8, colour type 6 (RGBA), then default compression, filter and no interlace; with
    // the two sizes this makes the 13 bytes of an IHDR.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IEND", {});
    return out;
}

// Describes one file for WriteJpeg. pixel has to be set and must write exactly as many samples as
// components says.
struct JpegRecipe {
    int width = 0, height = 0;
    int components = 3;  // 1 grey, 3 colour
    int quality = 90;
    bool progressive = false;
    bool fullChroma = false;  // 4:4:4 instead of 4:2:0
    std::function<void(int x, int y, std::uint8_t* sample)> pixel;
};

inline Bytes WriteJpeg(const JpegRecipe& s) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager must be in place before jpeg_create_compress, which can already report
    // errors through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate and grow the output itself; the caller
    // then owns it and releases it with free.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(s.width);
    c.image_height = JDIMENSION(s.height);
    c.input_components = s.components;
    c.in_color_space = s.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Needs the input colour space set first, and resets sampling and scan settings, so the
    // recipe's own choices are applied after it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, s.quality, TRUE);
    if (s.fullChroma && s.components == 3) {
        // The defaults give luma a 2x2 sampling factor against 1x1 for chroma; equal factors keep
        // chroma at full resolution.
        for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    }
    if (s.progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(std::size_t(s.width) * std::size_t(s.components));
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < s.width; ++x) s.pixel(x, int(c.next_scanline), &row[std::size_t(x * s.components)]);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // mem and size are only final once jpeg_finish_compress has flushed the last bytes.
    Bytes out(mem, mem + size);
    std::free(mem);
    return out;
}

// A smooth picture that varies along both axes, so flips and swaps show.
inline JpegRecipe GradientJpeg(int w, int h) {
    JpegRecipe s;
    s.width = w;
    s.height = h;
    // Needs w and h of at least 2, since it divides by w - 1 and h - 1. With w = 24, column 0
    // gives 0 and column 23 gives 255. It writes three samples, so a caller that switches to one
    // component must replace it too.
    s.pixel = [w, h](int x, int y, std::uint8_t* p) {
        p[0] = std::uint8_t(x * 255 / (w - 1));
        p[1] = std::uint8_t(y * 255 / (h - 1));
        p[2] = 128;
    };
    return s;
}

// std::mt19937 yields the same sequence on every platform, so a seed always names the same
// picture. Alpha is random as well.
inline engine::Image RandomImage(int w, int h, std::uint32_t seed) {
    engine::Image img(w, h);
    std::mt19937 rng(seed);
    for (std::size_t i = 0; i < img.SizeBytes(); ++i) img.Data()[i] = std::uint8_t(rng());
    return img;
}

}  // namespace testutil
