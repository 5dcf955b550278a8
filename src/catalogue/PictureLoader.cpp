#include "catalogue/PictureLoader.h"

#include <span>

#include "engine/assets/Image.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace {

std::shared_ptr<engine::Texture> ToTexture(engine::Image image) {
    auto texture = engine::Texture::FromImage(std::move(image));
    texture->filter = engine::FilterMode::Point;
    return texture;
}

}  // namespace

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

std::shared_ptr<engine::Texture> PictureLoader::LoadLocal(const std::string& fileName) {
    const std::string path = engine::DataFolder::FilePath(fileName);
    if (!engine::DataFolder::Exists(path)) return nullptr;
    engine::ImageResult r = engine::LoadImageFile(path);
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
    engine::HttpRequestPtr request = http->Get(url, {}, Options());
    while (!request->Done()) co_await engine::NextFrame();

    std::string error = request->Error();
    engine::ImageResult decoded;
    if (error.empty()) {
        decoded = engine::DecodeImage(std::span<const std::uint8_t>(request->Body()));
        if (!decoded.ok) error = "not an image: " + decoded.error;
    }
    request.reset();
    if (!error.empty()) {
        engine::Log::Warning("Picture " + fileName + " download failed: " + error);
        if (auto local = LoadLocal(fileName))
            if (callback) callback(local);
        co_return;
    }
    auto texture = ToTexture(std::move(decoded.image));
    if (callback) callback(texture);
    engine::SaveResult saved = engine::SavePng(engine::DataFolder::FilePath(fileName), texture->Pixels());
    if (!saved.ok) engine::Log::Warning("Picture " + fileName + " not cached: " + saved.error);
}
