/*
 * Finds a picture on disk first and over the network second, and hands it to a callback as a
 * point-filtered texture. Both sources go through DecodePicture, so a cached file and a download
 * obey the same side limit. Downloads share one counter, which a routine raises while it works and
 * checks once a frame while it waits. The counter has no lock, so the routines have to be resumed
 * on a single thread.
 */
#include "catalogue/PictureLoader.h"

#include <span>

#include "engine/assets/Image.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace {

std::shared_ptr<engine::Texture> ToTexture(engine::Image image) {
    auto texture = engine::Texture::FromImage(std::move(image));
    texture->filter = engine::FilterMode::Point;
    return texture;
}

int g_activeDownloads = 0;

// Holds a download slot for as long as the routine's frame lives, so a cell
// destroyed mid-download gives its slot back.
struct DownloadSlot {
    DownloadSlot() { ++g_activeDownloads; }
    ~DownloadSlot() { --g_activeDownloads; }
    // A copied slot would be given back twice after being counted once, which would let too many
    // downloads through.
    DownloadSlot(const DownloadSlot&) = delete;
    DownloadSlot& operator=(const DownloadSlot&) = delete;
};

}  // namespace

int PictureLoader::ActiveDownloads() { return g_activeDownloads; }

engine::HttpOptions& PictureLoader::Options() {
    static engine::HttpOptions options = [] {
        engine::HttpOptions o;
        o.connectTimeout = std::chrono::milliseconds(10'000);
        o.totalTimeout = std::chrono::milliseconds(30'000);
        o.maxBodyBytes = kMaxPictureBytes;
        o.maxRedirects = 3;
        return o;
    }();
    return options;
}

engine::ImageResult PictureLoader::DecodePicture(std::span<const std::uint8_t> bytes) {
    int w = 0, h = 0;
    // A header that cannot be read is not refused here; the decoder judges it, and the check after
    // it measures the decoded image. The limit is inclusive: 256 x 256 passes, 257 x 10 does not.
    if (engine::PeekImageSize(bytes, w, h) && (w > kMaxPictureSide || h > kMaxPictureSide)) {
        engine::ImageResult refused;
        refused.error = std::to_string(w) + " x " + std::to_string(h) + " pixels, over the " +
                        std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) + " tiles a board takes";
        return refused;
    }
    engine::ImageResult r = engine::DecodeImage(bytes);
    if (r.ok && (r.image.Width() > kMaxPictureSide || r.image.Height() > kMaxPictureSide)) {
        engine::ImageResult refused;
        refused.error = "over " + std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) + " tiles";
        return refused;
    }
    return r;
}

std::shared_ptr<engine::Texture> PictureLoader::LoadLocal(const std::string& fileName) {
    const std::string path = engine::DataFolder::FilePath(fileName);
    if (!engine::DataFolder::Exists(path)) return nullptr;
    std::vector<std::uint8_t> bytes;
    engine::ImageResult r;
    if (!engine::ReadFile(path, bytes, &r.error, kMaxPictureBytes)) r.error = "cannot read: " + r.error;
    else r = DecodePicture(bytes);
    if (!r.ok) {
        engine::Log::Warning("Picture " + fileName + " unreadable: " + r.error);
        return nullptr;
    }
    return ToTexture(std::move(r.image));
}

engine::Routine PictureLoader::LoadPicture(std::string url, std::string fileName, Callback callback) {
    if (auto local = LoadLocal(fileName)) {
        if (callback) callback(local);
        co_return;
    }
    auto* http = engine::HttpClient::Default();
    if (!http) {
        engine::Log::Warning("Picture " + fileName + ": no network client");
        co_return;
    }
    while (g_activeDownloads >= kMaxParallelDownloads) co_await engine::NextFrame();
    // The routine does not suspend between its last look at the count and this line, so two
    // waiting routines cannot both take the last slot. The slot is held through the callback and
    // the PNG write too.
    DownloadSlot slot;
    engine::HttpRequestPtr request = http->Get(url, {}, Options());
    while (!request->Done()) co_await engine::NextFrame();

    std::string error = request->Error();
    engine::ImageResult decoded;
    if (error.empty()) {
        decoded = DecodePicture(request->Body());
        if (!decoded.ok) error = "not an image: " + decoded.error;
    }
    // The body is decoded and the error copied by now, so the response can go before the callback
    // and the save run.
    request.reset();
    if (!error.empty()) {
        engine::Log::Warning("Picture " + fileName + " download failed: " + error);
        if (auto local = LoadLocal(fileName))
            if (callback) callback(local);
        co_return;
    }
    auto texture = ToTexture(std::move(decoded.image));
    if (callback) callback(texture);
    // Saves the decoded pixels, not the received bytes, so a JPEG body also ends up as PNG. A
    // failed write costs only the cache, as the picture is already delivered.
    engine::SaveResult saved = engine::SavePng(engine::DataFolder::FilePath(fileName), texture->Pixels());
    if (!saved.ok) engine::Log::Warning("Picture " + fileName + " not cached: " + saved.error);
}
