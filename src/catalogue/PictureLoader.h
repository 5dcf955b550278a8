// The picture loader: an image of the persistent data folder, else a
// download that is then cached there as PNG.
//
//   cell->StartRoutine(PictureLoader::LoadPicture(url, "colorImage_x.png",
//                      [cell](auto tex) { cell->ApplyColorImage(tex); }));
//
// 1. fileName in the data folder, decoded (PNG or JPEG, at most
//    kMaxPictureSide a side) into a point-filtered texture: callback, done.
//    A pipe, device or folder in its place is refused without waiting.
// 2. Otherwise GET url (http/https only, time-outs and a size cap) and wait;
//    at most kMaxParallelDownloads run at once, the rest queue.
// 3. On any error (network, HTTP, undecodable body): the local load once
//    more (a file may have arrived meanwhile), then stop; the callback is not
//    called when nothing loads.
// 4. On success: callback, then the PNG written atomically to the file.
// Failures are logged, never thrown. The routine belongs to the component
// that starts it, so it ends with the cell.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"
#include "engine/core/Routine.h"
#include "engine/net/HttpClient.h"

class PictureLoader {
public:
    using Callback = std::function<void(std::shared_ptr<engine::Texture>)>;

    static engine::Routine LoadPicture(std::string url, std::string fileName, Callback callback);

    // The local step alone: the decoded file, or none (missing or unreadable).
    static std::shared_ptr<engine::Texture> LoadLocal(const std::string& fileName);

    // Limits of picture downloads (tests lower them).
    static engine::HttpOptions& Options();
    static constexpr std::size_t kMaxPictureBytes = std::size_t{8} << 20;
    // Every pixel becomes a tile: larger pictures are refused from their
    // header, before any decoding (the photo editor makes at most 200 x 200).
    static constexpr int kMaxPictureSide = 256;
    // Downloads at once; the others wait their turn, a frame at a time.
    static constexpr int kMaxParallelDownloads = 4;
    static int ActiveDownloads();
    // A board picture from bytes: the size check, then the decoder.
    static engine::ImageResult DecodePicture(std::span<const std::uint8_t> bytes);
};
