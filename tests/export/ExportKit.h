// Small pictures and decoders for the export tests: GIF frames composed as a
// viewer shows them (giflib), PDF pages rendered with pdftoppm.
#pragma once
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "export/PictureExport.h"

namespace kit {

using engine::Color32;

// Makes small input pictures and turns exported files back into images, so tests can compare
// pixels instead of file bytes. Picture and GrayOf build a colour and grey pair, DecodeGif replays
// an animation frame by frame, and RenderPdf runs a renderer through Output and loads the PNG it
// wrote. Failures come back as an error text, an empty string or an empty image, so callers check
// for those before reading pixels.
inline constexpr Color32 kWhite{255, 255, 255, 255};
inline constexpr Color32 kClear{0, 0, 0, 0};
inline constexpr Color32 kRed{200, 30, 40, 255};
inline constexpr Color32 kGreen{30, 160, 60, 255};
inline constexpr Color32 kBlue{20, 60, 200, 255};

// Rows top first; '.' white, ' ' transparent, r/g/b the three colours.
inline engine::Image Picture(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and all rows should be
    // equally long.
    engine::Image img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            // Any character not listed, the space included, ends up transparent.
            img.SetPixel(int(x), int(y), c == 'r' ? kRed : c == 'g' ? kGreen : c == 'b' ? kBlue : c == '.' ? kWhite : kClear);
        }
    return img;
}

// A grey version: every pixel's luminance.
inline engine::Image GrayOf(const engine::Image& color) {
    engine::Image g(color.Width(), color.Height());
    for (int y = 0; y < color.Height(); ++y)
        for (int x = 0; x < color.Width(); ++x) {
            const Color32 c = color.GetPixel(x, y);
            // The weights add up to 10, so the result fits a byte. For kRed it is (600 + 180 + 40)
            // / 10 = 82.
            const auto l = static_cast<uint8_t>((c.r * 3 + c.g * 6 + c.b) / 10);
            g.SetPixel(x, y, {l, l, l, c.a});
        }
    return g;
}

// A file that cannot be opened reads as an empty vector.
inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// delays[i] belongs to frames[i]. An empty error means the whole file decoded.
struct Gif {
    int width = 0, height = 0;
    std::vector<engine::Image> frames;  // each as shown
    std::vector<int> delays;            // centiseconds
    bool loops = false;
    std::string error;
};

inline Gif DecodeGif(const std::vector<uint8_t>& bytes) {
    Gif out;
    struct Reader {
        const std::vector<uint8_t>* bytes;
        size_t at = 0;
    } reader{&bytes};
    // Captures nothing, so it converts to the plain function pointer giflib takes; the read
    // position travels through UserData, which points at reader.
    auto read = [](GifFileType* gif, GifByteType* buf, int n) -> int {
        auto* r = static_cast<Reader*>(gif->UserData);
        const size_t left = r->bytes->size() - r->at;
        // At the end of the data this returns fewer bytes than asked for, which giflib treats as a
        // read failure, so a truncated GIF ends in an error.
        const size_t take = std::min(left, static_cast<size_t>(n));
        std::copy_n(r->bytes->data() + r->at, take, buf);
        r->at += take;
        return static_cast<int>(take);
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read, &error);
    if (!gif) {
        out.error = GifErrorString(error);
        return out;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        out.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    // One canvas serves all frames: a frame may cover only part of the picture, and whatever it
    // skips keeps the earlier pixels. Disposal modes are not applied.
    engine::Image canvas(out.width, out.height);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& im = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        // Without a control block giflib sets the transparent index to -1, which no pixel value
        // matches.
        DGifSavedExtensionToGCB(gif, i, &gcb);
        // A frame's own palette takes precedence over the shared one.
        const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = im.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int v = im.RasterBits[y * d.Width + x];
                if (v == gcb.TransparentColor) continue;
                const GifColorType c = map->Colors[v];
                canvas.SetPixel(d.Left + x, d.Top + y, {c.Red, c.Green, c.Blue, 255});
            }
        out.frames.push_back(canvas);
        out.delays.push_back(gcb.DelayTime);
        for (int e = 0; e < im.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = im.ExtensionBlocks[e];
            // This application block is the usual marker for a looping GIF. Its repeat count is
            // not read.
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(b.Bytes), 11) == "NETSCAPE2.0")
                out.loops = true;
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

// Runs a command, returning its output (stdout).
inline std::string Output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    // A command that could not start looks the same as one that printed nothing.
    if (!p) return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}

// The first page of a PDF as an image, at dpi dots an inch.
inline engine::Image RenderPdf(const std::string& pdf, int dpi, const std::string& outPrefix) {
    // Removes an earlier page, so a failed render gives an empty image and not the old picture.
    std::filesystem::remove(outPrefix + ".png");
    // With -singlefile the output is named exactly outPrefix.png, without a page number.
    Output("pdftoppm -singlefile -png -r " + std::to_string(dpi) + " '" + pdf + "' '" + outPrefix + "'");
    engine::ImageResult r = engine::LoadImageFile(outPrefix + ".png");
    return r.ok ? std::move(r.image) : engine::Image();
}

}  // namespace kit
