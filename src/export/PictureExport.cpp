/*
 * Reads a picture's tiles into numbered cells, encodes the picture as a scaled PNG held in memory
 * and picks the paper size for printing. ScanTiles fixes the tile indices and colour numbers that
 * the sheet and the time-lapse build on. EncodePng chooses the scale and owns the buffers, then
 * hands them through a PngJob to WriteScaledPng, whose libpng callbacks append to the result or
 * record an error. The paper functions are independent of the rest and fall back to A4.
 */
#include "export/PictureExport.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "board/BoardRules.h"

namespace picture_export {

Tiles ScanTiles(const engine::Image& color) {
    Tiles out;
    const int w = color.Width(), h = color.Height();
    std::unordered_map<uint32_t, int> numbers;
    out.cells.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int x = 0; x < w; ++x) {
        for (int up = 0; up < h; ++up) {
            const int y = h - 1 - up;
            const engine::Color32 p = color.GetPixel(x, y);
            // Skipped pixels take up no index, so a tile's index is its position in cells and not
            // its position in the image.
            if (!board_rules::IsTilePixel(p)) continue;
            const uint32_t key = uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24;
            // The next number is used only when the colour is new. Alpha is part of the key, so
            // two colours that differ only in alpha get two numbers.
            auto [it, added] = numbers.try_emplace(key, static_cast<int>(out.colors.size()) + 1);
            if (added) out.colors.push_back(p);
            out.cells.push_back({x, y, it->second});
        }
    }
    return out;
}

// ---------------------------------------------------------------- PNG

int PngTilePixels(int side, int tilePixels) {
    if (side <= 0) return std::max(tilePixels, 1);
    // A side of 1000 at 16 pixels a tile gives 8192 / 1000 = 8. Above 8192 the division gives 0
    // and the clamp lifts it to 1, so the picture is never shrunk.
    return std::clamp(std::min(tilePixels, kMaxPngSide / side), 1, std::max(tilePixels, 1));
}

namespace {

// Everything the libpng callbacks and the writer need. It only points to buffers owned by
// EncodePng, whose destructors still run after a long jump inside WriteScaledPng.
struct PngJob {
    const engine::Image* image;
    int scale;
    std::vector<std::uint8_t>* out;
    std::uint8_t* row;  // one scaled row
    char message[160];
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void PngFlush(png_structp) {}

void PngError(png_structp png, png_const_charp message) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", message);
    // libpng requires its error handler not to return; this resumes at the setjmp in
    // WriteScaledPng.
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Only plain data lives here: libpng leaves it by a long jump on errors.
bool WriteScaledPng(PngJob* job) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Errors in the libpng calls below come back here with a nonzero setjmp. Both png and info are
    // set before it and left unchanged after it, so their values are still valid for the clean-up.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    const engine::Image& image = *job->image;
    const int s = job->scale;
    const auto width = static_cast<png_uint_32>(image.Width() * s);
    const auto height = static_cast<png_uint_32>(image.Height() * s);
    png_set_write_fn(png, job->out, PngWrite, PngFlush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Rows repeat scale times: the "up" filter makes the repeats all zeros,
    // which the fastest zlib level packs to almost nothing.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* src = image.Data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width()) * 4;
        std::uint8_t* dst = job->row;
        for (int x = 0; x < image.Width(); ++x, src += 4)
            for (int k = 0; k < s; ++k, dst += 4) std::memcpy(dst, src, 4);
        for (int k = 0; k < s; ++k) png_write_row(png, job->row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Encoded EncodePng(const engine::Image& color, int tilePixels) {
    Encoded result;
    if (color.Empty()) {
        result.error = "the picture is empty";
        return result;
    }
    const int scale = PngTilePixels(std::max(color.Width(), color.Height()), tilePixels);
    std::vector<std::uint8_t> row(static_cast<size_t>(color.Width()) * static_cast<size_t>(scale) * 4);
    PngJob job{&color, scale, &result.bytes, row.data(), {}};
    result.bytes.reserve(static_cast<size_t>(color.Width()) * color.Height() * 8 + 1024);
    if (!WriteScaledPng(&job)) {
        // A failure midway leaves part of a file in bytes. The message stays empty when libpng
        // fails without calling PngError, hence the fallback text.
        result.bytes.clear();
        result.error = std::string("cannot encode PNG: ") + (job.message[0] ? job.message : "out of memory");
    }
    return result;
}

// ---------------------------------------------------------------- paper

PaperSize SizeOf(Paper paper) {
    return paper == Paper::Letter ? PaperSize{612, 792} : PaperSize{595.2756, 841.8898};
}

Paper PaperForLocale(std::string_view locale) {
    // "ll_TT.codeset@modifier": the territory decides.
    const size_t under = locale.find('_');
    if (under == std::string_view::npos) return Paper::A4;
    std::string_view territory = locale.substr(under + 1);
    // "en_US.UTF-8" leaves "US". Without a dot or at sign the search gives npos and the whole rest
    // is kept.
    territory = territory.substr(0, territory.find_first_of(".@"));
    static constexpr std::string_view kLetter[] = {"US", "CA", "MX", "CL", "CO", "CR", "GT", "NI",
                                                   "PA", "PR", "SV", "VE", "DO", "PH"};
    for (std::string_view t : kLetter)
        if (territory == t) return Paper::Letter;
    return Paper::A4;
}

Paper PaperFromEnvironment() {
    // An empty variable counts as unset. The first one with text decides alone: LC_ALL=C gives A4
    // whatever LANG says.
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return PaperForLocale(value);
    return Paper::A4;
}

}  // namespace picture_export
