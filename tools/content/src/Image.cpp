/*
 * Reads and writes PNG files through libpng and composites 8-bit RGBA images. Blit picks a source
 * pixel for each covered target pixel and hands it to BlendPixel, which does the clipping and the
 * alpha arithmetic. Image8 colours are handled as straight, not premultiplied, alpha. File errors
 * throw, whereas drawing outside the target is quietly ignored.
 */
#include "Image.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace content {

namespace {

// unique_ptr does not call its deleter on a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

} // namespace

void WritePng(const std::string& path, const Image8& img)
{
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f)
        throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to start for " + path);
    }
    // libpng reports errors by jumping back to this point, so it must be set before the first
    // writing call. The variables used in the branch are set earlier and not changed afterwards,
    // which keeps their values valid after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed writing " + path);
    }
    png_init_io(png, f.get());
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(img.w), png_uint_32(img.h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.h; ++y) {
        // libpng only reads the row; the cast is there to match its parameter type. Rgba8 must
        // stay four bytes in r, g, b, a order, because its memory is passed as it is.
        auto row = reinterpret_cast<png_bytep>(const_cast<Rgba8*>(&img.px[size_t(y) * size_t(img.w)]));
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

Image8 ReadPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    // Asking for RGBA makes libpng convert other PNG kinds, so four bytes per pixel always fit the
    // buffer. This must come after the header is read and before the pixels are.
    image.format = PNG_FORMAT_RGBA;
    Image8 out(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("cannot decode " + path + ": " + image.message);
    }
    return out;
}

void BlendPixel(Image8& dst, int x, int y, Rgba8 c, double opacity)
{
    if (x < 0 || y < 0 || x >= dst.w || y >= dst.h)
        return;
    double sa = c.a / 255.0 * opacity;
    // Leaving here also keeps oa above zero for the division below.
    if (sa <= 0)
        return;
    Rgba8& d = dst.at(x, y);
    double da = d.a / 255.0;
    double oa = sa + da * (1 - sa);
    auto mix = [&](uint8_t s, uint8_t dd) {
        // Colours are weighted by alpha and divided by the new alpha. Opaque red at opacity 0.5
        // over opaque blue gives oa = 1 and red and blue of 128 each.
        double v = (s * sa + dd * da * (1 - sa)) / oa;
        return uint8_t(std::lround(v < 0 ? 0 : (v > 255 ? 255 : v)));
    };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), uint8_t(std::lround(oa * 255))};
}

void Blit(Image8& dst, const Image8& src, double dx, double dy, double sw, double sh, bool flipX,
          double opacity)
{
    if (sw <= 0 || sh <= 0)
        return;
    // The box is rounded outwards, then pixels whose centre lies outside are skipped. With dx =
    // 1.5 and sw = 2, columns 1 to 3 are tried, and column 3 gives u = 1 and is dropped, leaving
    // two.
    int x0 = int(std::floor(dx)), y0 = int(std::floor(dy));
    int x1 = int(std::ceil(dx + sw)), y1 = int(std::ceil(dy + sh));
    for (int y = y0; y < y1; ++y) {
        double v = (y + 0.5 - dy) / sh;
        if (v < 0 || v >= 1)
            continue;
        int sy = int(v * src.h);
        for (int x = x0; x < x1; ++x) {
            double u = (x + 0.5 - dx) / sw;
            if (u < 0 || u >= 1)
                continue;
            int sx = int(u * src.w);
            if (flipX)
                sx = src.w - 1 - sx;
            BlendPixel(dst, x, y, src.at(sx, sy), opacity);
        }
    }
}

} // namespace content
