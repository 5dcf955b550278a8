// PNG through libpng. libpng reports errors by long-jumping back to a
// setjmp, so every C++ object lives in the caller's frame (PngJob) and the
// frame holding the setjmp keeps nothing that needs a destructor.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/assets/ImageCodecs.h"

namespace engine {
namespace image_detail {
namespace {

// Holds the read cursor over the caller's bytes, the libpng handles and the output. The bytes are
// borrowed and must outlive the decode. libpng keeps this object's address for its callbacks, so
// it must stay in place.
struct PngJob {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[256] = {};
    bool tooLarge = false;
    png_uint_32 width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
};

// libpng does not allow an error handler to return. The first message is kept, and the jump lands
// in RunRead, which then returns false.
void OnError(png_structp png, png_const_charp msg) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    if (job->message[0] == '\0') std::snprintf(job->message, sizeof job->message, "%s", msg ? msg : "error");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // recoverable damage to ancillary data

void OnRead(png_structp png, png_bytep out, size_t n) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    // pos never exceeds size, so the subtraction cannot wrap, whereas pos + n could. With size
    // 100, pos 96 and n 8, only 4 bytes remain and png_error leaves the function before the copy.
    if (job->size - job->pos < n) png_error(png, "truncated PNG data");
    std::memcpy(out, job->data + job->pos, n);
    job->pos += n;
}

bool RunRead(PngJob* job) {
    // Must precede the other libpng calls here, as each may jump back to it. Nothing but the
    // return happens after a jump, so no local changed since setjmp is read.
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_structp png = job->png;
    png_infop info = job->info;
    png_set_read_fn(png, job, OnRead);
    png_set_chunk_malloc_max(png, 8u << 20);  // bounds text and profile chunks
    png_read_info(png, info);

    int depth = 0, type = 0;
    png_get_IHDR(png, info, &job->width, &job->height, &depth, &type, nullptr, nullptr, nullptr);
    // The cap at 2^30 keeps a huge unsigned side from turning negative in the cast; the capped
    // value is refused all the same.
    if (!Image::SizeAllowed(int(std::min<png_uint_32>(job->width, 1u << 30)),
                            int(std::min<png_uint_32>(job->height, 1u << 30)))) {
        job->tooLarge = true;
        return false;
    }
    // Everything becomes 8-bit RGBA; no gamma conversion, values are kept as stored.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Stretches small grey depths over the full range: a 2-bit 2 becomes 170 and a 4-bit 15
    // becomes 255.
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Transparency can be stored apart from the pixels, as palette alphas or one transparent
    // colour. Once it is expanded the pixels have an alpha channel, so the filler below must not
    // be added.
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTrns) png_set_tRNS_to_alpha(png);
    // Scales with rounding instead of dropping the low byte: a 16-bit 255 becomes 1, where
    // dropping would give 0.
    if (depth == 16) png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Images with no transparency get an opaque fourth byte, which brings them to four channels
    // like the rest.
    if (!(type & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Lets png_read_image run all the passes of an interlaced file by itself.
    png_set_interlace_handling(png);
    // Brings info in line with the conversions requested above, so they must all come before it.
    // The row size tested next is the converted one.
    png_read_update_info(png, info);
    // Row pointers are spaced width * 4 bytes apart, so a longer row would write past its slot. An
    // image 100 wide must report 400.
    if (png_get_rowbytes(png, info) != std::size_t(job->width) * 4) png_error(png, "unexpected pixel layout");

    job->pixels.resize(std::size_t(job->width) * job->height * 4);
    // Interlaced passes return to rows already visited, so libpng needs every row address at once.
    // They point into job->pixels, which must not be resized from here on.
    job->rows.resize(job->height);
    for (png_uint_32 y = 0; y < job->height; ++y) job->rows[y] = job->pixels.data() + std::size_t(y) * job->width * 4;
    png_read_image(png, job->rows.data());
    png_read_end(png, nullptr);  // checks the rest of the file up to IEND
    return true;
}

}  // namespace

bool IsPng(std::span<const std::uint8_t> bytes) { return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0; }

ImageResult DecodePng(std::span<const std::uint8_t> bytes) {
    ImageResult result;
    // IHDR must come first; its size is checked before libpng reads further.
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        auto be32 = [&](std::size_t at) {
            return png_uint_32(bytes[at]) << 24 | png_uint_32(bytes[at + 1]) << 16 | png_uint_32(bytes[at + 2]) << 8 |
                   png_uint_32(bytes[at + 3]);
        };
        // The 8-byte signature, 4-byte length and 4-byte type put the width at offset 16 and the
        // height at 20.
        png_uint_32 w = be32(16), h = be32(20);
        // A zero side is left for libpng to reject, since calling it too large would be
        // misleading.
        if (w > 0 && h > 0 &&
            !Image::SizeAllowed(int(std::min<png_uint_32>(w, 1u << 30)), int(std::min<png_uint_32>(h, 1u << 30)))) {
            result.error = TooLargeText(w, h);
            return result;
        }
    }
    PngJob job;
    job.data = bytes.data();
    job.size = bytes.size();
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
    if (job.png) job.info = png_create_info_struct(job.png);
    if (!job.png || !job.info) {
        // Covers failure of either creation call; libpng ignores a null struct pointer.
        png_destroy_read_struct(&job.png, nullptr, nullptr);
        result.error = "out of memory";
        return result;
    }
    bool ok = RunRead(&job);
    // Reached after each return from RunRead, including the jump, and frees both libpng structs.
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    // Tested before ok because the size refusal also returns false but leaves no message.
    if (job.tooLarge) {
        result.error = TooLargeText(job.width, job.height);
    } else if (!ok) {
        result.error = std::string("invalid PNG: ") + job.message;
    } else {
        result.image = Image(int(job.width), int(job.height));
        std::memcpy(result.image.Data(), job.pixels.data(), job.pixels.size());
        result.ok = true;
    }
    return result;
}

}  // namespace image_detail

PngResult EncodePng(const Image& image) {
    PngResult result;
    if (image.Empty()) {
        result.error = "cannot encode an empty image";
        return result;
    }
    // The simplified writer keeps libpng's long jumps inside libpng.
    png_image img;
    // libpng expects the fields not set below, its internal pointer among them, to be zero.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(image.Width());
    img.height = png_uint_32(image.Height());
    img.format = PNG_FORMAT_RGBA;
    // An upper bound for the encoded size, so one write is enough and no measuring pass is needed.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(img);
    result.bytes.resize(size);
    // On entry size is the buffer's capacity, on return the bytes written, to which the vector is
    // then cut. A row stride of 0 means tightly packed rows, which is how Image stores them.
    if (!png_image_write_to_memory(&img, result.bytes.data(), &size, 0, image.Data(), 0, nullptr)) {
        result.error = std::string("cannot encode PNG: ") + img.message;
        result.bytes.clear();
        png_image_free(&img);
        return result;
    }
    result.bytes.resize(size);
    result.ok = true;
    return result;
}

}  // namespace engine
