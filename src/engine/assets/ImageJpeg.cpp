// JPEG through libjpeg(-turbo). Its error_exit long-jumps back to the setjmp
// in RunRead, so every C++ object lives in the caller's frame (JpegJob).
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "engine/assets/ImageCodecs.h"

namespace engine::image_detail {
namespace {

// More scans than any real encoder writes; crafted files use thousands to burn CPU.
constexpr int kMaxScans = 500;

// State shared by DecodeJpeg, RunRead and the libjpeg callbacks, which reach it through
// cinfo.client_data. It must not move during a decode, since cinfo also points at err and progress
// inside it.
struct JpegJob {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    jpeg_progress_mgr progress;
    std::jmp_buf jmp;
    char message[JMSG_LENGTH_MAX] = {};
    bool tooLarge = false;
    unsigned long width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// Keeps the first message, then jumps to the setjmp in RunRead, which makes RunRead return false.
// It may run only while RunRead is still on the stack.
[[noreturn]] void Fail(j_common_ptr c, const char* text) {
    auto* job = static_cast<JpegJob*>(c->client_data);
    if (job->message[0] == '\0') std::snprintf(job->message, sizeof job->message, "%s", text);
    std::longjmp(job->jmp, 1);
}

// libjpeg requires this handler not to return. The text buffer is a plain array, so the jump skips
// no destructor.
[[noreturn]] void OnErrorExit(j_common_ptr c) {
    char text[JMSG_LENGTH_MAX];
    (*c->err->format_message)(c, text);
    Fail(c, text);
}

// Warnings are corrupt data libjpeg would paper over; missing or broken
// entropy data means a damaged picture, so those stop the decode.
void OnMessage(j_common_ptr c, int level) {
    if (level >= 0) return;  // trace messages
    switch (c->err->msg_code) {
        // At the end of its input libjpeg supplies an artificial end marker and only warns, so
        // without this case a cut-off file would pass as a complete picture.
        case JWRN_JPEG_EOF: Fail(c, "truncated JPEG data");
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_MUST_RESYNC: OnErrorExit(c);
        // Other warnings are counted and decoding continues.
        default: c->err->num_warnings++; break;
    }
}

// libjpeg calls this repeatedly while it works, so a file with a 501st scan is stopped when that
// scan is reached instead of after all of them.
void OnProgress(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > kMaxScans) Fail(c, "too many JPEG scans");
}

bool RunRead(JpegJob* job, const std::uint8_t* data, std::size_t size) {
    // Set before the first libjpeg call because even creating the decompressor can report an
    // error. After a jump control resumes here with a non-zero value.
    if (setjmp(job->jmp)) return false;
    j_decompress_ptr cinfo = &job->cinfo;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = 256L << 20;
    // Assigned after jpeg_create_decompress, which clears the struct and preserves only err and
    // client_data; an earlier assignment would be lost.
    cinfo->progress = &job->progress;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);

    job->width = cinfo->image_width;
    job->height = cinfo->image_height;
    if (!Image::SizeAllowed(int(std::min<unsigned long>(job->width, 1ul << 30)),
                            int(std::min<unsigned long>(job->height, 1ul << 30)))) {
        // No message is stored on this path, so DecodeJpeg has to look at tooLarge before it looks
        // at ok.
        job->tooLarge = true;
        return false;
    }
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) {
        Fail(reinterpret_cast<j_common_ptr>(cinfo), "CMYK JPEG images are not supported");
    }
    // A libjpeg-turbo output format that sets alpha to 255, so rows arrive in the byte layout
    // Image uses.
    cinfo->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);
    // The loop below places rows width * 4 bytes apart, so a wider output row would overrun the
    // buffer.
    if (cinfo->output_width != job->width || cinfo->output_height != job->height ||
        cinfo->output_components != 4) {
        Fail(reinterpret_cast<j_common_ptr>(cinfo), "unexpected pixel layout");
    }
    job->pixels.resize(std::size_t(job->width) * job->height * 4);
    // jpeg_read_scanlines advances output_scanline, which both selects the next row and ends the
    // loop.
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = job->pixels.data() + std::size_t(cinfo->output_scanline) * job->width * 4;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

}  // namespace

bool IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

ImageResult DecodeJpeg(std::span<const std::uint8_t> bytes) {
    ImageResult result;
    JpegJob job;
    std::memset(&job.cinfo, 0, sizeof job.cinfo);
    std::memset(&job.progress, 0, sizeof job.progress);
    // The error manager must be in place before RunRead creates the decompressor, which may
    // already report through it.
    job.cinfo.err = jpeg_std_error(&job.err);
    job.err.error_exit = OnErrorExit;
    job.err.emit_message = OnMessage;
    job.progress.progress_monitor = OnProgress;
    job.cinfo.client_data = &job;

    bool ok = RunRead(&job, bytes.data(), bytes.size());
    // Runs after success, failure and a refused size alike, since RunRead itself releases nothing.
    jpeg_destroy_decompress(&job.cinfo);
    if (job.tooLarge) {
        result.error = TooLargeText(job.width, job.height);
    } else if (!ok) {
        result.error = std::string("invalid JPEG: ") + job.message;
    } else {
        // The size has passed SizeAllowed, so this image is not empty and its buffer is as long as
        // job.pixels.
        result.image = Image(int(job.width), int(job.height));
        std::memcpy(result.image.Data(), job.pixels.data(), job.pixels.size());
        result.ok = true;
    }
    return result;
}

}  // namespace engine::image_detail
