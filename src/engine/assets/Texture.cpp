/*
 * Keeps a texture's pixels either decoded in image_ or, after LoadDeferred, as file bytes in
 * encoded_ with the size taken from the header. The first pixel access decodes those bytes through
 * DecodeNow and Adopt, while DecodeAll spreads a batch over threads and adopts the results on the
 * caller's. A null encoded_ is the sign that image_ is ready. Records in gpu_ tie device handles
 * to their owners, which the destructor notifies. Sprites share ownership of their texture and
 * turn a y-up rect into device UVs.
 */
#include "engine/assets/Texture.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Only '/' separates folders, and only the last dot is cut: "ui/icon.big.png" gives "icon.big".
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}
}  // namespace

Texture::Texture(Image image) : image_(std::move(image)) {}

Texture::~Texture() {
    // Still set when the pixels were never needed; deleting null does nothing.
    delete encoded_.load();
    // Owners forget us and free their copies.
    auto copies = std::move(gpu_);
    // gpu_ is already emptied, so an owner calling DropGpuCopy from its callback cannot disturb
    // this loop.
    for (auto& g : copies)
        if (g.owner) g.owner->OnTextureDestroyed(this, g.handle);
}

std::shared_ptr<Texture> Texture::Create(int width, int height) {
    return std::shared_ptr<Texture>(new Texture(Image(width, height)));
}

std::shared_ptr<Texture> Texture::FromImage(Image image) {
    return std::shared_ptr<Texture>(new Texture(std::move(image)));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    ImageResult r = LoadImageFile(path);
    if (!r.ok) {
        Log::Error("Texture " + path + ": " + r.error);
        return nullptr;
    }
    auto t = FromImage(std::move(r.image));
    t->name = BaseName(path);
    return t;
}

std::shared_ptr<Texture> Texture::LoadDeferred(const std::string& path) {
    auto bytes = std::make_unique<std::vector<uint8_t>>();
    int w = 0, h = 0;
    // A file that cannot be read or has no readable header fails now, as with Load.
    if (!ReadFile(path, *bytes, nullptr, 2 * kMaxImageBytes) || !PeekImageSize(*bytes, w, h) ||
        !Image::SizeAllowed(w, h) || w <= 0 || h <= 0)
        return Load(path);
    auto t = std::shared_ptr<Texture>(new Texture(Image()));
    t->name = BaseName(path);
    t->path_ = path;
    t->deferredWidth_ = w;
    t->deferredHeight_ = h;
    // Stored last: from here Decoded() is false and Width() and Height() answer from the deferred
    // fields.
    t->encoded_.store(bytes.release(), std::memory_order_release);
    return t;
}

void Texture::DecodeNow() const {
    std::lock_guard lock(decodeMutex_);
    std::vector<uint8_t>* bytes = encoded_.load(std::memory_order_acquire);
    // Two threads can both pass the check in Decode(); the one that gets the lock second finds
    // null and leaves.
    if (!bytes) return;
    Adopt(DecodeImage(*bytes));
}

void Texture::DecodeAll(std::vector<const Texture*> textures) {
    // Sorting puts duplicates side by side for unique, so a texture listed twice is decoded once.
    std::sort(textures.begin(), textures.end());
    textures.erase(std::unique(textures.begin(), textures.end()), textures.end());
    std::erase_if(textures, [](const Texture* t) { return t->Decoded(); });
    if (textures.size() < 2) {
        for (const Texture* t : textures) t->Decode();
        return;
    }
    // Only decoding runs on the helpers: what it gives is taken (and any
    // failure logged) on this thread, which waits for them meanwhile.
    std::vector<ImageResult> results(textures.size());
    // Each index is handed out once, so every results slot has a single writer and needs no lock.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < textures.size();) {
            try {
                results[i] = DecodeImage(*textures[i]->encoded_.load(std::memory_order_acquire));
            } catch (const std::bad_alloc&) {
                // An exception leaving a thread function would end the process, so it becomes an
                // error text for Adopt to log.
                results[i].error = "out of memory";
            }
        }
    };
    // hardware_concurrency may return 0; raising it to 1 keeps cores - 1 from wrapping around.
    // Twelve textures on 8 cores give min(11, 7, 3) = 3 helpers beside this thread.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>({textures.size() - 1, cores - 1, 3});
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers; this thread does the rest
        }
    }
    work();
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < textures.size(); ++i) {
        std::lock_guard lock(textures[i]->decodeMutex_);
        if (textures[i]->encoded_.load(std::memory_order_acquire)) textures[i]->Adopt(std::move(results[i]));
    }
}

void Texture::Adopt(ImageResult r) const {
    std::vector<uint8_t>* bytes = encoded_.load(std::memory_order_acquire);
    // Callers may already have used the header's size, so the pixels must match it; on failure a
    // blank image of that size keeps Width() and Height() unchanged.
    if (r.ok && r.image.Width() == deferredWidth_ && r.image.Height() == deferredHeight_) {
        image_ = std::move(r.image);
    } else {
        Log::Error("Texture " + path_ + ": " + (r.ok ? std::string("its size is not the one its header gave") : r.error));
        image_ = Image(deferredWidth_, deferredHeight_);
    }
    // Cleared only after image_ is filled, because readers who see null use image_ without the
    // lock.
    encoded_.store(nullptr, std::memory_order_release);
    delete bytes;
}


Color32 Texture::GetPixel(int x, int y) const {
    Decode();
    // Flips y to the image's top-down rows: with height 4, y = 0 reads row 3.
    return image_.GetPixel(x, image_.Height() - 1 - y);
}

void Texture::SetPixel(int x, int y, Color32 c) {
    Decode();
    image_.SetPixel(x, image_.Height() - 1 - y, c);
}

void Texture::SetImage(Image image) {
    // Left pending, the old file would be decoded over the new image at the next read.
    Decode();  // drops the pending file
    image_ = std::move(image);
    Apply();
}

// The pointer goes into gpu_, so adding or dropping a copy can invalidate it.
Texture::GpuCopy* Texture::FindGpuCopy(const TextureCacheOwner* owner) {
    for (auto& g : gpu_)
        if (g.owner == owner) return &g;
    return nullptr;
}

Texture::GpuCopy& Texture::AddGpuCopy(TextureCacheOwner* owner, void* handle) {
    // Version 0 differs from the texture's starting version of 1, marking the copy as not yet
    // uploaded.
    gpu_.push_back({owner, handle, 0, filter, 0, 0});
    return gpu_.back();
}

void Texture::DropGpuCopy(const TextureCacheOwner* owner) {
    gpu_.erase(std::remove_if(gpu_.begin(), gpu_.end(), [owner](const GpuCopy& g) { return g.owner == owner; }),
               gpu_.end());
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       std::string name) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    s->name = std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    Rect r{0, 0, texture ? static_cast<float>(texture->Width()) : 0.0f,
           texture ? static_cast<float>(texture->Height()) : 0.0f};
    // Copied before texture is moved from below.
    std::string n = texture ? texture->name : std::string{};
    return Create(std::move(texture), r, {0.5f, 0.5f}, 100, std::move(n));
}

// In a 200 x 100 texture, rect {0, 0, 50, 25} gives {0, 0.75, 0.25, 0.25}: the bottom left corner
// lies at high v.
Rect Sprite::UV() const {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // rect is y up from the bottom; device uvs are v down from the top.
    return {rect.x / w, 1.0f - (rect.y + rect.h) / h, rect.w / w, rect.h / h};
}

}  // namespace engine
